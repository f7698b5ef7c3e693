#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

#include "server/support/auth_emulator.h"
#include "server/support/ws_test_client.h"

// An account signed up on the Auth emulator and greeted by the server on a connection of its own.
struct LivePlayer {
    auth_emulator::User user;
    std::unique_ptr<WsTestClient> client;
    QJsonObject welcome;
    int handled = 0; // messages of client->messages() a play loop has looked at
    QString id() const { return welcome.value("id_jugador").toString(); }

    // Signed up (a unique address from `tag`), connected to the server on `port` and greeted;
    // what failed stays empty (no user, no client or no welcome).
    static LivePlayer join(int port, const QString& tag, const QString& name) {
        LivePlayer p;
        const auto user = auth_emulator::sign_up(tag, name);
        if (!user)
            return p;
        p.user = *user;
        p.client = std::make_unique<WsTestClient>();
        if (!p.client->connect_to_port(port))
            return p;
        if (const auto welcome = p.client->hello(user->id_token))
            p.welcome = *welcome;
        return p;
    }
};
