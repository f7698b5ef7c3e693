// The plaza's props and big screen, driven by the screen's clock: the page rotation and the
// raid's alarm page, the records and online lines, the promo page by the calendar, the vehicle
// showing one frame of its strip, the fountain's strips, the gift, pets, and the Christmas
// variant. Pictures of the square are written when ZV_SNAPSHOT_DIR is set.
#include "plaza_stage.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/notice_card.h"
#include "ui/plaza/plaza_hud.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Steps the screen's clock alone to `t`, in frames of 1/60 s.
void run_to(PlazaScreen* p, double t) {
    // The 1e-9 slack keeps rounding in the summed steps from adding one more, almost empty frame.
    // The last step is cut to what remains, so the clock lands on `t` and not up to a frame beyond
    // it. A `t` already passed does nothing: the clock cannot be turned back.
    while (p->time + 1e-9 < t)
        p->advance(std::min(1.0 / 60.0, t - p->time));
}

// Counts only the direct children of the screen; a card nested deeper would not be found.
int cards(PlazaScreen* p) {
    int n = 0;
    for (QGraphicsItem* item : p->childItems())
        n += dynamic_cast<NoticeCard*>(item) ? 1 : 0;
    return n;
}

// A missing dancer gives the same false as a hidden one, so the tests that expect false do not
// tell the two apart.
bool dancers_shown(PlazaScreen* p) {
    const auto* d = p->world()->find<engine::AnimatedSprite>("Bailarin_0");
    return d && d->isVisible();
}

// Expected texts go through the same translation table as the screen, so the comparisons do not
// depend on one language's wording.
QString text_of(const char* key, const QVariantMap& args = {}) {
    return engine::Tr::t(QString::fromLatin1(key), args);
}

} // namespace

// The tests share no stage: each builds its own, with its own clock. What they do share is the
// static state set in init(), above all the festive event. The Christmas tests override it before
// they build their stage, and that order must be kept.
class TestPlazaProps : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so a row never
    // starts from the event another one left behind.
    void init() {
        Motion::reduced = false;
        // Any event but Christmas gives the everyday square whatever today's date.
        NetizenArt::festive = QStringLiteral("halloween");
    }
    // Runs after a failed row too, so the forced event does not outlive its test.
    void cleanup() { NetizenArt::festive.clear(); }

    // The expected page is int(t / 4) mod 3: 8.05 gives 2, and 12.05 gives 3 mod 3 = 0. The times
    // sit 0.05 s after a turn so that rounding cannot leave the clock on its near side. The game
    // changes with each showing of page 1, hence one name at 4 s and the next at 16 s.
    void pages_turn_every_four_seconds_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("game");
        QTest::newRow("0") << 0.1 << 0 << "";
        QTest::newRow("3.9") << 3.9 << 0 << "";
        QTest::newRow("4") << 4.05 << 1 << "PLAZA_TAB_CORREDOR";
        QTest::newRow("8") << 8.05 << 2 << "";
        QTest::newRow("12") << 12.05 << 0 << "";
        QTest::newRow("16") << 16.05 << 1 << "PLAZA_TAB_DESENCRIPTA";
    }
    void pages_turn_every_four_seconds() {
        QFETCH(double, t);
        QFETCH(int, page);
        QFETCH(QString, game);
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        run_to(p, t);
        QCOMPARE(p->page(), page);
        // Checks all three pages, so a turn that shows the new page without hiding the old one
        // fails.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(p->screen_page(i)->isVisible(), i == page);
        // The dancers are nodes of the world and not children of a page, so they need their own
        // check: they go with page 0.
        QCOMPARE(dancers_shown(p), page == 0);
        if (!game.isEmpty())
            QCOMPARE(p->screen_game()->text(), engine::Tr::t(game));
    }

    void a_raid_blinks_the_alarm_page_and_the_pages_come_back() {
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        run_to(p, 5.0);
        QCOMPARE(p->page(), 1);
        // Set straight on the screen, with no message from the hub; the next advance() picks it
        // up.
        p->attack = QStringLiteral("alerta");
        run_to(p, 5.1); // int(3 t) = 15: the first third of the second, hidden
        QCOMPARE(p->page(), -2);
        QVERIFY(!p->screen_page(1)->isVisible());
        QVERIFY(!dancers_shown(p));
        QVERIFY(!p->screen_alarm()->isVisible());
        // int(3 * 5.5) = 16, the second third of the second, where the alarm is lit.
        run_to(p, 5.5);
        QVERIFY(p->screen_alarm()->isVisible());
        // Going from the alert to the attack must keep the alarm page, and for as long as the raid
        // lasts: the ordinary rotation would have turned many times by 49.9.
        p->attack = QStringLiteral("ataque");
        run_to(p, 49.9);
        QCOMPARE(p->page(), -2);
        // The raid over at 50: int(50 / 4) mod 3 = 0 at once.
        p->attack = QStringLiteral("fin");
        run_to(p, 50.0);
        QCOMPARE(p->page(), 0);
        QVERIFY(!p->screen_alarm()->isVisible());
        QVERIFY(dancers_shown(p));
        // Page 1 interrupted at 5 still moves on to the next game.
        run_to(p, 52.05);
        QCOMPARE(p->page(), 1);
        QCOMPARE(p->screen_game()->text(), text_of("PLAZA_TAB_DESENCRIPTA"));
    }

    // A line holds the place, the name and the score padded to five digits. The first free place
    // carries the invitation and the ones after it stay blank, so a full table has no invitation.
    void record_lines_data() {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QStringList>("lines");
        const QString first = text_of("PLAZA_SCREEN_FIRST");
        QTest::newRow("none") << QJsonArray() << QStringList{first, "", ""};
        QTest::newRow("two") << QJsonArray{QJsonObject{{"nombre", "Ana"}, {"puntos", 120}},
                                           QJsonObject{{"nombre", "Beto"}, {"puntos", 42}}}
                             << QStringList{"1. Ana 00120", "2. Beto 00042", first};
        // The name is cut to ten characters, \"Maximiliano_X\" to \"Maximilian\", and the fourth
        // row is dropped because the screen has three lines.
        QTest::newRow("long name") << QJsonArray{QJsonObject{{"nombre", "Maximiliano_X"}, {"puntos", 7}},
                                                 QJsonObject{{"nombre", "b"}, {"puntos", 6}},
                                                 QJsonObject{{"nombre", "c"}, {"puntos", 5}},
                                                 QJsonObject{{"nombre", "d"}, {"puntos", 4}}}
                                   << QStringList{"1. Maximilian 00007", "2. b 00006", "3. c 00005"};
    }
    void record_lines() {
        QFETCH(QJsonArray, rows);
        QFETCH(QStringList, lines);
        QCOMPARE(PlazaScreen::record_lines(rows), lines);
    }

    void the_records_page_shows_the_hubs_tables() {
        PlazaStage s;
        s.h.handle({{"t", "minijuego_records"},
                    {"tablas", QJsonObject{{"corredor", QJsonArray{QJsonObject{{"nombre", "Zoe"}, {"puntos", 999}}}}}}});
        // The first showing of page 1 belongs to the corredor game, the one the table above was
        // sent for. At a later showing another game's table would be read.
        run_to(s.plaza(), 4.05);
        QCOMPARE(s.plaza()->screen_record(0)->text(), QStringLiteral("1. Zoe 00999"));
        QCOMPARE(s.plaza()->screen_record(1)->text(), text_of("PLAZA_SCREEN_FIRST"));
    }

    // The line takes the larger of the server's count and the people in the square, the player
    // included. With 7 on the server and 2 here it says 7; with 0 and 3 it says 3. A total of one
    // has its own text.
    void the_online_line_counts_everyone_data() {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("line");
        QTest::newRow("alone") << 0 << 0 << text_of("PLAZA_SCREEN_ONLINE_ONE");
        QTest::newRow("seven on the server") << 7 << 1 << text_of("PLAZA_SCREEN_ONLINE", {{"n", 7}});
        QTest::newRow("more here than counted") << 0 << 2 << text_of("PLAZA_SCREEN_ONLINE", {{"n", 3}});
    }
    void the_online_line_counts_everyone() {
        QFETCH(int, connected);
        QFETCH(int, others);
        QFETCH(QString, line);
        PlazaStage s;
        // Ana is the player, so the square holds `others` + 1 people.
        QJsonArray people{person("Ana", 100, 200)};
        for (int i = 0; i < others; ++i)
            people.append(person(QStringLiteral("Otro%1").arg(i), 300, 250));
        QJsonObject snap = plaza_of(1, "Ana", people);
        snap.insert("conectados", connected);
        s.h.handle(snap);
        QCOMPARE(s.plaza()->screen_online()->text(), line);
    }

    void the_promo_page_follows_the_calendar_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("kind");
        QTest::newRow("1 day") << 1 << "pronto";
        QTest::newRow("14 days") << 14 << "pronto";
        QTest::newRow("15 days") << 15 << "arcade";
    }
    void the_promo_page_follows_the_calendar() {
        QFETCH(int, days);
        QFETCH(QString, kind);
        // Counted from a fixed moment, so the result does not change with the day the test runs.
        const double start = Cosmetics::next_event_start("navidad", 1'780'000'000.0);
        int left = 0;
        // The extra 100 s leave slightly less than whole days, so the days left must be rounded
        // up: for 1 day, 86300 s remain and still count as 1. Fourteen days is the last value that
        // announces the event.
        QCOMPARE(PlazaScreen::promo_kind(false, start - days * 86400.0 + 100, &left), kind);
        QCOMPARE(left, days);
        // While the event is on, the calendar no longer matters, and the out parameter may be left
        // out.
        QCOMPARE(PlazaScreen::promo_kind(true, start - days * 86400.0 + 100), QStringLiteral("navidad"));
    }

    void the_vehicle_shows_one_frame_and_wraps() {
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        engine::Sprite* car = p->vehicle();
        const int cell = car->texture().width() / PlazaScreen::VEHICLE_FRAMES;
        // The bounds must be one cell wide as well as the region; otherwise the item would take up
        // the width of the whole strip.
        QCOMPARE(int(car->boundingRect().width()), cell);
        QCOMPARE(car->region(), QRect(0, 0, cell, car->texture().height()));
        run_to(p, 0.3); // the second frame of the strip
        QCOMPARE(int(car->boundingRect().width()), cell);
        QCOMPARE(car->region(), QRect(cell, 0, cell, car->texture().height()));
        double widest = car->pos().x();
        bool wrapped = false;
        // The 30 s limit ends the loop if the vehicle never comes back, and the check after it
        // then fails.
        while (p->time < 30 && !wrapped) {
            p->advance(1.0 / 60.0);
            // A negative x alone is not enough, since the vehicle may begin left of the edge: it
            // must have been beyond 500 in an earlier frame. `widest` is updated afterwards, so
            // here it still holds the frames before this one.
            wrapped = car->pos().x() < 0 && widest > 500;
            widest = std::max(widest, car->pos().x());
        }
        QVERIFY(wrapped);
        QVERIFY(widest <= 600);
        // The loop stops on the very frame of the wrap, so the vehicle is still within a pixel of
        // its restart at -50.
        QVERIFY(car->pos().x() >= -50 && car->pos().x() < -49);
    }

    void the_fountain_water_changes_all_its_strips_together() {
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        QList<engine::Sprite*> strips;
        for (QGraphicsItem* item : p->world()->childItems())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(item);
                sprite && sprite->boundingRect().height() == 1 && sprite->boundingRect().width() == 84)
                strips.append(sprite);
        // The strips are picked by size alone, 84 by 1, so another sprite of that size in the
        // world would break this count.
        QCOMPARE(strips.size(), 34);
        // 42 is half the strip's width, which centres the water on the fountain.
        QCOMPARE(strips.first()->pos(), QPointF(PlazaScreen::FOUNTAIN.x() - 42, 194));
        QCOMPARE(strips.first()->boundingRect().top(), -1.0);
        run_to(p, 0.1);
        // The QImage copy keeps the picture of 0.1 s even after the strip is given another one.
        const QImage before = strips[10]->texture();
        run_to(p, 0.4);
        for (engine::Sprite* strip : strips)
            QVERIFY(strip->texture() != before);
    }

    void pets_by_id_with_or_without_prefix_data() {
        QTest::addColumn<QString>("pet");
        QTest::addColumn<bool>("shown");
        QTest::newRow("bare") << "bichito" << true;
        QTest::newRow("prefixed") << "mascota:bichito" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown") << "dragon" << false;
    }
    void pets_by_id_with_or_without_prefix() {
        QFETCH(QString, pet);
        QFETCH(bool, shown);
        PlazaStage s;
        s.h.handle(plaza_of(1, "Ana", {person("Ana", 100, 200, {{"mascota", pet}})}));
        s.h.step();
        const PlazaActor* a = s.actor("Ana");
        // An empty or unknown id must hide the holder, not fail.
        QCOMPARE(a->pet_holder->isVisible(), shown);
        if (shown) {
            QCOMPARE(a->pet->texture().size(), QImage(":/assets/arte/mascotas/mini/bichito.png").size());
            // The floor keeps the pet on whole pixels when its width is odd: a width of 15 gives
            // -7, not -7.5.
            QCOMPARE(a->pet->pos().x(), -std::floor(a->pet->texture().width() / 2.0));
        }
    }

    void the_christmas_square_data() {
        QTest::addColumn<QString>("festive");
        QTest::newRow("christmas") << "navidad";
        QTest::newRow("any other day") << "halloween";
    }
    void the_christmas_square() {
        QFETCH(QString, festive);
        // Replaces the value from init(), and has to come before the stage is built.
        NetizenArt::festive = festive;
        const bool xmas = festive == "navidad";
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        QCOMPARE(p->navidad, xmas);
        QCOMPARE(p->world()->find_node("MunecoNieve") != nullptr, xmas);
        QCOMPARE(p->world()->find_node("Pino_1") != nullptr, xmas);
        auto* snow = p->world()->find<engine::Particles>("Nieve");
        auto* big = p->world()->find<engine::Particles>("NieveGrande");
        QCOMPARE(snow != nullptr, xmas);
        // The Christmas props also change where one can walk: this point is blocked only while
        // they stand.
        QCOMPARE(p->is_blocked({80, 194}), xmas);
        auto* left = p->labels()->find<engine::TextureRect>("PinoIzquierdo");
        auto* right = p->labels()->find<engine::TextureRect>("PinoDerecho");
        QCOMPARE(left != nullptr, xmas);
        // What follows reads nodes that exist only at Christmas and would go through null pointers
        // on any other day.
        if (!xmas)
            return;
        QCOMPARE(snow->amount(), 130);
        QCOMPARE(big->amount(), 45);
        // Falling everywhere from the first frame.
        QVERIFY(snow->active_count() > 100);
        QCOMPARE(right->texture(), left->texture().mirrored(true, false));
        // The greeting is plain big text: the title style's outline would box it in.
        int greeting = 0;
        for (QGraphicsItem* item : p->labels()->find_node("Navidad")->childItems())
            if (auto* line = dynamic_cast<engine::Label*>(item)) {
                ++greeting;
                QCOMPARE(line->font_size(), 16);
                QCOMPARE(line->theme_constant("outline_size"), 0);
            }
        // Without this count the loop above would pass even if it found no label to check.
        QCOMPARE(greeting, 2);
    }

    void the_gift_waits_until_opened() {
        NetizenArt::festive = QStringLiteral("navidad");
        PlazaStage s;
        PlazaScreen* p = s.plaza();
        QVERIFY(PlazaScreen::gift_waiting(s.h.session).contains("accesorio:santa"));
        QVERIFY(p->gift_box()->isVisible());
        s.enter_two();
        auto* sign = p->labels()->find<engine::Label>("LetreroRegalo");
        QVERIFY(sign->isVisible());
        // Standing at the gift, where the spot test offers it.
        p->own()->feet = QPointF(231, 285);
        // Moving the feet changes nothing by itself; a short step lets the screen work out what is
        // near.
        p->advance(0.02);
        QCOMPARE(p->near, QStringLiteral("regalo"));
        QVERIFY(!sign->isVisible());
        // The hint card came once, with the first snapshot.
        s.enter_two();
        // Entering a second time must not stack another card on the first.
        QCOMPARE(cards(p), 1);
        // The box goes when the hub names the item as received, not when the player comes near it.
        s.h.handle({{"t", "regalo"}, {"items", QJsonArray{"accesorio:santa"}}});
        QVERIFY(!p->gift_box()->isVisible());
    }

    // The gift's hint card rests below the plaza's title and its way out, never over them.
    void the_gift_hint_leaves_the_head_clear_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<bool>("searching"); // a notice already showing when the hint comes
        // Two languages by three views, six rows; the language matters because the length of the
        // texts can change the layout.
        for (const char* lang : {"es", "en"})
            for (const QSizeF& view : {QSizeF(390, 844), QSizeF(844, 390), QSizeF(1280, 720)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(lang).arg(view.width()).arg(view.height())))
                    << QString(lang) << view << false;
        QTest::newRow("es 390x844 searching") << QString("es") << QSizeF(390, 844) << true;
        QTest::newRow("en 1280x720 searching") << QString("en") << QSizeF(1280, 720) << true;
    }
    void the_gift_hint_leaves_the_head_clear() {
        QFETCH(QString, language);
        QFETCH(QSizeF, view);
        QFETCH(bool, searching);
        NetizenArt::festive = QStringLiteral("navidad");
        PlazaStage s(view, language, true);
        engine::PanelContainer* search = s.plaza()->hud()->search_bar();
        // Shown before the snapshot arrives, so the hint finds the place below the title already
        // taken.
        if (searching)
            search->setVisible(true); // the screen writes the bar's text itself
        s.enter_two();
        s.h.advance(1.0);
        s.snapshot(QStringLiteral("plaza_regalo_%1_%2x%3%4")
                       .arg(language)
                       .arg(view.width())
                       .arg(view.height())
                       .arg(searching ? "_buscando" : ""));
        // This local hides the helper function of the same name for the rest of the test.
        NoticeCard* cards = nullptr;
        for (QGraphicsItem* item : s.plaza()->childItems())
            if (auto* c = dynamic_cast<NoticeCard*>(item))
                cards = c;
        QVERIFY(cards && cards->card());
        // The card and the head have different parents, so their rectangles can be compared only
        // in scene coordinates.
        const auto scene_rect = [](const engine::Control* c) {
            return c->mapToScene(c->local_rect()).boundingRect();
        };
        const QRectF card = scene_rect(cards->card());
        PlazaHud* hud = s.plaza()->hud();
        for (const engine::Control* head : {static_cast<engine::Control*>(hud->title()),
                                            static_cast<engine::Control*>(hud->button("Salir"))}) {
            QVERIFY(head);
            // The strict comparison refuses even a shared edge, and the object's name in the
            // message tells which of the two was covered.
            QVERIFY2(scene_rect(head).bottom() < card.top(), qPrintable(head->objectName()));
        }
        // Checks that entering neither opened nor closed the bar, or the row would be measuring
        // another layout.
        QCOMPARE(search->isVisible(), searching);
        if (searching)
            QVERIFY(scene_rect(search).bottom() < card.top());
        // Being pushed down by the head must not drive the card off the bottom, which is tightest
        // in the view 390 high.
        QVERIFY(card.bottom() < view.height());
    }
};

// Supplies main() with an application object for the graphics items. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPlazaProps)
#include "tst_plaza_props.moc"
