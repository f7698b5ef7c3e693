// The shop and the season pass against the real lobby running in the test, with the player
// signed in on the Auth emulator: from the main lobby to each screen and back, bits granted
// through the server's grants file spent on an item of the week's rotation that then shows in
// the locker, and the paid track of the pass bought. The lobby's clock and the client's frames
// move together; only sign-in's HTTP runs on its own.
#include "client/support/session_harness.h"
#include "core/cosmetics.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "live_players.h"
#include "lobby_bridge.h"
#include "server/grants_store.h"
#include "server/support/auth_emulator.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/locker/locker_choices.h"
#include "ui/components/locker/locker_tile.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/pass/pass_progress.h"
#include "ui/pass/pass_screen.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"
#include "ui/shop/shop_item_card.h"
#include "ui/shop/shop_screen.h"
#include "ui/shop/shop_week.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// 20 December 2026: a Christmas week of the first season, which starts on 1 December.
constexpr double SEASON_DAY = 1'797'660'000.0 + 3600.0;

} // namespace

class TestShopLive : public QObject, LivePlayers<ScreenClient> {
    Q_OBJECT

    QTemporaryDir dir;
    std::shared_ptr<ScreenClient> me;

    Session* session() const { return me->session(); }
    QString screen() const { return me->screen(); }
    void click(engine::Control* c) {
        me->click(c);
        frame();
    }
    // From the lobby's menu to a screen, by its button.
    bool open_from_lobby(const QString& section, const QString& path) {
        auto* lobby = qobject_cast<MainLobby*>(me->host.current());
        if (!lobby)
            return false;
        click(lobby->find<engine::Button>("Nav_" + section));
        return run_until([&] { return screen() == path; }, 2.0);
    }
    bool back_to_lobby() {
        click(qobject_cast<engine::Control*>(me->host.current())->find<engine::Button>("Volver"));
        return run_until([&] { return screen() == Screens::MAIN_LOBBY; }, 2.0);
    }
    // The operators' tool writes a grant of bits; the server's periodic pass applies it.
    void grant_bits(int amount) {
        const QString path = dir.filePath("entregas.json");
        QVERIFY(GrantsStore::write_file(path,
                                        {{"g1", QJsonObject{{"cuenta", me->uid},
                                                            {"tipo", "bits"},
                                                            {"valor", amount},
                                                            {"creada", "2026-12-19T10:00:00Z"}}}}));
        bridge->lobby->grants = std::make_shared<GrantsStore>(path);
        bridge->lobby->apply_grants();
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        ScreenRegistry::register_all();
        Cosmetics::set_season_one(QJsonObject{{"year", 2026}, {"month", 12}, {"day", 1}});
    }
    void cleanupTestCase() { Cosmetics::set_season_one({}); }

    void init() {
        start_lobby();
        bridge->lobby->event_clock = [this] { return SEASON_DAY + bridge->now; };
        me = join_game("Compradora");
        QVERIFY(me);
        me->host.change_to(Screens::MAIN_LOBBY);
        QVERIFY(run_until([&] { return me->current<MainLobby>() != nullptr; }, 1.0));
        // The lobby's first frames lay its menu out.
        run_until([] { return false; }, 0.5);
    }
    void cleanup() {
        me.reset();
        stop_lobby();
    }

    void each_screen_opens_from_the_lobby_and_back() {
        QVERIFY(open_from_lobby("tienda", Screens::SHOP));
        auto* shop = qobject_cast<ShopScreen*>(me->host.current());
        QVERIFY(shop);
        // The server's listing of this week, Christmas items first.
        QVERIFY(run_until([&] { return !session()->economy().shop.isEmpty(); }));
        frame();
        const QJsonArray items = session()->economy().shop.value("items").toArray();
        QCOMPARE(items.size(), Cosmetics::SHOP_SIZE);
        QVERIFY(shop->week()->card(items.first().toObject().value("id").toString()));
        QVERIFY(shop->week()->event_title()->isVisible());
        QVERIFY(back_to_lobby());

        QVERIFY(open_from_lobby("pase", Screens::PASS));
        QVERIFY(run_until([&] { return !session()->economy().battle_pass.isEmpty(); }));
        frame();
        auto* pass = qobject_cast<PassScreen*>(me->host.current());
        QVERIFY(pass);
        QCOMPARE(session()->economy().battle_pass.value("temporada").toInt(), 1);
        QVERIFY(!pass->subtitle()->text().isEmpty());
        QVERIFY(back_to_lobby());
    }

    void granted_bits_buy_an_item_that_the_locker_then_shows() {
        grant_bits(3000);
        QVERIFY(run_until([&] { return session()->bits() == 3000; }));
        QVERIFY(open_from_lobby("tienda", Screens::SHOP));
        QVERIFY(run_until([&] { return !session()->economy().shop.isEmpty(); }));
        frame();
        auto* shop = qobject_cast<ShopScreen*>(me->host.current());

        // The first item of the week that the locker has a tab for.
        QString id;
        int price = 0;
        for (const QJsonValue& v : session()->economy().shop.value("items").toArray()) {
            const QJsonObject item = v.toObject();
            if (LockerChoices::TABS.contains(Cosmetics::kind(item.value("id").toString()))) {
                id = item.value("id").toString();
                price = item.value("precio").toInt();
                break;
            }
        }
        QVERIFY(!id.isEmpty());
        QVERIFY(!session()->owns(id));
        click(shop->week()->card(id)->buy_button());
        QVERIFY(shop->confirm()->isVisible());
        click(shop->confirm()->confirm_button());
        QVERIFY(run_until([&] { return session()->owns(id); }));
        QVERIFY(run_until([&] {
            ShopItemCard* card = shop->week()->card(id);
            return card && card->find<engine::Label>("LoTienes");
        }));
        QCOMPARE(session()->bits(), qint64(3000 - price));
        QCOMPARE(shop->notice()->text_key(), QString("SHOP_CHRISTMAS")); // the fresh listing's
        QVERIFY(back_to_lobby());

        NetizenPicker* locker =
            NetizenPicker::open_on(qobject_cast<engine::Control*>(me->host.current()));
        QVERIFY(locker);
        frame();
        locker->select_tab(Cosmetics::kind(id));
        frame();
        bool shown = false;
        for (LockerTile* tile : locker->tiles())
            shown = shown || tile->id() == id;
        QVERIFY2(shown, qPrintable(id));
    }

    void the_paid_track_is_bought() {
        grant_bits(1500);
        QVERIFY(run_until([&] { return session()->bits() == 1500; }));
        QVERIFY(open_from_lobby("pase", Screens::PASS));
        QVERIFY(run_until([&] { return !session()->economy().battle_pass.isEmpty(); }));
        frame();
        auto* pass = qobject_cast<PassScreen*>(me->host.current());
        engine::Button* buy = pass->progress()->buy_button();
        QVERIFY(buy->isVisible() && !buy->is_disabled());
        click(buy);
        QVERIFY(pass->confirm()->isVisible());
        click(pass->confirm()->confirm_button());
        QVERIFY(run_until([&] { return pass->notice()->text_key() == QLatin1String("PASS_BOUGHT"); }));
        QVERIFY(session()->account().profile.value("pase").toObject().value("pagado").toBool());
        QCOMPARE(session()->bits(), qint64(500));
        QVERIFY(pass->progress()->paid_badge()->isVisible());
        QVERIFY(!pass->progress()->buy_button()->isVisible());
        // A second purchase is refused by the server and shown.
        session()->buy_pass();
        QVERIFY(run_until([&] { return pass->notice()->text_key() == QLatin1String("ERR_YA_LO_TIENES"); }));
        QVERIFY(back_to_lobby());
    }
};

QTEST_MAIN(TestShopLive)
#include "tst_shop_live.moc"
