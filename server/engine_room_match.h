#pragma once

#include <QtGlobal>

#include <memory>

#include "server/room_match.h"

// What both kinds of match do alike with their engine (ZentaMatch, PvpMatch): make it for the
// seats' names, hold it for the match's life, name its seats and tell its end. `Kind` is the
// kind's class, which names its match in the set-up failure's log line as Kind::WHAT.
template <typename Kind, typename Engine>
class EngineRoomMatch : public RoomMatch {
public:
    // The factory its kind registers: nullptr (and a log line) when the engine refuses `names`.
    static std::shared_ptr<RoomMatch> create(LobbyServer& lobby, const Room& room,
                                             const QStringList& names) {
        auto engine = std::make_shared<Engine>(lobby.bank, names, lobby._engine_seed());
        if (engine->setup_error().isEmpty())
            return std::make_shared<Kind>(lobby, std::move(engine));
        qWarning("LobbyServer: %s de la sala %s no se pudo armar: %s", Kind::WHAT,
                 qUtf8Printable(room.code), qUtf8Printable(engine->setup_error()));
        return nullptr;
    }
    // The room's match when it is of this kind, else nullptr.
    static Kind* of(const Room& room) { return dynamic_cast<Kind*>(room.play.match.get()); }

    Engine& engine() const { return *_engine; }

    QStringList seat_names() const override {
        QStringList names;
        for (const auto& p : _engine->players())
            names.append(p.name);
        return names;
    }
    bool finished() const override { return _engine->phase() == Engine::Phase::FINISHED; }

protected:
    EngineRoomMatch(LobbyServer& lobby, std::shared_ptr<Engine> engine)
        : _lobby(lobby), _engine(std::move(engine)) {}

    LobbyServer& _lobby;
    std::shared_ptr<Engine> _engine;
};
