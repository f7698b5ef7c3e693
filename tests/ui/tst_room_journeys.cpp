// Players on their way to a match through the rooms screen, against the real lobby running in
// the test: each client is a Session in a scene tree of its own, whose socket is wired to one
// connection of the lobby; time is stepped by hand, the lobby's clock with the clients'.
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "server/support/lobby_fixture.h"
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

struct Client {
    explicit Client(const QString& name, int connection) : connection(connection) {
        h.session->edit().settings.player_name = name;
        h.session->set_screen_host(&host);
    }
    SessionHarness h;
    engine::ScreenHost host{&h.tree};
    int connection;
    int forwarded = 0; // client messages already given to the lobby
    int delivered = 0; // lobby messages already queued on the socket
    bool connected = false;

    Session* session() const { return h.session; }
    PrivateRooms* rooms() const { return dynamic_cast<PrivateRooms*>(host.current()); }
    WaitingRoom* waiting() const { return rooms() ? rooms()->waiting_room() : nullptr; }
    QString screen() const { return host.current_path(); }
    void click(engine::Control* c) {
        QVERIFY(c);
        const QPointF at = c->mapToScene(c->local_rect().center());
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
    }
};

} // namespace

class TestRoomJourneys : public QObject {
    Q_OBJECT

    std::unique_ptr<LobbyHarness> lobby;
    QList<std::shared_ptr<Client>> clients;

    std::shared_ptr<Client> join_game(const QString& name) {
        auto c = std::make_shared<Client>(name, int(clients.size()) + 1);
        clients.append(c);
        c->session()->go_online();
        run_until([&] { return c->session()->connection().online; });
        return c;
    }

    // One frame of 1/60 s everywhere: the wires both ways, the lobby's tick, each client's frame.
    void frame() {
        constexpr double dt = SessionHarness::FRAME;
        for (const auto& c : clients) {
            if (!c->connected && c->h.network.current()) {
                c->h.open();
                lobby->connect(c->connection);
                c->connected = true;
            }
            const QList<QJsonObject> said = c->h.sent();
            for (; c->forwarded < said.size(); ++c->forwarded)
                lobby->send(c->connection, said.at(c->forwarded));
        }
        lobby->advance(dt, dt);
        for (const auto& c : clients) {
            const QList<QJsonObject> heard = lobby->sent(c->connection);
            for (; c->delivered < heard.size(); ++c->delivered)
                c->h.inject(heard.at(c->delivered));
            c->h.step(dt);
        }
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            frame();
    }
    bool run_until(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }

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
        const WalkFigure* f = watcher.waiting()->walk_room()->model().figure(name);
        return f ? f->feet : QPointF(-1, -1);
    }

private slots:
    void initTestCase() {
        engine::ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] { return new RoutingLobby; });
        engine::ResourceLoader::register_scene(Screens::LOADING, [] {
            return new engine::Control(QStringLiteral("Cargando"));
        });
        ScreenRegistry::register_all();
    }

    void init() {
        lobby = std::make_unique<LobbyHarness>(false, 5, LobbyFixture::packaged_bank());
        // As the server program sets them.
        lobby->lobby().loading_seconds = LobbyServer::LOADING_MAX;
        lobby->lobby().public_wait_seconds = LobbyServer::PUBLIC_WAIT;
        clients.clear();
    }
    void cleanup() {
        clients.clear();
        lobby.reset();
    }

    void a_private_duel_from_creation_to_loading() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        const QString code = private_room(*ana, *beto, 2);
        QVERIFY2(!code.isEmpty(), qPrintable(lobby->errors(1).join(' ')));
        QCOMPARE(beto->h.last_sent("unirse_sala").value("codigo").toString(), code);

        // Beto walks right with the keyboard; Ana sees him move.
        const QPointF before = feet(*ana, "Beto");
        beto->h.tree.feed_key(Qt::Key_D, true);
        run(0.5);
        beto->h.tree.feed_key(Qt::Key_D, false);
        run(0.5);
        QVERIFY2(feet(*ana, "Beto").x() > before.x() + 20,
                 qPrintable(QString("%1 -> %2").arg(before.x()).arg(feet(*ana, "Beto").x())));

        // The host cannot start before the guest is ready.
        auto* start = ana->waiting()->part<engine::Button>("Accion");
        QVERIFY(start && start->isVisible());
        QVERIFY(start->is_disabled());
        // Beto presses the ready pad's floor and walks onto it.
        WalkRoom* room = beto->waiting()->walk_room();
        beto->h.tree.feed_mouse(Qt::LeftButton, true, room->stage()->mapToScene(WalkGeometry::PAD * 2));
        beto->h.tree.feed_mouse(Qt::LeftButton, false, room->stage()->mapToScene(WalkGeometry::PAD * 2));
        QVERIFY(run_until([&] { return !start->is_disabled(); }));
        QCOMPARE(beto->h.sent_of("listo").size(), 1);
        QVERIFY(beto->h.last_sent("listo").value("listo").toBool());

        ana->click(start);
        QVERIFY2(run_until([&] {
            return ana->screen() == Screens::LOADING && beto->screen() == Screens::LOADING;
        }), qPrintable(ana->screen()));
        QCOMPARE(ana->h.sent_of("iniciar").size(), 1);
    }

    void the_host_kicks_a_member() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(!private_room(*ana, *beto, 3).isEmpty());
        WaitingRoom* w = ana->waiting();
        w->open_card("Beto");
        run(0.1);
        ana->click(w->popup()->find<engine::Button>("Expulsar"));
        run(0.1);
        QVERIFY(w->kick_dialog()->isVisible());
        ana->click(w->kick_dialog()->find<engine::Button>("Confirmar"));
        QVERIFY(run_until([&] { return !beto->session()->room().in_room(); }));
        run(0.2);
        QCOMPARE(ana->h.last_sent("expulsar").value("nombre").toString(), QString("Beto"));
        QCOMPARE(beto->screen(), QString(Screens::PRIVATE_ROOMS));
        QVERIFY(beto->rooms()->home()->isVisible());
        QCOMPARE(beto->rooms()->notice()->text_key(), QString("LEFT_KICKED"));
        QCOMPARE(ana->session()->room().info.value("jugadores").toArray().size(), 1);
    }

    void a_member_leaves_with_back_and_stays_in_the_lobby() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(!private_room(*ana, *beto, 3).isEmpty());
        // Ana keeps the room busy so that records keep coming while Beto leaves.
        ana->session()->send("listo", {{"listo", true}});
        // In a room the screen's back is the platform's back key (Escape on a desktop).
        beto->h.tree.feed_key(Qt::Key_Escape, true);
        beto->h.tree.feed_key(Qt::Key_Escape, false);
        ana->session()->send("sello", {{"id", "gg"}});
        run(2.0);
        QCOMPARE(beto->h.sent_of("salir_sala").size(), 1);
        QCOMPARE(beto->screen(), QString(Screens::MAIN_LOBBY));
        QVERIFY(!beto->session()->room().in_room());
        QCOMPARE(ana->session()->room().info.value("jugadores").toArray().size(), 1);
    }
};

QTEST_MAIN(TestRoomJourneys)
#include "tst_room_journeys.moc"
