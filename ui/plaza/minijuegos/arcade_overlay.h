#pragma once

#include "engine/control.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

class MiniJuego;

namespace engine {
class Button;
}

// The arcade cabinet around one minigame: a shade over the screen, a neon cabinet in the
// game's colour with its title, how-to-play button and close button, and the game behind the
// screen glass. It never looks at the score: its host connects the game's `finished`. Closing
// drops a game in progress without `finished`.
class ArcadeOverlay : public engine::Control {
    Q_OBJECT
public:
    // The games the cabinet can host, by id, in the plaza's order.
    static const QStringList& GAMES();
    static MiniJuego* make_game(const QString& id);
    // The game's pixel scale for a screen of `room`: twice the art size where the cabinet
    // then fits, else the art size, so that a phone shows the whole cabinet and its close
    // button.
    static int pixel_scale_for(const QSizeF& room);

    explicit ArcadeOverlay(const QString& id);

    QString game_id;
    MiniJuego* game() const { return _game; }
    engine::Button* close_button() const { return _close; }

signals:
    void closed();

protected:
    void _enter_tree() override;

private:
    MiniJuego* _game = nullptr;
    engine::Button* _close = nullptr;
    bool _help_offered = false;
};
