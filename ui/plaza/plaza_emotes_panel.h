#pragma once

#include "engine/panel_container.h"

#include <QStringList>

namespace engine {
class Button;
class GridContainer;
} // namespace engine

// The plaza's emotes popup: one picture button per emote of the player's bar, four to a row.
// It sends nothing: a press raises emote_chosen with the full id ("emote:gg") and "Cerrar"
// close_asked. There is no cooldown here: the server ignores emotes that come too fast.
class PlazaEmotesPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int COLUMNS = 4;
    static constexpr double ICON = 32.0;

    explicit PlazaEmotesPanel(const QStringList& ids);

    engine::GridContainer* grid() const { return _grid; }
    engine::Button* button(const QString& id) const;

signals:
    void emote_chosen(const QString& id);
    void close_asked();

private:
    engine::GridContainer* _grid = nullptr;
};
