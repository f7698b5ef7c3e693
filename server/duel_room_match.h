#pragma once

#include <memory>

#include "core/pvp_match.h"
#include "server/engine_room_match.h"

class PvpBot;

// A room's duel: the PvpMatch engine, its computer player and the round clock. Relays the
// engine's events with what each seat may not see removed and scores the duel at its end.
class DuelRoomMatch final : public EngineRoomMatch<DuelRoomMatch, PvpMatch> {
public:
    // How a set-up failure's log line names the match.
    static constexpr const char* WHAT = "el duelo";

    DuelRoomMatch(LobbyServer& lobby, std::shared_ptr<PvpMatch> engine);

    // The computer player, nullptr in a duel of two humans.
    const PvpBot* bot() const { return _bot.get(); }

    QString mode() const override;
    bool failed() const override;
    void prepare(const std::shared_ptr<Room>& room, const QStringList& bot_names) override;
    void start(const QList<int>& left) override;
    void set_connected(int seat, bool connected) override;
    void leave(int seat) override;
    void tick(const std::shared_ptr<Room>& room, double delta) override;
    QJsonObject view(const Room& room, int member) const override;
    void record_results(Room& room) override;

private:
    void _relay(const std::weak_ptr<Room>& room, const QString& type, const QJsonObject& data);
    // The computer player's move when its think time is over; true when it moved.
    bool _bot_move(double delta);
    // The loser of a ranked duel abandoned it: left by message, or dropped too often lately.
    bool _loser_abandoned(Room& room, const QString& token);

    std::shared_ptr<PvpBot> _bot;
    // Seconds until the computer player commits, and of the round (with the grace).
    double _bot_wait = 0.0;
    double _round_left = 0.0;
};
