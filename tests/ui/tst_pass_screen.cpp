// The season pass over a Session on a scripted network: the level, bar and points line, the
// road's boxes with their states and the next one to reach, the road's size bounded by the
// catalogue, describing a box, the countdown, buying the paid track after a confirmation and
// the server's refusals, and leaving. Pictures go to ZV_SNAPSHOT_DIR.
#include "shop_stage.h"
#include "support/snapshot_dir.h"

#include "core/cosmetics.h"
#include "engine/label.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/confirm_dialog.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/pass/pass_progress.h"
#include "ui/pass/pass_reward_box.h"
#include "ui/pass/pass_road.h"
#include "ui/pass/pass_rules.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds the server's "pase" reply. Season 0 means that no season is running, but the rewards are
// still taken from season 1, since the season is raised to at least 1 for that lookup.
QJsonObject pass_info(int season = 1, const QJsonObject& extra = {}) {
    QJsonObject m{{"t", "pase"},       {"temporada", season},
                  {"por_nivel", 40},   {"niveles", 75},
                  {"precio", 1000},    {"premios", Cosmetics::rewards_message(std::max(1, season))}};
    // Only a running season has an end: 10 days and 3 hours, 874800 seconds.
    if (season > 0)
        m.insert("termina_en", 10 * 86400 + 3 * 3600);
    // insert replaces an existing key, so a value in extra wins over the default above. The tests
    // use this to swap "niveles" or "premios".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// The level is the whole part of pts / 40, the same 40 that pass_info sends as "por_nivel": 100
// points give level 2. Change both together.
QJsonObject progress(qint64 pts, bool paid = false) {
    return {{"pts", pts}, {"nivel", int(pts / 40)}, {"pagado", paid}, {"temporada", 1}};
}

// A welcomed player with `bits` and pass progress on the pass screen, the reply delivered.
struct Pass : ShopStage {
    // The order is welcome, open the screen, then the reply, as a player would meet them. The step
    // after the reply lets the screen run once before a test reads it.
    explicit Pass(qint64 bits = 2000, const QJsonObject& pase = progress(0),
                  const QJsonObject& reply = pass_info(), const QSizeF& size = QSizeF(1280, 720),
                  const QString& language = "es")
        : ShopStage(size, in_language(language)) {
        welcome_with(bits, {}, pase);
        open(Screens::PASS);
        // An empty reply means that none is delivered, which leaves the screen in its waiting
        // state.
        if (!reply.isEmpty()) {
            h.handle(reply);
            h.step();
        }
    }
    PassRoad* road() const { return pass()->road(); }
    PassRewardBox* box(const QString& track, int n) const { return road()->box(track, n); }
    // Names of the boxes shown as next to reach: not reached yet, and with neither the box nor its
    // content tinted. Both tints must be checked, as either one alone would dim the box.
    QStringList highlighted() const {
        QStringList out;
        for (PassRewardBox* b : road()->boxes())
            if (b->estado() == "falta" && b->tint().is_identity() &&
                b->find<engine::Control>("Contenido")->tint().is_identity())
                out << b->objectName();
        // Sorting makes the result independent of the road's box order; free names then come
        // before paid ones, as the expected lists are written.
        out.sort();
        return out;
    }
};

} // namespace

// Each test builds its own Pass, so nothing carries over between tests except the global language,
// which init() resets.
class TestPassScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Runs before each test and each data row. Some rows switch to English, and the expected texts
    // of later tests are looked up in the current language.
    void init() { QVERIFY(engine::Tr::instance().set_language("es")); }

    // The paid track has a box for each of the 75 levels. The free track has one on each even
    // level, 37 up to 74, and a last one on 75, which makes 38.
    void entering_asks_for_the_pass() {
        Pass p(2000, progress(0), {});
        QCOMPARE(p.h.sent_of("pase").size(), 1);
        // Before the reply: the catalogue's rewards over 75 levels, no countdown.
        QCOMPARE(p.road()->boxes().size(), 75 + 38);
        QVERIFY(p.pass()->subtitle()->text().isEmpty());
        // With no reply to go by, a box must already show what the catalogue gives for season 1.
        const QJsonObject season1 = Cosmetics::rewards_message(1);
        QCOMPARE(p.box("pagado", 2)->premio(), season1["pagado"].toObject()["2"].toString());
    }

    // The bar holds the points within the current level and missing is the rest of the 40. With
    // 100 points the level is 2, the bar 20 and 20 are missing; the next paid box is 3, and the
    // next free one is 4 because free boxes sit on even levels.
    void progress_and_highlights_data() {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("level 0") << qint64(0) << 0 << 40 << QStringList{"Premio_gratis_2", "Premio_pagado_1"};
        QTest::newRow("100 points") << qint64(100) << 20 << 20 << QStringList{"Premio_gratis_4", "Premio_pagado_3"};
        QTest::newRow("level 3") << qint64(120) << 0 << 40 << QStringList{"Premio_gratis_4", "Premio_pagado_4"};
        // 2965 points are level 74 with 5 over. The next free box is 75, the odd last level, not
        // 76.
        QTest::newRow("level 74") << qint64(74 * 40 + 5) << 5 << 35
                                  << QStringList{"Premio_gratis_75", "Premio_pagado_75"};
        // 3200 points make level 80, past the road's end. The bar still counts within the level,
        // but there is no box left to highlight.
        QTest::newRow("beyond the last level") << qint64(80 * 40) << 0 << 40 << QStringList{};
    }
    void progress_and_highlights() {
        QFETCH(qint64, points);
        QFETCH(int, bar);
        QFETCH(int, missing);
        QFETCH(QStringList, next);
        Pass p(2000, progress(points));
        PassProgress* top = p.pass()->progress();
        QCOMPARE(top->bar_value(), bar);
        // The level shown is not capped at the last one: 3200 points must read 80.
        QCOMPARE(top->level_label()->text(), engine::Tr::t("PASS_LEVEL", {{"n", int(points / 40)}}));
        QVERIFY2(top->points_label()->text().contains(QString::number(missing)), qPrintable(top->points_label()->text()));
        QCOMPARE(p.highlighted(), next);
        // The view starts at the column before the current level's.
        p.h.step();
        // The offset is kept between 0 and the scroller's maximum. Level 3 scrolls by one STEP,
        // level 0 would give -2 steps and stays at 0, and level 80 cannot go past the end.
        QCOMPARE(p.road()->scroller()->scroll_h(),
                 std::min(std::max(0.0, (points / 40 - 2) * double(PassRules::STEP)), p.road()->scroller()->h_max()));
    }

    // The points line reads whole at every size: wrapped when narrow, never cut short, its
    // lines within its width and its height, and inside the top panel.
    void the_points_line_reads_whole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<bool>("paid");
        // Both languages run at each size because text length decides where the line wraps.
        for (const char* lang : {"es", "en"}) {
            const QString l(lang);
            QTest::newRow(qPrintable("desktop " + l)) << l << QSizeF(1280, 720) << false;
            QTest::newRow(qPrintable("phone " + l)) << l << QSizeF(390, 844) << false;
            QTest::newRow(qPrintable("phone paid " + l)) << l << QSizeF(390, 844) << true;
            QTest::newRow(qPrintable("phone side " + l)) << l << QSizeF(844, 390) << false;
        }
    }
    void the_points_line_reads_whole() {
        QFETCH(QString, language);
        QFETCH(QSizeF, view);
        QFETCH(bool, paid);
        // 7 * 40 + 22 is 302 points: level 7, 22 into it and 18 short of the next.
        Pass p(12345, progress(7 * 40 + 22, paid), pass_info(), view, language);
        p.h.advance(0.5);
        PassProgress* top = p.pass()->progress();
        engine::Label* points = top->points_label();
        const QStringList lines = points->visible_lines();
        QString text = points->text();
        // Wrapping can drop the spaces at line breaks, so both sides are compared without spaces.
        // A cut or shortened line would lose characters and fail.
        QCOMPARE(lines.join(QString()).remove(' '), text.remove(' '));
        const QFontMetricsF metrics(points->theme_qfont());
        // Each line is measured in the label's own font, without the spaces at its ends. Half a
        // pixel is allowed for rounding.
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= points->size().width() + 0.5, qPrintable(line));
        QVERIFY(points->size().height() >= lines.size() * metrics.height());
        // The label and the panel have separate local coordinates, so both rectangles are mapped
        // to the scene before they are compared.
        const QRectF panel = top->mapToScene(top->local_rect()).boundingRect();
        QVERIFY(panel.contains(points->mapToScene(points->local_rect()).boundingRect()));
    }

    // The state depends on both the level and the paid flag. Paid box 2 is reached in both of its
    // rows, but only with the pass is it "tuyo"; without it, it is "pase" with a lock. Box 30 is
    // beyond level 10, so it is "falta" even with the pass.
    void box_states_and_descriptions_data() {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("track");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("text");
        // 10 levels reached.
        QTest::newRow("paid box reached, no pass") << false << "pagado" << 2 << "pase" << "Candado" << "PASS_NEEDS_PASS";
        QTest::newRow("paid box reached, pass") << true << "pagado" << 2 << "tuyo" << "Ganado" << "PASS_GOT";
        QTest::newRow("free box reached") << false << "gratis" << 10 << "tuyo" << "Ganado" << "PASS_GOT";
        QTest::newRow("ahead") << true << "pagado" << 30 << "falta" << "" << "PASS_LOCKED_LEVEL";
    }
    void box_states_and_descriptions() {
        QFETCH(bool, paid);
        QFETCH(QString, track);
        QFETCH(int, level);
        QFETCH(QString, state);
        QFETCH(QString, mark);
        QFETCH(QString, text);
        Pass p(2000, progress(400, paid));
        PassRewardBox* b = p.box(track, level);
        // Stops the test if the box does not exist, before the pointer is used below.
        QVERIFY(b);
        QCOMPARE(b->estado(), state);
        // Both marks are looked for each time, so a box must carry the expected one and not the
        // other. An empty mark means that neither may exist.
        for (const char* m : {"Candado", "Ganado"})
            QCOMPARE(b->find<engine::Control>(m) != nullptr, mark == m);
        // Boxes far from the view are hidden, and box 30 may be among them. It is shown first and
        // its signal is emitted directly, so no scrolling or click position is involved.
        b->setVisible(true);
        emit b->pressed();
        const QString shown = p.pass()->notice()->text();
        // The reason closes the notice, with other text such as the track's name ahead of it, so
        // only the end is compared.
        QVERIFY2(shown.endsWith(engine::Tr::t(text)), qPrintable(shown));
        QVERIFY(shown.contains(engine::Tr::t(track == "pagado" ? "PASS_TRACK_PAGADO" : "PASS_TRACK_GRATIS")));
    }

    void what_a_box_holds_data() {
        QTest::addColumn<QJsonObject>("rewards");
        QTest::addColumn<QString>("premio");
        QTest::addColumn<QString>("part");
        // The three sections are present but empty; each row below fills in just the one it needs.
        const QJsonObject none{{"pagado", QJsonObject{}}, {"gratis", QJsonObject{}}, {"netcoins", QJsonObject{}}};
        QJsonObject item = none;
        item["pagado"] = QJsonObject{{"1", "marco:neon"}};
        QJsonObject coins = none;
        // An amount under "netcoins" reaches the box as one string, the kind and the number joined
        // by a colon: 1500 becomes "zerorodas:1500".
        coins["netcoins"] = QJsonObject{{"pagado", QJsonObject{{"1", 1500}}}};
        QTest::newRow("an item") << item << "marco:neon" << CosmeticArt::display_name("marco:neon");
        QTest::newRow("zerorodas") << coins << "zerorodas:1500" << "+1500 Zerorodas";
        // The server sent rewards, none for this box: the catalogue is not asked.
        QTest::newRow("nothing announced") << none << "" << engine::Tr::t("PASS_SOON_REWARD");
    }
    void what_a_box_holds() {
        QFETCH(QJsonObject, rewards);
        QFETCH(QString, premio);
        QFETCH(QString, part);
        QJsonObject reply = pass_info(1, {{"premios", rewards}});
        // For the row without a reward the message announces one item far away, on level 70. The
        // rewards are then not empty as a whole, yet box 1 has none and must say so instead of
        // falling back on the catalogue.
        if (premio.isEmpty())
            reply.insert("premios", QJsonObject{{"pagado", QJsonObject{{"70", "marco:neon"}}}});
        Pass p(2000, progress(0), reply);
        PassRewardBox* b = p.box("pagado", 1);
        QCOMPARE(b->premio(), premio);
        QCOMPARE(PassScreen::describe(b).contains(part), true);
        QCOMPARE(p.raw_keys(), QStringList());
    }

    // A whole number from 1 up to the catalogue's 75 is followed, as 10 shows; the other rows all
    // end at 75. 2.5 is not cut to 2, text is not parsed, and 1e300 does not fit an int. Without
    // the bound, a reply of 5000000 would mean building millions of boxes.
    void the_road_is_bounded_data() {
        QTest::addColumn<QJsonValue>("levels");
        QTest::addColumn<int>("paid_boxes");
        QTest::newRow("as sent") << QJsonValue(75) << 75;
        QTest::newRow("fewer") << QJsonValue(10) << 10;
        QTest::newRow("millions") << QJsonValue(5'000'000) << 75;
        QTest::newRow("zero") << QJsonValue(0) << 75;
        QTest::newRow("negative") << QJsonValue(-3) << 75;
        QTest::newRow("fraction") << QJsonValue(2.5) << 75;
        QTest::newRow("text") << QJsonValue("9999999") << 75;
        QTest::newRow("huge number") << QJsonValue(1e300) << 75;
    }
    void the_road_is_bounded() {
        QFETCH(QJsonValue, levels);
        QFETCH(int, paid_boxes);
        Pass p(2000, progress(0), pass_info(1, {{"niveles", levels}}));
        int paid = 0, plates = 0;
        for (PassRewardBox* b : p.road()->boxes())
            paid += b->track() == "pagado";
        // toGraphicsObject() returns null for plain graphics items, so it is tested before the
        // name is read. There is one plate per level, hence the same count as the paid boxes.
        for (QGraphicsItem* c : p.road()->road()->childItems())
            plates += c->toGraphicsObject() && c->toGraphicsObject()->objectName().startsWith("Placa_");
        QCOMPARE(paid, paid_boxes);
        QCOMPARE(plates, paid_boxes);
        QCOMPARE(p.road()->road()->custom_minimum_size().width(), double(PassRules::road_width(paid_boxes)));
        // The last free box is one column wide when the last level is odd, else two.
        const PassRewardBox* last = p.box("gratis", paid_boxes);
        QVERIFY(last);
        // With 10 levels the last free box spans columns 9 and 10 and is 104 wide, two columns of
        // 50 and a gap of 4. With 75 it has column 75 to itself and is 50.
        QCOMPARE(last->size().width(), paid_boxes % 2 ? 50.0 : 104.0);
    }

    // Hidden boxes still exist, so box() finds them; only their visibility changes. It is read
    // after a step, at the start and again after scrolling to the end, where the first and last
    // boxes must have swapped roles.
    void only_what_is_near_the_view_is_drawn() {
        Pass p(2000, progress(0));
        p.h.step();
        int shown = 0;
        for (PassRewardBox* b : p.road()->boxes())
            shown += b->isVisible();
        QVERIFY2(shown > 0 && shown < 75, qPrintable(QString::number(shown)));
        QVERIFY(p.box("pagado", 1)->isVisible());
        QVERIFY(!p.box("pagado", 75)->isVisible());
        p.road()->scroller()->set_scroll_h(p.road()->scroller()->h_max());
        p.h.step();
        QVERIFY(p.box("pagado", 75)->isVisible());
        QVERIFY(!p.box("pagado", 1)->isVisible());
    }

    void the_countdown_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("can_buy");
        QTest::newRow("season running") << pass_info(1) << "PASS_SUBTITLE" << true;
        // Season 0 with a start in 7320 seconds, so the reply has no end time and the pass cannot
        // be bought yet.
        QJsonObject starts = pass_info(0, {{"empieza_en", 2 * 3600 + 120}});
        QTest::newRow("season to start") << starts << "PASS_STARTS" << false;
        QTest::newRow("no date yet") << pass_info(0, {{"pronto", true}}) << "PASS_SOON" << false;
    }
    void the_countdown() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, key);
        QFETCH(bool, can_buy);
        Pass p(2000, progress(0), reply);
        p.h.step();
        const QString text = p.pass()->subtitle()->text();
        QVERIFY(!text.isEmpty());
        QCOMPARE(p.pass()->progress()->buy_button()->is_disabled(), !can_buy);
        if (key == "PASS_STARTS") {
            // The clock has already run for a thirtieth of a second: the constructor steps once
            // after the reply and this test steps again.
            QCOMPARE(text, engine::Tr::t(key, {{"tiempo", CosmeticUi::time_left(2 * 3600 + 120 - 1.0 / 30)}}));
            // Counted down on the client, from the reply's arrival.
            p.wait(3600);
            // 7320 - 3600 leaves 3720, less the fraction already run, so 3719 whole seconds
            // remain. No new reply is delivered in between.
            QCOMPARE(p.pass()->subtitle()->text(), engine::Tr::t(key, {{"tiempo", CosmeticUi::time_left(3719)}}));
        } else if (key == "PASS_SOON") {
            QCOMPARE(text, engine::Tr::t(key));
        } else {
            // Only the first eight characters are compared, which leaves the remaining time out of
            // the check.
            QVERIFY(text.startsWith(engine::Tr::t(key, {{"n", 1}, {"tiempo", ""}}).left(8)));
        }
    }

    void buying_the_pass_data() {
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("sent");
        QTest::newRow("confirmed") << qint64(2500) << true << true << 1;
        QTest::newRow("cancelled") << qint64(2500) << false << true << 0;
        // The price is 1000 and a balance equal to it is enough. With 999 the question is not even
        // asked and nothing is sent.
        QTest::newRow("exactly the price") << qint64(1000) << true << true << 1;
        QTest::newRow("short") << qint64(999) << true << false << 0;
    }
    void buying_the_pass() {
        QFETCH(qint64, bits);
        QFETCH(bool, confirm);
        QFETCH(bool, asked);
        QFETCH(int, sent);
        Pass p(bits);
        ConfirmDialog* dialog = p.pass()->confirm();
        // The text is copied at the moment the dialog is answered, because the answer is given
        // inside buy_through and the dialog may have changed by the time that returns.
        QString question;
        QObject::connect(dialog, &ConfirmDialog::confirmed, [&] { question = dialog->message_label()->text(); });
        QObject::connect(dialog, &ConfirmDialog::cancelled, [&] { question = dialog->message_label()->text(); });
        // buy_through reports whether the question appeared. When it did, its text must name the
        // balance left after buying: 2500 bits leave 1500, and 1000 leave 0.
        QCOMPARE(p.buy_through(p.pass()->progress()->buy_button(), dialog, confirm), asked);
        if (!asked)
            QCOMPARE(p.pass()->notice()->text_key(), QString("PASS_NOT_ENOUGH"));
        else
            QVERIFY2(question.contains(LobbyUi::thousands(bits - 1000)), qPrintable(question));
        QCOMPARE(int(p.h.sent_of("comprar_pase").size()), sent);
    }

    void a_bought_pass_shows_its_rewards() {
        // 200 points are level 5. Paid box 2 is reached but locked until the purchase, while box 6
        // must stay "falta" after it.
        Pass p(2500, progress(200));
        QVERIFY(p.pass()->progress()->buy_button()->isVisible());
        QCOMPARE(p.box("pagado", 2)->estado(), QString("pase"));
        QVERIFY(p.buy_through(p.pass()->progress()->buy_button(), p.pass()->confirm(), true));
        // The server's answer, in its order.
        p.h.handle({{"t", "premios"}, {"items", QJsonArray{"emote:wifi"}}, {"bits", 50}});
        QVERIFY(p.pass()->notice()->text().contains(CosmeticArt::display_name("emote:wifi")));
        QVERIFY(p.pass()->notice()->text().contains("+50 Zerorodas"));
        // The profile is what unlocks the track: it carries the paid flag and the new balance of
        // 1500. The "compra" message that follows names what was bought.
        p.h.handle({{"t", "perfil"}, {"perfil", ShopStage::profile(1500, QJsonArray{"emote:wifi"}, progress(200, true))}});
        p.h.handle({{"t", "compra"}, {"id", "pase"}});
        // The reward notice was showing a moment ago; by the end of this time the purchase notice
        // must have taken its place.
        p.h.advance(1.5);
        QCOMPARE(p.pass()->notice()->text_key(), QString("PASS_BOUGHT"));
        QVERIFY(p.pass()->progress()->paid_badge()->isVisible());
        QVERIFY(!p.pass()->progress()->buy_button()->isVisible());
        QCOMPARE(p.box("pagado", 2)->estado(), QString("tuyo"));
        QCOMPARE(p.box("pagado", 6)->estado(), QString("falta"));
        QCOMPARE(p.pass()->bits_badge()->meta(CosmeticUi::AMOUNT_META).toLongLong(), qint64(1500));
        // Another item's purchase is not the pass's.
        p.h.handle({{"t", "compra"}, {"id", "marco:oro"}});
        QCOMPARE(p.pass()->notice()->text_key(), QString("PASS_BOUGHT"));
    }

    // A fresh "pase" reply must neither close the open dialog nor break its link to the purchase:
    // confirming afterwards still sends exactly one request.
    void a_reply_while_the_question_is_open() {
        Pass p(2500);
        p.click(p.pass()->progress()->buy_button());
        QVERIFY(p.pass()->confirm()->isVisible());
        p.h.handle(pass_info());
        p.h.step();
        QVERIFY(p.pass()->confirm()->isVisible());
        p.click(p.pass()->confirm()->confirm_button());
        QCOMPARE(p.h.sent_of("comprar_pase").size(), 1);
    }

    void refusals_are_shown_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"mantenimiento_tienda", "sin_temporada", "ya_lo_tienes", "bits_insuficientes"})
            QTest::newRow(code) << QString(code);
    }
    void refusals_are_shown() {
        QFETCH(QString, code);
        Pass p;
        p.h.handle({{"t", "error"}, {"codigo", code}});
        // The notice key is built from the server's code: "sin_temporada" becomes
        // "ERR_SIN_TEMPORADA".
        const QString key = "ERR_" + code.toUpper();
        QCOMPARE(p.pass()->notice()->text_key(), key);
        // A new code needs a translation as well, so the key must exist in the loaded language.
        QVERIFY(engine::Tr::instance().has(key));
    }

    void leaving() {
        Pass p;
        QStringList went;
        QObject::connect(&p.host, &engine::ScreenHost::screen_changed,
                         [&](const QString& path) { went << path; });
        // Leaving may destroy the screen during the click, so it is held by a QPointer, which
        // turns null when the object goes.
        QPointer<PassScreen> screen = p.pass();
        p.click(screen->find<engine::Button>("Volver"));
        // If the screen is still there, a second request to leave must not cause a second change;
        // the list below has to hold the lobby once.
        if (screen)
            screen->back();
        p.h.advance(0.3);
        QCOMPARE(went, QStringList{Screens::MAIN_LOBBY});
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("name");
        for (const char* lang : {"es", "en"}) {
            const QString l(lang);
            // The language is part of each picture's name, so the Spanish and English runs do not
            // overwrite each other.
            QTest::newRow(qPrintable("desktop " + l)) << l << QSizeF(1280, 720) << false << "pase_escritorio_" + l;
            QTest::newRow(qPrintable("desktop paid " + l)) << l << QSizeF(1280, 720) << true << "pase_escritorio_pagado_" + l;
            QTest::newRow(qPrintable("phone " + l)) << l << QSizeF(390, 844) << false << "pase_telefono_" + l;
            QTest::newRow(qPrintable("phone side " + l)) << l << QSizeF(844, 390) << false << "pase_telefono_lado_" + l;
        }
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QSizeF, view);
        QFETCH(bool, paid);
        QFETCH(QString, name);
        Pass p(12345, progress(7 * 40 + 22, paid), pass_info(), view, language);
        QCOMPARE(engine::Tr::instance().language(), language);
        p.h.advance(1.0);
        // Pressing a box puts its description in the notice, so the picture includes that text and
        // raw_keys() covers it too.
        emit p.box("pagado", 4)->pressed();
        QCOMPARE(p.raw_keys(), QStringList());
        p.snapshot(name);
    }
};

QTEST_MAIN(TestPassScreen)
#include "tst_pass_screen.moc"
