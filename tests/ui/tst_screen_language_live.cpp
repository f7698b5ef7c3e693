// Every screen of the client, signed in on the real lobby running in the test, switches its
// language while it shows: the player starts in Spanish, opens the screen's settings (or the
// sign-in screen's switch) and picks English, and no visible label of the screen, of its open
// settings window in each section, or of the layers above it keeps a Spanish text of the
// catalogue or the bank that has a different English form; then back to Spanish, and the other
// way round. A failure names the screen, the label's path and its text.
#include "engine/button.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "live_players.h"
#include "server/bot_brain.h"
#include "server/support/auth_emulator.h"
#include "support/language_audit.h"
#include "support/snapshot.h"
#include "ui/components/concepts_view.h"
#include "ui/components/credits_roll.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/last_result_popup.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/components/report_dialog.h"
#include "ui/components/reward_popup.h"
#include "ui/components/rules_manual.h"
#include "ui/components/server_notices.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/game/practice_coach.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/notifications_panel.h"
#include "ui/motion.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QHash>
#include <QTest>

#include <functional>

namespace {

using Client = ScreenClient;

// The overlays of the main lobby, each opened on the lobby the way its owner opens it.
const QHash<QString, std::function<void(MainLobby*, Session*)>>& OVERLAYS() {
    static const QHash<QString, std::function<void(MainLobby*, Session*)>> table{
        {"search", [](MainLobby* l, Session*) { l->search_overlay()->show_search(3, {}, true); }},
        {"invitation",
         [](MainLobby* l, Session*) {
             l->invitation()->show_invite({{"codigo", "ABCDE"}, {"tamano", 3}, {"anfitrion", "Beto"}});
         }},
        {"friend invite",
         [](MainLobby* l, Session*) {
             l->invite_dialog()->ask_invite({{"nombre", "Beto"}, {"id", "B0000001"}});
         }},
        {"notifications", [](MainLobby* l, Session*) { l->notifications()->open(); }},
        {"last result",
         [](MainLobby* l, Session*) {
             l->last_result()->show_result({{"modo", "educativo"}, {"puesto", 2}, {"jugadores", 3},
                                            {"motivo", "tiempo"}, {"cambio_pr", 6}, {"puntos", 900}});
         }},
        {"rules manual", [](MainLobby* l, Session*) { l->settings()->manual()->open(); }},
        {"glossary", [](MainLobby* l, Session*) { l->settings()->glossary()->open(); }},
        {"credits", [](MainLobby* l, Session*) { l->settings()->credits()->open(); }},
        {"gift",
         [](MainLobby* l, Session*) {
             RewardPopup::open_on(l, {"emote:gg", "color:verde"});
         }},
        {"report",
         [](MainLobby* l, Session*) {
             ReportDialog::open_on(l, {{"nombre", "Beto"}});
         }},
        {"name", [](MainLobby* l, Session*) { NetizenNameDialog::open_on(l); }},
        {"locker", [](MainLobby* l, Session*) { NetizenPicker::open_on(l); }},
        {"suspension",
         [](MainLobby*, Session* s) {
             s->add_child(new ServerNotices());
             s->edit().account.suspension = {{"motivo", "spam"}, {"hasta", 1'900'000'000.0}};
             emit s->suspension_changed();
         }},
        {"warning",
         [](MainLobby*, Session* s) {
             s->add_child(new ServerNotices());
             emit s->moderation_warning(QStringLiteral("insultos"));
         }},
    };
    return table;
}

// What a screen shows is read once it has had time to ask the lobby and lay itself out.
constexpr double SETTLE = 1.5;

} // namespace

class TestScreenLanguageLive : public QObject, LivePlayers<Client> {
    Q_OBJECT

    LanguageAudit audit;

    // The visible labels of the whole tree (the screen and every layer over it) that show a
    // text of the language other than `language`.
    QStringList foreign(Client& c, const QString& language) {
        QStringList out;
        for (QGraphicsItem* item : c.h.tree.items())
            if (!item->parentItem())
                out += audit.foreign(item, language);
        return out;
    }

    // A player who has not signed in on this device.
    std::shared_ptr<Client> signed_out(const QString& name) {
        auto c = std::make_shared<Client>(*bridge, auth_emulator::User{}, name);
        clients.append(c);
        return c;
    }

    // The screen's open settings window, if it shows one.
    static SettingsPanel* open_settings(Client& c) {
        auto* root = dynamic_cast<engine::Control*>(c.host.current());
        if (!root)
            return nullptr;
        for (SettingsPanel* panel : items_of<SettingsPanel>(root))
            if (panel->is_visible_in_tree())
                return panel;
        return nullptr;
    }
    // The screen's settings window, opened the player's way (its gear button), if it has one.
    SettingsPanel* settings_of(Client& c) {
        auto* root = dynamic_cast<engine::Control*>(c.host.current());
        if (!root)
            return nullptr;
        for (auto* b : items_of<engine::Button>(root)) {
            if ((b->name() == "Configuracion" || b->name() == "Ajustes") && b->is_visible_in_tree()) {
                c.click(b);
                run(0.3);
                break;
            }
        }
        return open_settings(c);
    }

    // Switches to `language` the way the player would on this screen, and reads every label
    // at once and then in every section of the settings window; the failures, by where.
    QStringList switch_and_read(Client& c, const QString& language) {
        const QString path = c.screen();
        QStringList out;
        const auto read = [&](const QString& where) {
            for (const QString& hit : foreign(c, language))
                out.append(path + " [" + where + "] " + hit);
        };
        SettingsPanel* settings = settings_of(c);
        if (settings) {
            c.click(settings->tab(QStringLiteral("preferencias")));
            run(0.1);
            c.click(settings->language_button(language));
        } else if (auto* toggle = c.part<engine::Button>(QStringLiteral("Idioma"))) {
            c.click(toggle);
        } else {
            qInfo("%s has no language switch of its own: switched through Session", qPrintable(path));
            c.session()->set_language(language);
        }
        if (c.session()->settings().language != language)
            return {path + ": the language did not switch to " + language};
        run(2.0 / 60);
        read(QStringLiteral("at once"));
        if (settings) {
            for (const QString& key : settings->tab_keys()) {
                c.click(settings->tab(key));
                run(0.1);
                read(QStringLiteral("settings ") + key);
            }
            settings->close();
            run(0.3);
        }
        run(SETTLE);
        read(QStringLiteral("settled"));
        return out;
    }

    // The screen as it shows now, at the desktop size and at an upright phone's, written for a
    // person to look at; the phone's labels are read too.
    QStringList pictures(Client& c, const QString& path) {
        const QString name = path.section('/', -1) + "_" + c.session()->settings().language;
        QStringList out;
        for (const QSize size : {QSize(1280, 720), QSize(390, 844)}) {
            c.host.set_viewport_size(QSizeF(size));
            run(0.5);
            snapshot(QStringLiteral("idioma_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()),
                     c.h.tree, size);
            for (const QString& hit : foreign(c, c.session()->settings().language))
                out.append(path + " [" + QString::number(size.width()) + " px] " + hit);
        }
        c.host.set_viewport_size(QSizeF(1280, 720));
        run(0.2);
        return out;
    }

    // Opens `path` in `first` and switches to the other language and back.
    QStringList visit(Client& c, const QString& path, const QString& first) {
        const QString second = first == "es" ? QStringLiteral("en") : QStringLiteral("es");
        c.session()->set_language(first);
        if (path == Screens::GAME)
            c.session()->start_practice(QStringLiteral("educativo"));
        else if (path == Screens::PVP)
            c.session()->start_practice(QStringLiteral("pvp"));
        if (path == Screens::LOADING) {
            // The loading screen shows a match being formed: a public one, from the lobby.
            c.host.change_to(Screens::MAIN_LOBBY);
            run(SETTLE);
            c.session()->search_public(3);
            run_until([&] { return c.screen() == path; }, 60);
        } else {
            c.host.change_to(path);
        }
        run(SETTLE);
        // The practice's guide would hold the table under its veil: this player knows the way.
        for (PracticeCoach* coach : items_of<PracticeCoach>(c.host.current()))
            coach->skip();
        if (c.screen() != path)
            return {path + ": the screen did not open (" + c.screen() + ")"};
        QStringList out = foreign(c, first);
        for (QString& hit : out)
            hit = path + " [before] " + hit;
        out += switch_and_read(c, second);
        if (first == "es" && c.screen() == path)
            out += pictures(c, path);
        if (c.screen() == path)
            out += switch_and_read(c, first);
        if (c.session()->in_practice())
            c.session()->stop_practice();
        return out;
    }

private slots:
    void every_lobby_overlay_follows_a_switch_of_language_data() {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("first");
        QStringList names = OVERLAYS().keys();
        names.sort();
        for (const QString& name : names) {
            QTest::newRow(qPrintable(name + " from es")) << name << "es";
            QTest::newRow(qPrintable(name + " from en")) << name << "en";
        }
    }
    void every_lobby_overlay_follows_a_switch_of_language() {
        QFETCH(QString, overlay);
        QFETCH(QString, first);
        const QString second = first == "es" ? QStringLiteral("en") : QStringLiteral("es");
        auto ana = join_game(QStringLiteral("Ana"));
        QVERIFY(ana);
        ana->session()->set_language(first);
        ana->host.change_to(Screens::MAIN_LOBBY);
        run(SETTLE);
        auto* lobby = ana->current<MainLobby>();
        QVERIFY(lobby);
        OVERLAYS().value(overlay)(lobby, ana->session());
        run(0.5);
        QStringList failures;
        for (const QString& hit : foreign(*ana, first))
            failures.append(overlay + " [before] " + hit);
        ana->session()->set_language(second);
        run(2.0 / 60);
        for (const QString& hit : foreign(*ana, second))
            failures.append(overlay + " [at once] " + hit);
        run(SETTLE);
        for (const QString& hit : foreign(*ana, second))
            failures.append(overlay + " [settled] " + hit);
        if (second == "en")
            snapshot("idioma_capa_" + QString(overlay).replace(' ', '_') + "_en", ana->h.tree, QSize(1280, 720));
        for (const QString& f : failures)
            qWarning("%s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " labels"));
    }

    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        Motion::reduced = true;
        ScreenRegistry::register_all();
        audit.ignore(BotBrain::NAMES); // computer players' names are names, whatever they mean
        audit.ignore({QStringLiteral("Ana")});
        audit.skip(QStringLiteral("Burbuja")); // the plaza's speech bubbles: said in their language
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void every_screen_follows_a_switch_of_language_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("first");
        for (const QString& path : ScreenRegistry::paths()) {
            if (path == ScreenRegistry::START)
                continue; // the intro shows no text and hands over on its own
            QTest::newRow(qPrintable(path + " from es")) << path << "es";
            QTest::newRow(qPrintable(path + " from en")) << path << "en";
        }
    }
    void every_screen_follows_a_switch_of_language() {
        QFETCH(QString, path);
        QFETCH(QString, first);
        // The sign-in screen is seen signed out; every other one signed in.
        auto ana = path == Screens::LOGIN ? signed_out(QStringLiteral("Ana"))
                                          : join_game(QStringLiteral("Ana"));
        QVERIFY(ana);
        const QStringList failures = visit(*ana, path, first);
        for (const QString& f : failures)
            qWarning("%s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " labels"));
    }
};

QTEST_MAIN(TestScreenLanguageLive)
#include "tst_screen_language_live.moc"
