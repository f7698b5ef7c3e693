// An operator's grant reaching a player who is online, with the interface services the
// program installs: the main lobby's notice names the item in the player's language.
#include "client/session.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "live_players.h"
#include "lobby_bridge.h"
#include "server/grants_store.h"
#include "server/support/auth_emulator.h"
#include "ui/client_program.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// A player whose Session has the program's own services.
struct ProgramClient : ScreenClient {
    ProgramClient(LobbyBridge& bridge, const auth_emulator::User& user, const QString& name)
        : ScreenClient(bridge, user, name, ClientProgram::services()) {}
};
} // namespace

class TestGrantNoticeLive : public QObject, LivePlayers<ProgramClient> {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        ScreenRegistry::register_all();
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    // The accessory is one the catalogue names only through the character sheets' texts.
    void granted_item_is_named_on_screen() {
        auto me = join_game("Regalada");
        QVERIFY(me);
        me->host.change_to(Screens::MAIN_LOBBY);
        QVERIFY(run_until([&] { return me->current<MainLobby>() != nullptr; }, 1.0));
        run(0.5);

        const QString path = dir.filePath("entregas.json");
        QVERIFY(GrantsStore::write_file(path, {{"g1", QJsonObject{{"cuenta", me->uid},
                                                                  {"tipo", "cosmetico"},
                                                                  {"valor", "accesorio:aureola"},
                                                                  {"creada", "2026-12-19"}}}}));
        bridge->lobby->grants = std::make_shared<GrantsStore>(path);
        bridge->lobby->apply_grants();
        engine::Label* text = nullptr;
        QVERIFY(run_until(
            [&] {
                text = me->part<engine::Label>("TextoAviso");
                return text != nullptr && text->isVisible();
            },
            3.0));
        const QString shown = text->text();
        const QString name = engine::Tr::t("NETIZEN_A_AUREOLA");
        QVERIFY2(shown.contains(name), qPrintable(shown));
        QVERIFY2(!shown.contains("COSM_") && !shown.contains("NETIZEN_"), qPrintable(shown));
        QVERIFY(me->session()->owns("accesorio:aureola"));
    }
};

QTEST_MAIN(TestGrantNoticeLive)
#include "tst_grant_notice_live.moc"
