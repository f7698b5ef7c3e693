// Two players on the friends screen against the real lobby running in the test, signed in on
// the Auth emulator: they become friends by player id, see each other on line, one invites the
// other to a new room and both reach the waiting room; then a report, a block, an unblock and a
// removal, each seen on both screens as the server's friends records arrive. Each client is a
// Session in a scene tree of its own; time is stepped by hand, the lobby's with the clients'.
#include "client/support/session_harness.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "live_players.h"
#include "net/report_rules.h"
#include "server/reports_store.h"
#include "server/stats_store.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/report_dialog.h"
#include "ui/friends/add_friend_panel.h"
#include "ui/friends/blocked_panel.h"
#include "ui/friends/friends_list_panel.h"
#include "ui/friends/friends_plaza.h"
#include "ui/friends/friends_screen.h"
#include "ui/friends/friends_toast.h"
#include "ui/lobby/waiting_room.h"
#include "ui/private_rooms/private_rooms.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct Client : RecordingClient {
    using RecordingClient::RecordingClient;

    QString id() const { return h.session->account().player_id; }
    FriendsScreen* friends() const { return dynamic_cast<FriendsScreen*>(host.current()); }
    PrivateRooms* rooms() const { return dynamic_cast<PrivateRooms*>(host.current()); }
    bool waiting() const { return rooms() && rooms()->waiting_room()->isVisible(); }
    template <class T> T* part(const QString& name) const {
        return friends() ? friends()->find<T>(name) : nullptr;
    }
    // The row of another player in one of the lists, by its prefix.
    engine::Control* row(const QString& prefix, const Client& other) const {
        return part<engine::Control>(prefix + other.id());
    }
    QString state_of(const Client& other) const {
        engine::Control* r = row("Amigo_", other);
        auto* state = r ? r->find<engine::Label>("Estado") : nullptr;
        return state ? state->text() : QString();
    }
    int friend_count() const {
        return friends() ? int(friends()->list()->rows()->childItems().size()) : -1;
    }
    void click(engine::Control* c) {
        QVERIFY(c);
        QVERIFY(c->is_visible_in_tree());
        press(h.tree, c);
    }
};

} // namespace

class TestFriendsLive : public QObject, LivePlayers<Client> {
    Q_OBJECT

    void open_friends(Client& c) {
        c.host.change_to(Screens::FRIENDS);
        run(0.2);
    }
    // `from` adds `to` by the id typed in lower case, and `to` accepts on its screen.
    bool befriend(Client& from, Client& to) {
        from.friends()->add_panel()->field()->set_text(to.id().toLower());
        from.click(from.part<engine::Button>("AgregarAmigo"));
        if (!run_until([&] { return to.row("Solicitud_", from) != nullptr; }))
            return false;
        to.click(to.row("Solicitud_", from)->find<engine::Button>("Aceptar"));
        return run_until([&] { return from.row("Amigo_", to) && to.row("Amigo_", from); });
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        ScreenRegistry::register_all();
        engine::ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] {
            return new engine::Control(QStringLiteral("Vestibulo"));
        });
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void friends_by_id_then_a_room_together() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(ana && beto);
        QVERIFY(!ana->id().isEmpty() && !beto->id().isEmpty());
        open_friends(*ana);
        open_friends(*beto);
        QCOMPARE(ana->friend_count(), 0);

        // Ana adds Beto by his id; he sees the request come, she sees it sent.
        ana->friends()->add_panel()->field()->set_text(beto->id().toLower());
        ana->click(ana->part<engine::Button>("AgregarAmigo"));
        QVERIFY(run_until([&] { return beto->row("Solicitud_", *ana) != nullptr; }));
        QCOMPARE(ana->friends()->toast()->text_label()->text(),
                 engine::Tr::t("FRIENDS_REQUEST_SENT", {{"nombre", "Beto"}}));
        QVERIFY(beto->friends()->toast()->text_label()->text().contains("Ana"));
        // Asking again at once is refused by the server's rate limit.
        ana->friends()->add_panel()->field()->set_text(beto->id());
        ana->click(ana->part<engine::Button>("AgregarAmigo"));
        QVERIFY(run_until([&] {
            return ana->friends()->toast()->text_label()->text() == engine::Tr::t("ERR_AMISTAD_MUY_RAPIDO");
        }));

        // Beto accepts: both lists show the other on line.
        beto->click(beto->row("Solicitud_", *ana)->find<engine::Button>("Aceptar"));
        const QString on_line = QStringLiteral("\u25CF ") + engine::Tr::t("LOBBY_FRIEND_ONLINE");
        QVERIFY(run_until([&] { return ana->state_of(*beto) == on_line && beto->state_of(*ana) == on_line; }));
        QVERIFY(!beto->row("Solicitud_", *ana));
        QCOMPARE(ana->friends()->list()->plaza()->shown().size(), 1);

        // Ana invites Beto to a new room of three; both end in its waiting room.
        ana->click(ana->row("Amigo_", *beto)->find<engine::Button>("Invitar"));
        run(0.1);
        FriendInviteDialog* dialog = ana->friends()->invite_dialog();
        QVERIFY(dialog->isVisible());
        ana->click(dialog->find<engine::Button>("Jugadores3"));
        run(0.05);
        ana->click(dialog->confirm_button());
        QVERIFY(run_until([&] { return ana->waiting(); }));
        QCOMPARE(ana->screen(), QString(Screens::PRIVATE_ROOMS));
        QVERIFY(run_until([&] { return beto->friends() && beto->friends()->invitation()->isVisible(); }));
        beto->click(beto->friends()->invitation()->accept_button());
        QVERIFY(run_until([&] {
            return beto->waiting() &&
                   ana->session()->room().info.value("jugadores").toArray().size() == 2;
        }));
        QCOMPARE(beto->session()->room().code(), ana->session()->room().code());
        QCOMPARE(ana->session()->room().info.value("tamano").toInt(), 3);
    }

    void report_block_unblock_and_remove() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        QVERIFY(ana && beto);
        open_friends(*ana);
        open_friends(*beto);
        QVERIFY(befriend(*ana, *beto));

        // A report from the friend's flag reaches the server's reports.
        const int reports_before = bridge->lobby->reports->size();
        ana->click(ana->row("Amigo_", *beto)->find<engine::Button>("Reportar"));
        run(0.1);
        auto* report = ana->part<ReportDialog>("VentanaReporte");
        QVERIFY(report);
        ana->click(report->motive_button(ReportRules::MOTIVES.first()));
        run(0.05);
        ana->click(report->send_button());
        QVERIFY(run_until([&] { return report->sent(); }));
        QCOMPARE(bridge->lobby->reports->size(), reports_before + 1);
        run(ReportDialog::THANKS_SECONDS + 0.5);
        QVERIFY(!ana->part<ReportDialog>("VentanaReporte"));
        // Still friends: reporting does not remove unless asked.
        QVERIFY(ana->row("Amigo_", *beto));

        // Blocking ends the friendship on both screens and lists Beto as blocked.
        ana->click(ana->row("Amigo_", *beto)->find<engine::Button>("Reportar"));
        run(0.1);
        report = ana->part<ReportDialog>("VentanaReporte");
        QVERIFY(report);
        ana->click(report->block_button());
        QVERIFY(run_until([&] {
            return ana->row("Bloqueado_", *beto) && !ana->row("Amigo_", *beto) && !beto->row("Amigo_", *ana);
        }));
        QVERIFY(ana->friends()->blocked()->isVisible());
        run(ReportDialog::BLOCK_SECONDS + 0.5);
        QVERIFY(!ana->part<ReportDialog>("VentanaReporte"));
        // A blocked player cannot be added.
        ana->friends()->add_panel()->field()->set_text(beto->id());
        ana->click(ana->part<engine::Button>("AgregarAmigo"));
        QVERIFY(run_until([&] {
            return ana->friends()->toast()->text_label()->text() == engine::Tr::t("ERR_JUGADOR_BLOQUEADO");
        }));

        // Unblocking empties the blocked list.
        ana->click(ana->row("Bloqueado_", *beto)->find<engine::Button>("Desbloquear"));
        QVERIFY(run_until([&] { return !ana->friends()->blocked()->isVisible(); }));
        QVERIFY(!ana->row("Bloqueado_", *beto));

        // Friends again, then removed after the question.
        run(1.1);
        QVERIFY(befriend(*ana, *beto));
        ana->click(ana->row("Amigo_", *beto)->find<engine::Button>("Quitar"));
        run(0.1);
        ConfirmDialog* confirm = ana->friends()->confirm_dialog();
        QVERIFY(confirm->isVisible());
        ana->click(confirm->confirm_button());
        QVERIFY(run_until([&] { return ana->friend_count() == 0 && beto->friend_count() == 0; }));
        QCOMPARE(ana->friends()->list()->status()->text_key(), QString("FRIENDS_LIST_NONE"));
        // Removing again is refused: they are no longer friends.
        ana->session()->remove_friend(beto->id());
        QVERIFY(run_until([&] {
            return ana->friends()->toast()->text_label()->text() == engine::Tr::t("ERR_NO_SON_AMIGOS");
        }));
    }
};

QTEST_MAIN(TestFriendsLive)
#include "tst_friends_live.moc"
