#include "client/photo_saver.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/screen_stage.h"
#include "support/snapshot_dir.h"
#include "ui/palette.h"
#include "ui/plaza/fountain_tip.h"
#include "ui/plaza/pair_invitation.h"
#include "ui/plaza/photo_card.h"
#include "ui/plaza/raid_summary.h"
#include "ui/plaza/records_window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// Asks the label for the colour its theme resolves to, so a test can tell the player's own line
// from the others without reading pixels.
QColor font_color(Label* l) {
    return l->theme_color("font_color");
}

// A view with one control centred on it, laid out.
struct Stage : ScreenStage {
    // The content is added before the stage is entered, so the first layout already includes it
    // and a test can click straight after construction.
    explicit Stage(Control* content, const QSize& size = {480, 300}) : ScreenStage(size) {
        auto* centre = new CenterContainer(QStringLiteral("Centro"));
        centre->set_full_rect();
        // The container covers the whole view, so it must ignore the mouse and leave clicks to the
        // content.
        centre->set_mouse_filter(Control::MouseFilter::Ignore);
        centre->add_child(content);
        screen->add_child(centre);
        enter(3);
    }
};

// The order matters: the first entry is the tab the records window opens on when no game is asked
// for.
QList<RecordsWindow::Game> games() {
    return {{"corredor", "verde"},
            {"desencripta", "cian"},
            {"atrapa", "rojo"},
            {"comedatos", "dorado"},
            {"esquiva", "magenta"}};
}

// Points fall by 700 a row, from 9000 to 4800 in the seventh. own_at counts from 0, so 5 puts Ana
// in sixth place, and the default of -1 matches no row.
QJsonArray rows(int count, int own_at = -1) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"nombre", i == own_at ? QString("Ana") : QString("Jugador%1").arg(i)},
                               {"puntos", 9000 - i * 700}});
    return out;
}

// A picture to stand in for the frame read back: a sky and two figures' colours.
QImage photo() {
    QImage image(220, 150, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the whole picture is filled before the figures are
    // drawn.
    image.fill(QColor("#2b3a67"));
    QPainter p(&image);
    p.fillRect(60, 60, 30, 60, QColor("#39d98a"));
    p.fillRect(130, 60, 30, 60, QColor("#ff4fd8"));
    return image;
}
} // namespace

class TstPlazaPopups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        use_snapshot_dir();
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }
    // Runs before every test and every data row. A failed check returns at once, so a test that
    // had switched to English could not be relied on to switch back.
    void init() { Tr::instance().set_language("es"); }

    void the_tip_shows_its_numbered_text_and_closes_by_signal() {
        auto* tip = new FountainTip(7);
        Stage stage(tip);
        QCOMPARE(tip->text_label()->text(), Tr::t("PLAZA_TIP_7"));
        // Numbers outside 1 to 12 are held to the nearest end, so 0 gives the first tip and 13 the
        // last.
        QCOMPARE(FountainTip::key_of(0), QString("PLAZA_TIP_1"));
        QCOMPARE(FountainTip::key_of(13), QString("PLAZA_TIP_12"));
        // The spy has to be attached before the click. The tip only reports that it wants to
        // close; removing it is left to whoever listens.
        QSignalSpy closed(tip, &PlazaPopup::closed);
        stage.click(tip->close_button());
        QCOMPARE(closed.count(), 1);
    }

    // An empty key means that no prize line may exist at all. Hiding sales drops the line for a
    // won prize but keeps the hint after a defeat, and a guest who wins gets no line either.
    void the_prize_line_follows_the_outcome_data() {
        QTest::addColumn<bool>("won");
        QTest::addColumn<int>("prize");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("sales_hidden");
        QTest::addColumn<QString>("key");
        QTest::newRow("won, prize") << true << 10 << "" << false << "PLAZA_ATTACK_PRIZE";
        QTest::newRow("won, prize, no sales") << true << 10 << "" << true << "";
        QTest::newRow("won, daily cap") << true << 0 << "tope" << false << "PLAZA_ATTACK_PRIZE_CAP";
        QTest::newRow("won, cleaned none")
            << true << 0 << "nada" << false << "PLAZA_ATTACK_PRIZE_NONE";
        QTest::newRow("won as a guest") << true << 0 << "invitado" << false << "";
        QTest::newRow("lost") << false << 0 << "" << false << "PLAZA_ATTACK_LOST_HINT";
        QTest::newRow("lost, no sales") << false << 0 << "" << true << "PLAZA_ATTACK_LOST_HINT";
    }
    void the_prize_line_follows_the_outcome() {
        QFETCH(bool, won);
        QFETCH(int, prize);
        QFETCH(QString, why);
        QFETCH(bool, sales_hidden);
        QFETCH(QString, key);
        const QJsonObject end{{"ganaron", won}, {"premio", prize}, {"premio_motivo", why}};
        auto* summary = new RaidSummary(end, "Ana", sales_hidden);
        Stage stage(summary);
        QCOMPARE(summary->find<Label>("TituloFin")->text(),
                 Tr::t(won ? "PLAZA_ATTACK_WON" : "PLAZA_ATTACK_LOST"));
        // Tested in both directions: the line is absent exactly when no key is expected, so a
        // blank label left in the layout would fail too.
        QCOMPARE(summary->prize() != nullptr, !key.isEmpty());
        if (!key.isEmpty())
            QCOMPARE(summary->prize()->text(), Tr::format(Tr::t(key), {prize}));
        // The summary itself must not take the mouse, even though it is on show.
        QCOMPARE(summary->mouse_filter(), Control::MouseFilter::Ignore);
    }

    void the_summary_lists_the_best_cleaners_with_the_own_line_green() {
        // The places come from the order of the array, and the own line is found by comparing
        // names with "Ana".
        const QJsonObject end{
            {"ganaron", true},
            {"premio", 10},
            {"top", QJsonArray{QJsonObject{{"nombre", "<b>Zoe</b>"}, {"virus", 9}},
                               QJsonObject{{"nombre", "Ana"}, {"virus", 4}}}}};
        auto* summary = new RaidSummary(end, "Ana", false);
        Stage stage(summary);
        QCOMPARE(summary->top_lines().size(), 2);
        Label* first = summary->top_lines().at(0);
        // The markup in the name has to appear letter for letter; read as rich text, it would lose
        // its tags and show a bold name.
        QCOMPARE(first->text(), QString("1. <b>Zoe</b> — 9 virus"));
        QCOMPARE(font_color(first), Palette::TEXT);
        QCOMPARE(font_color(summary->top_lines().at(1)), Palette::GREEN);
        Tr::instance().set_language("en");
        // The same label is read again with no rebuild in between, so its text has to follow the
        // language by itself.
        QCOMPARE(first->text(), QString("1. <b>Zoe</b> — 9 viruses"));
        QCOMPARE(summary->prize()->text(), QString("Prize: +10 pass points"));
        stage.snapshot(QStringLiteral("plaza_raid_summary_en"));
        Tr::instance().set_language("es");
        stage.snapshot(QStringLiteral("plaza_raid_summary_es"));
    }

    void an_invitation_shows_counts_down_and_answers_once() {
        auto* box = new PairInvitation;
        Stage stage(box);
        QSignalSpy answered(box, &PairInvitation::answered);
        QVERIFY(!box->isVisible());
        // An unknown kind of invitation is refused: offer returns false and the box stays hidden.
        QVERIFY(!box->offer("Beto", "abrazo", 10));
        QVERIFY(!box->isVisible());
        QVERIFY(box->offer("Beto", "cinco", 10));
        // A second offer replaces the first, along with its time, so 4 seconds count from here and
        // not 10. The braces in the name must survive the filling in of the text's own
        // placeholder.
        QVERIFY(box->offer("{Zoe}", "baile", 4));
        QVERIFY(box->isVisible());
        QCOMPARE(box->text()->text(), QString("{Zoe} quiere bailar contigo"));
        box->tick(3.9);
        QVERIFY(box->isVisible());
        // That makes 4.1 seconds against a limit of 4, so the invitation lapses and hides itself.
        box->tick(0.2);
        QVERIFY(!box->isVisible());
        // An answer that comes after the time ran out must send nothing, or the hub would hear
        // about an invitation that is over.
        box->answer(true);
        QCOMPARE(answered.count(), 0);

        box->offer("Zoe", "foto", 0); // a missing length is the hub's ten seconds
        QCOMPARE(box->seconds_left(), 10.0);
        // The box has just been shown again, so it needs a layout before the click can find the
        // button.
        stage.step(2);
        stage.click(box->decline_button());
        QCOMPARE(answered.count(), 1);
        // The signal carries the inviter's name first, then whether the offer was accepted.
        QCOMPARE(answered.first().at(0).toString(), QString("Zoe"));
        QCOMPARE(answered.first().at(1).toBool(), false);
        QVERIFY(!box->isVisible());
        QVERIFY(!box->waiting());
    }

    void an_invitation_renders_in_both_languages() {
        auto* box = new PairInvitation;
        Stage stage(box, {390, 120});
        box->offer("Sofía_99", "cinco", 10);
        stage.step(2);
        stage.snapshot(QStringLiteral("plaza_pair_offer_es"));
        Tr::instance().set_language("en");
        stage.step(2);
        QCOMPARE(box->text()->text(), QString("Sofía_99 wants a high five"));
        stage.snapshot(QStringLiteral("plaza_pair_offer_en"));
        // Accepting ends the wait just as declining does in the test before.
        stage.click(box->accept_button());
        QVERIFY(!box->waiting());
    }

    void without_a_gallery_the_card_hints_a_screenshot() {
        // Neither a gallery flag nor a saver is passed, so the card falls back on what the
        // platform offers.
        auto* card = new PhotoCard(photo(), "Ana", "Luna", 3, QDate(2026, 12, 31));
        Stage stage(card, {390, 844});
        // Desktop: no gallery plugin.
        QVERIFY(!card->save_button());
        QVERIFY(card->hint());
        QCOMPARE(card->hint()->text(), Tr::t("PLAZA_PHOTO_SCREENSHOT"));
        // The hint takes its place above the row of buttons, not among them.
        QVERIFY(card->hint()->y() < card->buttons()->y());
        QCOMPARE(card->find<Label>("Pie")->text(), QString("Plaza 3 · 31/12/2026"));
        QCOMPARE(card->find<Label>("Nombres")->text(), QString("Ana & Luna"));
        QVERIFY(card->picture()->texture().size() == QSize(220, 150));
        stage.snapshot(QStringLiteral("plaza_photo_card_phone_es"));
        Tr::instance().set_language("en");
        stage.step(2);
        stage.snapshot(QStringLiteral("plaza_photo_card_phone_en"));
    }

    // The desktop's real saver reports the gallery unavailable: the card stays, usable again.
    void a_failed_save_enables_the_button_again() {
        // The flag set to true forces the save button to appear on a desktop. The saver checks
        // what it was given and then passes it on to the real one, which answers false.
        auto* card = new PhotoCard(photo(), "Ana", "Max", 1, QDate(2026, 7, 4), true,
                                   [](const QImage& image, const QString& name, auto done) {
                                       // A failed check here leaves only the lambda, so done is
                                       // never called and the count of notices below fails as
                                       // well.
                                       QVERIFY(!image.isNull());
                                       QVERIFY(name.startsWith("plaza_"));
                                       PhotoSaver::save(image, name, std::move(done));
                                   });
        Stage stage(card, {1280, 720});
        QSignalSpy notices(card, &PhotoCard::notice);
        stage.snapshot(QStringLiteral("plaza_photo_card_desktop_es"));
        stage.click(card->save_button(), 3);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toString(), QString("PLAZA_PHOTO_NOT_SAVED"));
        QVERIFY(!card->save_button()->is_disabled());
        QVERIFY(card->isVisible());
        // Full opacity has to be back as well; an enabled button that stayed see-through would
        // still look missing to the player.
        QCOMPARE(card->buttons()->tint().a, 1.0f);
    }

    void a_saved_card_leaves_out_its_buttons() {
        // Both variables are declared before the stage because the saver holds references to them
        // and they must outlive the card.
        QImage saved;
        std::function<void(bool)> answer;
        auto* card = new PhotoCard(photo(), "Ana", "Max", 1, QDate(2026, 7, 4), true,
                                   [&](const QImage& image, const QString&, auto done) {
                                       saved = image;
                                       // The answer is kept instead of given, so the test decides
                                       // when the save ends and can look at the picture first.
                                       answer = std::move(done);
                                   });
        Stage stage(card, {1280, 720});
        QSignalSpy notices(card, &PhotoCard::notice);
        // Both places are measured before the click, while the card still has its normal layout.
        const QRectF box = card->mapRectToScene(card->local_rect());
        const double buttons_top = card->buttons()->mapToScene(QPointF()).y();
        stage.click(card->save_button());
        stage.step(2);
        QVERIFY(answer);
        QCOMPARE(saved.width(), qRound(box.width()));
        // The picture runs from the card's top to 4 px below the top of the buttons. With a card
        // at 100 and buttons at 500 it would be 404 px high.
        QCOMPARE(saved.height(), qRound(buttons_top + 4 - box.top()));
        answer(true);
        QCOMPARE(notices.first().at(0).toString(), QString("PLAZA_PHOTO_SAVED_GALLERY"));
        // After a success the button stays disabled, unlike after a failure, so the same photo is
        // not saved twice.
        QVERIFY(card->save_button()->is_disabled());
        QCOMPARE(card->save_button()->text(), Tr::t("PLAZA_PHOTO_SAVED_BUTTON"));
    }

    void a_card_closed_while_saving_ignores_the_answer() {
        std::function<void(bool)> answer;
        // QPointer turns null when the card is deleted, which the last check relies on.
        QPointer<PhotoCard> card = new PhotoCard(photo(), "Ana", "Max", 1, QDate(2026, 7, 4), true,
                                                 [&](const QImage&, const QString&, auto done) {
                                                     answer = std::move(done);
                                                 });
        Stage stage(card);
        stage.click(card->save_button());
        stage.step(2);
        delete card.data();
        // The callback outlives the card, so it has to find out that the card is gone before it
        // touches anything. The steps above must have run the saver by now, since calling an empty
        // std::function throws.
        answer(false); // nothing left to touch
        QVERIFY(card.isNull());
    }

    void photo_names_and_cuts() {
        // Each part is padded with zeros, so names sort by time, and the time uses hyphens because
        // some file systems do not allow colons.
        QCOMPARE(PhotoCard::file_name(QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7))),
                 QString("plaza_2026-03-09_08-05-07"));
        QImage frame(200, 100, QImage::Format_ARGB32);
        // A view of 100 x 50 read back at twice its size; the box runs past the right edge.
        const QImage part = PhotoCard::cut(frame, QRectF(80, 10, 40, 20), QSizeF(100, 50));
        // The scale is 200 / 100 = 2, so the box becomes x 160, y 20, 80 wide and 40 high. Cutting
        // it at the frame's right edge, 200, leaves 40 by 40.
        QCOMPARE(part.size(), QSize(40, 40));
        // Scaled, this box starts at x 240, wholly outside the frame, and gives a null image, not
        // an empty strip.
        QVERIFY(PhotoCard::cut(frame, QRectF(120, 10, 40, 20), QSizeF(100, 50)).isNull());
    }

    void the_records_fill_ten_places_with_the_own_row_green() {
        // Seven results leave places 8 to 10 without a player, and index 5 makes Ana sixth.
        QJsonObject tables{{"atrapa", rows(7, 5)}};
        auto* window = new RecordsWindow(games(), tables, "Ana", "atrapa",
                                         [](const QString& g) { return g == "atrapa" ? 4321 : 0; });
        Stage stage(window, {1280, 720});
        QCOMPARE(window->tab(), QString("atrapa"));
        for (int place = 1; place <= 10; ++place) {
            Control* row = window->row(place);
            QVERIFY2(row, qPrintable(QString::number(place)));
            Label* name = row->find<Label>("Nombre");
            // Places count from 1. Those past the seventh still get a row, with a dash for the
            // name and no points label at all.
            QCOMPARE(name->text() == QString(QChar(0x2014)), place > 7);
            QCOMPARE(row->find<Label>("Puntos") != nullptr, place <= 7);
            QCOMPARE(font_color(name) == Palette::GREEN, place == 6);
        }
        // Points are padded to five digits in the table, while the own best below is written
        // plainly.
        QCOMPARE(window->row(1)->find<Label>("Puntos")->text(), QString("09000"));
        QCOMPARE(font_color(window->row(1)->find<Label>("Puntos")), Palette::YELLOW);
        // This number comes from the function passed in, not from Ana's row, which holds 9000 - 5
        // * 700 = 5500.
        QCOMPARE(window->find<Label>("Mio")->text(), QString("Tu mejor puntaje aquí: 4321"));
        // The chosen tab stands 4 px taller than the others.
        QCOMPARE(window->tab_button("atrapa")->custom_minimum_size().height(), 38.0);
        QCOMPARE(window->tab_button("esquiva")->custom_minimum_size().height(), 34.0);
        stage.snapshot(QStringLiteral("plaza_records_desktop_es"));
        Tr::instance().set_language("en");
        stage.step(2);
        stage.snapshot(QStringLiteral("plaza_records_desktop_en"));
    }

    void a_tab_press_rebuilds_on_that_game() {
        QJsonObject tables{{"corredor", rows(3)}};
        // With an empty game name the window opens on the first game, and with no function for the
        // own best it leaves that line out.
        auto* window = new RecordsWindow(games(), tables, "Ana", "", nullptr);
        Stage stage(window, {844, 390});
        QCOMPARE(window->tab(), QString("corredor"));
        stage.click(window->tab_button("esquiva"), 2);
        QCOMPARE(window->tab(), QString("esquiva"));
        // No table was given for this game, so a notice takes the place of the ten rows.
        QVERIFY(window->find<Label>("SinRecords"));
        QVERIFY(!window->row(1));
        QVERIFY(!window->find<Label>("Mio"));
        // New tables redraw the window but must not send the player back to the first tab.
        window->set_tables({{"esquiva", rows(1, 0)}});
        stage.step(2);
        QCOMPARE(window->tab(), QString("esquiva"));
        // Ana is first here, and her name is green all the same: the own colour holds in first
        // place too.
        QCOMPARE(font_color(window->row(1)->find<Label>("Nombre")), Palette::GREEN);
        stage.snapshot(QStringLiteral("plaza_records_phone_es"));
    }
};

QTEST_MAIN(TstPlazaPopups)
#include "tst_plaza_popups.moc"
