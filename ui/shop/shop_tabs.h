#pragma once

#include "engine/box_container.h"

#include <QHash>
#include <QStringList>

namespace engine {
class Button;
class Label;
class Node;
class PanelContainer;
} // namespace engine

// The shop's tab row "Pestanas": a button "Pestana_<tab>" per tab (icon and text) and the
// rotation countdown chip "Cambia" at the far end. The row draws the panel's top edge "Borde"
// along its foot, open under the current tab, so that the tab joins the panel below (whose box
// has no top border). It only shows what its host tells it; a tab press is announced.
class ShopTabs : public engine::HBoxContainer {
    Q_OBJECT
public:
    static inline const QStringList TABS = {QStringLiteral("semana"), QStringLiteral("zerorodas")};
    static constexpr int ROW_HEIGHT = 24;
    static constexpr int LOW_HEIGHT = 20; // an unselected tab
    static constexpr int MIN_TAB_WIDTH = 128;
    static constexpr int NARROW_TAB_WIDTH = 92; // where the row would not fit a phone
    static constexpr int NARROW_BELOW = 480;

    ShopTabs();

    static QString text_key(const QString& tab);
    engine::Button* tab(const QString& tab) const { return _tabs.value(tab); }
    engine::PanelContainer* chip() const { return _chip; }
    engine::Label* countdown() const { return _time; }

    void set_current(const QString& tab);
    void set_countdown(const QString& text, bool visible);
    // Narrower tabs where the row is narrow.
    void fit(double width);

signals:
    void tab_pressed(const QString& tab);

private:
    engine::Button* _build_tab(const QString& tab);
    void _build_chip();
    void _style(const QString& tab, bool current);
    void _draw_edge();

    QHash<QString, engine::Button*> _tabs;
    engine::PanelContainer* _chip = nullptr;
    engine::Label* _time = nullptr;
    engine::Node* _edge = nullptr;
    QString _current;
    int _tab_width = MIN_TAB_WIDTH;
};
