#pragma once

#include "client/net_client.h"
#include "client/support/recording_socket.h"
#include "core/question_bank.h"
#include "server/firebase_verifier.h"
#include "server/lobby_server.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <memory>

// The real lobby in this process, reached by clients through sockets of their own: each socket
// is one lobby connection, its frames go straight to the lobby and the lobby's sends come back
// as its frames. Sign-in is checked by the real verifier against the Auth emulator. Time is
// the test's: tick() moves the lobby's clocks.
class LobbyBridge {
public:
    class Socket : public NetClient::Socket {
    public:
        Socket(LobbyBridge* bridge, int* track) : _bridge(bridge), _track(track) {}
        ~Socket() override { close(); }
        bool open(const QUrl&) override {
            connection = ++_bridge->_next;
            if (_track)
                *_track = connection;
            _bridge->_sockets.insert(connection, this);
            _state = State::Open;
            _bridge->lobby->on_connect(connection);
            return true;
        }
        void close() override {
            if (_state == State::Closed)
                return;
            _state = State::Closed;
            _bridge->_sockets.remove(connection);
            _bridge->lobby->on_disconnect(connection);
        }
        void closed_by_server() {
            _state = State::Closed;
            _bridge->_sockets.remove(connection);
        }
        State state() const override { return _state; }
        void send_text(const QByteArray& utf8) override {
            if (_state == State::Open)
                _bridge->lobby->on_message(connection, QJsonDocument::fromJson(utf8).object());
        }
        QList<QByteArray> take_frames() override { return std::exchange(_incoming, {}); }

        int connection = 0;
        QList<QByteArray> _incoming;

    private:
        LobbyBridge* _bridge;
        int* _track;
        State _state = State::Closed;
    };

    LobbyBridge() : verifier(QStringLiteral("zentavo-emulator-placeholder")) {
        const QuestionBank bank =
            QuestionBank::load_from_file(QStringLiteral(":/data/preguntas/banco_oficial.json"));
        lobby = std::make_unique<LobbyServer>(
            bank,
            [this](int connection, const QJsonObject& m) {
                if (Socket* s = _sockets.value(connection))
                    s->_incoming.append(QJsonDocument(m).toJson(QJsonDocument::Compact));
            },
            7,
            [this](const QString& token, LobbyServer::VerifyDone done) {
                verifier.verify(token, done);
            });
        // The lobby runs on_disconnect itself after asking for a close.
        lobby->close = [this](int connection) {
            if (Socket* s = _sockets.value(connection))
                s->closed_by_server();
        };
        lobby->real_clock = [this] { return now; };
        lobby->event_clock = [this] { return 1'780'000'000.0 + now; };
    }

    // Sockets for one client; `track` (when given) always holds its newest connection.
    NetClient::SocketFactory factory(int* track = nullptr) {
        return [this, track] { return std::make_unique<Socket>(this, track); };
    }
    void tick(double dt) {
        now += dt;
        lobby->tick(dt);
    }
    // The network under a connection fails: the lobby sees it go, the client finds it closed.
    void drop(int connection) {
        if (Socket* s = _sockets.value(connection))
            s->close();
    }

    double now = 1000.0;
    FirebaseVerifier verifier;
    std::unique_ptr<LobbyServer> lobby;

private:
    int _next = 0;
    QHash<int, Socket*> _sockets;
};
