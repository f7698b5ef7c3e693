#include <QJsonArray>
#include <QFile>
#include <QtTest>

#include "server/support/auth_emulator.h"
#include "server/support/live_player.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// The real server process and two signed-in players: a line the chat filter refuses, in the
// plaza and in a private room's chat, is answered "chat_bloqueado" and never reaches the other
// player; an ordinary line does, exactly as it was typed.
namespace {

// Ordinary talk that looks like what the filter refuses: a full stop with no space after it
// before "me", a score, a mention of everyone.
const QString ORDINARY = QStringLiteral("bueno.me voy, gg 3-1 @todos");

const QStringList REFUSED = {
    QStringLiteral("cuantos años tenés?"),
    QStringLiteral("send me a pic"),
    QStringLiteral("cinco cinco cinco uno dos tres cuatro"),
    QStringLiteral("fvck you"),
};

QStringList chat_texts(const WsTestClient& client) {
    QStringList texts;
    for (const QJsonObject& m : client.of_type("chat"))
        texts.append(m.value("texto").toString());
    return texts;
}

} // namespace

class TestChatFilterLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plaza_chat();
    void room_chat();
    void cleanupTestCase();

private:
    ServerProcess _server;
};

void TestChatFilterLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    QVERIFY2(_server.start(), qPrintable(_server.log()));
}

void TestChatFilterLive::cleanupTestCase() {
    _server.stop();
}

void TestChatFilterLive::plaza_chat() {
    LivePlayer ana = LivePlayer::join(_server.port(), "chat-plaza-ana", "Ana");
    LivePlayer beto = LivePlayer::join(_server.port(), "chat-plaza-beto", "Beto");
    QVERIFY(!ana.welcome.isEmpty() && !beto.welcome.isEmpty());
    for (LivePlayer* p : {&ana, &beto}) {
        p->client->send({{"t", "plaza_entrar"}});
        QVERIFY(p->client->wait_for("plaza"));
    }
    // A refused line does not start the plaza's cooldown, so they can follow each other.
    for (const QString& line : REFUSED) {
        ana.client->send({{"t", "chat"}, {"texto", line}});
        QVERIFY2(ana.client->wait_error("chat_bloqueado"), qPrintable(line));
    }
    ana.client->send({{"t", "chat"}, {"texto", ORDINARY}});
    // The first line Beto hears is the ordinary one: none of the refused lines came before.
    const auto heard = beto.client->wait_for("chat");
    QVERIFY(heard);
    QCOMPARE(heard->value("texto").toString(), ORDINARY);
    QCOMPARE(heard->value("nombre").toString(), QStringLiteral("Ana"));
    QVERIFY(ana.client->wait_until("chat", [](const QJsonObject& m) {
        return m.value("texto").toString() == ORDINARY;
    }));
    QCOMPARE(chat_texts(*beto.client), QStringList{ORDINARY});
    QCOMPARE(chat_texts(*ana.client), QStringList{ORDINARY});
}

void TestChatFilterLive::room_chat() {
    LivePlayer ana = LivePlayer::join(_server.port(), "chat-room-ana", "Ana");
    LivePlayer beto = LivePlayer::join(_server.port(), "chat-room-beto", "Beto");
    QVERIFY(!ana.welcome.isEmpty() && !beto.welcome.isEmpty());
    ana.client->send({{"t", "crear_sala"}, {"modo", "pvp"}});
    const auto created = ana.client->wait_for("sala");
    QVERIFY(created);
    beto.client->send({{"t", "unirse_sala"}, {"codigo", created->value("codigo").toString()}});
    QVERIFY(ana.client->wait_until("sala", [](const QJsonObject& m) {
        return m.value("jugadores").toArray().size() == 2;
    }));
    QVERIFY(beto.client->wait_for("sala"));

    // A refused room line still counts for its sender's cooldown: one line each.
    ana.client->send({{"t", "chat"}, {"texto", REFUSED.first()}});
    QVERIFY(ana.client->wait_error("chat_bloqueado"));
    beto.client->send({{"t", "chat"}, {"texto", ORDINARY}});
    const auto heard = ana.client->wait_for("chat");
    QVERIFY(heard);
    QCOMPARE(heard->value("texto").toString(), ORDINARY);
    QCOMPARE(heard->value("nombre").toString(), QStringLiteral("Beto"));
    // Beto's own line comes back to him after anything sent to him before it.
    QVERIFY(beto.client->wait_for("chat"));
    QCOMPARE(chat_texts(*beto.client), QStringList{ORDINARY});
    QCOMPARE(chat_texts(*ana.client), QStringList{ORDINARY});
}

QTEST_GUILESS_MAIN(TestChatFilterLive)
#include "tst_chat_filter_live.moc"
