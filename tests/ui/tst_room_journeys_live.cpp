// Players on their way to a match through the rooms screen, against the real lobby running in
// the test with players signed in on the Auth emulator: each client is a Session in a scene
// tree of its own whose socket is one connection of the lobby; time is stepped by hand, the
// lobby's clock with the clients', and only sign-in's HTTP runs on its own.
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "live_players.h"
#include "ui/components/confirm_dialog.h"
#include "ui/lobby/waiting_room.h"
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_room.h"
#include "ui/private_rooms/private_rooms.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The main lobby routes on a room the way the real one does: a room set on entry or a new room
// record takes the player to the rooms screen.
class RoutingLobby : public engine::Control {
public:
    RoutingLobby() : engine::Control(QStringLiteral("MainLobby")) {}

protected:
    void _enter_tree() override {
        auto* s = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
        if (!s)
            return;
        const auto route = [this, s] {
            if (s->room().in_room() && !is_releasing())
                call_deferred([s] { s->screen_host()->change_to(Screens::PRIVATE_ROOMS); });
        };
        connect(s, &Session::room_changed, this, route);
        route();
    }
};

struct Client : RecordingClient {
    using RecordingClient::RecordingClient;

    PrivateRooms* rooms() const { return dynamic_cast<PrivateRooms*>(host.current()); }
    WaitingRoom* waiting() const { return rooms() ? rooms()->waiting_room() : nullptr; }
    QJsonObject last_sent(const QString& type) const {
        const QList<QJsonObject> all = sent_of(type);
        return all.isEmpty() ? QJsonObject() : all.last();
    }
    // The name the server gave this player in its room.
    QString name() const { return h.session->room().info.value("tu_nombre").toString(); }
    void click(engine::Control* c) {
        QVERIFY(c);
        press(h.tree, c);
    }
};

} // namespace

class TestRoomJourneys : public QObject, LivePlayers<Client> {
    Q_OBJECT

    // The host makes a private room of `size` from the rooms screen; the guest joins by code.
    QString private_room(Client& host, Client& guest, int size) {
        host.host.change_to(Screens::PRIVATE_ROOMS);
        guest.host.change_to(Screens::PRIVATE_ROOMS);
        run(0.1);
        host.click(host.rooms()->find<engine::Button>(QStringLiteral("Privada%1").arg(size)));
        if (!run_until([&] { return host.waiting() && host.waiting()->isVisible(); }))
            return {};
        const QString code = host.session()->room().info.value("codigo").toString();
        // Typed in lower case with blanks around it.
        guest.rooms()->code_field()->set_text(QStringLiteral("  ") + code.toLower() + " ");
        guest.click(guest.rooms()->find<engine::Button>(QStringLiteral("BotonUnirse")));
        if (!run_until([&] {
                return guest.waiting() && guest.waiting()->isVisible() &&
                       host.session()->room().info.value("jugadores").toArray().size() == 2;
            }))
            return {};
        return code;
    }

    static QPointF feet(Client& watcher, const QString& name) {
        if (!watcher.waiting())
            return {-1, -1};
        const WalkFigure* f = watcher.waiting()->walk_room()->model().figure(name);
        return f ? f->feet : QPointF(-1, -1);
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        engine::ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] { return new RoutingLobby; });
        engine::ResourceLoader::register_scene(Screens::LOADING, [] {
            return new engine::Control(QStringLiteral("Cargando"));
        });
        ScreenRegistry::register_all();
    }

    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void a_private_duel_from_creation_to_loading() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(ana && beto);
        const QString code = private_room(*ana, *beto, 2);
        QVERIFY(!code.isEmpty());
        QCOMPARE(beto->last_sent("unirse_sala").value("codigo").toString(), code);

        // Beto walks right with the keyboard; Ana sees him move.
        const QPointF before = feet(*ana, beto->name());
        beto->h.tree.feed_key(Qt::Key_D, true);
        run(0.5);
        beto->h.tree.feed_key(Qt::Key_D, false);
        run(0.5);
        QVERIFY2(feet(*ana, beto->name()).x() > before.x() + 20,
                 qPrintable(QString("%1 -> %2").arg(before.x()).arg(feet(*ana, beto->name()).x())));

        // The host cannot start before the guest is ready.
        auto* start = ana->waiting()->part<engine::Button>("Accion");
        QVERIFY(start && start->isVisible());
        QVERIFY(start->is_disabled());
        // Beto presses the ready pad's floor and walks onto it.
        WalkRoom* room = beto->waiting()->walk_room();
        beto->h.tree.feed_mouse(Qt::LeftButton, true, room->stage()->mapToScene(WalkGeometry::PAD * 2));
        beto->h.tree.feed_mouse(Qt::LeftButton, false, room->stage()->mapToScene(WalkGeometry::PAD * 2));
        QVERIFY(run_until([&] { return !start->is_disabled(); }));
        QCOMPARE(beto->sent_of("listo").size(), 1);
        QVERIFY(beto->last_sent("listo").value("listo").toBool());

        ana->click(start);
        QVERIFY2(run_until([&] {
            return ana->screen() == Screens::LOADING && beto->screen() == Screens::LOADING;
        }), qPrintable(ana->screen()));
        QCOMPARE(ana->sent_of("iniciar").size(), 1);
    }

    void the_host_kicks_a_member() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(ana && beto);
        QVERIFY(!private_room(*ana, *beto, 3).isEmpty());
        WaitingRoom* w = ana->waiting();
        const QString kicked = beto->name();
        QVERIFY(!kicked.isEmpty());
        w->open_card(kicked);
        run(0.1);
        ana->click(w->popup()->find<engine::Button>("Expulsar"));
        run(0.1);
        QVERIFY(w->kick_dialog()->isVisible());
        ana->click(w->kick_dialog()->find<engine::Button>("Confirmar"));
        QVERIFY(run_until([&] { return !beto->session()->room().in_room(); }));
        run(0.2);
        QCOMPARE(ana->last_sent("expulsar").value("nombre").toString(), kicked);
        QCOMPARE(beto->screen(), QString(Screens::PRIVATE_ROOMS));
        QVERIFY(beto->rooms()->home()->isVisible());
        QCOMPARE(beto->rooms()->notice()->text_key(), QString("LEFT_KICKED"));
        QCOMPARE(ana->session()->room().info.value("jugadores").toArray().size(), 1);
    }

    void a_member_leaves_with_back_and_stays_in_the_lobby() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(ana && beto);
        QVERIFY(!private_room(*ana, *beto, 3).isEmpty());
        // Ana keeps the room busy so that records keep coming while Beto leaves.
        ana->session()->send("listo", {{"listo", true}});
        // In a room the screen's back is the platform's back key (Escape on a desktop).
        beto->h.tree.feed_key(Qt::Key_Escape, true);
        beto->h.tree.feed_key(Qt::Key_Escape, false);
        ana->session()->send("sello", {{"id", "gg"}});
        run(2.0);
        QCOMPARE(beto->sent_of("salir_sala").size(), 1);
        QCOMPARE(beto->screen(), QString(Screens::MAIN_LOBBY));
        QVERIFY(!beto->session()->room().in_room());
        QCOMPARE(ana->session()->room().info.value("jugadores").toArray().size(), 1);
    }
};

QTEST_MAIN(TestRoomJourneys)
#include "tst_room_journeys_live.moc"
