#pragma once

#include "engine/control.h"

#include <QColor>
#include <QPointer>
#include <QString>

namespace engine {
class Button;
class Label;
} // namespace engine

// The how-to-play card of a minigame, by its game id: a shade over its host with one neon
// card (title, "how to play", the explanation and an OK button). While it is open it freezes
// the game it explains (no frame updates, no input), so the key that closes it starts nothing.
// The minigame file remembers which cards have been opened, so the automatic card comes once
// per game on a device. Hosts: the runner console and the arcade cabinet.
class MiniHelp : public engine::Control {
    Q_OBJECT
public:
    // The minigame file shared with the games' records; empty means "minijuegos.cfg" in the
    // per-user data folder.
    static inline QString save_path;
    static QString save_file();
    static inline const QString SECTION = QStringLiteral("ayuda_vista");
    static inline const QString NAME = QStringLiteral("Ayuda");
    static constexpr int TEXT_WIDTH = 340;

    MiniHelp(const QString& id, const QColor& color, engine::Control* game);

    QString game_id;

    // The how-to-play button "ComoSeJuega"; pressing it opens the card over `host`.
    static engine::Button* button(const QString& id, const QColor& color, engine::Control* host,
                                  engine::Control* game);
    // The card over `host` (the open one when there is one), marked as seen.
    static MiniHelp* open(const QString& id, const QColor& color, engine::Control* host,
                          engine::Control* game);
    // open() only when the card of `id` has never been opened on this device.
    static MiniHelp* open_first_time(const QString& id, const QColor& color, engine::Control* host,
                                     engine::Control* game);
    static bool seen(const QString& id);
    static void mark_seen(const QString& id);

    void close();
    engine::Control* card() const { return _card; }
    engine::Button* ok_button() const { return _ok; }
    engine::Control* game() const { return _game; }

signals:
    void closed();

protected:
    void _enter_tree() override;
    void _draw(QPainter* painter) override;

private:
    bool _on_key(const engine::InputEvent& event);

    QPointer<engine::Control> _game;
    engine::Control* _card = nullptr;
    engine::Button* _ok = nullptr;
    bool _closing = false;
};
