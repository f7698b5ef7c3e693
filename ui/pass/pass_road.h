#pragma once

#include "engine/panel_container.h"
#include "ui/pass/pass_rules.h"

#include <QJsonObject>
#include <QList>

namespace engine {
class Label;
class Node;
class ScrollContainer;
} // namespace engine
class IconGlyph;
class PassRewardBox;

// The road of the season, "FondoCamino": the row tags "Filas" (paid track, levels, free track)
// beside a horizontal scroll "Desplazable" over the road "Camino": the paid boxes, the level
// plates "Placa_<n>" on the road line "Linea" filled up to the points reached, and the free
// boxes, one for every second level and one on the last. The road is rebuilt on every show();
// only what lies within two columns of the view is visible.
class PassRoad : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int TAG_W = 44;
    static constexpr int CULL_MARGIN = 2 * PassRules::STEP;

    PassRoad();

    struct View {
        QJsonObject rewards; // "pagado", "gratis" and "netcoins"
        int levels = 0;
        PassRules::Progress progress;
    };
    void show(const View& view);

    engine::ScrollContainer* scroller() const { return _scroll; }
    engine::Control* road() const { return _road; }
    PassRewardBox* box(const QString& track, int level) const;
    QList<PassRewardBox*> boxes() const;
    // Shows what lies near the view and hides the rest.
    void cull();

signals:
    void box_pressed(PassRewardBox* box);

private:
    engine::Control* _build_tags();
    void _clear();
    void _add_line(const View& view);
    void _add_plate(int n, int level);
    void _add_box(const QString& track, int n, const View& view);
    void _scroll_to_level(int level);

    engine::ScrollContainer* _scroll = nullptr;
    engine::Control* _road = nullptr;
    engine::Node* _line = nullptr;
    IconGlyph* _paid_lock = nullptr;
};
