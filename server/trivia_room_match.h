#pragma once

#include <QHash>
#include <QMap>

#include <memory>

#include "core/zenta_match.h"
#include "server/engine_room_match.h"

class BotBrain;

// A room's trivia match: the ZentaMatch engine, its computer players, the turn and match
// clocks and the away time of disconnected seats. Relays the engine's events with what each
// seat may not see removed, withdraws seats away too long and scores the match at its end.
class TriviaRoomMatch final : public EngineRoomMatch<TriviaRoomMatch, ZentaMatch> {
public:
    // How a set-up failure's log line names the match.
    static constexpr const char* WHAT = "la partida";

    TriviaRoomMatch(LobbyServer& lobby, std::shared_ptr<ZentaMatch> engine);

    const QMap<int, std::shared_ptr<BotBrain>>& bots() const { return _bots; }
    const QHash<int, double>& away() const { return _away; }
    // One action of a seat ("ayuda", "responder", "alto", "roba", "cancelar_accion",
    // "confirmar") with its data; the engine's result.
    QJsonObject act(int seat, const QString& type, const QJsonObject& message);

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
    // Withdraws the seats away too long; true when that ended the match.
    bool _withdraw_absent(const std::shared_ptr<Room>& room, double delta);
    void _bot_move(const std::shared_ptr<Room>& room, double delta);
    // Everyone withdrew before the end: only the abandonments cost.
    void _abandon_results(Room& room, bool ranked);

    QMap<int, std::shared_ptr<BotBrain>> _bots;
    // Seconds until the computer player to move acts, of the turn (with the grace and any
    // pause), of the pause to add to the next turn, and of the whole match.
    double _bot_wait = 0.0;
    double _turn_left = 0.0;
    double _action_pause = 0.0;
    double _global_left = 0.0;
    bool _turn_answered = false;
    // Seconds each disconnected seat has been away.
    QHash<int, double> _away;
};
