// The first screens against the real game server and the Firebase Authentication emulator: a
// new player signs up on the sign-in screen and reaches the lobby; an address already taken and
// the reset mail show their texts; the intro restores a saved sign-in; a suspension and a
// maintenance announced by the server reach the notices layer, and log-out works.
#include "client/auth_client.h"
#include "client/support/session_harness.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "server/maintenance.h"
#include "server/moderation_store.h"
#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "ui/client_program.h"
#include "ui/components/notices/maintenance_banner.h"
#include "ui/components/notices/notice_screen.h"
#include "ui/components/server_notices.h"
#include "ui/login/login_form.h"
#include "ui/login/login_screen.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The tag stays readable in front, and the 64 random bits in hexadecimal keep addresses apart
// between tests and between runs. A repeated address would be refused as already in use.
QString unique_mail(const QString& tag) {
    return QStringLiteral("%1-%2@zentavo.test")
        .arg(tag)
        .arg(QRandomGenerator::system()->generate64(), 0, 16);
}

// The program's screens on a live Session pointed at a real server.
struct Stage {
    // Declared before the host, which keeps a pointer to its tree: members are built in this order
    // and destroyed in reverse.
    SessionHarness h{setup()};
    engine::ScreenHost host{&h.tree};

    // Static because it runs in the initializer of the first member, before the rest of the Stage
    // exists.
    static SessionHarness::Setup setup() {
        SessionHarness::Setup s;
        s.live = true;
        s.services = ClientProgram::services();
        return s;
    }

    // The server must be started already, because its port is read here, once, for the session's
    // address.
    explicit Stage(const ServerProcess& server) {
        ScreenRegistry::register_all();
        h.session->set_screen_host(&host);
        h.session->edit().settings.server_url = QStringLiteral("ws://127.0.0.1:%1").arg(server.port());
    }

    // Null as soon as another screen has replaced the sign-in screen, so a caller must know which
    // one is up or test the result, as status() does.
    LoginScreen* login() const { return qobject_cast<LoginScreen*>(host.current()); }
    ServerNotices* notices() const {
        return qobject_cast<ServerNotices*>(h.session->notices_layer());
    }
    bool until(const std::function<bool()>& done, int ms = 20000) { return h.run_live(done, ms); }
    bool at(const char* path) const { return host.current_path() == QLatin1String(path); }

    // The sign-in screen, filled in.
    void open_login(bool sign_up, const QString& mail, const QString& name = {}) {
        host.change_to(Screens::LOGIN);
        h.step();
        login()->set_mode(sign_up);
        login()->form()->name->set_text(name);
        login()->form()->email->set_text(mail);
        login()->form()->password->set_text(QStringLiteral("secreto123"));
        login()->terms_box()->set_pressed(true);
    }
    // Falls back to the path of the current screen, so a failure message tells where the program
    // ended up once the form is gone.
    QString status() const { return login() ? login()->form()->status->text() : host.current_path(); }

    // Signs a fresh account in through the account client and connects.
    bool signed_in_and_welcomed(const QString& mail) {
        bool done = false;
        // Only the ok field of the answer sets the flag, so a refused sign-up shows as the wait
        // below running out of time.
        h.session->auth()->sign_up(mail, QStringLiteral("secreto123"), QStringLiteral("Vivo"),
                                   [&](const QJsonObject& r) { done = r.value("ok").toBool(); });
        if (!until([&] { return done; }))
            return false;
        // The sign-in form is not used on this path, so the account's name is put into the
        // settings by hand before connecting.
        h.session->edit().settings.player_name = h.session->auth()->display_name;
        h.session->go_online();
        return until([&] { return h.session->connection().online; });
    }
};

} // namespace

class TestLoginLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A failure here makes Qt Test skip the whole class, instead of each test waiting out its
        // time limit without an emulator.
        QVERIFY2(!qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run ./test.sh");
        engine::Tr::instance().set_language(QStringLiteral("es"));
    }

    void a_new_player_signs_up_and_is_welcomed() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        Stage s(server);
        s.open_login(true, unique_mail("alta"), QStringLiteral("Nueva"));
        s.login()->act();
        // The lobby opens only after both the emulator and the game server have answered, so the
        // message carries the form's status and the server's log.
        QVERIFY2(s.until([&] { return s.at(Screens::MAIN_LOBBY); }),
                 qPrintable(s.status() + " / " + server.log()));
        QCOMPARE(s.h.session->settings().player_name, QString("Nueva"));
        QCOMPARE(s.h.session->auth()->terms_accepted, AuthClient::TERMS_VERSION);
        QVERIFY(s.h.session->connection().online);
    }

    void an_address_in_use_and_the_reset_mail_show_their_texts() {
        // Made directly on the emulator, so the address is taken while the client under test has
        // not signed in.
        const auto taken = auth_emulator::sign_up(QStringLiteral("ocupada"));
        QVERIFY(taken);
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        Stage s(server);
        s.open_login(true, taken->email, QStringLiteral("Otra"));
        s.login()->act();
        // The refusal arrives asynchronously; the end of the busy state marks that the answer has
        // been dealt with and its text can be read.
        QVERIFY(s.until([&] { return !s.login()->is_busy(); }));
        QCOMPARE(s.status(), engine::Tr::t("AUTH_EMAIL_EXISTS"));
        QVERIFY(!s.h.session->connection().online);

        // Changing mode also clears the status, so the wait for a text that is not empty cannot be
        // met by the sign-up error above.
        s.login()->set_mode(false);
        s.login()->form()->email->set_text(taken->email);
        s.login()->reset_password();
        QVERIFY(s.until([&] { return !s.status().isEmpty(); }));
        QCOMPARE(s.status(), engine::Tr::t("AUTH_RESET_SENT"));
        s.login()->reset_password();
        // Read without waiting, as the repeated request is answered on the spot. Only the part of
        // the text before its first brace is compared, because what is filled in there varies.
        QVERIFY(s.status().startsWith(engine::Tr::t("AUTH_RESET_WAIT").section('{', 0, 0)));
    }

    void the_intro_restores_a_saved_sign_in() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        Stage s(server);
        bool done = false;
        // Signing up through the account client leaves a saved session without opening the sign-in
        // screen, which is the state the intro has to find.
        s.h.session->auth()->sign_up(unique_mail("guardada"), QStringLiteral("secreto123"),
                                     QStringLiteral("Guardada"),
                                     [&](const QJsonObject& r) { done = r.value("ok").toBool(); });
        QVERIFY(s.until([&] { return done; }));
        QVERIFY(s.h.session->auth()->has_saved_session());
        s.host.change_to(ScreenRegistry::START);
        // This wait covers the intro as well as the connection, so it gets 30 seconds instead of
        // the default 20.
        QVERIFY2(s.until([&] { return s.at(Screens::MAIN_LOBBY); }, 30000),
                 qPrintable(s.host.current_path()));
        // No form was filled and the test wrote no name into the settings, so this one came from
        // the restored account.
        QCOMPARE(s.h.session->settings().player_name, QString("Guardada"));
    }

    void a_suspension_reaches_its_screen_and_log_out_works() {
        const auto user = auth_emulator::sign_up(QStringLiteral("suspendida"));
        QVERIFY(user);
        ServerProcess server;
        const double now = double(QDateTime::currentSecsSinceEpoch());
        // The second call builds on the record returned by the first, making it a repeated
        // offence. The check below makes sure that the result is a block in force at this moment,
        // before the server is involved.
        QJsonObject record = ModerationStore::apply_step({}, QStringLiteral("trampa"), now);
        record = ModerationStore::apply_step(record, QStringLiteral("trampa"), now);
        QVERIFY(!ModerationStore::active_block(record, now).isEmpty());
        // Keyed by the account's uid and written before the server starts, so the record is there
        // from its first read.
        QVERIFY(ModerationStore::write_file(server.data_dir() + "/sanciones.json",
                                            {{user->uid, record}}));
        QVERIFY2(server.start(), qPrintable(server.log()));
        Stage s(server);
        s.open_login(false, user->email);
        s.login()->act();
        // The pointer is taken before the wait so that the same card can be checked again after
        // log-out.
        NoticeScreen* card = s.notices()->suspension_card();
        QVERIFY2(s.until([&] { return card->isVisible(); }), qPrintable(s.status()));
        auto* detail = card->find<engine::Label>(QStringLiteral("Detalle"));
        QVERIFY(detail->text().contains(engine::Tr::t("REPORT_REASON_TRAMPA")));
        QVERIFY(!s.h.session->connection().online);
        // Log-out has to undo three things: the card, the saved session, which the intro would
        // otherwise restore, and the current screen.
        s.notices()->log_out();
        QVERIFY(!card->isVisible());
        QVERIFY(!s.h.session->auth()->has_saved_session());
        QVERIFY(s.at(Screens::LOGIN));
    }

    void a_maintenance_announced_by_the_server_counts_down() {
        ServerProcess server;
        // Set before the start, since a process receives its environment when it is launched. The
        // short interval lets the notice written later be picked up while the test waits.
        server.set_env(QStringLiteral("ZV_RELOAD_SECONDS"), QStringLiteral("0.3"));
        QVERIFY2(server.start(), qPrintable(server.log()));
        Stage s(server);
        QVERIFY(s.signed_in_and_welcomed(unique_mail("mantenimiento")));
        MaintenanceBanner* banner = s.notices()->maintenance_banner();
        QVERIFY(!banner->isVisible());
        bool written = false;
        Maintenance::write(nullptr, server.data_dir() + "/avisos.json",
                           double(QDateTime::currentSecsSinceEpoch()) + 600, [&](bool ok) { written = ok; });
        // Checked with no wait in between, so the callback must have run before write() returned.
        QVERIFY(written);
        QVERIFY2(s.until([&] { return banner->isVisible(); }), qPrintable(server.log()));
        // The end lies 600 seconds ahead, which reads 10:00 at first. A few seconds may pass
        // before the banner shows, and the shorter pattern accepts 9:50 to 9:59.
        QVERIFY(banner->label()->text().contains("10:00") || banner->label()->text().contains("9:5"));
    }
};

QTEST_MAIN(TestLoginLive)
#include "tst_login_live.moc"
