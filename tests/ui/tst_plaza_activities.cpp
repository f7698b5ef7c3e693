// What the player does on the plaza, on a scripted hub: the fountain's coin and tip, the kiosk,
// the arcade's scores, the portal's search with the practice offer, the raid on screen with its
// taps, hits and summary, pair invitations and a pair with a bot.
#include "lobby_stage.h"
#include "support/snapshot_dir.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/mini_help.h"
#include "ui/plaza/match_search_popup.h"
#include "ui/plaza/minijuegos/arcade_overlay.h"
#include "ui/plaza/minijuegos/mini_juego.h"
#include "ui/plaza/pair_invitation.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/plaza/records_window.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
QJsonObject person(const QString& name, double x, double y) {
    return {{"nombre", name}, {"x", x}, {"y", y}, {"color", "azul"}, {"asiento", -1}};
}

// A plaza ready for use: two figures, Ana as the player's own at (200, 200) and Beto 40 px to her
// right. The scene is registered before open() asks for it by name, and the hub's "plaza" message
// is handled once the screen is there. Tests then feed hub messages through h.handle() and step
// the harness so the screen takes them in.
struct Stage : LobbyStage {
    explicit Stage(const QSizeF& view = QSizeF(1280, 720)) : LobbyStage(view) {
        engine::ResourceLoader::register_scene(Screens::PLAZA, [] { return new PlazaScreen(3); });
        welcome();
        open(Screens::PLAZA);
        h.handle({{"t", "plaza"},
                  {"numero", 2},
                  {"capacidad", 16},
                  {"tu_nombre", "Ana"},
                  {"jugadores", QJsonArray{person("Ana", 200, 200), person("Beto", 240, 200)}}});
        h.step();
    }
    // Gives null when another screen is current, because qobject_cast checks the type; the helpers
    // below use the result unchecked, so they need the plaza to be open.
    PlazaScreen* plaza() const { return qobject_cast<PlazaScreen*>(host.current()); }
    // Counts from the start of the stage, not since the last call, so a second message of a type
    // makes this 2.
    int sent(const QString& type) const { return int(h.sent_of(type).size()); }
    // Names the spot directly instead of walking the figure to it, then uses it. Tests where the
    // figure's place matters set its feet themselves first.
    void use(const QString& spot) {
        plaza()->near = spot;
        plaza()->use_spot();
        h.step();
    }
    // Starts a raid the way the hub does, first the phase with its 40 seconds and total of 10,
    // then the viruses. An empty list gives a raid with its bar and nothing to tap.
    void attack(const QJsonArray& viruses) {
        h.handle({{"t", "plaza_ataque"}, {"fase", "ataque"}, {"segundos", 40}, {"total", 10},
                  {"limpiados", 0}});
        h.handle({{"t", "plaza_virus"}, {"virus", viruses}});
        h.step();
    }
    // Returns the text key rather than the translated words, so the checks hold in either
    // language.
    QString toast() const { return plaza()->toast()->text_key(); }
};
} // namespace

// Qt Test runs the private slots in order and calls a slot once for each row of the slot with the
// same name plus _data. A test builds its own Stage, but Motion, Tr and MiniHelp hold static state
// that outlives it, which is why the set-up slots below reset or redirect them.
class TstPlazaActivities : public QObject {
    Q_OBJECT
    // The games' help cards count as seen in a file of the test's own, so a card shows only
    // when a row presses for it, whatever this machine or another run left behind.
    QTemporaryDir _help_dir;

private slots:
    void initTestCase() {
        use_snapshot_dir();
        // The directory must exist before save_path points into it, and save_path must be set
        // before the first mark_seen(), or the marks would go to the player's own file.
        QVERIFY(_help_dir.isValid());
        MiniHelp::save_path = _help_dir.filePath(QStringLiteral("minijuegos.cfg"));
        // The arcade's games and the runner's console.
        const QStringList games = ArcadeOverlay::GAMES() + QStringList{"corredor"};
        for (const QString& game : games)
            MiniHelp::mark_seen(game);
        // A second loop, after all the marks are written, also catches a later mark that wipes an
        // earlier one.
        for (const QString& game : games)
            QVERIFY(MiniHelp::seen(game));
    }
    // save_path is static while the temporary directory goes with the test object, so the path is
    // dropped before the directory it names disappears.
    void cleanupTestCase() { MiniHelp::save_path.clear(); }
    // Runs before each row too. The coin's flight and the other timed steps are checked against
    // the clock, so motion must be on, and the popup rows leave the language at "en" when they end
    // there.
    void init() {
        Motion::reduced = false;
        engine::Tr::instance().set_language("es");
    }

    void the_popups_render_at_phone_and_desktop_sizes_data() {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("view");
        for (const QString spot : {"kiosco", "portal", "pantalla"})
            for (const QString language : {"es", "en"}) {
                QTest::addRow("%s %s phone", qPrintable(spot), qPrintable(language))
                    << spot << language << QSizeF(390, 844);
                QTest::addRow("%s %s desktop", qPrintable(spot), qPrintable(language))
                    << spot << language << QSizeF(1280, 720);
            }
    }
    void the_popups_render_at_phone_and_desktop_sizes() {
        QFETCH(QString, spot);
        QFETCH(QString, language);
        QFETCH(QSizeF, view);
        Stage s(view);
        // After the welcome, which applies the account's language.
        engine::Tr::instance().set_language(language);
        // The three spots open the panels "Kiosco", "Buscar" and "Records" in turn. One popup is
        // open at a time, so the loop below takes whichever name it finds, and finding none fails.
        s.use(spot);
        s.h.step(3);
        QVERIFY(s.plaza()->popup);
        // The popup fits the view.
        const QRectF shown(QPointF(), view);
        engine::Control* panel = nullptr;
        for (const QString name : {"Kiosco", "Buscar", "Records"})
            if (!panel)
                panel = s.plaza()->popup->find<engine::Control>(name);
        QVERIFY(panel);
        // The panel is mapped to scene coordinates, where the view starts at (0, 0). Touching the
        // edge still counts as inside.
        const QRectF box = panel->mapRectToScene(panel->local_rect());
        QVERIFY2(shown.contains(box), qPrintable(QStringLiteral("%1,%2 %3 x %4 in %5 x %6")
                                                     .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                     .arg(view.width()).arg(view.height())));
        s.snapshot(QStringLiteral("plaza_popup_%1_%2_%3")
                       .arg(spot, language, view.width() < 500 ? "phone" : "desktop"));
    }

    void a_coin_brings_a_tip_and_one_coin_flies_at_a_time() {
        Stage s;
        s.use("fuente");
        s.use("fuente"); // still in the air
        QCOMPARE(s.sent("plaza_moneda"), 1);
        QVERIFY(s.plaza()->wishing);
        // The flight lasts under 0.8 s. When it ends, wishing is cleared and the tip opens; the
        // open tip does not stop the next coin, which is then sent as the second.
        s.h.advance(0.8);
        QVERIFY(!s.plaza()->wishing);
        QCOMPARE(s.plaza()->popup_kind, QString("consejo"));
        QVERIFY(s.plaza()->find<engine::Label>("TextoConsejo"));
        s.use("fuente");
        QCOMPARE(s.sent("plaza_moneda"), 2);
    }

    void someone_elses_coin_opens_no_tip() {
        Stage s;
        s.h.handle({{"t", "plaza_accion"}, {"tipo", "moneda"}, {"nombre", "Beto"}});
        // Longer than the own coin's flight, so a tip wrongly tied to this coin would have opened
        // by now.
        s.h.advance(1.0);
        QVERIFY(s.plaza()->popup_kind.isEmpty());
    }

    void the_kiosk_puts_the_figure_at_the_nearer_counter_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QPointF>("place");
        QTest::addColumn<int>("facing");
        // The two counters stand 28 px either side of x 290. At 289 the left one is nearer and the
        // figure faces right, towards the kiosk; at exactly 290 the distances are equal and the
        // right one wins.
        QTest::newRow("left of the kiosk") << 289.0 << QPointF(262, 290) << 1;
        QTest::newRow("at the kiosk's x") << 290.0 << QPointF(318, 290) << -1;
    }
    void the_kiosk_puts_the_figure_at_the_nearer_counter() {
        QFETCH(double, x);
        QFETCH(QPointF, place);
        QFETCH(int, facing);
        Stage s;
        s.plaza()->own()->feet = QPointF(x, 285);
        s.use("kiosco");
        QCOMPARE(s.plaza()->own()->feet, place);
        QCOMPARE(s.plaza()->own()->facing, facing);
        QCOMPARE(s.plaza()->popup_kind, QString("kiosco"));
        auto* pizza = s.plaza()->find<engine::Button>("Antojo_pizza");
        QVERIFY(pizza);
        emit pizza->pressed();
        s.h.step();
        // value(0) gives an empty object when nothing was sent, so a missing message fails the
        // comparison instead of crashing the test.
        QCOMPARE(s.h.sent_of("plaza_snack").value(0).value("snack").toString(), QString("pizza"));
        QVERIFY(s.plaza()->own()->snack);
        QVERIFY(s.plaza()->popup_kind.isEmpty());
    }

    // Dressing in the booth changes the profile; the own figure wears it before the hub's copy.
    void a_new_look_from_the_locker_shows_at_once() {
        Stage s;
        const QString before = s.plaza()->own()->look;
        s.h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"netizen", "rojo"}}}});
        s.h.step();
        QCOMPARE(s.plaza()->own()->look, QString("rojo"));
        // Makes sure the look really changed; had the figure started as "rojo", the check above
        // would pass without the profile being applied.
        QVERIFY(before != "rojo");
        // A profile that changes nothing of the look leaves the hub's colour alone.
        s.plaza()->actors["Ana"].look = QStringLiteral("azul");
        // The profile repeats "rojo" and changes just the bits. If the screen applied the look on
        // each profile message instead of on a change, the figure would turn from "azul" back to
        // "rojo".
        s.h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"netizen", "rojo"}, {"bits", 5}}}});
        s.h.step();
        QCOMPARE(s.plaza()->own()->look, QString("azul"));
    }

    // The raid bar (with the search bar above it, or alone) stays in sight over an open game,
    // off the game's cabinet and off its help card; where the window leaves it no room, it waits
    // behind the game. Closing the game puts it back at its usual place.
    void the_raid_bar_keeps_off_the_game_and_its_help_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("room");
        const QList<QPair<bool, bool>> notices{{false, false}, {false, true}, {true, true}};
        // Three views, two games and three notice pairs give 18 rows. Of these, one has room
        // false: the 844 by 390 view with "atrapa", searching, and the help card open.
        for (QSizeF v : {QSizeF(1280, 720), QSizeF(390, 844), QSizeF(844, 390)})
            for (QString g : {"atrapa", "corredor"})
                for (auto [searching, help] : notices)
                        QTest::addRow("%dx%d %s%s%s", int(v.width()), int(v.height()), qPrintable(g),
                                      searching ? " searching" : "", help ? " help" : "")
                            // Above or below a cabinet on a landscape phone a search and a
                            // raid together do not fit.
                            << v << g << searching << help
                            << !(v == QSizeF(844, 390) && g == "atrapa" && searching);
    }
    void the_raid_bar_keeps_off_the_game_and_its_help() {
        QFETCH(QSizeF, view);
        QFETCH(QString, game);
        QFETCH(bool, searching);
        QFETCH(bool, help);
        QFETCH(bool, room);
        Stage s(view);
        s.attack({});
        // The search bar is shown by hand, without a search in the session, because its height in
        // the notices is what matters here.
        s.plaza()->hud()->search_bar()->setVisible(searching);
        s.use("juego:" + game);
        engine::Control* overlay = s.plaza()->popup;
        QVERIFY(overlay);
        if (help)
            emit overlay->find<engine::Button>("ComoSeJuega")->pressed();
        s.h.step();
        s.h.step();
        // Bars, panels and cards have different parents, so their rectangles are brought into the
        // plaza's coordinates before they are compared.
        const auto rect = [&s](const engine::Control* c) {
            return c->mapToItem(s.plaza(), c->local_rect()).boundingRect();
        };
        auto* bar = s.plaza()->find<engine::Control>("Ataque");
        // With a null argument Qt tells whether the item is visible in the scene, so a hidden
        // parent counts as hidden too.
        QVERIFY(bar->isVisibleTo(nullptr));
        QList<QRectF> game_rects;
        for (QString name : {"Maquina", "Consola"})
            if (auto* panel = overlay->find<engine::Control>(name))
                game_rects.append(rect(panel));
        auto* card = overlay->find<MiniHelp>(MiniHelp::NAME);
        QCOMPARE(card != nullptr, help);
        if (card)
            game_rects.append(rect(card->card()));
        // One panel, since an arcade game has "Maquina" and the runner "Consola", plus the card
        // when help is open. Without this count a renamed panel would leave the loops below with
        // nothing to check.
        QCOMPARE(game_rects.size(), help ? 2 : 1);
        // childItems() comes in stacking order, so a higher index is painted later and lies in
        // front.
        const QList<QGraphicsItem*> order = s.plaza()->childItems();
        const bool in_front = order.indexOf(s.plaza()->notices()) > order.indexOf(overlay);
        QCOMPARE(in_front, room);
        // Overlap is ruled out just when the notices are in front. When they wait behind the game
        // they may cross it, but the bar must still lie inside the view.
        for (const QRectF& r : game_rects)
            if (in_front)
                QVERIFY(!rect(bar).intersects(r));
        QVERIFY(QRectF(QPointF(), view).contains(rect(bar)));
        // A toast over the game keeps off the game, its card and the notices where it fits.
        s.plaza()->show_toast(QStringLiteral("PLAZA_SEARCH_CANCELLED"));
        s.h.step();
        const QRectF toast = rect(s.plaza()->toast());
        QVERIFY(QRectF(QPointF(), view).contains(toast));
        // In the row without room the toast has to stay inside the view and may overlap; in the
        // others it must clear the bar, the game panel and the card.
        if (room) {
            QVERIFY(!toast.intersects(rect(bar)));
            for (const QRectF& r : game_rects)
                QVERIFY(!toast.intersects(r));
        }
        // The two kinds of game close differently: the arcade overlay emits closed() itself, while
        // the runner is closed by its button. The emit covers whichever side of the conditional is
        // chosen.
        emit qobject_cast<ArcadeOverlay*>(overlay) ? qobject_cast<ArcadeOverlay*>(overlay)->closed()
                                                   : overlay->find<engine::Button>("CerrarCorredor")->pressed();
        s.h.step();
        QVERIFY(!s.plaza()->playing);
        QCOMPARE(rect(s.plaza()->notices()).top(), double(PlazaHud::NOTICES_TOP));
    }

    // The arcade's cabinet, its close button included, fits the screen on a phone too.
    void the_cabinet_fits_the_screen_data() {
        QTest::addColumn<QSizeF>("view");
        // The expected size of a game pixel. The landscape phone keeps 2 with a height of 390,
        // while the upright phones, 390 and 360 wide, drop to 1.
        QTest::addColumn<int>("scale");
        QTest::newRow("desktop") << QSizeF(1280, 720) << 2;
        QTest::newRow("landscape phone") << QSizeF(844, 390) << 2;
        QTest::newRow("phone") << QSizeF(390, 844) << 1;
        QTest::newRow("small phone") << QSizeF(360, 640) << 1;
    }
    void the_cabinet_fits_the_screen() {
        QFETCH(QSizeF, view);
        QFETCH(int, scale);
        Stage s(view);
        s.use("juego:comedatos");
        s.h.step();
        auto* overlay = qobject_cast<ArcadeOverlay*>(s.plaza()->popup.data());
        QVERIFY(overlay);
        QCOMPARE(overlay->game()->pixel_scale, scale);
        const QRectF screen(QPointF(), view);
        // A braced list in a range-for needs one element type, so the close button is cast to
        // Control to match the result of find().
        for (const engine::Control* c : {overlay->find<engine::Control>("Maquina"),
                                         static_cast<engine::Control*>(overlay->close_button())})
            QVERIFY(screen.contains(c->mapToItem(s.plaza(), c->local_rect()).boundingRect()));
    }

    void a_finished_game_uploads_scores_above_zero() {
        Stage s;
        s.use("juego:atrapa");
        QVERIFY(s.plaza()->playing);
        auto* overlay = qobject_cast<ArcadeOverlay*>(s.plaza()->popup.data());
        QVERIFY(overlay);
        s.plaza()->close_popup(); // refused while playing
        QVERIFY(s.plaza()->popup);
        emit overlay->game()->finished(0);
        emit overlay->game()->finished(120);
        // Two games finished, with 0 and 120 points, but one message is expected: a score of zero
        // is not uploaded.
        const QList<QJsonObject> sent = s.h.sent_of("minijuego_puntos");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("juego").toString(), QString("atrapa"));
        QCOMPARE(sent.first().value("puntos").toInt(), 120);
        emit overlay->closed();
        s.h.step();
        QVERIFY(!s.plaza()->playing);
        QVERIFY(s.plaza()->popup_kind.isEmpty());
    }

    void records_arriving_rebuild_the_open_window() {
        Stage s;
        s.use("pantalla");
        QCOMPARE(s.plaza()->popup_kind, QString("records"));
        QVERIFY(s.plaza()->find<engine::Label>("SinRecords"));
        s.h.handle({{"t", "minijuego_records"},
                    {"tablas", QJsonObject{{"corredor", QJsonArray{QJsonObject{
                                                            {"nombre", "Beto"}, {"puntos", 77}}}}}},
                    {"juego", "corredor"},
                    {"puesto", 0}});
        s.h.step(2);
        // The window is looked up after the message because new records rebuild it, and a pointer
        // taken before might be to the replaced one. Rows count from 1, and 77 points are padded
        // to five digits.
        auto* window = s.plaza()->find<RecordsWindow>("Records");
        QVERIFY(window->row(1));
        QCOMPARE(window->row(1)->find<engine::Label>("Puntos")->text(), QString("00077"));
    }

    void the_portal_offers_practice_once_then_searches() {
        Stage s;
        s.use("portal");
        auto* popup = s.plaza()->find<MatchSearchPopup>("Buscar");
        QVERIFY(popup);
        QCOMPARE(popup->chosen(), 4);
        emit popup->size_button(2)->pressed();
        QCOMPARE(popup->description()->text(), engine::Tr::t("PLAZA_SIZE_DESC_PVP"));
        emit popup->search_button()->pressed();
        // The first search of this size opens the practice offer instead of searching, so nothing
        // has gone to the hub yet.
        s.h.step();
        auto* offer = s.plaza()->find<ConfirmDialog>("OfrecerGuiada");
        QVERIFY(offer->isVisible());
        QCOMPARE(s.sent("buscar_partida"), 0);
        // Cancel declines the practice, not the search: the request goes out at once with the size
        // chosen before. The mode is also marked as seen, which keeps the offer from coming back
        // for it.
        emit offer->cancel_button()->pressed();
        s.h.step();
        QCOMPARE(s.h.sent_of("buscar_partida").value(0).value("modo").toString(), QString("pvp"));
        QVERIFY(s.h.session->tutorial_seen("pvp"));
        QCOMPARE(s.h.session->room().search_size, 2);
        // With a search running, the portal answers with a toast and opens no popup, so a second
        // request cannot be started from there.
        s.use("portal");
        QCOMPARE(s.toast(), QString("PLAZA_ALREADY_SEARCHING"));
        QVERIFY(s.plaza()->popup_kind.isEmpty());
    }

    void a_raid_is_tapped_hit_and_summed_up() {
        Stage s;
        s.attack({QJsonObject{{"id", 3}, {"tipo", "malware"}, {"x", 220}, {"y", 230}, {"vida", 3}}});
        QCOMPARE(s.plaza()->attack, QString("ataque"));
        QVERIFY(s.plaza()->attack_label()->isVisibleTo(nullptr));
        engine::Sprite* node = s.plaza()->virus_node(3);
        QVERIFY(node);
        QCOMPARE(node->name(), QString("Virus_3"));
        // The tap lands 4 px above the node's origin and still counts as a hit, sending the
        // virus's id to the hub. The point tried below is far from it, so tap_virus_at() returns
        // false there.
        QVERIFY(s.plaza()->tap_virus_at(node->pos() - QPointF(0, 4)));
        QCOMPARE(s.h.sent_of("plaza_virus").value(0).value("id").toInt(), 3);
        QVERIFY(!s.plaza()->tap_virus_at(QPointF(500, 160)));
        // The hub decides the outcome: this hit leaves no life, which removes the node, and brings
        // the cleaned count that the label shows out of the total of 10 from attack().
        s.h.handle({{"t", "plaza_virus_golpe"}, {"id", 3}, {"nombre", "Ana"}, {"vida", 0},
                    {"limpiados", 1}});
        s.h.step();
        QVERIFY(!s.plaza()->virus_node(3));
        QVERIFY(s.plaza()->attack_label()->text().contains("1/10"));
        s.h.handle({{"t", "plaza_ataque"}, {"fase", "fin"}, {"segundos", 6}, {"ganaron", true},
                    {"top", QJsonArray{QJsonObject{{"nombre", "Ana"}, {"virus", 1}}}},
                    {"premio", 10}});
        s.h.step();
        QVERIFY(s.plaza()->notices()->find_node("FinAtaque"));
        // The summary stays for the 6 seconds the hub gave; 6.2 passes that, after which both the
        // summary and the raid state must be gone.
        s.h.advance(6.2);
        QVERIFY(!s.plaza()->notices()->find_node("FinAtaque"));
        QVERIFY(s.plaza()->attack.isEmpty());
    }

    void a_snapshot_during_an_attack_shows_it_running() {
        Stage s;
        // Someone who enters mid-raid gets the raid inside the plaza message itself, not as
        // separate messages. The virus carries just an id, so a node must be made even when the
        // other fields are missing.
        s.h.handle({{"t", "plaza"},
                    {"numero", 2},
                    {"tu_nombre", "Ana"},
                    {"jugadores", QJsonArray{person("Ana", 200, 200)}},
                    {"ataque", QJsonObject{{"fase", "ataque"}, {"segundos", 20}, {"total", 12},
                                           {"limpiados", 5},
                                           {"virus", QJsonArray{QJsonObject{{"id", 8}}}}}}});
        s.h.step();
        QCOMPARE(s.toast(), QString("PLAZA_ATTACK_HINT"));
        QVERIFY(s.plaza()->virus_node(8));
        QVERIFY(s.plaza()->attack_label()->text().contains("5/12"));
    }

    void invitations_show_only_for_known_figures_and_kinds_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        // The refused rows have one thing wrong each: "abrazo" comes from a figure that is there,
        // and "baile" is a valid kind but Zoe is not on the plaza.
        QTest::newRow("a high five") << "Beto" << "cinco" << true;
        QTest::newRow("an unknown kind") << "Beto" << "abrazo" << false;
        QTest::newRow("no figure") << "Zoe" << "baile" << false;
    }
    void invitations_show_only_for_known_figures_and_kinds() {
        QFETCH(QString, from);
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        Stage s;
        s.h.handle({{"t", "plaza_invitacion"}, {"nombre", from}, {"tipo", kind}});
        s.h.step();
        PairInvitation* box = s.plaza()->invitation();
        QCOMPARE(box->isVisible(), shown);
        // Called in the refused rows too, where there is no invitation to answer and nothing may
        // be sent.
        s.plaza()->answer_invite(true);
        const QList<QJsonObject> sent = s.h.sent_of("plaza_pareja_respuesta");
        QCOMPARE(sent.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(sent.first().value("nombre").toString(), from);
            QCOMPARE(sent.first().value("si").toBool(), true);
        }
    }

    void inviting_checks_the_reach_data() {
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("sent");
        // The reach includes its limit: 70 px is sent, 71 is refused on the spot. Both figures
        // stand at y 200, so the gap in x is the whole distance.
        QTest::newRow("70 px") << 70.0 << true;
        QTest::newRow("71 px") << 71.0 << false;
    }
    void inviting_checks_the_reach() {
        QFETCH(double, gap);
        QFETCH(bool, sent);
        Stage s;
        s.plaza()->actors["Beto"].feet = QPointF(200 + gap, 200);
        s.plaza()->invite("Beto", "baile");
        QCOMPARE(s.sent("plaza_pareja"), sent ? 1 : 0);
        QCOMPARE(s.toast(), sent ? QString("PLAZA_INVITE_SENT") : QString("ERR_PAREJA_LEJOS"));
    }

    // Between the two players: Ana's copy of the hub's pair, after her figure's walk-up.
    void pair_kinds_last_their_pose_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("card");
        QTest::newRow("high five") << "cinco" << 1.4 << 0 << false;
        // 4.0 seconds with a note every half second is 8 rounds, and two dancers make 16 notes.
        QTest::newRow("dance") << "baile" << 4.0 << 16 << false;
        QTest::newRow("photo") << "foto" << 2.0 << 0 << true;
    }
    void pair_kinds_last_their_pose() {
        QFETCH(QString, kind);
        QFETCH(double, seconds);
        QFETCH(int, notes);
        QFETCH(bool, card);
        Stage s;
        // Beto stands at the meeting spot already: no walk-up.
        s.plaza()->actors["Beto"].feet = QPointF(216, 200);
        s.h.handle({{"t", "plaza_accion"}, {"tipo", "pareja"}, {"nombre", "Ana"}, {"con", "Beto"},
                    {"pareja", kind}});
        // Each note is marked when first seen: a freed note's address may come back as a new one.
        constexpr int COUNTED = 0x5a;
        int seen = 0;
        double posed = 0.0;
        // Runs a second past the expected end, so a pose that lasts too long is noticed. Time is
        // added up frame by frame while the pose holds, and the 0.1 s tolerance below absorbs the
        // rounding to whole frames.
        for (double t = 0; t < seconds + 1.0; t += SessionHarness::FRAME) {
            s.h.step();
            if (s.plaza()->own()->pose == kind)
                posed += SessionHarness::FRAME;
            // The world is searched on each frame because notes come and go during the dance; a
            // single look at the end would miss those already freed.
            for (QGraphicsItem* item : s.plaza()->world()->childItems())
                if (auto* node = engine::NodeBase::of(item);
                    node && node->name() == "Nota" && !item->data(COUNTED).toBool()) {
                    item->setData(COUNTED, true);
                    ++seen;
                }
        }
        QVERIFY2(std::abs(posed - seconds) < 0.1, qPrintable(QString::number(posed)));
        // A note over each dancer every half second.
        QCOMPARE(seen, notes);
        QCOMPARE(s.plaza()->popup_kind == "foto", card);
    }

    void a_bot_accepts_by_itself_and_dances() {
        Stage s;
        // Beto played by the client: nothing of his goes to the hub.
        const QString bot = QStringLiteral("Beto");
        PlazaActor& b = s.plaza()->actors[bot];
        b.bot = true;
        b.feet = QPointF(250, 220);
        s.plaza()->own()->feet = QPointF(200, 220);
        s.plaza()->invite(bot, "baile");
        // The bot is paired within the invite() call, with no answer from the hub to wait for, and
        // the hub is not told.
        QVERIFY(b.paired);
        QCOMPARE(s.sent("plaza_pareja"), 0);
        s.h.advance(0.7 + 1.7);
        // The actor is looked up again instead of read through b, so the check does not depend on
        // that reference staying valid across the steps.
        QCOMPARE(s.plaza()->actors[bot].pose, QString("baile"));
        QCOMPARE(s.plaza()->own()->pose, QString("baile"));
        // A dance holds for 4.0 seconds and both are already dancing here, so 4.1 more must end
        // the pair.
        s.h.advance(4.1);
        QVERIFY(!s.plaza()->actors[bot].paired);
    }
};

QTEST_MAIN(TstPlazaActivities)
#include "tst_plaza_activities.moc"
