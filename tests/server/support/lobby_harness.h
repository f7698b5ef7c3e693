#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

#include "server/lobby_server.h"

// A lobby driven by hand for tests: fake monotonic and Unix clocks, a send callback that keeps
// every message per connection, a close callback that records closings, and optionally a fake
// sign-in verifier whose answers the test gives.
class LobbyHarness {
public:
    struct PendingVerify {
        QString token;
        LobbyServer::VerifyDone done;
    };

    // With `verified`, the lobby gets the fake verifier; without, it greets by plain name.
    explicit LobbyHarness(bool verified = false, qint64 seed = 1,
                          const QuestionBank& bank = QuestionBank());

    LobbyServer& lobby() { return *_lobby; }
    LobbyServer* operator->() { return _lobby.get(); }

    void connect(int connection) { _lobby->on_connect(connection); }
    void send(int connection, const QJsonObject& message) { _lobby->on_message(connection, message); }
    void send_value(int connection, const QJsonValue& value) { _lobby->on_message(connection, value); }
    // Advances both clocks and ticks the lobby by `seconds` in steps of at most `step`.
    void advance(double seconds, double step = 0.25);
    // Advances only the monotonic and Unix clocks, without a tick.
    void pass_time(double seconds) { real_now += seconds; unix_now += seconds; }

    // Unverified "hola" with a name; verified "hola" with an ID token (answers nothing yet).
    void hello_name(int connection, const QString& name);
    void hello_token(int connection, const QString& id_token);
    // Answers the oldest pending verification.
    void answer_verify(bool ok, const QString& uid = {}, const QString& name = {},
                       bool real_name = false);
    // Connects, says "hola" with `id_token` and answers its verification as `uid` named `name`.
    void greet_token(int connection, const QString& id_token, const QString& uid,
                     const QString& name) {
        connect(connection);
        hello_token(connection, id_token);
        answer_verify(true, uid, name);
    }

    QList<QJsonObject> sent(int connection) const { return _sent.value(connection); }
    QList<QJsonObject> of_type(int connection, const QString& type) const;
    // The types sent to a connection, in order.
    QStringList types(int connection) const;
    QStringList errors(int connection) const;
    QJsonObject last(int connection, const QString& type) const;
    // The last message of `type` whose "tipo" is `kind`, {} when none.
    QJsonObject last_event(int connection, const QString& type, const QString& kind) const;
    void clear_sent() { _sent.clear(); }
    bool closed(int connection) const { return _closed.contains(connection); }
    // The connections the lobby closed, in the order it closed them.
    QList<int> closings() const { return _closed; }
    bool known(int connection) const { return _lobby->peer(connection) != nullptr; }

    double real_now = 1000.0;
    double unix_now = 1'780'000'000.0;
    QList<PendingVerify> verifications;

private:
    std::unique_ptr<LobbyServer> _lobby;
    QMap<int, QList<QJsonObject>> _sent;
    QList<int> _closed;
};
