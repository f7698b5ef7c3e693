// A player reaches the rankings, the career and the event rooms from the real main lobby and
// back, against the real lobby running in the test with accounts signed in on the Auth
// emulator. The accounts' results are recorded through the lobby's own stores, the way its
// results code records them; the event rooms come from an operators' file. Time is stepped by
// hand, the lobby's clock with the clients'; only sign-in's HTTP runs on its own.
#include "client/support/session_harness.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "live_players.h"
#include "lobby_bridge.h"
#include "server/institution_store.h"
#include "server/salas_store.h"
#include "server/stats_store.h"
#include "server/support/auth_emulator.h"
#include "ui/career/career_history.h"
#include "ui/career/career_screen.h"
#include "ui/career/career_summary.h"
#include "ui/kit/marquee_label.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/motion.h"
#include "ui/ranking/ranking_list.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/ranking/ranking_side.h"
#include "ui/salas/sala_card.h"
#include "ui/salas/salas_screen.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Client = ScreenClient;

// The lobby's event clock stands at 1'780'000'000 + its own seconds (28 May 2026): one room
// open now, one opening in July.
QByteArray salas_file() {
    const QJsonObject texts{{"es", "Semana del phishing"}, {"en", "Phishing week"}};
    const QJsonObject about{{"es", "Correos trampa y enlaces raros."}, {"en", "Trap mails and odd links."}};
    const QJsonArray rooms{
        QJsonObject{{"id", "phishing_semana"}, {"nombre", texts}, {"descripcion", about},
                    {"inicio", "2026-05-01T00:00:00Z"}, {"fin", "2026-06-30T00:00:00Z"},
                    {"modo", "educativo"}, {"jugadores", 3}, {"reglas", QJsonObject{{"duracion_minutos", 6}}}},
        QJsonObject{{"id", "duelo_julio"}, {"nombre", QJsonObject{{"es", "Duelo de julio"}, {"en", "July duel"}}},
                    {"descripcion", about}, {"inicio", "2026-07-01T12:00:00Z"}, {"fin", "2026-07-02T12:00:00Z"},
                    {"modo", "pvp"}, {"jugadores", 2}},
    };
    return QJsonDocument(QJsonObject{{"salas", rooms}}).toJson();
}

} // namespace

class TestPlayerScreensLive : public QObject, LivePlayers<Client> {
    Q_OBJECT

    QTemporaryDir dir;

    // A ranked trivia result as the lobby's results code records it.
    void played(const Client& c, int place, int pr_change, int points, double when) {
        StatsStore& stats = *bridge->lobby->stats;
        const QJsonObject detail{{"fecha", qint64(when)}, {"modo", "4"}, {"privada", false},
                                 {"puesto", place}, {"jugadores", 4}, {"cambio_pr", pr_change},
                                 {"respuestas", QJsonArray{QJsonObject{{"malware", "WannaCry"}, {"vector", "USB"}, {"correcta", true}},
                                                           QJsonObject{{"malware", "WannaCry"}, {"vector", "USB"}, {"correcta", place == 1}}}}};
        stats.record_match(c.uid, place == 1, 2, place == 1 ? 2 : 1, 0, points, detail);
        stats.apply_ranked(c.uid, pr_change);
        stats.save();
    }
    bool back_to_lobby(Client& c) {
        c.click(c.part<engine::Button>("Volver"));
        return run_until([&] { return c.screen() == Screens::MAIN_LOBBY; });
    }

private slots:
    void initTestCase() {
        QVERIFY2(!auth_emulator::host().isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
        Motion::reduced = true;
        ScreenRegistry::register_all();
    }
    void init() { start_lobby(); }
    void cleanup() { stop_lobby(); }

    void rankings_and_career_from_the_lobby() {
        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        auto caro = join_game("Caro");
        QVERIFY(ana && beto && caro);
        const QJsonObject school = bridge->lobby->institutions->add("Liceo <b>Norte</b>", "MX");
        for (const auto& c : {ana, beto, caro})
            c->session()->set_country(c == caro ? "AR" : "MX");
        run(0.2);
        for (const auto& c : {ana, beto})
            c->session()->join_institution(school.value("codigo").toString());
        run(0.2);
        const double now = 1'780'000'000.0;
        played(*ana, 1, 30, 1400, now - 3600);
        played(*ana, 3, 3, 700, now - 600);
        played(*beto, 1, 30, 1500, now - 7200);
        played(*beto, 1, 30, 1600, now - 3000);
        played(*caro, 2, 6, 900, now - 100);

        ana->host.change_to(Screens::MAIN_LOBBY);
        run(0.5);
        QCOMPARE(ana->screen(), QString(Screens::MAIN_LOBBY));

        // The global ranking, from the lobby's preview: three players, best first, Ana's own
        // row marked, her place beside.
        ana->click(ana->current<MainLobby>()->ranking()->find<engine::Button>("VerMas"));
        QVERIFY(run_until([&] { return ana->screen() == Screens::RANKING; }));
        RankingScreen* ranking = ana->current<RankingScreen>();
        QVERIFY(run_until([&] { return ranking->list()->rows()->childItems().size() == 3; }));
        const auto names = [&] {
            QStringList out;
            for (QGraphicsItem* item : ranking->list()->rows()->childItems()) {
                auto* row = dynamic_cast<engine::Control*>(item->toGraphicsObject());
                out << row->find<MarqueeLabel>("Nombre")->label->text();
            }
            return out;
        };
        QCOMPARE(names(), QStringList({"Beto", "Ana", "Caro"}));
        QVERIFY(ranking->list()->rows()->find<engine::Control>("MiFila"));
        QCOMPARE(ranking->side()->place()->text(), QString("#2"));

        // The national ranking leaves out the player from another country.
        run(Session::RANKING_REFRESH);
        ana->click(ranking->list()->tabs()->find<engine::Button>("Pestana_nacional"));
        QVERIFY(run_until([&] { return ranking->list()->rows()->childItems().size() == 2; }));
        QCOMPARE(ranking->title()->text_key(), QString("RANKING_TITLE_NATIONAL"));

        // The institutions of the country: Ana's own, its name as typed.
        run(Session::RANKING_REFRESH);
        ana->click(ranking->list()->tabs()->find<engine::Button>("Pestana_instituciones"));
        QVERIFY(run_until([&] { return ranking->list()->rows()->find<engine::Control>("MiInstitucion"); }));
        QCOMPARE(ranking->list()->rows()->find<engine::Control>("MiInstitucion")->find<engine::Label>("Nombre")->text(),
                 QString("Liceo <b>Norte</b>"));
        QCOMPARE(ranking->side()->place()->text(), QString("#1"));
        QVERIFY(back_to_lobby(*ana));

        // The career shows what was played, newest first.
        ana->click(ana->current<MainLobby>()->sidebar()->find<engine::Button>("Nav_carrera"));
        QVERIFY(run_until([&] { return ana->screen() == Screens::CAREER; }));
        CareerScreen* career = ana->current<CareerScreen>();
        QVERIFY(run_until([&] { return career->body()->isVisible(); }));
        auto* matches = career->summary()->grid()->find<engine::Control>("Ficha_CAREER_MATCHES");
        QCOMPARE(matches->find<engine::Label>("Valor")->text(), QString("2"));
        QCOMPARE(career->history()->rows()->childItems().size(), 2);
        auto* newest = dynamic_cast<engine::Control*>(career->history()->rows()->childItems().first()->toGraphicsObject());
        QCOMPARE(newest->find<engine::Label>("CambioPR")->text().left(2), QString("+3"));
        QVERIFY(back_to_lobby(*ana));
    }

    // A player who saw the institutions ranking before choosing a country is not told to
    // choose one once it is chosen: the page made without it goes, and the new one is awaited.
    void a_chosen_country_ends_the_no_country_page() {
        auto ana = join_game("Ana");
        QVERIFY(ana);
        ana->host.change_to(Screens::MAIN_LOBBY);
        run(0.5);
        const auto open_institutions = [&] {
            ana->click(ana->current<MainLobby>()->ranking()->find<engine::Button>("VerMas"));
            if (!run_until([&] { return ana->screen() == Screens::RANKING; }))
                return static_cast<RankingScreen*>(nullptr);
            run(Session::RANKING_REFRESH);
            RankingScreen* ranking = ana->current<RankingScreen>();
            ana->click(ranking->list()->tabs()->find<engine::Button>("Pestana_instituciones"));
            return ranking;
        };
        RankingScreen* ranking = open_institutions();
        QVERIFY(ranking);
        QVERIFY(run_until([&] { return ranking->list()->status()->text_key() == "RANKING_NO_COUNTRY"; }));
        QVERIFY(back_to_lobby(*ana));

        ana->session()->set_country("MX");
        QVERIFY(run_until([&] { return ana->session()->account().profile.value("pais").toString() == "MX"; }));
        ranking = open_institutions();
        QVERIFY(ranking);
        bool told = false;
        QVERIFY(run_until([&] {
            told = told || ranking->list()->status()->text_key() == "RANKING_NO_COUNTRY";
            return ranking->list()->status()->text_key() == "RANKING_INSTITUTIONS_EMPTY";
        }));
        QVERIFY2(!told, "the page made without a country was shown after one was chosen");
        QCOMPARE(ranking->side()->place()->text(), QString::fromUtf8("—"));
    }

    void an_event_room_is_shown_and_queued_for() {
        const QString path = dir.filePath("salas.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(salas_file());
        file.close();
        bridge->lobby->salas = std::make_shared<SalasStore>(path);

        auto ana = join_game("Ana");
        auto beto = join_game("Beto");
        auto caro = join_game("Caro");
        QVERIFY(ana && beto && caro);
        ana->host.change_to(Screens::MAIN_LOBBY);
        run(0.5);
        ana->click(ana->current<MainLobby>()->sidebar()->find<engine::Button>("Nav_salas"));
        QVERIFY(run_until([&] { return ana->screen() == Screens::SALAS; }));
        QVERIFY(run_until([&] { return ana->part<SalaCard>("Sala_phishing_semana"); }));
        SalaCard* active = ana->part<SalaCard>("Sala_phishing_semana");
        SalaCard* later = ana->part<SalaCard>("Sala_duelo_julio");
        QVERIFY(later);
        QVERIFY(active->active());
        QVERIFY(!later->active());
        QVERIFY(later->play_button()->is_disabled());
        QCOMPARE(active->find<engine::Label>("Nombre")->text(), QString("Semana del phishing"));
        // Back to the lobby and in again: the list of the first visit shows at once.
        QVERIFY(back_to_lobby(*ana));
        ana->click(ana->current<MainLobby>()->sidebar()->find<engine::Button>("Nav_salas"));
        QVERIFY(run_until([&] { return ana->screen() == Screens::SALAS; }));
        run(0.1);
        active = ana->part<SalaCard>("Sala_phishing_semana");
        QVERIFY(active);

        // Ana queues; the lobby answers with her place in the queue.
        ana->click(active->play_button());
        QVERIFY(run_until([&] { return !ana->session()->room().queue.isEmpty(); }));
        QCOMPARE(ana->session()->room().search_size, 3);
        auto* overlay = ana->current<SalasScreen>()->search_overlay();
        QVERIFY(overlay->isVisible());

        // Two more players queue for the same room: it forms and Ana is taken to it.
        for (const auto& c : {beto, caro})
            c->session()->search_event_match(active->sala());
        QVERIFY2(run_until([&] { return ana->screen() == Screens::PRIVATE_ROOMS; }, 15.0),
                 qPrintable(ana->screen()));
        QVERIFY(ana->session()->room().in_room());
    }
};

QTEST_MAIN(TestPlayerScreensLive)
#include "tst_player_screens_live.moc"
