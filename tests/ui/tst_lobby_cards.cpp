// The main lobby's cards on their own: the ranking preview's rows and states, the friends card's
// connected friends, states and request badge, the header's counters, league line and unread
// badge, the sidebar with and without sales, and the matchmaking card's sizes.
#include "support/popup_stage.h"

#include "client/support/session_harness.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "ui/components/count_badge.h"
#include "ui/kit/marquee_label.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/main_lobby/player_header.h"

#include "support/color_match.h"
#include "ui/palette.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a ranking page with places from 1 to `rows` and points falling from 999. The second
// player is the viewer, so a page of one row has no own row, and one of five has it inside the top
// three.
QJsonObject ranking_of(int rows) {
    QJsonArray players;
    for (int i = 1; i <= rows; ++i)
        players.append(QJsonObject{{"posicion", i}, {"nombre", QString("Jugador %1").arg(i)},
                                   {"pr", 1000 - i}, {"netizen", "azul"}, {"eres_tu", i == 2}});
    return {{"jugadores", players}};
}

// A friend's row as the server lists it. The id also ends the name, and the tests expect the card
// to call the row's item "Amigo_" and that id, as in "Amigo_A".
QJsonObject friend_row(const QString& id, const QString& state) {
    return {{"id_jugador", id}, {"nombre", "Amigo " + id}, {"estado", state}, {"netizen", "rojo"}};
}

// Pixels of `area` (scene units) in `image` within a few steps of `color`.
int pixels_near(const QImage& image, const QRectF& area, const QColor& color) {
    int n = 0;
    // The area is rounded outwards and then clipped to the image, because pixelColor() must not be
    // asked for a point outside it. An area wholly outside gives an empty rectangle, no loop turns
    // and a count of 0.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(image.pixelColor(x, y), color, 12) ? 1 : 0;
    return n;
}

// Object names of a list's rows in stacking order, which is insertion order for equal Z values.
// Each child must be a QGraphicsObject: toGraphicsObject() returns null for a plain item, and the
// name is read without a check.
QStringList row_names(engine::Control* list) {
    QStringList out;
    for (QGraphicsItem* item : list->childItems())
        out << item->toGraphicsObject()->objectName();
    return out;
}

// Puts a card on the stage at a common size and runs two frames so it is set up before the test
// reads it. It returns the same pointer, typed, and the tests never delete the card themselves.
template <class T> T* place(PopupStage& stage, T* card) {
    stage.screen->add_child(card);
    card->set_size(QSizeF(240, 200));
    stage.frames(2);
    return card;
}

} // namespace

class TestLobbyCards : public QObject {
    Q_OBJECT

private slots:
    // An empty object means that no ranking has arrived, while an object with an empty "jugadores"
    // list is a real answer with nobody in it. The two must read differently, and without a
    // ranking the `online` flag decides between loading and offline.
    void the_ranking_preview_shows_its_state_or_the_top_three_data() {
        QTest::addColumn<QJsonObject>("ranking");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("status");
        QTest::newRow("loading") << QJsonObject() << true << 0 << "LOBBY_RANKING_LOADING";
        QTest::newRow("offline") << QJsonObject() << false << 0 << "LOBBY_RANKING_OFFLINE";
        QTest::newRow("empty page") << QJsonObject{{"jugadores", QJsonArray()}} << true << 0
                                    << "LOBBY_RANKING_EMPTY";
        // An empty status means that the text is not checked, since the status line is hidden once
        // there are rows.
        QTest::newRow("one") << ranking_of(1) << true << 1 << "";
        QTest::newRow("five") << ranking_of(5) << true << 3 << "";
    }
    void the_ranking_preview_shows_its_state_or_the_top_three() {
        QFETCH(QJsonObject, ranking);
        QFETCH(bool, online);
        QFETCH(int, rows);
        QFETCH(QString, status);
        PopupStage stage;
        auto* card = place(stage, new LeaderboardPreview());
        // Before any data is given, the card already reads as loading.
        QCOMPARE(card->status()->text_key(), QString("LOBBY_RANKING_LOADING"));
        // The same page is shown twice in a row. Rows left over from the first call would double
        // the count below.
        card->show_ranking(ranking, online);
        card->show_ranking(ranking, online); // rebuilt, not added to
        stage.frames(1);
        QCOMPARE(card->rows()->childItems().size(), rows);
        // The rows and the status line exclude each other: the line is visible exactly when the
        // list is empty.
        QCOMPARE(card->status()->isVisible(), rows == 0);
        if (!status.isEmpty())
            QCOMPARE(card->status()->text_key(), status);
        // Index 1 is the second place, which ranking_of() marks as the viewer's. The one-row page
        // has no such child, hence the condition.
        if (rows >= 2) {
            // The viewer's own row is cyan.
            auto* own = card->rows()->childItems().at(1)->toGraphicsObject();
            auto* name = engine::NodeBase::of(own)->find<MarqueeLabel>(QStringLiteral("Nombre"));
            QCOMPARE(name->label->text(), QString("Jugador 2"));
            QCOMPARE(name->label->theme_color("font_color"), Palette::NEON_CYAN);
        }
    }

    // `rows` holds the rows shown, `count` the number in the title, and `invitable` the rows with
    // a visible invite button. The title counts every connected friend while the list stops at
    // three, so five friends give a count of 5 with three rows.
    void the_friends_card_lists_connected_friends_data() {
        QTest::addColumn<QJsonArray>("friends");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("invitable");
        // Having no friends and having none connected are different messages, though both leave
        // the list empty and the count at 0.
        QTest::newRow("none at all") << QJsonArray() << QStringList() << 0 << "LOBBY_FRIENDS_NONE"
                                     << QStringList();
        QTest::newRow("all offline")
            << QJsonArray{friend_row("A", "desconectado"), friend_row("B", "desconectado")}
            << QStringList() << 0 << "LOBBY_FRIENDS_NONE_ONLINE" << QStringList();
        // Friends in a match or away count as connected and get a row, but the invite button is
        // for "en_linea" alone. Three rows therefore leave just A to invite, and D is left out.
        QTest::newRow("mixed states")
            << QJsonArray{friend_row("A", "en_linea"), friend_row("B", "en_partida"),
                          friend_row("C", "ausente"), friend_row("D", "desconectado")}
            << QStringList{"Amigo_A", "Amigo_B", "Amigo_C"} << 3 << "" << QStringList{"Amigo_A"};
        QTest::newRow("five on line")
            << QJsonArray{friend_row("A", "en_linea"), friend_row("B", "en_linea"),
                          friend_row("C", "en_linea"), friend_row("D", "en_linea"),
                          friend_row("E", "en_linea")}
            << QStringList{"Amigo_A", "Amigo_B", "Amigo_C"} << 5 << ""
            << QStringList{"Amigo_A", "Amigo_B", "Amigo_C"};
    }
    void the_friends_card_lists_connected_friends() {
        QFETCH(QJsonArray, friends);
        QFETCH(QStringList, rows);
        QFETCH(int, count);
        QFETCH(QString, status);
        QFETCH(QStringList, invitable);
        PopupStage stage;
        auto* card = place(stage, new OnlineFriendsPanel());
        // Until friends are given the card reads as offline, and it borrows the ranking card's
        // text key for that.
        QCOMPARE(card->status()->text_key(), QString("LOBBY_RANKING_OFFLINE"));
        card->show_friends({{"amigos", friends}}, true);
        stage.frames(1);
        QCOMPARE(row_names(card->rows()), rows);
        QCOMPARE(card->title()->text_key(), QString("LOBBY_FRIENDS_TITLE"));
        // The title is put together from a translated text and the number, so the check looks for
        // the number inside it instead of fixing the wording.
        QVERIFY(card->title()->text().contains(QString::number(count)));
        QCOMPARE(card->status()->isVisible(), rows.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(card->status()->text_key(), status);
        QStringList with_invite;
        for (QGraphicsItem* item : card->rows()->childItems()) {
            auto* invite =
                engine::NodeBase::of(item)->find<engine::Button>(QStringLiteral("Invitar"));
            // A row without the button and a row with a hidden one both count as not inviting, so
            // the check does not depend on how the card leaves it out.
            if (invite && invite->isVisible())
                with_invite << item->toGraphicsObject()->objectName();
        }
        QCOMPARE(with_invite, invitable);
        // Uses a click through the stage, so the button must be reachable and not just present.
        // The first row is A in both data rows that get here.
        if (!invitable.isEmpty()) {
            QSignalSpy asked(card, &OnlineFriendsPanel::invite_requested);
            auto* first = engine::NodeBase::of(card->rows()->childItems().first());
            stage.click(first->find<engine::Button>(QStringLiteral("Invitar")));
            QCOMPARE(asked.count(), 1);
            // The signal carries the friend's object, and its id shows that the row asked for its
            // own friend.
            QCOMPARE(asked.at(0).at(0).toJsonObject().value("id_jugador").toString(),
                     QString("A"));
        }
    }

    // Zero hides the badge, a single digit is shown as it is, and from 10 upwards the text stays
    // at "9+" so the badge keeps its small size.
    void badges_show_up_to_nine_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << false << "";
        QTest::newRow("3") << 3 << true << "3";
        QTest::newRow("10") << 10 << true << "9+";
        QTest::newRow("37") << 37 << true << "9+";
    }
    // The header's unread badge and the friends card's request badge follow the same rule, so one
    // table serves both. The text is compared only while the badge is visible.
    void badges_show_up_to_nine() {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        PopupStage stage;
        auto* header = place(stage, new PlayerHeader());
        header->set_unread(count);
        QCOMPARE(header->unread_badge()->isVisible(), shown);
        if (shown)
            QCOMPARE(header->unread_text()->text(), text);
        auto* friends = place(stage, new OnlineFriendsPanel());
        friends->show_requests(count);
        QCOMPARE(friends->requests_badge()->isVisible(), shown);
        if (shown)
            QCOMPARE(friends->requests_badge()->text(), text);
    }

    void the_header_shows_counters_and_league_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QString>("accuracy");
        QTest::addColumn<QString>("league_key");
        // This profile has a league but no ranked matches, and the line must still say unranked.
        // It has no accuracy either, which shows as a dash and not as 0 %.
        QTest::newRow("new player") << QJsonObject{{"liga", "oro"}} << QString("\u2014")
                                    << "LOBBY_STATS_UNRANKED";
        QTest::newRow("ranked") << QJsonObject{{"victorias", 4}, {"partidas", 9},
                                               {"precision", 71}, {"clasificadas", 3},
                                               {"liga", "plata"}, {"pr", 1210}, {"posicion", 8}}
                                << QString("71 %") << "LOBBY_STATS_LEAGUE";
    }
    void the_header_shows_counters_and_league() {
        QFETCH(QJsonObject, profile);
        QFETCH(QString, accuracy);
        QFETCH(QString, league_key);
        PopupStage stage;
        auto* header = place(stage, new PlayerHeader());
        // The player's name is deliberately one of the text keys, so a label that translated it
        // would show other words.
        header->show_player(QStringLiteral("LOBBY_NAV_HOME"), profile);
        QCOMPARE(header->name_label()->text(), QString("LOBBY_NAV_HOME")); // as typed
        QCOMPARE(header->value("precision")->text(), accuracy);
        // A counter missing from the profile reads as 0 here, so the new player's card must show
        // "0" and not an empty label.
        QCOMPARE(header->value("victorias")->text(),
                 QString::number(profile.value("victorias").toInt()));
        // The league line is put together from the league's name: again in each language.
        const auto expected = [&] {
            // Evaluated at each call and so in the language active at that moment. The league's
            // name is translated first and then placed inside the line, which is why a changed
            // language has to rebuild the line from both parts.
            return league_key == "LOBBY_STATS_LEAGUE"
                       ? engine::Tr::t(league_key,
                                       {{"liga", engine::Tr::t(Palette::league_key("plata"))},
                                        {"pr", 1210},
                                        {"pos", 8}})
                       : engine::Tr::t(league_key);
        };
        QCOMPARE(header->league_label()->text(), expected());
        // The profile is not shown again after this, so the header has to renew the line by
        // itself. Going back to Spanish also restores the shared language for later tests.
        QVERIFY(engine::Tr::instance().set_language("en"));
        QCOMPARE(header->league_label()->text(), expected());
        QVERIFY(engine::Tr::instance().set_language("es"));
        QCOMPARE(header->league_label()->text(), expected());
        // A ranked player's line takes the league's colour and an unranked one the dim text
        // colour, whatever "liga" says. It is read after both language changes, so rebuilding the
        // line must not lose the colour.
        QCOMPARE(header->league_label()->theme_color("font_color"),
                 league_key == "LOBBY_STATS_LEAGUE" ? Palette::league_color("plata")
                                                    : Palette::TEXT_DIM);
    }

    void the_sidebar_leaves_out_sales_where_they_are_hidden_data() {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<int>("buttons");
        QTest::newRow("desktop") << false << 7;
        QTest::newRow("ios") << true << 5;
    }
    // Stands on a session harness instead of the popup stage, because the platform that hides the
    // sales sections is chosen in the session's setup.
    void the_sidebar_leaves_out_sales_where_they_are_hidden() {
        QFETCH(bool, ios);
        QFETCH(int, buttons);
        SessionHarness::Setup setup;
        setup.ios = ios;
        SessionHarness h(setup);
        auto* sidebar = new LobbySidebar();
        h.tree.add_child(sidebar);
        h.step();
        QCOMPARE(sidebar->shown_sections().size(), buttons);
        QCOMPARE(sidebar->active(), QString("inicio"));
        // On iOS the shop has no button, so marking it must simply do nothing. The section marked
        // next exists on both platforms, and its dot is the one checked.
        sidebar->set_dot(QStringLiteral("tienda"), true);
        sidebar->set_dot(QStringLiteral("personalizacion"), true);
        auto* dot = sidebar->button("personalizacion")->find<engine::Control>(QStringLiteral("Nuevo"));
        QVERIFY(dot && dot->isVisible());
        // button() answers null for a section that is left out, so callers have to check before
        // using it.
        QCOMPARE(sidebar->button("tienda") != nullptr, !ios);
        sidebar->set_active(QStringLiteral("tienda"));
        // Exactly one marker is lit on the desktop. On iOS the active section is not among those
        // shown, so every marker must be off, including that of "inicio", which was active before.
        for (const QString& id : sidebar->shown_sections()) {
            auto* marker = sidebar->button(id)->find<engine::Control>(QStringLiteral("Indicador"));
            QCOMPARE(marker->isVisible(), id == QLatin1String("tienda"));
        }
        QSignalSpy chosen(sidebar, &LobbySidebar::section_selected);
        // Emits the button's own signal and so skips the pointer input. What is tested is the link
        // from a button to its section's id.
        emit sidebar->button("carrera")->pressed();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QString("carrera"));
    }

    void the_matchmaking_card_offers_three_sizes() {
        PopupStage stage;
        auto* card = place(stage, new MatchmakingPanel());
        // The extra parentheses keep the commas of the list from being read as separate arguments
        // of the macro.
        QCOMPARE(MatchmakingPanel::SIZES(), (QList<int>{2, 3, 4}));
        QCOMPARE(card->selected(), MatchmakingPanel::DEFAULT_PLAYERS);
        QSignalSpy asked(card, &MatchmakingPanel::search_requested);
        // Choosing a size changes the selection without starting a search; the search button then
        // sends the size selected at that moment.
        emit card->size_button(2)->pressed();
        QCOMPARE(card->selected(), 2);
        emit card->search_button()->pressed();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), 2);
        // Availability is set from outside the card, and while it is off the search button is
        // disabled.
        card->set_available(false);
        QVERIFY(card->search_button()->is_disabled());
        card->set_compact(true);
        QCOMPARE(card->title()->font_size(), 14);
    }

    // The chosen size is a filled button; the others are outlined choices drawn at full
    // strength, words included, never the dimmed look of a switched-off button.
    void size_buttons_read_as_a_choice_data() {
        // The rows come from the card's own list, so a size added there is tested as well.
        QTest::addColumn<int>("chosen");
        for (int players : MatchmakingPanel::SIZES())
            QTest::newRow(qPrintable(QString::number(players))) << players;
    }
    void size_buttons_read_as_a_choice() {
        QFETCH(int, chosen);
        PopupStage stage;
        auto* card = place(stage, new MatchmakingPanel());
        // Wider than the size given by place(), and still inside the 480 x 300 picture drawn
        // below, so the sampled points fall within the image.
        card->set_size(QSizeF(460, 200));
        stage.click(card->size_button(chosen));
        QCOMPARE(card->selected(), chosen);
        QImage image(480, 300, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Filling it with black gives the dark areas a known
        // value for the brightness checks.
        image.fill(Qt::black);
        QPainter p(&image);
        // Source and target are the same rectangle, so one scene unit is one pixel. The areas
        // below are taken in scene coordinates and used directly as pixel positions.
        stage.tree.render(&p, QRectF(image.rect()), QRectF(image.rect()));
        // Painting has to be finished before the image is read.
        p.end();
        const QColor words = Palette::lightened(MatchmakingPanel::COLOR, 0.4);
        for (int players : MatchmakingPanel::SIZES()) {
            engine::Button* b = card->size_button(players);
            const bool on = players == chosen;
            const QString what = QString::number(players);
            QCOMPARE(b->is_pressed(), on);
            QVERIFY2(!b->is_disabled(), qPrintable(what));
            // effectiveOpacity() includes the opacity of the parents, so a button dimmed through
            // its container would fail too.
            QCOMPARE(b->effectiveOpacity(), 1.0);
            const QRectF area = b->mapRectToScene(b->local_rect());
            // The fill near the right edge, clear of the words: bright blue only when chosen.
            const QColor fill = image.pixelColor(QPoint(int(area.right()) - 6, int(area.center().y())));
            // The limits leave a gap between 80 and 150: a fill of middling blue fails for a
            // chosen button and for an unchosen one, so the two looks have to be plainly apart.
            QVERIFY2(on ? fill.blue() > 150 : fill.blue() < 80, qPrintable(what));
            // An unchosen size's words are drawn in the card's light blue itself.
            const QRectF text = b->label()->mapRectToScene(b->label()->local_rect());
            // Smoothed letter edges blend with the background, so ten pixels close to the exact
            // colour are enough. Words drawn at reduced strength would not reach that colour. The
            // chosen button is left out because its words stand on the fill.
            if (!on)
                QVERIFY2(pixels_near(image, text, words) >= 10, qPrintable(what));
        }
    }
};

QTEST_MAIN(TestLobbyCards)
#include "tst_lobby_cards.moc"
