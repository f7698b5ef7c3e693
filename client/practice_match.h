#pragma once

#include "engine/node.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LobbyServer;

// A practice match: the game server's own lobby run inside the client, with the player as its
// only connected peer against computer players (a duel, or a three-seat trivia match). Only
// the match messages travel between it and Session, which handles them like network messages.
// The lobby's stores live in memory and nothing touches the network or a file. It advances
// with the frames while the game is not paused, on its own clock.
class PracticeMatch : public engine::Node {
    Q_OBJECT
public:
    static constexpr int PEER = 1;
    static const QStringList ROUTED;
    static const QStringList FORWARDED;
    static inline const QString DEFAULT_NAME = QStringLiteral("Dededod");
    // The refusal when the packaged bank cannot hold a match.
    static inline const QString ERROR_BANK = QStringLiteral("error_servidor");

    using Delivery = std::function<void(const PracticeMatch* from, const QJsonObject& message)>;

    // mode "pvp" or "educativo"; look {netizen, equipado} dresses the player. When the bank at
    // bank_path is invalid the practice holds no lobby: error() says why and begin() refuses.
    PracticeMatch(const QString& mode, const QString& player_name, Delivery delivery,
                  const QJsonObject& look = {},
                  const QString& bank_path = QStringLiteral(":/data/preguntas/banco_oficial.json"));
    ~PracticeMatch() override;

    bool is_valid() const { return _lobby != nullptr; }
    QString error() const { return _error; }
    QString mode() const { return _mode; }
    double clock() const { return _clock; }
    LobbyServer* lobby() const { return _lobby.get(); }

    // Asks the lobby for the match and lets its computer fill happen at once. False (and
    // nothing sent) when the practice is not valid.
    bool begin();
    bool handles(const QString& type) const { return ROUTED.contains(type); }
    void send(const QString& type, const QJsonObject& data = {});
    // Advances the practice clock and the lobby (the frame step; public for tests).
    void advance(double seconds);

protected:
    void _process(double delta) override { advance(delta); }

private:
    void _sink(int connection, const QJsonObject& message);

    QString _mode;
    Delivery _delivery;
    std::unique_ptr<LobbyServer> _lobby;
    QString _error;
    double _clock = 0.0;
};
