#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>
#include <QStringList>

class RankingPodium;
namespace engine {
class Button;
class HBoxContainer;
class Label;
class ScrollContainer;
class VBoxContainer;
} // namespace engine

// The ranking's main panel "Lista": a tab per scope, the podium, the column head, the rows of
// the selected page, a status line while there is nothing to list, and the count line. It
// shows what it is given and computes no order; a tab press asks the screen by signal.
class RankingList : public engine::PanelContainer {
    Q_OBJECT
public:
    static inline const QStringList SCOPES = {"global", "nacional", "instituciones"};
    static const QColor ACCENT;
    static const QColor PANEL_FILL;

    RankingList();

    // One tab per scope; no "instituciones" tab while sales are hidden.
    void set_tabs(const QString& selected, bool sales_hidden);
    void set_head(bool institutions);
    // The page of the selected scope; `online` picks the status of an empty page.
    void show_page(const QJsonObject& page, bool institutions, bool online);

    engine::HBoxContainer* tabs() const { return _tabs; }
    RankingPodium* podium() const { return _podium; }
    engine::HBoxContainer* head() const { return _head; }
    engine::VBoxContainer* rows() const { return _rows; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::Label* status() const { return _status; }
    engine::Label* count() const { return _count; }

signals:
    void tab_pressed(const QString& scope);

private:
    engine::Button* _tab(const QString& scope, bool selected);

    engine::HBoxContainer* _tabs = nullptr;
    RankingPodium* _podium = nullptr;
    engine::HBoxContainer* _head = nullptr;
    engine::Control* _line = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _rows = nullptr;
    engine::Label* _status = nullptr;
    engine::Label* _count = nullptr;
};
