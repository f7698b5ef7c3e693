#pragma once

#include "engine/control.h"

#include <QColor>
#include <QJsonArray>

namespace engine {
class Label;
} // namespace engine
class BitsBadge;
class ConfirmDialog;
class PassProgress;
class PassRewardBox;
class PassRoad;
class Session;

// The season pass: the player's level and points toward the next, a countdown to the season's
// end (or start), and the road of the season's levels with its paid and free tracks. Rewards
// are granted by the server as levels are reached; this screen only shows them, describes a
// box when pressed and sells the paid track for bits after a confirmation. Everything it shows
// is derived from Session on each render.
//
// Sends "pase" (request_pass) on entry and "comprar_pase" (buy_pass) when the player confirms.
// Leaves for the main lobby by Back, for the sign-in screen when the connection is lost for
// good. Where sales are hidden no entry leads here; the screen does not check.
class PassScreen : public engine::Control {
    Q_OBJECT
public:
    static const QColor PAID;
    static const QColor FREE;
    static const QColor COLOR;

    // `session` nullptr uses the tree's "Session" node; `unix_clock` (seconds) picks the season
    // whose rewards show before the server's reply, default the system's.
    explicit PassScreen(Session* session = nullptr, std::function<double()> unix_clock = {});

    void back();
    QString leaving_to() const { return _leaving_to; }
    // The notice line's text for a box, as a press shows it.
    static QString describe(const PassRewardBox* box);
    static QString rewards_text(const QJsonArray& items, int bits);

    PassProgress* progress() const { return _progress; }
    PassRoad* road() const { return _road; }
    engine::Label* notice() const { return _notice; }
    engine::Label* subtitle() const { return _subtitle; }
    BitsBadge* bits_badge() const { return _bits; }
    ConfirmDialog* confirm() const { return _confirm; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Session* _session() const;
    void _build();
    void _connect_session();
    void _render();
    void _ask_to_buy();
    void _tick_countdown();
    void _go(const QString& path);

    Session* _session_override = nullptr;
    std::function<double()> _unix_clock;
    bool _built = false;
    QString _leaving_to;

    PassProgress* _progress = nullptr;
    PassRoad* _road = nullptr;
    engine::Label* _how = nullptr;
    engine::Label* _notice = nullptr;
    engine::Label* _subtitle = nullptr;
    BitsBadge* _bits = nullptr;
    engine::Control* _buy_target = nullptr;
    ConfirmDialog* _confirm = nullptr;
};
