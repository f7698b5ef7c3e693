// Whole duels on the duel table against the real lobby in this process, with players signed in
// on the Auth emulator: a public duel against a computer player, with a dropped connection
// back on its seat, and a private duel between two tables, each checked for the other's
// hidden hand in every message it heard. Every move is made by taps on the table.
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "live_tables.h"
#include "table_players.h"
#include "server/support/auth_emulator.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_table.h"
#include "ui/motion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
using namespace table_players;

// Whether a message shows a seat anything of the rival's hand or hidden move.
QString leak(const QJsonObject& m, int mine) {
    const QString type = m.value("t").toString();
    if (type == "estado_pvp" && m.contains("mano_rival") && !m.contains("clipper_rondas"))
        return "a snapshot carries the rival's hand";
    if (type == "evento_pvp" && m.value("tipo") == "revelacion") {
        const QJsonObject theirs = m.value("acciones").toArray().at(1 - mine).toObject();
        if (theirs.contains("carta") || theirs.contains("entrega") || theirs.contains("cartas"))
            return "the reveal carries the rival's private move";
    }
    return {};
}
} // namespace

class TestPvpTableLive : public QObject, public LiveTables<DuelPlayer> {
    Q_OBJECT

    static void check_secrets(Client* c) {
        const int mine = c->h->session->match().pvp_state.value("tu_asiento").toInt();
        for (const QJsonObject& m : c->heard) {
            const QString why = leak(m, mine);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        Motion::reduced = false;
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void public_duel_against_the_computer_from_the_table_to_its_results() {
        Client* me = seated_in_public("Duelista", 2, &Session::in_pvp);
        QVERIFY(me);
        Session* s = me->h->session;
        me->player.open_table();
        const QString room = s->match().pvp_state.value("sala").toString();
        const int seat = s->match().pvp_state.value("tu_asiento").toInt(-1);
        QVERIFY(!room.isEmpty());
        QVERIFY(seat >= 0);

        // A couple of rounds in, the network drops; the table stays and the seat comes back.
        QVERIFY(run([&] { return me->player.moves >= 2 && !me->player.table->_battle->playing(); }, 240));
        bridge->drop(me->connection);
        QVERIFY(run([&] { return s->is_reconnecting(); }, 2));
        QVERIFY(me->player.table->tree());
        QVERIFY(run([&] { return s->connection().online && !s->is_reconnecting(); }, 30));
        QVERIFY(run([&] { return s->match().pvp_state.value("sala").toString() == room; }, 10));
        QCOMPARE(s->match().pvp_state.value("tu_asiento").toInt(-1), seat);

        QVERIFY2(run([&] { return me->player.table->results_shown(); }, 900),
                 qPrintable(s->match().pvp_state.value("fase").toString()));
        DuelPlayer& p = me->player;
        QVERIFY(p.moves >= 3);
        QVERIFY(p.battles >= 2);
        QVERIFY2(p.deferred > 0, "no bar waited for its battle");
        QVERIFY(p.played_wildcard);
        QVERIFY(p.smokes > 0);
        QVERIFY(p.end_shows > 0);
        QVERIFY(p.table->reveal().open);
        QVERIFY(p.table->find<engine::Control>("Resultados")->isVisible());
        bool wildcard_event = false;
        for (const QJsonObject& m : me->heard)
            wildcard_event |= m.value("tipo") == "comodin" && m.value("jugador").toInt() == seat;
        QStringList said;
        for (const QJsonObject& m : me->heard)
            if (m.value("t") == "error" || m.value("tipo") == "comodin" || m.value("tipo") == "revelacion")
                said.append(QJsonDocument(m).toJson(QJsonDocument::Compact));
        QVERIFY2(wildcard_event, qPrintable(said.join('\n')));
        check_secrets(me);
        qInfo("moves %d, battles %d, rounds %d, messages %d, reason %s", p.moves, p.battles,
              p.table->reveal().ronda, int(me->heard.size()),
              qPrintable(s->match().pvp_result.value("motivo").toString()));
    }

    void private_duel_between_two_tables_keeps_each_hand_hidden() {
        Client* a = join("Retadora");
        Client* b = join("Retado");
        QVERIFY(a && b);
        QVERIFY(signed_in(a));
        QVERIFY(signed_in(b));
        a->h->session->create_room(2);
        QVERIFY(run([&] { return a->h->session->room().in_room(); }, 5));
        const QString code = a->h->session->room().info.value("codigo").toString();
        b->h->session->send("unirse_sala", {{"codigo", code}});
        QVERIFY(run([&] { return a->h->session->room().info.value("puede_iniciar").toBool(); }, 10));
        a->h->session->send("iniciar");
        QVERIFY(run([&] { return a->h->session->in_pvp() && b->h->session->in_pvp(); }, 30));
        a->player.open_table();
        b->player.open_table(QSizeF(800, 450)); // one of them on a phone
        QVERIFY(run([&] { return a->player.table->results_shown() && b->player.table->results_shown(); }, 900));
        QVERIFY(!a->h->session->match().pvp_state.value("publica").toBool());
        QCOMPARE(a->h->session->match().pvp_result.value("ganador").toInt(),
                 b->h->session->match().pvp_result.value("ganador").toInt());
        for (Client* x : {a, b}) {
            QVERIFY(x->player.moves > 0);
            check_secrets(x);
        }
        // After a private duel both go back to the room.
        QVERIFY(a->h->session->room().in_room());
    }
};

QTEST_MAIN(TestPvpTableLive)
#include "tst_pvp_table_live.moc"
