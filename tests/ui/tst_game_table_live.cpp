// Whole trivia matches on the table against the real lobby in this process, with players
// signed in on the Auth emulator: a public match of three against two computer players, and a
// private room of four with two tables and two more players, every message one table heard
// checked against the other's secrets. Everything is done by taps on the table.
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "live_tables.h"
#include "table_players.h"
#include "server/support/auth_emulator.h"
#include "client/support/session_harness.h"
#include "ui/components/emote_menu.h"
#include "ui/components/hint_panel.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/game_table.h"
#include "ui/game/player_seat.h"
#include "ui/motion.h"
#include "ui/screens.h"

#include <QSignalSpy>

#include <QJsonArray>
#include <QtTest>

namespace {
using namespace table_players;

// The first emote of the menu the player may send.
engine::Button* first_emote(QGraphicsItem* root) {
    for (QGraphicsItem* item : root->childItems()) {
        auto* b = dynamic_cast<engine::Button*>(item);
        if (b && b->name().startsWith("Emote_") && usable(b))
            return b;
        if (engine::Button* inner = first_emote(item))
            return inner;
    }
    return nullptr;
}

// Scripted players that answer through Session with no table (the other seats of a room).
void answer_always(Session* s) {
    QObject::connect(s, &Session::state_changed, s, [s](const QJsonObject& v) {
        if (v.value("fase").toString() == "pregunta" &&
            v.value("turno").toInt() == v.value("tu_asiento").toInt() &&
            v.value("pregunta").toObject().contains("opciones"))
            s->send("responder", {{"opcion", 1}});
    });
}

} // namespace

class TestGameTableLive : public QObject, public LiveTables<TablePlayer> {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        Motion::reduced = false;
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void public_match_of_three_from_the_table_to_its_results() {
        Client* me = seated_in_public("Mesa", 3, &Session::in_game);
        QVERIFY(me);
        Session* s = me->h->session;
        me->player.open_table();
        const int seat = s->my_seat();
        const QString room = s->match().state.value("sala").toString();
        QVERIFY(seat >= 0);

        // Some turns in, the network drops; the table keeps the match and shows the banner,
        // and the client comes back to the same seat.
        QVERIFY(run([&] { return me->player.own_turns >= 2 && me->player.table->hold() <= 0; }, 200));
        QVERIFY(!s->match().state.isEmpty());
        bridge->drop(me->connection);
        QVERIFY(run([&] { return s->is_reconnecting(); }, 2));
        QVERIFY(me->player.table->reconnect_holder()->isVisible());
        QVERIFY(run([&] { return s->connection().online && !s->is_reconnecting(); }, 30));
        QVERIFY(run([&] { return !me->player.table->reconnect_holder()->isVisible(); }, 5));
        QCOMPARE(s->match().state.value("sala").toString(), room);
        QCOMPARE(s->my_seat(), seat);

        QVERIFY2(run([&] { return me->player.table->results_panel()->isVisible(); }, 500),
                 qPrintable(me->player.table->state().value("fase").toString()));
        TablePlayer& p = me->player;
        QVERIFY(p.saw_turn_tag);
        QVERIFY(p.helped && p.saw_hint);
        QVERIFY(p.stopped);
        QVERIFY(p.timed_out);
        QVERIFY(p.answers > 0);
        // The turn clock ran out on the waited turn: the server said so to the table.
        bool timeout_event = false, stop_event = false;
        for (const QJsonObject& m : me->heard) {
            timeout_event |= m.value("tipo") == "tiempo_agotado" && m.value("jugador").toInt() == seat;
            stop_event |= m.value("tipo") == "alto" && m.value("jugador").toInt() == seat;
        }
        QVERIFY(timeout_event);
        QVERIFY(stop_event);
        qInfo("own turns %d, answers %d, stole %d, legendaries %d, messages %d", p.own_turns,
              p.answers, int(p.stole), p.legendaries, int(me->heard.size()));
        if (!p.stole)
            qInfo("no rival held a card on a later own turn: the steal was not played");

        // After the match an emote goes out and comes back over the podium.
        click(me->h->tree, p.table->emote_button());
        run([] { return false; }, 0.3);
        engine::Button* first = first_emote(p.table->emote_menu());
        QVERIFY(first);
        click(me->h->tree, first);
        QVERIFY(run([&] { return p.table->emote_bubbles().contains(seat); }, 3));
    }

    void private_room_of_four_keeps_each_seat_secrets() {
        Client* a = join("Anfitriona");
        Client* b = join("Bruno");
        Client* c = join("Carla");
        Client* d = join("Dario");
        QVERIFY(a && b && c && d);
        for (Client* x : {a, b, c, d})
            QVERIFY(signed_in(x));
        a->h->session->create_room(4);
        QVERIFY(run([&] { return a->h->session->room().in_room(); }, 5));
        const QString code = a->h->session->room().info.value("codigo").toString();
        QVERIFY(!code.isEmpty());
        for (Client* x : {b, c, d})
            x->h->session->send("unirse_sala", {{"codigo", code}});
        QVERIFY(run([&] {
            return a->h->session->room().info.value("jugadores").toArray().size() == 4 &&
                   a->h->session->room().info.value("puede_iniciar").toBool();
        }, 10));
        a->h->session->send("iniciar");
        const auto said = [](Client* x) {
            QStringList out;
            for (const QJsonObject& m : x->heard)
                out.append(m.value("t").toString() + ":" + m.value("codigo").toString() +
                           m.value("tipo").toString());
            return out.join(' ');
        };
        QVERIFY2(run([&] { return a->h->session->in_game() && b->h->session->in_game(); }, 30),
                 qPrintable(said(a)));
        a->player.open_table();
        b->player.open_table(QSizeF(800, 370)); // one of them on a phone
        answer_always(c->h->session);
        answer_always(d->h->session);
        QVERIFY(run([&] {
            return a->player.table->results_panel()->isVisible() &&
                   b->player.table->results_panel()->isVisible();
        }, 500));
        QVERIFY(!a->h->session->match().state.value("publica").toBool());
        QCOMPARE(a->player.table->shown_places(), b->player.table->shown_places());

        for (Client* x : {a, b}) {
            Client* other = x == a ? b : a;
            const int mine = x->h->session->my_seat();
            QStringList other_hints;
            for (const QJsonObject& m : other->heard)
                if (m.value("t") == "pista")
                    other_hints.append(m.value("texto").toString());
            QVERIFY(x->player.own_turns > 0);
            int hints = 0;
            for (const QJsonObject& m : x->heard) {
                const QString type = m.value("t").toString();
                const QString kind = m.value("tipo").toString();
                if (type == "estado" && m.value("pregunta").toObject().contains("opciones"))
                    QCOMPARE(m.value("turno").toInt(), mine);
                if (type == "evento" && kind == "respuesta" && m.value("jugador").toInt() != mine) {
                    QVERIFY(!m.contains("opcion"));
                    QVERIFY(!m.contains("indice_correcto"));
                }
                if (type == "evento" && kind == "turno" && m.value("jugador").toInt() != mine)
                    QVERIFY(!m.value("pregunta").toObject().contains("opciones"));
                if (type == "evento" && kind == "ayuda")
                    QVERIFY(!m.contains("pista") && !m.contains("imagen"));
                if (type == "pista") {
                    ++hints;
                    QVERIFY(!other_hints.contains(m.value("texto").toString()) ||
                            m.value("texto").toString().isEmpty());
                }
            }
            QVERIFY(hints <= int(x->player.helped));
        }
        // The private room stays together after its match.
        QSignalSpy changes(a->player.table, &GameTable::screen_requested);
        click(a->h->tree, a->player.table->find<engine::Button>("Continuar"));
        QCOMPARE(changes.value(0).value(0).toString(), QString(Screens::PRIVATE_ROOMS));
    }
};

QTEST_MAIN(TestGameTableLive)
#include "tst_game_table_live.moc"
