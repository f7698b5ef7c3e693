// What players do together on the plaza, against the real lobby and the Auth emulator: a coin
// seen by the other, a raid started on the lobby's stepped clock with taps and its summary, a
// pair action between two players and a photo with a client bot, the portal's public search
// into the waiting room, and an arcade score reaching the weekly records window.
#include "plaza_live_stage.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "ui/plaza/match_search_popup.h"
#include "ui/plaza/minijuegos/arcade_overlay.h"
#include "ui/plaza/minijuegos/mini_juego.h"
#include "ui/plaza/pair_invitation.h"
#include "ui/plaza/records_window.h"

#include <QTest>

namespace {
// Coarse steps for the quiet stretches before a raid: the lobby's clock and every client's.
void skip(PlazaLive& live, double seconds, const std::function<bool()>& until = {}) {
    // A quarter second is exact in binary, so the sum carries no rounding error: skipping 200
    // seconds is at most 800 rounds.
    constexpr double STRIDE = 0.25;
    for (double t = 0; t < seconds; t += STRIDE) {
        // The condition is asked before each step, so a state already reached costs no time. It is
        // not asked after the last step and nothing is returned, so callers must check the state
        // themselves afterwards.
        if (until && until())
            return;
        for (const auto& c : live.clients)
            c->h.step(STRIDE);
        // The lobby moves by the same stride as the clients in each round. Stepping one side alone
        // would let their clocks drift apart.
        live.bridge->tick(STRIDE);
    }
}

// The client's view as <picture>_es.png and <picture>_en.png.
void both_languages(PlazaLive& live, PlazaClient& c, const QString& picture) {
    // Spanish comes last, so the process is left in Spanish for whatever runs next. The short run
    // between the switch and the picture gives the clients time to step under the new language.
    for (const QString language : {"en", "es"}) {
        engine::Tr::instance().set_language(language);
        live.run(0.05);
        c.snapshot(picture + QLatin1Char('_') + language);
    }
}

// Counts direct children of the world with this name. Items that are not engine nodes are passed
// over, and nodes nested deeper are not counted.
int world_nodes(PlazaClient& c, const QString& name) {
    int n = 0;
    for (QGraphicsItem* item : c.plaza()->world()->childItems())
        if (auto* node = engine::NodeBase::of(item); node && node->name() == name)
            ++n;
    return n;
}

// Puts the mover's figure at `at` for the hub and, once the move is in, on every screen.
bool place(PlazaLive& live, PlazaClient& mover, QPointF at) {
    // The figure is set down without walking. Its position, the record of the last position sent
    // and the message itself must all carry the same point, or the client would disagree with what
    // the others were told.
    const QString name = mover.name();
    mover.plaza()->actors[name].feet = at;
    mover.plaza()->last_sent = at;
    mover.session()->send_plaza_move(at);
    return live.run_until([&] {
        for (const auto& c : live.clients) {
            if (c.get() == &mover || !c->plaza())
                continue;
            // A screen counts as up to date when the figure stands at the point or is walking
            // towards it. After a true result the figure may therefore still be on its way on
            // other screens.
            const PlazaActor* seen = c->actor(name);
            if (!seen || (seen->feet != at && seen->target != at))
                return false;
        }
        return true;
    });
}
} // namespace

// Every test slot builds its own PlazaLive, so no clients or lobby pass from one test to the next.
// When initTestCase fails, Qt Test runs none of the others.
class TestPlazaActivitiesLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(plaza_live_ready(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
    }

    void a_coin_is_seen_by_the_other_and_brings_a_tip() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Ana", beto, "Beto"));
        // The world may already hold nodes of this name, so the test looks for an increase rather
        // than for a fixed count.
        const int before = world_nodes(*beto, "Moneda");
        ana->plaza()->near = QStringLiteral("fuente");
        ana->plaza()->use_spot();
        QVERIFY(live.run_until([&] { return world_nodes(*beto, "Moneda") > before; }, 2.0));
        QVERIFY(live.run_until([&] { return ana->plaza()->popup_kind == "consejo"; }, 2.0));
        QCOMPARE(ana->sent_of("plaza_moneda").size(), 1);
        live.run(1.0);
        // The extra second gives a tip time to turn up on the wrong screen. It belongs to the
        // player who used the fountain.
        QVERIFY(beto->plaza()->popup_kind.isEmpty());
    }

    void a_raid_starts_on_the_lobbys_clock_and_taps_clean_viruses() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Ana", beto, "Beto", QSizeF(390, 844)));
        PlazaScreen* screen = ana->plaza();

        // The coarse steps stop at the alert, and the comparison below is what fails if 200
        // seconds pass without one. From there on the finer live.run steps take over.
        skip(live, 200, [&] { return screen->attack == "alerta"; });
        QCOMPARE(screen->attack, QString("alerta"));
        QVERIFY(screen->attack_label()->isVisibleTo(nullptr));
        QVERIFY(!screen->attack_label()->text().isEmpty());
        live.run(0.5);
        both_languages(live, *ana, QStringLiteral("plaza_raid_alert_phone"));
        QVERIFY(live.run_until([&] { return screen->attack == "ataque"; }, 6.0));
        QVERIFY(live.run_until([&] { return !screen->raid.viruses().isEmpty(); }, 3.0));

        // Ana taps each virus the hub would let her reach, as drawn on her screen.
        int sent = 0;
        // At most 40 rounds of 0.2 seconds, so about 8 seconds of tapping, and fewer if the raid
        // leaves the "ataque" state first.
        for (int round = 0; round < 40 && screen->attack == "ataque"; ++round) {
            const QPointF feet = screen->own()->feet;
            for (const PlazaRaid::Virus& v : screen->raid.viruses()) {
                // Reach is measured from the virus's home, not from where it is drawn at the
                // moment, while the tap below aims at the drawn place.
                if (PlazaGeometry::distance(v.home, feet) > 170)
                    continue;
                if (screen->tap_virus_at(screen->raid.drawn(v) - QPointF(0, 4)))
                    ++sent;
                // One tap a round, on the first virus within reach, whether or not the tap was
                // accepted. The run that follows lets the answer arrive before the list is read
                // again.
                break;
            }
            live.run(0.2);
        }
        QVERIFY(sent > 0);
        QVERIFY(!ana->sent_of("plaza_virus").isEmpty());
        QVERIFY(screen->raid.cleaned() > 0);
        // Beto taps nothing in this test, so his count can match only if the cleanings reached him
        // through the hub.
        QCOMPARE(beto->plaza()->raid.cleaned(), screen->raid.cleaned());
        both_languages(live, *beto, QStringLiteral("plaza_raid_desktop"));

        skip(live, 60, [&] { return screen->attack == "fin"; });
        live.run(0.2);
        QCOMPARE(screen->attack, QString("fin"));
        auto* summary = screen->notices()->find<engine::Control>("FinAtaque");
        QVERIFY(summary);
        QVERIFY(summary->find<engine::Label>("TituloFin"));
        both_languages(live, *beto, QStringLiteral("plaza_raid_summary_desktop"));
        live.run(6.5);
        QVERIFY(!screen->notices()->find_node("FinAtaque"));
    }

    void two_players_high_five_through_the_hub() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Ana", beto, "Beto", PlazaLive::DESKTOP, QSizeF(844, 390)));
        const QString a = ana->name(), b = beto->name();
        QVERIFY(live.meet(*ana, *beto));
        QVERIFY(place(live, *beto, ana->actor(a)->feet + QPointF(30, 0)));
        // On Ana's screen Beto may still be walking after place(), so his figure is put where his
        // own screen has it. The invitation then starts from a gap of 30 on her side too.
        ana->plaza()->actors[b].feet = beto->actor(b)->feet;

        ana->plaza()->invite(b, "cinco");
        QVERIFY(live.run_until([&] { return beto->plaza()->invitation()->waiting(); }));
        live.run(0.2);
        both_languages(live, *beto, QStringLiteral("plaza_pair_offer_phone"));
        beto->plaza()->answer_invite(true);
        // Beto's screen poses at once; Ana's after her figure's walk-up.
        bool beto_saw = false, ana_saw = false;
        // Each screen's pose is remembered once seen. The two poses start at different times, so
        // asking for both in the same instant could miss one that had already ended.
        QVERIFY(live.run_until([&] {
            beto_saw = beto_saw || (beto->actor(a)->pose == "cinco" && beto->actor(b)->pose == "cinco");
            ana_saw = ana_saw || (ana->actor(a)->pose == "cinco" && ana->actor(b)->pose == "cinco");
            return beto_saw && ana_saw;
        }, 4.0));
        QVERIFY(live.run_until([&] { return !ana->actor(a)->paired && !beto->actor(b)->paired; }));
    }

    void a_client_bot_takes_a_photo_without_the_hub() {
        PlazaLive live;
        auto ana = live.join("Ana", QSizeF(390, 844));
        QVERIFY(ana);
        QVERIFY(live.enter(*ana));
        QVERIFY(live.run_until([&] {
            for (const PlazaActor& x : std::as_const(ana->plaza()->actors))
                if (x.bot && !x.tag->text().isEmpty() && x.away <= 0)
                    return true;
            return false;
        }));
        QString bot;
        // The loop does not stop at a match, so the last present bot is the one used.
        for (const PlazaActor& x : std::as_const(ana->plaza()->actors))
            if (x.bot && x.away <= 0)
                bot = x.name;
        PlazaActor& own = *ana->plaza()->own();
        ana->plaza()->actors[bot].feet = own.feet + QPointF(40, 0);
        // Without a target the bot stays at the spot beside Ana instead of walking on to where it
        // was heading.
        ana->plaza()->actors[bot].target.reset();
        // Messages from joining and entering are already in the list. Remembering its length
        // limits the check below to what was sent from the invitation on.
        const int said = int(ana->said.size());
        ana->plaza()->invite(bot, "foto");
        QVERIFY(live.run_until([&] { return ana->plaza()->popup_kind == "foto"; }, 5.0));
        for (qsizetype i = said; i < ana->said.size(); ++i)
            QVERIFY(!ana->said.at(i).value("t").toString().startsWith("plaza_pareja"));
        live.run(0.3);
        both_languages(live, *ana, QStringLiteral("plaza_photo_card_live_phone"));
    }

    void the_portal_search_leads_to_the_waiting_room() {
        PlazaLive live;
        // A public room waits for more players, as it does in service.
        live.bridge->lobby->public_wait_seconds = LobbyServer::PUBLIC_WAIT;
        auto ana = live.join("Ana");
        auto beto = live.join("Beto");
        QVERIFY(ana && beto);
        for (const auto& c : {ana, beto}) {
            QVERIFY(live.enter(*c));
            c->session()->mark_tutorial_seen("pvp");
            c->plaza()->near = QStringLiteral("portal");
            c->plaza()->use_spot();
            // The popup is looked up straight after use_spot with no run between, so it has to
            // open within that call. The tutorial is marked as seen before that.
            auto* popup = c->plaza()->find<MatchSearchPopup>("Buscar");
            QVERIFY(popup);
            // The buttons' signals are emitted directly, without a simulated click. The size is
            // chosen before the search begins, as the search press is what sends the player off.
            emit popup->size_button(2)->pressed();
            emit popup->search_button()->pressed();
        }
        QVERIFY(live.run_until([&] {
            return ana->screen() == Screens::PRIVATE_ROOMS && beto->screen() == Screens::PRIVATE_ROOMS;
        }, 10.0));
        QCOMPARE(ana->sent_of("buscar_partida").size(), 1);
    }

    void an_arcade_score_reaches_the_weekly_records() {
        PlazaLive live;
        auto ana = live.join("Ana");
        QVERIFY(ana);
        QVERIFY(live.enter(*ana));
        ana->plaza()->near = QStringLiteral("juego:atrapa");
        ana->plaza()->use_spot();
        // The cast gives null when the open popup is of another kind, and the check below then
        // ends the test before the game is touched.
        auto* overlay = qobject_cast<ArcadeOverlay*>(ana->plaza()->popup.data());
        QVERIFY(overlay);
        MiniJuego* game = overlay->game();
        game->start();
        game->add_points(150);
        game->lose();
        // The score travels to the lobby and back, so the table is polled. An empty table or a
        // missing "puntos" simply keeps the wait going.
        QVERIFY(live.run_until([&] {
            const QJsonArray rows =
                ana->session()->plaza().minigame_tables.value("atrapa").toArray();
            return !rows.isEmpty() && rows.first().toObject().value("puntos").toInt() == 150;
        }));
        QCOMPARE(ana->plaza()->toast()->text_key(), QString("PLAZA_RECORD_PLACE"));
        emit overlay->closed();
        live.run(0.2);
        ana->plaza()->open_records("atrapa");
        live.run(0.2);
        auto* window = ana->plaza()->find<RecordsWindow>("Records");
        QVERIFY(window);
        // Points are shown padded to five digits, so 150 reads 00150.
        QCOMPARE(window->row(1)->find<engine::Label>("Puntos")->text(), QString("00150"));
        QCOMPARE(window->row(1)->find<engine::Label>("Nombre")->text(),
                 ana->session()->settings().player_name);
        both_languages(live, *ana, QStringLiteral("plaza_records_live_desktop"));
    }
};

QTEST_MAIN(TestPlazaActivitiesLive)
#include "tst_plaza_activities_live.moc"
