// The career page over a Session on the scripted network: the totals, the path of leagues, the
// best and worst cards with the favourite vector, the match history with its local dates, the
// requests it makes and where it leaves to; and its pictures at phone and desktop sizes.
#include "player_screen_stage.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/career/career_cards.h"
#include "ui/career/career_history.h"
#include "ui/career/career_leagues.h"
#include "ui/career/career_summary.h"
#include "ui/career/league_bar.h"
#include "ui/career/result_badge.h"
#include "ui/game/game_table.h"
#include "ui/kit/marquee_label.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QPainter>
#include <QTest>


namespace {

// Answer counts as the record carries them: right answers first, then times answered. pair(1, 4)
// is one right out of four, shown later as "25 % (1/4)".
QJsonArray pair(int ok, int n) {
    return QJsonArray{ok, n};
}

// A full record shared by several tests, so changing a number here moves their expected values.
// The history runs newest first and its entries differ on purpose: duels carry no place or points,
// and the two private matches have no cambio_pr at all, which is not the same as a change of 0.
// The card name with tags checks that names are not read as markup.
const QJsonObject PLAYED{
    {"partidas", 42},
    {"victorias", 17},
    {"precision", 71},
    {"mejor_racha", 5},
    {"mejor_puntaje", 1830},
    {"clasificadas", 30},
    {"liga", "plata"},
    {"liga_max", "oro"},
    {"pr", 520},
    {"cartas", QJsonObject{{"WannaCry", pair(9, 10)}, {"<b>Zeus</b>", pair(1, 4)}, {"Emotet", pair(3, 5)}}},
    {"vectores", QJsonObject{{"Correo electrónico", pair(8, 12)}, {"USB", pair(2, 3)}}},
    {"historial",
     QJsonArray{
         QJsonObject{{"fecha", 1780000000}, {"modo", "1vs1"}, {"privada", false}, {"resultado", "victoria"}, {"cambio_pr", 40}},
         QJsonObject{{"fecha", 1779990000}, {"modo", "4"}, {"privada", false}, {"resultado", "derrota"}, {"puesto", 3}, {"jugadores", 4}, {"puntos", 940}, {"cambio_pr", 3}},
         QJsonObject{{"fecha", 1779980000}, {"modo", "3"}, {"privada", true}, {"resultado", "victoria"}, {"puesto", 1}, {"jugadores", 3}, {"puntos", 1830}},
         QJsonObject{{"fecha", 1779970000}, {"modo", "1vs1"}, {"privada", true}, {"resultado", "empate"}},
     }},
};

// The shared stage plus shortcuts for this page. Each test builds its own, so no record or request
// count passes from one test to the next.
struct Stage : PlayerStage {
    using PlayerStage::PlayerStage;
    CareerScreen* career() const { return screen<CareerScreen>(); }
    // Plays the server's reply: the message type and the key holding the record are both
    // "carrera", the same name the page's request goes out under. The step afterwards lets the
    // page take in the record before anything is checked.
    void record(const QJsonObject& r) {
        h.handle({{"t", "carrera"}, {"carrera", r}});
        h.step();
    }
    // Reads the value shown on one total, found by its translation key. A tile that is not there
    // gives "(none)", so the comparison fails with a readable text instead of following a null
    // pointer.
    QString tile(const QString& key) const {
        auto* t = career()->summary()->grid()->find<engine::VBoxContainer>("Ficha_" + key);
        return t ? t->find<engine::Label>("Valor")->text() : QStringLiteral("(none)");
    }
};

} // namespace

class TestCareerScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // zone or language set in one test does not leak into the next.
    void cleanup() { restore_language_and_zone(); }

    void entry_asks_for_the_record_and_waits_for_it() {
        Stage s;
        s.enter(Screens::CAREER);
        QCOMPARE(s.h.sent_of("carrera").size(), 1);
        // Until the reply comes, the body stays hidden and the status line stands in its place;
        // the record swaps the two.
        QVERIFY(!s.career()->body()->isVisible());
        QCOMPARE(s.career()->status()->text_key(), QString("CAREER_LOADING"));
        s.record(PLAYED);
        QVERIFY(s.career()->body()->isVisible());
        QVERIFY(!s.career()->status()->isVisible());
        // A profile change asks again.
        s.h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"bits", 50}}}});
        // sent_of counts from the start of the stage, so 2 means the request made on entry plus
        // one new one.
        QCOMPARE(s.h.sent_of("carrera").size(), 2);
    }

    void a_player_who_never_played() {
        Stage s;
        s.enter(Screens::CAREER);
        // Nearly everything is absent from this record, not zero. Counts must then read 0, while
        // rates and the best score, which have no meaning without a match, read as a dash.
        s.record({{"pr", 0}});
        for (const auto& [key, value] :
             QList<QPair<QString, QString>>{{"CAREER_MATCHES", "0"}, {"CAREER_WINS", "0"},
                                            {"CAREER_WIN_RATE", "—"}, {"CAREER_ACCURACY", "—"},
                                            {"CAREER_BEST_STREAK", "0"}, {"CAREER_BEST_SCORE", "—"}})
            QCOMPARE(s.tile(key), value);
        CareerLeagues* leagues = s.career()->leagues();
        // With no "liga" in the record no league is the current one, so none of the five cells may
        // carry the mark.
        for (const QString l : {"bronce", "plata", "oro", "platino", "diamante"})
            QVERIFY(!leagues->path()->find<engine::Control>("Liga_" + l)->find<engine::Control>("Actual"));
        QCOMPARE(leagues->bar()->value(), 0);
        // An unranked bar stands at 0 of 1: empty, yet with a range that is not zero.
        QCOMPARE(leagues->bar()->maximum(), 1);
        QCOMPARE(leagues->next_line()->text_key(), QString("CAREER_UNRANKED"));
        QVERIFY(s.career()->cards()->lines()->find<engine::Label>("SinCartas"));
        QVERIFY(s.career()->history()->rows()->find<engine::Label>("SinHistorial"));
    }

    void totals_of_a_played_career() {
        Stage s;
        s.enter(Screens::CAREER);
        s.record(PLAYED);
        QCOMPARE(s.tile("CAREER_MATCHES"), QString("42"));
        QCOMPARE(s.tile("CAREER_WIN_RATE"), QString("40 %")); // 17/42 = 40.48
        QCOMPARE(s.tile("CAREER_ACCURACY"), QString("71 %"));
        QCOMPARE(s.tile("CAREER_BEST_SCORE"), QString("1830"));
    }

    // "lit" counts the cells shown in their own league colour, starting from bronce. "value" and
    // "maximum" are progress inside the current league, not total PR. "fill" is the league whose
    // colour the bar takes: the next one, or the league itself at the top.
    void league_path_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<QString>("best");
        QTest::addColumn<int>("pr");
        QTest::addColumn<int>("lit");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fill");
        // Plata starts at 300 PR, so 299 leaves the bar one point short of full and only the first
        // cell lit.
        QTest::newRow("one short of plata") << "bronce" << "" << 299 << 1 << 299 << 300 << "CAREER_NEXT_LEAGUE" << "plata";
        // Reaching 300 starts the bar again at 0. The span of 400 puts oro at 700.
        QTest::newRow("just in plata") << "plata" << "" << 300 << 2 << 0 << 400 << "CAREER_NEXT_LEAGUE" << "oro";
        // There is no league above to measure against, so the bar is simply full at 1 of 1 and the
        // line changes to its top league text.
        QTest::newRow("top league") << "diamante" << "" << 2400 << 5 << 1 << 1 << "CAREER_TOP_LEAGUE" << "diamante";
        // The path remembers the best league while the bar follows the current one. Oro lights
        // three cells although the player is in plata, and 520 - 300 gives 220 of the 400 needed.
        QTest::newRow("fell back from oro") << "plata" << "oro" << 520 << 3 << 220 << 400 << "CAREER_NEXT_LEAGUE" << "oro";
    }
    void league_path() {
        QFETCH(QString, league);
        QFETCH(QString, best);
        QFETCH(int, pr);
        QFETCH(int, lit);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QString, line);
        QFETCH(QString, fill);
        Stage s;
        s.enter(Screens::CAREER);
        QJsonObject r{{"clasificadas", 3}, {"liga", league}, {"pr", pr}};
        // Left out when empty, so those rows also check that the lit cells fall back on the
        // current league when the record names no best one.
        if (!best.isEmpty())
            r.insert("liga_max", best);
        s.record(r);
        CareerLeagues* leagues = s.career()->leagues();
        const QStringList names{"bronce", "plata", "oro", "platino", "diamante"};
        for (int i = 0; i < names.size(); ++i) {
            auto* cell = leagues->path()->find<engine::Control>("Liga_" + names[i]);
            auto* name = cell->find<engine::Label>("Nombre");
            // Comparing with i < lit tests both sides: cells past the count must not have their
            // league colour.
            QCOMPARE(name->theme_color("font_color") == Palette::league_color(names[i]), i < lit);
            // The double cup and the mark follow the current league.
            QCOMPARE(cell->find<engine::Control>("Actual") != nullptr, names[i] == league);
        }
        QCOMPARE(leagues->bar()->value(), value);
        QCOMPARE(leagues->bar()->maximum(), maximum);
        QCOMPARE(leagues->bar()->fill(), Palette::league_color(fill));
        QCOMPARE(leagues->next_line()->text_key(), line);
        // Only this line names a league to reach. Looking for the translated name shows that it
        // was really put into the text.
        if (line == "CAREER_NEXT_LEAGUE")
            QVERIFY(leagues->next_line()->text().contains(engine::Tr::t(Palette::league_key(fill))));
    }

    void best_and_worst_cards_data() {
        QTest::addColumn<QJsonObject>("cards");
        QTest::addColumn<QJsonObject>("vectors");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("worst");
        QTest::addColumn<QString>("vector");
        // A card answered once is left out whatever its rate, so neither A nor B is picked and all
        // names stay empty.
        QTest::newRow("answered once only") << QJsonObject{{"A", pair(1, 1)}, {"B", pair(0, 1)}} << QJsonObject{} << "" << "" << "";
        // B has the better rate, 100 % against 50 %, but only one answer, so A is the one
        // candidate. It is named as best and not repeated as worst.
        QTest::newRow("a single card") << QJsonObject{{"A", pair(1, 2)}, {"B", pair(1, 1)}} << QJsonObject{} << "A" << "" << "";
        // Both stand at 100 %, so the number of answers decides: five put Cinco first and leave
        // Dos as the worst.
        QTest::newRow("equal rates, more answers first")
            << QJsonObject{{"Dos", pair(2, 2)}, {"Cinco", pair(5, 5)}} << QJsonObject{} << "Cinco" << "Dos" << "";
        // Vectors are ranked by answers alone: correo with 9 beats usb with 8, although their
        // rates are 11 % and 100 %.
        QTest::newRow("most answered vector, at any rate")
            << QJsonObject{} << QJsonObject{{"correo", pair(1, 9)}, {"usb", pair(8, 8)}} << "" << "" << "correo";
    }
    void best_and_worst_cards() {
        QFETCH(QJsonObject, cards);
        QFETCH(QJsonObject, vectors);
        QFETCH(QString, best);
        QFETCH(QString, worst);
        QFETCH(QString, vector);
        // pick works on the two JSON objects alone, so the rules can be tested without a stage. An
        // empty name means there was nothing to pick.
        const CareerCards::Picks p = CareerCards::pick(cards, vectors);
        QCOMPARE(p.best.name, best);
        QCOMPARE(p.worst.name, worst);
        QCOMPARE(p.vector.name, vector);
    }

    void card_names_are_shown_as_held() {
        Stage s;
        s.enter(Screens::CAREER);
        s.record(PLAYED);
        engine::VBoxContainer* lines = s.career()->cards()->lines();
        auto* worst = lines->find<engine::Control>("Linea_CAREER_CARD_WORST");
        QVERIFY(worst);
        // The tags must appear as plain characters. Zeus is the worst with 1/4, below Emotet's 3/5
        // and WannaCry's 9/10.
        QCOMPARE(worst->find<MarqueeLabel>("Nombre")->label->text(), QString("<b>Zeus</b>"));
        QCOMPARE(worst->find<engine::Label>("Dato")->text(), QString("25 % (1/4)"));
        auto* best = lines->find<engine::Control>("Linea_CAREER_CARD_BEST");
        QCOMPARE(best->find<MarqueeLabel>("Nombre")->label->text(), QString("WannaCry"));
        auto* fav = lines->find<engine::Control>("Linea_CAREER_VECTOR_FAV");
        // Unlike a card name, the vector's name in the record is turned into a translation key and
        // shown translated.
        QCOMPARE(fav->find<MarqueeLabel>("Nombre")->label->text(), engine::Tr::t(Palette::vector_key("Correo electrónico")));
    }

    void history_rows() {
        Stage s;
        s.enter(Screens::CAREER);
        s.record(PLAYED);
        QList<engine::Control*> rows;
        // The rows are read in child order, which has to match the order of the record, because
        // the checks below go by index.
        for (QGraphicsItem* item : s.career()->history()->rows()->childItems())
            rows << dynamic_cast<engine::Control*>(item->toGraphicsObject());
        // Checked before any row is used, since the helpers below index the list directly.
        QCOMPARE(rows.size(), 4);
        const auto badge = [&](int i) { return rows[i]->find<ResultBadge>("Insignia"); };
        // A label the row does not have reads as "(none)", which lets the checks tell a missing
        // column from an empty one.
        const auto text = [&](int i, const char* name) {
            auto* l = rows[i]->find<engine::Label>(name);
            return l ? l->text() : QStringLiteral("(none)");
        };
        // A won duel: the first letter of "Victoria", no points, its PR change.
        QCOMPARE(badge(0)->text(), QString("V"));
        QCOMPARE(badge(0)->color(), Palette::YELLOW);
        QCOMPARE(text(0, "Puntos"), QString("(none)"));
        QCOMPARE(text(0, "CambioPR"), QString("+40 PR"));
        // A trivia third place in the table's place colour, with points.
        QCOMPARE(badge(1)->text(), QString("3"));
        // Places count from 1 and the colours from 0, so third place takes index 2.
        QCOMPARE(badge(1)->color(), GameTable::PLACE_COLORS().at(2));
        QVERIFY(text(1, "Puntos").contains("940"));
        QCOMPARE(text(1, "Modo"), engine::Tr::t("CAREER_MODE_PLAYERS", {{"n", 4}}) + " · " + engine::Tr::t("CAREER_PUBLIC"));
        // An unranked private match has no PR column; a drawn duel is dim.
        QCOMPARE(text(2, "CambioPR"), QString("(none)"));
        QCOMPARE(badge(3)->color(), Palette::TEXT_DIM);
        QCOMPARE(badge(3)->text(), QString("E"));
    }

    // Entries with fields missing or out of range. The badge shows the place as it came, while the
    // colour index is held between 0 and 3: no place gives 0 and the first colour, place 9 keeps
    // its "9" and takes the fourth.
    void odd_history_entries_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("pr");
        QTest::addColumn<QString>("date");
        QTest::newRow("no place, no date") << QJsonObject{{"modo", "3"}, {"jugadores", 3}, {"fecha", 0}}
                                           << "0" << GameTable::PLACE_COLORS().at(0) << "(none)" << "";
        // A change of 0 that is present still gets its label, "+0 PR"; only an absent one leaves
        // the label out. The expected hour is the UTC one, 20:26:40 with the seconds dropped, so
        // this row needs the process to run at UTC.
        QTest::newRow("zero PR change") << QJsonObject{{"modo", "4"}, {"puesto", 4}, {"cambio_pr", 0}, {"fecha", 1780000000}}
                                        << "4" << GameTable::PLACE_COLORS().at(3) << "+0 PR" << "28/05 · 20:26";
        QTest::newRow("a place beyond four") << QJsonObject{{"modo", "4"}, {"puesto", 9}, {"cambio_pr", -20}}
                                             << "9" << GameTable::PLACE_COLORS().at(3) << "-20 PR" << "";
    }
    void odd_history_entries() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, badge);
        QFETCH(QColor, color);
        QFETCH(QString, pr);
        QFETCH(QString, date);
        Stage s;
        s.enter(Screens::CAREER);
        s.record({{"historial", QJsonArray{entry}}});
        auto* row = s.career()->history()->rows()->find<engine::Control>("Partida");
        QCOMPARE(row->find<ResultBadge>("Insignia")->text(), badge);
        QCOMPARE(row->find<ResultBadge>("Insignia")->color(), color);
        auto* change = row->find<engine::Label>("CambioPR");
        QCOMPARE(change ? change->text() : QString("(none)"), pr);
        // The row without a change has no label to look at. Of the other two, 0 must be dim and
        // -20 red.
        if (change)
            QCOMPARE(change->theme_color("font_color"), entry.value("cambio_pr").toInt() == 0 ? Palette::TEXT_DIM : Palette::RED);
        // The date label exists even when there is no date; its text is then empty.
        QCOMPARE(row->find<engine::Label>("Fecha")->text(), date);
    }

    void a_badge_text_the_pixel_font_lacks_shows_a_question_mark() {
        QCOMPARE(ResultBadge("Ñ").shown_text(), QString("?"));
        QCOMPARE(ResultBadge("3").shown_text(), QString("3"));
    }

    // The disc is whole pixels of its colour, sharp when enlarged, with the text on it and the
    // corners left clear; each badge shows its own colour and text, frame after frame.
    void a_badge_is_a_sharp_disc_with_its_text_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("3x") << 3;
    }
    void a_badge_is_a_sharp_disc_with_its_text() {
        QFETCH(int, scale);
        // Side of the picture in device pixels: the badge keeps its logical size and the painter
        // enlarges it.
        const int side = ResultBadge::SIZE * scale;
        ResultBadge win("W", Palette::YELLOW), loss("L", Palette::RED);
        // No container lays these badges out, so their size is set by hand before painting.
        for (ResultBadge* badge : {&win, &loss})
            badge->set_size(QSizeF(ResultBadge::SIZE, ResultBadge::SIZE));
        // Paints onto a fully transparent image, so an alpha of 0 in a corner proves nothing was
        // drawn there. The style option and widget are null, so paint has to manage with the
        // badge's own state.
        auto draw = [&](ResultBadge& badge) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.scale(scale, scale);
            badge.paint(&p, nullptr, nullptr);
            return image;
        };
        // Two rounds with the badges taking turns, so anything kept from one paint to the next
        // would show if it were mixed up between them or went stale.
        for (int frame = 0; frame < 2; ++frame) {
            for (ResultBadge* badge : {&win, &loss}) {
                const QImage image = draw(*badge);
                QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
                QCOMPARE(image.pixelColor(side - 1, side - 1).alpha(), 0);
                QCOMPARE(image.pixelColor(scale, side / 2), badge->color()); // the disc's left edge
                int ink = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        // At scale 3, x = 7 is compared with x = 6, the first column of its block.
                        // A smoothed edge would put two colours in one block and fail. At scale 1
                        // each pixel is compared with itself.
                        const QRgb px = image.pixel(x, y);
                        // Whole enlarged pixels: a block of scale x scale of one colour.
                        QCOMPARE(px, image.pixel(x - x % scale, y - y % scale));
                        // Only exact matches of the text colour count, and neither disc uses that
                        // colour, so any ink comes from the letter.
                        ink += QColor::fromRgba(px) == Palette::BG_DEEP;
                    }
                QVERIFY(ink > 0); // the text
            }
            QVERIFY(draw(win) != draw(loss));
        }
    }

    // Each date keeps the offset in force on it: a summer match read in winter still shows
    // its summer hour.
    void dates_in_local_time_with_their_own_offset_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("unix");
        QTest::addColumn<QString>("shown");
        // This instant is 12:00 UTC on 1 January, one hour behind Madrid in winter. The summer
        // instant is also 12:00 UTC, but Madrid is then two hours ahead and shows 14:00.
        QTest::newRow("Madrid, winter") << QByteArray("Europe/Madrid") << qint64(1767268800) << "01/01 · 13:00";
        QTest::newRow("Madrid, summer") << QByteArray("Europe/Madrid") << qint64(1783080000) << "03/07 · 14:00";
        QTest::newRow("Mexico City") << QByteArray("America/Mexico_City") << qint64(1783080000) << "03/07 · 06:00";
        // Zero stands for no date and gives an empty text, not the first day of 1970.
        QTest::newRow("none") << QByteArray("UTC") << qint64(0) << "";
    }
    void dates_in_local_time_with_their_own_offset() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, unix);
        QFETCH(QString, shown);
        set_zone(zone.constData());
        QCOMPARE(CareerHistory::date(unix), shown);
    }

    // The history sits beside the other blocks, and under them on a narrow screen; it moves
    // back and forth as the screen is resized.
    void the_history_goes_under_the_blocks_when_narrow() {
        Stage s;
        s.enter(Screens::CAREER);
        s.record(PLAYED);
        CareerScreen* career = s.career();
        // The column that holds the summary is also where the history goes on a narrow screen, so
        // it is reached through the summary's parent.
        QGraphicsItem* left = career->summary()->parentItem();
        QCOMPARE(career->history()->parentItem(), career->body());
        // The limit itself still counts as wide: one unit below it moves the history under the
        // blocks, and exactly at it the history returns to the body.
        for (const auto& [width, home] : QList<QPair<double, QGraphicsItem*>>{
                 {CareerScreen::NARROW_BELOW - 1, left},
                 {390, left},
                 {CareerScreen::NARROW_BELOW, career->body()},
                 {1280, career->body()}}) {
            s.host.set_viewport_size(QSizeF(width, 720));
            s.h.step();
            QCOMPARE(career->history()->parentItem(), home);
        }
        // Moving the history to another parent must neither lose nor repeat its four rows.
        QCOMPARE(career->history()->rows()->childItems().size(), 4);
    }

    // Out of the tree and back (as a host may do), the screen keeps what it built and asks for
    // nothing again.
    void entering_again_builds_nothing_twice() {
        Stage s;
        s.enter(Screens::CAREER);
        CareerScreen* career = s.career();
        const int children = career->childItems().size();
        s.h.tree.removeItem(career);
        QVERIFY(!career->tree());
        s.h.tree.add_child(career);
        QVERIFY(career->tree());
        s.h.step();
        QCOMPARE(career->childItems().size(), children);
        // Still only the request from the first entry; coming back to the tree sends no other.
        QCOMPARE(s.h.sent_of("carrera").size(), 1);
        // Its connections are not doubled either: one profile change asks once more.
        s.h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"bits", 50}}}});
        QCOMPARE(s.h.sent_of("carrera").size(), 2);
    }

    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("to");
        QTest::newRow("back") << "back" << Screens::MAIN_LOBBY;
        QTest::newRow("connection lost for good") << "lost" << Screens::LOGIN;
    }
    void leaving() {
        QFETCH(QString, how);
        QFETCH(QString, to);
        Stage s;
        s.enter(Screens::CAREER);
        CareerScreen* career = s.career();
        if (how == "back") {
            // The mouse is fed in scene coordinates, so the centre of the button is mapped from
            // its local rectangle. The press and the release together make the click.
            const QPointF at = career->back_button()->mapToScene(career->back_button()->local_rect().center());
            s.h.tree.feed_mouse(Qt::LeftButton, true, at);
            s.h.tree.feed_mouse(Qt::LeftButton, false, at);
            // A later departure in the same frame changes nothing.
            career->go(Screens::LOGIN);
        } else {
            s.h.close_from_server();
            s.h.step();
            // A dropped connection alone does not leave the page; the player stays while the
            // session may still reconnect.
            QCOMPARE(s.current(), QString(Screens::CAREER));
            // Runs the clock past the whole reconnect window, with 10 to spare and in small steps,
            // so that the session gives up and the page goes to the login.
            s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        }
        // The change of screen is checked only after this step. For "back", the lobby must win
        // over the later call to go, since the first departure counts.
        s.h.step();
        QCOMPARE(s.current(), to);
    }

    void offline_status_until_a_record_arrives() {
        Stage s;
        s.h.session->set_language("es");
        // Opened directly, without the enter the other tests use: the page must say it is offline
        // and send no request.
        s.open(Screens::CAREER);
        QCOMPARE(s.career()->status()->text_key(), QString("CAREER_OFFLINE"));
        QVERIFY(s.h.sent_of("carrera").isEmpty());
    }

    void pictures_data() { add_picture_rows("carrera"); }
    void pictures() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        // The history shows local times, so a fixed zone keeps the pictures the same on any
        // machine. It is set before the stage builds the page.
        set_zone("Europe/Madrid");
        Stage s{QSizeF(size)};
        s.enter(Screens::CAREER, lang, {{"perfil", QJsonObject{{"bits", 1250}}}});
        s.record(PLAYED);
        s.h.advance(0.5);
        // The data tag names the picture, so each row needs its own tag.
        s.snapshot(QTest::currentDataTag());
        QCOMPARE(s.raw_keys(), QStringList());
    }
};

// Supplies main with the application object that the graphics items and fonts need. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestCareerScreen)
#include "tst_career_screen.moc"
