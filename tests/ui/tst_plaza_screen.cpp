// The plaza screen on a scripted server: the snapshot making and replacing figures, arrivals,
// leaves and moves from the hub, the own copies of simple actions dropped, chat shown as typed,
// errors, bad input, and the ways out when a room, a loading phase or a match is found or the
// connection is lost for good.
#include "plaza_stage.h"

#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "net/plaza_rules.h"
#include "net/wire_limits.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/reward_popup.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_screen.h"

#include <QJsonArray>
#include <QTest>

class TestPlazaScreen : public QObject {
    Q_OBJECT

private slots:
    void init() { Motion::reduced = false; }

    void entering_asks_the_hub_and_waits_with_a_toast() {
        PlazaStage s;
        QVERIFY(s.plaza());
        QCOMPARE(s.h.sent_of("plaza_entrar").size(), 1);
        QCOMPARE(s.plaza()->toast()->text_key(), QStringLiteral("PLAZA_ENTERING"));
        // No figure yet: the toast stays fully shown however long the wait.
        s.h.advance(5.0);
        QVERIFY(s.plaza()->toast()->isVisible());
        QCOMPARE(s.plaza()->toast()->opacity(), 1.0);
        QVERIFY(s.plaza()->actors.isEmpty());
        s.enter_two();
        QVERIFY(!s.plaza()->toast()->isVisible());
    }

    void the_snapshot_makes_every_figure() {
        PlazaStage s;
        s.h.handle(plaza_of(1, "Ana",
                            {person("Ana", 100, 200),
                             person("Beto", 300, 250, {{"snack", "pizza"}, {"snack_segundos", 10}}),
                             person("Caro", 0, 0, {{"asiento", 2}})}));
        s.h.step();
        PlazaScreen* p = s.plaza();
        QCOMPARE(p->people(), 3);
        QCOMPARE(p->own_name, QStringLiteral("Ana"));
        QCOMPARE(p->number, 1);
        QCOMPARE(s.actor("Beto")->feet, QPointF(300, 250));
        QCOMPARE(s.actor("Beto")->look, QStringLiteral("azul"));
        QVERIFY(s.actor("Beto")->snack);
        // A seated entry sits on its seat, drawn higher and without its shadow.
        QCOMPARE(s.actor("Caro")->seat, 2);
        QCOMPARE(s.actor("Caro")->feet, PlazaGeometry::seat_point(2));
        QVERIFY(!s.actor("Caro")->shadow->isVisible());
        QCOMPARE(s.actor("Caro")->sprite->pos(), QPointF(-8, -24 - PlazaScreen::SIT_LIFT));
        // Nodes stand at the feet, sorted by them; the last upload is the snapshot's place.
        QCOMPARE(s.actor("Beto")->holder->pos(), QPointF(300, 250));
        QCOMPARE(s.actor("Beto")->holder->zValue(), 250.0);
        QCOMPARE(p->last_sent, QPointF(100, 200));
        QVERIFY(p->world()->find_node("Netizen_Beto"));
        // The own tag is green, the others white; all show the name as typed.
        QCOMPARE(p->tag("Ana")->theme_color("font_color"), Palette::GREEN);
        QCOMPARE(p->tag("Beto")->theme_color("font_color"), QColor(Qt::white));
        QCOMPARE(p->tag("Beto")->text(), QStringLiteral("Beto"));
        // Snacks run out on the screen's clock.
        s.h.advance(10.5);
        QVERIFY(!s.actor("Beto")->snack);
    }

    void a_new_snapshot_keeps_the_own_figure_only_in_the_same_plaza_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same plaza") << 1 << true;
        QTest::newRow("another plaza") << 2 << false;
    }
    void a_new_snapshot_keeps_the_own_figure_only_in_the_same_plaza() {
        QFETCH(int, number);
        QFETCH(bool, kept);
        PlazaStage s;
        s.enter_two();
        const engine::Node* before = s.actor("Ana")->holder;
        s.h.handle(plaza_of(number, "Ana", {person("Ana", 150, 180), person("Dani", 400, 200)}));
        s.h.step();
        QCOMPARE(s.actor("Ana")->holder == before, kept);
        QCOMPARE(s.actor("Ana")->feet, QPointF(150, 180));
        QVERIFY(!s.actor("Beto"));
        QVERIFY(s.actor("Dani"));
        QCOMPARE(s.plaza()->number, number);
    }

    void arrivals_come_through_the_portal_and_leaves_go() {
        PlazaStage s;
        s.enter_two();
        s.h.handle({{"t", "plaza_entra"}, {"jugador", person("Eva", 200, 260)}});
        s.h.step();
        const PlazaActor* eva = s.actor("Eva");
        QVERIFY(eva);
        // She starts at the portal and has walked one frame toward her place.
        QVERIFY(PlazaGeometry::distance(eva->feet, PlazaScreen::ARRIVAL) < 1.1);
        QCOMPARE(eva->target, std::optional<QPointF>(QPointF(200, 260)));
        // The portal flashes brighter and fades back within 0.6 s.
        QVERIFY(s.plaza()->portal()->self_tint().r > 1.5f);
        s.h.advance(0.7);
        QCOMPARE(s.plaza()->portal()->self_tint().r, 1.0f);
        // The own name and an empty one never arrive or leave.
        s.h.handle({{"t", "plaza_entra"}, {"jugador", person("Ana", 10, 150)}});
        s.h.handle({{"t", "plaza_entra"}, {"jugador", person("", 10, 150)}});
        s.h.handle({{"t", "plaza_sale"}, {"nombre", "Ana"}});
        QCOMPARE(s.actor("Ana")->feet, QPointF(100, 200));
        QCOMPARE(s.plaza()->people(), 3);
        s.h.handle({{"t", "plaza_sale"}, {"nombre", "Eva"}});
        s.h.step();
        QVERIFY(!s.actor("Eva"));
        QVERIFY(!s.plaza()->world()->find_node("Netizen_Eva"));
        QVERIFY(!s.plaza()->tag("Eva"));
    }

    void arrivals_past_a_full_plaza_are_not_shown() {
        PlazaStage s;
        s.enter_two();
        // Far more distinct arrivals than a plaza holds: the figures stop at its size.
        for (int i = 0; i < 40; ++i)
            s.h.handle({{"t", "plaza_entra"},
                        {"jugador", person(QStringLiteral("P%1").arg(i), 200, 260)}});
        s.h.step();
        QCOMPARE(s.plaza()->people(), PlazaRules::SIZE);
        QVERIFY(s.actor("P0"));
        QVERIFY(!s.actor("P39"));
        // One who leaves makes room for the next arrival.
        s.h.handle({{"t", "plaza_sale"}, {"nombre", "P0"}});
        s.h.step();
        s.h.handle({{"t", "plaza_entra"}, {"jugador", person("Zoe", 200, 260)}});
        s.h.step();
        QVERIFY(s.actor("Zoe"));
        QCOMPARE(s.plaza()->people(), PlazaRules::SIZE);
    }

    void gifts_open_one_at_a_time() {
        PlazaStage s;
        s.enter_two();
        const auto open_popup = [&]() -> RewardPopup* {
            for (QGraphicsItem* child : s.plaza()->childItems())
                if (auto* popup = dynamic_cast<RewardPopup*>(child->toGraphicsObject()))
                    return popup;
            return nullptr;
        };
        const auto popups = [&] {
            int n = 0;
            for (QGraphicsItem* child : s.plaza()->childItems())
                n += dynamic_cast<RewardPopup*>(child->toGraphicsObject()) != nullptr;
            return n;
        };
        const auto gift = [&](int i) {
            s.h.handle({{"t", "regalo"}, {"items", QJsonArray{QStringLiteral("color:c%1").arg(i)}}});
        };
        // A flood of gifts: one popup, the rest wait their turn, and only so many of them.
        for (int i = 0; i < 30; ++i)
            gift(i);
        s.h.step();
        QCOMPARE(popups(), 1);
        QStringList shown;
        for (int i = 0; i < 40; ++i) {
            RewardPopup* popup = open_popup();
            if (!popup)
                break;
            if (shown.isEmpty() || shown.last() != popup->items().first())
                shown.append(popup->items().first());
            popup->close();
            s.h.advance(1.0);
            QVERIFY(popups() <= 1);
        }
        // The one opened at once and the ten that waited, in their order.
        QCOMPARE(shown.size(), 11);
        QCOMPARE(shown.first(), QStringLiteral("color:c0"));
        QCOMPARE(shown.last(), QStringLiteral("color:c10"));
        // With none open, the next gift opens at once.
        gift(99);
        s.h.step();
        QCOMPARE(popups(), 1);
    }

    void a_move_walks_near_and_jumps_far_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("90 px walks") << 90.0 << false;
        QTest::newRow("90.5 px jumps") << 90.5 << true;
    }
    void a_move_walks_near_and_jumps_far() {
        QFETCH(double, dx);
        QFETCH(bool, jumps);
        PlazaStage s;
        s.enter_two();
        const QPointF to(300 - dx, 250);
        s.h.handle({{"t", "plaza_mover"}, {"nombre", "Beto"}, {"x", to.x()}, {"y", to.y()}});
        const PlazaActor* beto = s.actor("Beto");
        QCOMPARE(beto->feet, jumps ? to : QPointF(300, 250));
        QCOMPARE(beto->target.has_value(), !jumps);
        if (jumps)
            QCOMPARE(beto->pet_pos, to);
        else
            QCOMPARE(*beto->target, to);
    }

    void a_seated_figure_stands_only_when_moved_off_its_seat_data() {
        QTest::addColumn<double>("drift");
        QTest::addColumn<bool>("seated");
        QTest::newRow("2 px stays") << 2.0 << true;
        QTest::newRow("2.5 px stands") << 2.5 << false;
    }
    void a_seated_figure_stands_only_when_moved_off_its_seat() {
        QFETCH(double, drift);
        QFETCH(bool, seated);
        PlazaStage s;
        s.enter_two();
        s.h.handle(action("sentarse", "Beto", {{"asiento", 1}}));
        QCOMPARE(s.actor("Beto")->seat, 1);
        const QPointF seat = PlazaGeometry::seat_point(1);
        s.h.handle({{"t", "plaza_mover"}, {"nombre", "Beto"}, {"x", seat.x() + drift}, {"y", seat.y()}});
        QCOMPARE(s.actor("Beto")->seated(), seated);
    }

    void own_copies_of_simple_actions_are_dropped_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("extra");
        QTest::newRow("sentarse") << "sentarse" << QJsonObject{{"asiento", 0}};
        QTest::newRow("levantarse") << "levantarse" << QJsonObject{};
        QTest::newRow("snack") << "snack" << QJsonObject{{"snack", "cafe"}, {"segundos", 45}};
        QTest::newRow("moneda") << "moneda" << QJsonObject{};
    }
    void own_copies_of_simple_actions_are_dropped() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, extra);
        PlazaStage s;
        // The own figure sits on seat 3, so that a dropped "levantarse" shows too.
        s.h.handle(plaza_of(1, "Ana", {person("Ana", 0, 0, {{"asiento", 3}}), person("Beto", 300, 250)}));
        s.h.step();
        const int coins = s.coins();
        s.h.handle(action(kind, "Ana", extra));
        s.h.step();
        const PlazaActor* me = s.actor("Ana");
        QCOMPARE(me->seat, 3);
        QVERIFY(!me->snack);
        QCOMPARE(s.coins(), coins);
        // Someone else's copy is applied.
        s.h.handle(action(kind, "Beto", extra));
        s.h.step();
        const PlazaActor* beto = s.actor("Beto");
        if (kind == "sentarse")
            QCOMPARE(beto->seat, 0);
        else if (kind == "snack")
            QVERIFY(beto->snack);
        else if (kind == "moneda")
            QCOMPARE(s.coins(), coins + 1);
    }

    void the_own_pair_and_look_are_played_from_the_hub() {
        PlazaStage s;
        s.enter_two();
        s.h.handle(action("pareja", "Ana", {{"con", "Beto"}, {"pareja", "cinco"}}));
        // The own inviter first walks up to Beto, for 1.6 s at the most.
        QVERIFY(s.actor("Ana")->paired);
        s.h.advance(1.7);
        QCOMPARE(s.actor("Ana")->pose, QStringLiteral("cinco"));
        QCOMPARE(s.actor("Beto")->pose, QStringLiteral("cinco"));
        QVERIFY(s.actor("Ana")->paired);
        // They face each other: Beto stands to the right.
        QCOMPARE(s.actor("Ana")->facing, 1);
        QCOMPARE(s.actor("Beto")->facing, -1);
        s.h.advance(1.5);
        QVERIFY(!s.actor("Ana")->paired);
        QVERIFY(s.actor("Ana")->pose.isEmpty());
        // The own new look shows at once, like everyone else's.
        s.h.handle(action("estilo", "Ana", {{"color", "rojo"}, {"mascota", "bichito"}}));
        QCOMPARE(s.actor("Ana")->look, QStringLiteral("rojo"));
        QVERIFY(s.actor("Ana")->pet_holder->isVisible());
    }

    void a_players_name_style_decorates_the_tag_until_the_look_drops_it() {
        PlazaStage s;
        s.h.handle(plaza_of(1, "Ana", {person("Ana", 100, 200),
                                       person("Beto", 300, 250, {{"color", "azul|nombre=liga_oro"}})}));
        s.h.step();
        QVERIFY(CosmeticArt::name_material(s.plaza()->tag("Beto")));
        QVERIFY(!CosmeticArt::name_material(s.plaza()->tag("Ana")));
        s.h.handle(action("estilo", "Beto", {{"color", "azul"}}));
        s.h.step();
        QVERIFY(!CosmeticArt::name_material(s.plaza()->tag("Beto")));
    }

    void a_bots_tag_stays_plain_and_white() {
        PlazaStage s;
        // Every bot wears a look with a name style.
        s.plaza()->bot_looks = QStringList(PlazaPlan::BOT_NAMES.size(), "rojo|nombre=liga_oro");
        s.enter_two();
        const PlazaActor* bot = s.actor(PlazaPlan::BOT_NAMES.first());
        QVERIFY(bot && bot->bot);
        QCOMPARE(bot->look, QStringLiteral("rojo|nombre=liga_oro"));
        QVERIFY(!CosmeticArt::name_material(bot->tag));
        QCOMPARE(bot->tag->theme_color("font_color"), QColor(Qt::white));
    }

    void chat_and_names_show_as_typed_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a text key") << "PLAZA_SIGN_EXIT";
        QTest::newRow("markup") << "<b>hola</b> &amp;";
        QTest::newRow("long") << "una línea bastante larga que tiene que envolverse";
    }
    void chat_and_names_show_as_typed() {
        QFETCH(QString, text);
        // A name past the wire's bound is dropped with its message; the chat line may be longer.
        const QString name = text.left(WireLimits::NAME);
        PlazaStage s;
        s.h.handle(plaza_of(1, "Ana", {person("Ana", 100, 200), person(name, 300, 250)}));
        s.h.step();
        QCOMPARE(s.plaza()->tag(name)->text(), name);
        s.h.handle({{"t", "chat"}, {"plaza", 1}, {"nombre", name}, {"texto", text}});
        s.h.step();
        auto* line = s.plaza()->bubble(name)->find<engine::Label>("Texto");
        QVERIFY(line);
        QCOMPARE(line->text(), text);
        QVERIFY(line->text_key().isEmpty());
        // Past 22 characters a line wraps at 150 px.
        QVERIFY(line->size().width() <= PlazaScreen::BUBBLE_WIDTH);
        QCOMPARE(line->line_count() > 1, text.size() > PlazaScreen::BUBBLE_WRAP_AFTER &&
                                             line->text_width() > PlazaScreen::BUBBLE_WIDTH);
        // A quick phrase is the translated phrase.
        s.h.handle({{"t", "chat"}, {"plaza", 1}, {"nombre", "Ana"}, {"frase", 1}});
        QCOMPARE(s.plaza()->bubble("Ana")->find<engine::Label>("Texto")->text(),
                 engine::Tr::t("CHAT_1"));
        // It lasts 2.5 s plus 0.06 s a character, between 3.5 and 7.
        s.h.advance(PlazaScreen::bubble_seconds(engine::Tr::t("CHAT_1")) + 0.1);
        QVERIFY(!s.plaza()->bubble("Ana"));
    }

    void errors_show_as_toasts_except_a_late_tap() {
        PlazaStage s;
        s.h.handle(plaza_of(1, "Ana", {person("Ana", 0, 0, {{"asiento", 0}})}));
        s.h.step();
        s.h.handle({{"t", "error"}, {"codigo", "sin_ataque"}});
        QVERIFY(!s.plaza()->toast()->isVisible());
        s.h.handle({{"t", "error"}, {"codigo", "asiento_ocupado"}});
        QCOMPARE(s.plaza()->toast()->text_key(), QStringLiteral("ERR_ASIENTO_OCUPADO"));
        QVERIFY(!s.actor("Ana")->seated());
        // Toasts fade over their last half second once the own figure exists.
        s.h.advance(2.3);
        QVERIFY(!s.plaza()->toast()->isVisible());
    }

    void bad_snapshot_input_is_survived() {
        PlazaStage s;
        s.enter_two();
        // An empty snapshot, or one without the own name, changes nothing.
        s.h.handle({{"t", "plaza"}});
        s.h.handle({{"t", "plaza"}, {"numero", 2}, {"jugadores", QJsonArray{person("Zoe", 1, 1)}}});
        QCOMPARE(s.plaza()->people(), 2);
        s.h.handle({{"t", "plaza"},
                    {"numero", 1},
                    {"tu_nombre", "Ana"},
                    {"jugadores", QJsonArray{QJsonObject{{"nombre", "Ana"}, {"x", "lejos"}},
                                             QJsonObject{{"x", 10}, {"y", 10}}, 42, "Beto",
                                             QJsonObject{{"nombre", "Caro"}, {"asiento", 9},
                                                         {"mascota", "no_existe"}}}}});
        s.h.step();
        QStringList players; // the client bots come and go around them
        for (const PlazaActor& a : s.plaza()->actors)
            if (!a.bot)
                players << a.name;
        QCOMPARE(players, (QStringList{"Ana", "Caro"}));
        QCOMPARE(s.actor("Ana")->feet, PlazaScreen::JOIN_DEFAULT);
        QCOMPARE(s.actor("Caro")->seat, -1);
        QCOMPARE(s.actor("Caro")->look, QStringLiteral("verde"));
        QVERIFY(!s.actor("Caro")->pet_holder->isVisible());
        // Unknown actions and moves of strangers do nothing.
        s.h.handle(action("volar", "Caro"));
        s.h.handle(action("sentarse", "Caro", {{"asiento", 7}}));
        s.h.handle({{"t", "plaza_mover"}, {"nombre", "Nadie"}, {"x", 1}, {"y", 1}});
        QCOMPARE(s.actor("Caro")->seat, -1);
        QCOMPARE(s.plaza()->people(), 2);
    }

    void a_found_room_loading_or_match_leaves_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("screen");
        QTest::newRow("room") << QJsonObject{{"t", "sala"}, {"codigo", "ABCDE"}, {"publica", false}}
                              << QString(Screens::PRIVATE_ROOMS);
        QTest::newRow("loading") << QJsonObject{{"t", "cargando"}, {"sala", "ABCDE"}, {"modo", "pvp"}}
                                 << QString(Screens::LOADING);
        QTest::newRow("trivia") << QJsonObject{{"t", "estado"}, {"fase", "pregunta"}, {"sala", "ABCDE"}}
                                << QString(Screens::GAME);
        QTest::newRow("duel") << QJsonObject{{"t", "estado_pvp"}, {"fase", "choosing"}, {"sala", "ABCDE"}}
                              << QString(Screens::PVP);
        // No message: the server goes away and never answers again.
        QTest::newRow("connection lost for good") << QJsonObject() << QString(Screens::LOGIN);
    }
    void a_found_room_loading_or_match_leaves() {
        QFETCH(QJsonObject, message);
        QFETCH(QString, screen);
        PlazaStage s;
        s.enter_two();
        const bool lost = message.isEmpty();
        if (lost) {
            s.h.close_from_server();
            s.h.step();
            // Stays while Session repairs the connection.
            QCOMPARE(s.current(), QString(Screens::PLAZA));
            s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        } else {
            s.h.handle(message);
        }
        s.h.step();
        QCOMPARE(s.current(), screen);
        // Leaving the tree told the hub once, where there still was a connection to tell it on.
        QCOMPARE(s.h.sent_of("plaza_salir").size(), lost ? 0 : 1);
    }

    void a_late_room_of_an_abandoned_match_is_not_followed() {
        PlazaStage s;
        s.h.handle({{"t", "estado"}, {"fase", "pregunta"}, {"sala", "ABCDE"}});
        s.h.session->leave_game();
        s.open(Screens::PLAZA);
        s.enter_two();
        s.h.handle({{"t", "sala"}, {"codigo", "ABCDE"}, {"publica", false}});
        s.h.step();
        QCOMPARE(s.current(), QString(Screens::PLAZA));
        s.h.handle({{"t", "sala"}, {"codigo", "FGHIJ"}, {"publica", false}});
        s.h.step();
        QCOMPARE(s.current(), QString(Screens::PRIVATE_ROOMS));
    }

    void a_room_found_while_searching_waits_a_moment() {
        PlazaStage s;
        s.enter_two();
        s.h.session->search_public(3);
        s.h.handle({{"t", "en_cola"}, {"jugadores", 3}});
        s.h.handle({{"t", "sala"}, {"codigo", "ABCDE"}, {"publica", true}});
        s.h.advance(0.5);
        QCOMPARE(s.current(), QString(Screens::PLAZA));
        // A second find during the pause is dropped.
        s.h.handle({{"t", "cargando"}, {"sala", "ABCDE"}, {"modo", "pvp"}});
        s.h.advance(0.4);
        QCOMPARE(s.current(), QString(Screens::PRIVATE_ROOMS));
    }

    void leaving_for_another_reason_returns_to_the_lobby() {
        PlazaStage s;
        s.enter_two();
        s.h.handle({{"t", "plaza_fuera"}, {"motivo", "sala"}});
        s.h.step();
        QCOMPARE(s.current(), QString(Screens::PLAZA));
        s.h.handle({{"t", "plaza_fuera"}, {"motivo", "expulsado"}});
        s.h.step();
        QCOMPARE(s.current(), QString(Screens::MAIN_LOBBY));
        // The hub had already dropped us: nothing more is said.
        QCOMPARE(s.h.sent_of("plaza_salir").size(), 0);
    }
};

QTEST_MAIN(TestPlazaScreen)
#include "tst_plaza_screen.moc"
