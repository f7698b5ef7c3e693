#pragma once

#include "ui/components/sales_screen.h"

#include <QColor>
#include <QJsonArray>
#include <functional>

namespace engine {
class Label;
} // namespace engine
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
// Where sales are hidden no entry leads here; the screen does not check.
class PassScreen : public SalesScreen {
    Q_OBJECT
public:
    static const QColor PAID;
    static const QColor FREE;
    static const QColor COLOR;

    // `session` nullptr uses the tree's "Session" node; `unix_clock` (seconds) picks the season
    // whose rewards show before the server's reply, default the system's.
    explicit PassScreen(Session* session = nullptr, std::function<double()> unix_clock = {});

    // The notice line's text for a box, as a press shows it.
    static QString describe(const PassRewardBox* box);
    static QString rewards_text(const QJsonArray& items, int bits);

    PassProgress* progress() const { return _progress; }
    PassRoad* road() const { return _road; }

protected:
    void _build_body(engine::VBoxContainer* column) override;
    void _connect(Session* session) override;
    void _render() override;
    void _ask(Session* session) override;
    void _tick_countdown() override;

private:
    void _ask_to_buy();

    std::function<double()> _unix_clock;

    PassProgress* _progress = nullptr;
    PassRoad* _road = nullptr;
    engine::Label* _how = nullptr;
};
