// The rankings over a Session on the scripted network: the tabs and what each asks for, the
// status of an empty page, the podium, the rows as the server sends them, the player's own
// place and institution, the how-PR window, the way out; and its pictures.
#include "player_screen_stage.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/kit/marquee_label.h"
#include "ui/ranking/how_pr_window.h"
#include "ui/ranking/ranking_list.h"
#include "ui/ranking/ranking_podium.h"
#include "ui/ranking/ranking_side.h"

#include <QJsonArray>
#include <QTest>

namespace {

// One ranking row with the server's field names. Odd places get the "azul" netizen and even ones
// "rojo", so neighbouring rows differ. `mine` sets "eres_tu", which marks the row as the player's
// own.
QJsonObject player(int place, const QString& name, int pr, const QString& league, bool mine = false) {
    return {{"posicion", place}, {"nombre", name},       {"pr", pr},      {"liga", league},
            {"netizen", place % 2 ? "azul" : "rojo"}, {"estilo", ""}, {"eres_tu", mine}};
}

// Builds a ranking reply with `count` rows. The score falls by 250 a place, so place 1 has 2150
// and place 5 has 1150; several tests compare against these numbers. `mine_at` 0 means the player
// is unranked, which also gives a score of 0 and an empty league. `total` 0 means the total is
// just `count`.
QJsonObject page(const QString& scope, int count, int mine_at = 0, int total = 0) {
    // The order matters to the tests: place 2 carries markup and place 3 is spelled like a text
    // key, so both must be shown untouched. With more than eight rows the names start over.
    static const QStringList names{"Ana",      "<b>Zeus</b>", "RANKING_TAB_GLOBAL", "Tomás_99",
                                   "CyberNico", "Lucía",      "Byte",               "Kiko"};
    // Places 1 to 5 take these in order and the rest stay on the last one, so place 5 and place 8
    // are both "bronce".
    static const QStringList leagues{"diamante", "platino", "oro", "plata", "bronce"};
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(player(i, names.at((i - 1) % names.size()), 2400 - 250 * i,
                           leagues.at(std::min(i - 1, 4)), i == mine_at));
    return {{"t", "ranking"}, {"alcance", scope},   {"jugadores", rows},
            {"total", total ? total : count}, {"tu_posicion", mine_at}, {"tu_pr", mine_at ? 2400 - 250 * mine_at : 0},
            {"tu_liga", mine_at ? leagues.at(std::min(mine_at - 1, 4)) : ""}};
}

// Institutions reply, with the place written inside italic tags in each name to show that markup
// isn't interpreted. The row at `mine_at` is flagged as the player's; 0 flags none, as places
// start at 1.
QJsonObject institutions(int count, int mine_at = 0) {
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"posicion", i}, {"nombre", QString("Colegio <i>%1</i>").arg(i)},
                                {"puntaje", 900 - 10 * i}, {"miembros", 40 - i}, {"la_tuya", i == mine_at}});
    // An own place past the end of the list arrives as one extra row after the others. With 50
    // rows and place 63 there are 51 rows, the last one "Mi Liceo", and the total sent is 51 too.
    if (mine_at > count)
        rows.append(QJsonObject{{"posicion", mine_at}, {"nombre", "Mi Liceo"}, {"puntaje", 12},
                                {"miembros", 3}, {"la_tuya", true}});
    return {{"t", "ranking"}, {"alcance", "instituciones"}, {"instituciones", rows}, {"total", rows.size()}};
}

// Shortcuts to the parts of the ranking screen. They look the screen up on each call instead of
// keeping a pointer, so they need the ranking screen to be open already.
struct Stage : PlayerStage {
    using PlayerStage::PlayerStage;
    RankingScreen* ranking() const { return screen<RankingScreen>(); }
    RankingList* list() const { return ranking()->list(); }
    RankingSide* side() const { return ranking()->side(); }
    // Delivers a message as if the server had sent it, then steps the harness once so that the
    // checks that follow see the updated screen.
    void reply(const QJsonObject& p) {
        h.handle(p);
        h.step();
    }
    // Object names of the rows in child order. The tests use them to count rows, to check their
    // order and to find the player's own row.
    QStringList row_names() const {
        QStringList out;
        for (QGraphicsItem* item : list()->rows()->childItems())
            out << item->toGraphicsObject()->objectName();
        return out;
    }
};

} // namespace

class TestRankingScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // The language lives in a shared instance and the picture tests switch it to English, so it is
    // put back after each test; otherwise the next one would start with the wrong texts.
    void cleanup() { engine::Tr::instance().set_language(QStringLiteral("es")); }

    void entry_shows_the_global_ranking_and_asks_for_it() {
        Stage s;
        s.enter(Screens::RANKING);
        QCOMPARE(s.ranking()->scope(), QString("global"));
        QCOMPARE(s.ranking()->title()->text_key(), QString("RANKING_SCREEN_TITLE"));
        // The request goes out on entry, with no tab pressed.
        QCOMPARE(s.h.last_sent("ranking").value("alcance").toString(), QString("global"));
        s.reply(page("global", 8, 5, 120));
        QCOMPARE(s.row_names().size(), 8);
        // The player's own row has a name of its own in place of "Fila5". It is one of the eight
        // rows, not an addition to them.
        QVERIFY(s.row_names().contains("MiFila"));
        QVERIFY(!s.list()->status()->isVisible());
        // The count shows the total sent by the server, 120, and not the 8 rows on the page.
        QVERIFY(s.list()->count()->text().contains("120"));
    }

    // Each row gives a scope to select, the reply to deliver and the text key expected as status.
    // An empty reply stands for a page that hasn't arrived.
    void status_of_a_page_without_rows_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("status");
        QTest::newRow("not arrived yet") << "global" << QJsonObject{} << "LOBBY_RANKING_LOADING";
        QTest::newRow("nobody ranked") << "global" << QJsonObject{{"t", "ranking"}, {"alcance", "global"}, {"jugadores", QJsonArray{}}}
                                       << "LOBBY_RANKING_EMPTY";
        QTest::newRow("no country") << "nacional" << QJsonObject{{"t", "ranking"}, {"alcance", "nacional"}, {"sin_pais", true}}
                                    << "RANKING_NO_COUNTRY";
        QTest::newRow("no institution ranked") << "instituciones" << institutions(0) << "RANKING_INSTITUTIONS_EMPTY";
    }
    void status_of_a_page_without_rows() {
        QFETCH(QString, scope);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, status);
        Stage s;
        s.enter(Screens::RANKING);
        // The tab is selected before the reply comes, because a page for a scope other than the
        // selected one is ignored.
        s.ranking()->select(scope);
        // With no reply to deliver, the screen stays as it was after the request, which is the
        // loading case.
        if (!reply.isEmpty())
            s.reply(reply);
        QVERIFY(s.list()->status()->isVisible());
        QCOMPARE(s.list()->status()->text_key(), status);
        // A status takes the place of the whole list: podium, rows and count must be gone along
        // with it.
        QVERIFY(!s.list()->podium()->isVisible());
        QVERIFY(!s.list()->scroll()->isVisible());
        QVERIFY(s.list()->count()->text().isEmpty());
    }

    void offline_without_a_page() {
        Stage s;
        // Unlike the other tests this one uses `open` and not `enter`, so there is no connection:
        // the status must say so and no request may be sent.
        s.open(Screens::RANKING);
        QCOMPARE(s.list()->status()->text_key(), QString("LOBBY_RANKING_OFFLINE"));
        QVERIFY(s.h.sent_of("ranking").isEmpty());
    }

    void the_podium_stands_second_first_third() {
        Stage s;
        s.enter(Screens::RANKING);
        // Two players for three steps, so that the same page checks both the taken places and the
        // vacant third one.
        s.reply(page("global", 2));
        RankingPodium* podium = s.list()->podium();
        QStringList order;
        for (QGraphicsItem* item : podium->childItems())
            order << item->toGraphicsObject()->objectName();
        // Child order is the order on screen from left to right, with the winner in the middle.
        QCOMPARE(order, QStringList({"Puesto2", "Puesto1", "Puesto3"}));
        auto* first = podium->find<engine::Control>("Puesto1");
        QVERIFY(first->find<engine::Control>("Corona"));
        QCOMPARE(first->find<MarqueeLabel>("Nombre")->label->text(), QString("Ana"));
        QVERIFY(first->find<engine::Control>("Escalon")->custom_minimum_size().height() >
                podium->find<engine::Control>("Puesto2")->find<engine::Control>("Escalon")->custom_minimum_size().height());
        // The list is one place short: a faded silhouette named "—" with a blank score.
        auto* third = podium->find<engine::Control>("Puesto3");
        // The vacant step keeps its parts, with placeholders for the name and the score. The row
        // list below gets no such filler: two players make two rows.
        QVERIFY(third->find<engine::Control>("Silueta"));
        QCOMPARE(third->find<MarqueeLabel>("Nombre")->label->text(), QString("—"));
        QCOMPARE(third->find<engine::Label>("Puntos")->text(), QString(" "));
        QCOMPARE(s.row_names(), QStringList({"Fila1", "Fila2"}));
    }

    void names_are_shown_as_typed() {
        Stage s;
        s.enter(Screens::RANKING);
        s.reply(page("global", 3));
        auto* second = s.list()->rows()->find<engine::Control>("Fila2");
        // A label that read rich text would swallow the tags and show just "Zeus".
        QCOMPARE(second->find<MarqueeLabel>("Nombre")->label->text(), QString("<b>Zeus</b>"));
        auto* third = s.list()->podium()->find<engine::Control>("Puesto3");
        // This name is also a real text key. If the podium passed names through translation, the
        // tab's caption would appear here in place of the player's name.
        QCOMPARE(third->find<MarqueeLabel>("Nombre")->label->text(), QString("RANKING_TAB_GLOBAL"));
    }

    // An empty `detail_key` marks the ranked case, where the detail is a composed text and has no
    // single key to compare.
    void own_place_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("detail_key");
        QTest::addColumn<bool>("league_line");
        QTest::newRow("ranked") << page("global", 8, 5, 120) << "#5" << "" << true;
        QTest::newRow("unranked") << page("global", 8, 0, 120) << "—" << "RANKING_ME_UNRANKED" << false;
        // This reply has no player list and no place at all, just the missing-country flag, and
        // the side column must still explain why there is no place.
        QTest::newRow("no country") << QJsonObject{{"t", "ranking"}, {"alcance", "global"}, {"sin_pais", true}}
                                    << "—" << "RANKING_ME_NO_COUNTRY" << false;
    }
    void own_place() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, place);
        QFETCH(QString, detail_key);
        QFETCH(bool, league_line);
        Stage s;
        s.enter(Screens::RANKING);
        s.reply(reply);
        QCOMPARE(s.side()->place()->text(), place);
        QCOMPARE(s.side()->league()->isVisible(), league_line);
        if (detail_key.isEmpty()) {
            // The player is at place 5, so the score is 2400 - 250 * 5 = 1150, and the fifth
            // league in the list is bronze. The 120 is the total given to `page`.
            QCOMPARE(s.side()->detail()->text(),
                     engine::Tr::t("RANKING_PR", {{"n", 1150}}) + "  ·  " + engine::Tr::t("RANKING_ME_OF", {{"n", 120}}));
            QCOMPARE(s.side()->league()->text_key(), QString("LEAGUE_BRONCE"));
        } else {
            QCOMPARE(s.side()->detail()->text_key(), detail_key);
        }
    }

    // `member_of` is the institution in the player's profile, while the reply says whether it is
    // ranked. The two together tell "not ranked" from "in none". A detail starting with "RANKING_"
    // is a text key; any other is the start of the shown text.
    void own_institution_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("member_of");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("detail");
        // The profile says "Colegio" but the row says "Colegio <i>2</i>", so this case also shows
        // that the name comes from the ranked row when there is one.
        QTest::newRow("in the list") << institutions(5, 2) << "Colegio" << "#2" << "Colegio <i>2</i>  ·  ";
        QTest::newRow("beyond the first fifty") << institutions(50, 63) << "Mi Liceo" << "#63" << "Mi Liceo  ·  ";
        QTest::newRow("not ranked") << institutions(5) << "Mi Liceo" << "—" << "RANKING_ME_INSTITUTION_UNRANKED";
        QTest::newRow("in none") << institutions(5) << "" << "—" << "RANKING_ME_NO_INSTITUTION";
    }
    void own_institution() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, member_of);
        QFETCH(QString, place);
        QFETCH(QString, detail);
        Stage s;
        // The profile has to be in place from the moment of entry, since the replies built here
        // never say which institution an unranked player belongs to.
        s.enter(Screens::RANKING, "es", {{"perfil", QJsonObject{{"institucion_nombre", member_of}}}});
        s.ranking()->select("instituciones");
        s.reply(reply);
        QCOMPARE(s.side()->place()->text(), place);
        QVERIFY(!s.side()->league()->isVisible());
        if (detail.startsWith("RANKING_"))
            QCOMPARE(s.side()->detail()->text_key(), detail);
        else
            QVERIFY2(s.side()->detail()->text().startsWith(detail), qPrintable(s.side()->detail()->text()));
        // The extra row closes the list even though its place is 63, and it counts: 50 rows plus
        // the player's own make 51.
        if (place == "#63") {
            QCOMPARE(s.row_names().last(), QString("MiInstitucion"));
            QCOMPARE(s.list()->count()->text(), engine::Tr::t("RANKING_TOP", {{"n", 51}, {"total", 51}}));
        }
    }

    void tabs_and_their_requests() {
        Stage s;
        s.enter(Screens::RANKING);
        // Lets time pass after the request made on entry, because the next click is expected to
        // send its own request at once and requests are paced.
        s.h.advance(3.0);
        s.click(s.list()->tabs()->find<engine::Button>("Pestana_nacional"));
        QCOMPARE(s.ranking()->title()->text_key(), QString("RANKING_TITLE_NATIONAL"));
        QCOMPARE(s.h.last_sent("ranking").value("alcance").toString(), QString("nacional"));
        // Two more tabs within the pace: only the last one goes out, once the pace allows.
        const int before = int(s.h.sent_of("ranking").size());
        s.click(s.list()->tabs()->find<engine::Button>("Pestana_instituciones"));
        s.click(s.list()->tabs()->find<engine::Button>("Pestana_global"));
        // Both clicks fall inside the pace started by the "nacional" request, so nothing has gone
        // out yet.
        QCOMPARE(s.h.sent_of("ranking").size(), before);
        s.h.advance(Session::RANKING_REFRESH);
        // Exactly one more request: the skipped "instituciones" tab is never asked for, as its
        // page would no longer be wanted.
        QCOMPARE(s.h.sent_of("ranking").size(), before + 1);
        QCOMPARE(s.h.last_sent("ranking").value("alcance").toString(), QString("global"));
        // A late page of another scope leaves the list alone.
        s.reply(page("global", 4));
        // Seven rows would show if this page were taken; the four of the global page must remain.
        s.reply(page("nacional", 7));
        QCOMPARE(s.row_names().size(), 4);
    }

    // The iOS setup hides whatever mentions sales. The institutions tab isn't built at all, so the
    // lookup gives null, and the rules and the window's footer switch to their "NO_SALES" texts.
    void sales_hidden_keeps_two_tabs_and_other_texts() {
        SessionHarness::Setup ios;
        ios.ios = true;
        Stage s{QSizeF(1280, 720), ios};
        s.enter(Screens::RANKING);
        QVERIFY(!s.list()->tabs()->find<engine::Button>("Pestana_instituciones"));
        QVERIFY(s.list()->tabs()->find<engine::Button>("Pestana_nacional"));
        QCOMPARE(s.side()->rules()->text_key(), QString("RANKING_RULES_NO_SALES"));
        s.ranking()->open_how_window();
        QVERIFY(s.ranking()->how_window()->find<engine::Label>("RANKING_HOW_FOOT_NO_SALES"));
    }

    // Pressing the veil around the panel closes the window, while a press on the panel itself must
    // not pass through to the veil and close it.
    void the_how_window_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("closed");
        QTest::newRow("on the veil") << "veil" << true;
        QTest::newRow("on the panel") << "panel" << false;
        QTest::newRow("the close button") << "close" << true;
    }
    void the_how_window() {
        QFETCH(QString, press);
        QFETCH(bool, closed);
        Stage s;
        s.enter(Screens::RANKING);
        s.click(s.side()->how_button());
        HowPrWindow* window = s.ranking()->how_window();
        QVERIFY(window);
        QVERIFY(window->find<engine::Label>("RANKING_HOW_FOOT"));
        // The point lies 6 units in from the window's top left corner, where there is veil and no
        // panel.
        if (press == "veil")
            s.click_at(window->mapToScene(QPointF(6, 6)));
        else if (press == "panel")
            s.click(window->find<engine::Label>("RANKING_HOW_PR"));
        else
            s.click(window->close_button());
        s.h.step();
        // The getter returns null once the window is closed, so it doubles as the check for both
        // outcomes.
        QCOMPARE(s.ranking()->how_window() == nullptr, closed);
    }

    // The side column sits beside the list, and under it on a narrow screen; it moves back and
    // forth as the screen is resized.
    void the_side_goes_under_the_list_when_narrow() {
        // The stage starts wide, so the list's parent is taken while the side column still shares
        // it. That same parent is then the reference for every width.
        Stage s;
        s.enter(Screens::RANKING);
        QGraphicsItem* body = s.list()->parentItem();
        QCOMPARE(s.side()->parentItem(), body);
        for (const auto& [width, beside] : QList<QPair<double, bool>>{
                 {RankingScreen::NARROW_BELOW - 1, false},
                 {390, false},
                 {RankingScreen::NARROW_BELOW, true},
                 {1280, true}}) {
            // The widths go from narrow to wide on one stage, so the column has to move down and
            // back again. The limit itself counts as wide: one unit less puts the column under the
            // list, the exact value puts it beside.
            s.host.set_viewport_size(QSizeF(width, 720));
            s.h.step();
            QCOMPARE(s.side()->parentItem() == body, beside);
            // Under the list, it is the column's last row.
            if (!beside)
                QCOMPARE(s.side()->parentItem()->childItems().last(), s.side());
        }
    }

    // Two ways off the screen: the back button leads to the lobby, and a connection that never
    // returns leads to the login.
    void leaving_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("to");
        QTest::newRow("back") << false << Screens::MAIN_LOBBY;
        QTest::newRow("connection lost for good") << true << Screens::LOGIN;
    }
    void leaving() {
        QFETCH(bool, lost);
        QFETCH(QString, to);
        Stage s;
        s.enter(Screens::RANKING);
        if (lost) {
            s.h.close_from_server();
            // Goes well past the window in which the session keeps retrying; within it the loss is
            // still treated as temporary.
            s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        } else {
            s.click(s.ranking()->back_button());
        }
        s.h.step();
        QCOMPARE(s.current(), to);
    }

    // Two languages, three sizes and three views make 18 pictures, plus one of the window without
    // sales. The sizes cover a desktop and a phone held both ways.
    void pictures_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("how");
        QTest::addColumn<bool>("no_sales");
        for (const QString lang : {"es", "en"})
            for (const QSize& size : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)}) {
                // For example "es_844x390". The row's tag is also the name given to the snapshot,
                // so it must be unique.
                const QString tag = QString("%1_%2x%3").arg(lang).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable("ranking_global_" + tag)) << lang << size << "global" << false << false;
                QTest::newRow(qPrintable("ranking_instituciones_" + tag)) << lang << size << "instituciones" << false << false;
                QTest::newRow(qPrintable("ranking_como_" + tag)) << lang << size << "global" << true << false;
            }
        QTest::newRow("ranking_como_sin_ventas_es_844x390") << "es" << QSize(844, 390) << "global" << true << true;
    }
    void pictures() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        QFETCH(QString, scope);
        QFETCH(bool, how);
        QFETCH(bool, no_sales);
        SessionHarness::Setup setup;
        setup.ios = no_sales;
        Stage s{QSizeF(size), setup};
        s.enter(Screens::RANKING, lang, {{"perfil", QJsonObject{{"liga", "oro"}, {"institucion_nombre", "Mi Liceo"}}}});
        s.ranking()->select(scope);
        // Six institutions with the player's at place 63 give seven rows, so the picture includes
        // the extra row at the end.
        s.reply(scope == "global" ? page("global", 8, 5, 120) : institutions(6, 63));
        if (how)
            s.ranking()->open_how_window();
        s.h.advance(0.5);
        s.snapshot(QTest::currentDataTag());
        // One player is named like a text key on purpose, and shows so.
        QStringList keys = s.raw_keys();
        // Drops all occurrences, since that player stands on the podium as well as in the list.
        // Whatever remains is a text that was left untranslated.
        keys.removeAll("RANKING_TAB_GLOBAL");
        QCOMPARE(keys, QStringList());
    }
};

QTEST_MAIN(TestRankingScreen)
#include "tst_ranking_screen.moc"
