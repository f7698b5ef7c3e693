// The main lobby at every window a player may hold, from a small upright phone to a desktop
// window, in both languages: every control a player can see lies whole inside the window (or
// is brought there by scrolling the page it sits on), nothing sticks out sideways, every
// button can be pressed where it shows, and each size button's words fit inside it.
#include "lobby_stage.h"
#include "screen_fit.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "support/snapshot_dir.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/main_lobby/player_header.h"
#include "ui/text_floor.h"

#include <QJsonArray>
#include <QTest>

using fit::page_of;
using fit::path_of;
using fit::rect_of;
using fit::shown_controls;

namespace {

QJsonObject ranking_of(int rows) {
    QJsonArray players;
    for (int i = 1; i <= rows; ++i)
        players.append(QJsonObject{{"posicion", i}, {"nombre", QString("Jugadora %1").arg(i)},
                                   {"pr", 1000 - i}, {"netizen", "azul"}, {"eres_tu", i == 2}});
    return {{"jugadores", players}};
}

QJsonObject friends_of(int rows) {
    QJsonArray friends;
    for (int i = 1; i <= rows; ++i)
        friends.append(QJsonObject{{"id_jugador", QString("F%1").arg(i)},
                                   {"nombre", QString("Amiga %1").arg(i)},
                                   {"estado", i == 2 ? "en_partida" : "en_linea"},
                                   {"netizen", "rojo"}});
    return {{"amigos", friends}};
}

// A seasoned player: every header counter and the league line show.
QJsonObject profile() {
    return {{"victorias", 128}, {"partidas", 340}, {"precision", 87}, {"clasificadas", 40},
            {"liga", "diamante"}, {"pr", 2450}, {"posicion", 12}, {"netizen", "verde"}};
}

// Passes the open lobby's window through `sizes`, one frame each; true when at every size the
// lobby took the phone's page exactly below its width.
bool pass_through(LobbyStage& stage, const QList<QSize>& sizes) {
    bool kept = true;
    for (const QSize& size : sizes) {
        stage.host.set_viewport_size(size);
        stage.h.step();
        kept = kept && stage.lobby()->phone() == (size.width() < MainLobby::PHONE_BELOW);
    }
    return kept;
}

} // namespace

class TestMainLobbyFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    void init() { Motion::reduced = true; }

    void every_control_can_be_reached_inside_the_window_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        for (const QString language : {"en", "es"})
            for (const QSize size : {QSize(390, 844), QSize(360, 640), QSize(844, 390),
                                     QSize(640, 360), QSize(1280, 720)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3")
                                             .arg(language)
                                             .arg(size.width())
                                             .arg(size.height())))
                    << size << language;
    }
    void every_control_can_be_reached_inside_the_window() {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        LobbyStage stage(size, in_language(language));
        stage.h.tree.add_child(new TextFloor); // small texts raised as the program does
        stage.h.session->set_language(language);
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QVERIFY(lobby);
        lobby->header()->show_player(QStringLiteral("NombreLargoDeJugadora"), profile());
        lobby->ranking()->show_ranking(ranking_of(5), true);
        lobby->friends()->show_friends(friends_of(4), true);
        stage.h.advance(0.3);
        stage.snapshot(QStringLiteral("lobby_fit_") +
                       QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));

        const QRectF view(0, 0, size.width(), size.height());
        const QList<engine::Control*> shown = shown_controls(lobby);
        QVERIFY(shown.size() > 40);
        // Down the page, scrolling brings each control whole into the page's window.
        auto scroll_to = [&](engine::Control* c) {
            if (engine::ScrollContainer* page = page_of(c)) {
                page->set_scroll_v(c->mapRectToItem(page->content(), c->local_rect()).top());
                stage.h.step();
            }
        };
        fit::verify_reachable(stage.h.tree, shown, view, scroll_to, QString());
        if (QTest::currentTestFailed())
            return;
        // Each size's words show whole and legible inside its button, clear of its icon.
        for (int players : MatchmakingPanel::SIZES()) {
            engine::Button* b = lobby->matchmaking()->size_button(players);
            engine::Label* label = b->label();
            const QString words = label->text();
            QCOMPARE(words, players == 2 ? engine::Tr::t(QStringLiteral("PVP_MODE_SHORT"))
                                         : engine::Tr::t(QStringLiteral("LOBBY_PLAYERS_N"),
                                                         {{"n", players}}));
            QVERIFY2(label->theme_drawn_qfont().pixelSize() >= MatchmakingPanel::MIN_FONT_SIZE,
                     qPrintable(words));
            const QFontMetricsF fm(label->theme_drawn_qfont());
            double ink = 0;
            for (const QString& line : label->visible_lines())
                ink = std::max(ink, fm.horizontalAdvance(line));
            QVERIFY2(label->visible_lines().join(' ').simplified() == words.simplified(),
                     qPrintable(words + " shown as " + label->visible_lines().join('|')));
            QVERIFY2(ink <= label->size().width(),
                     qPrintable(QStringLiteral("%1: %2 px of text in %3 px")
                                    .arg(words)
                                    .arg(ink)
                                    .arg(label->size().width())));
            const double lines = label->visible_lines().size();
            QVERIFY2(lines * fm.height() <= label->size().height() + 2, qPrintable(words));
            verify_inside(rect_of(b), rect_of(label), words);
            auto* icon = b->find<engine::Control>(QStringLiteral("Icono"));
            if (icon && icon->isVisible())
                QVERIFY2(rect_of(icon).right() <= rect_of(label).left(), qPrintable(words));
        }
    }

    // The desktop window keeps its one row: sidebar, centre and right column side by side, also
    // after the window was a phone's and back.
    void a_desktop_window_keeps_its_columns_data() {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("opened wide") << QList<QSize>{{1280, 720}};
        QTest::newRow("narrowed and widened") << QList<QSize>{{1280, 720}, {390, 844}, {1280, 720}};
        QTest::newRow("opened narrow") << QList<QSize>{{360, 640}, {1280, 720}};
    }
    void a_desktop_window_keeps_its_columns() {
        QFETCH(QList<QSize>, sizes);
        LobbyStage stage(sizes.first());
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QVERIFY(pass_through(stage, sizes));
        stage.h.step();
        QVERIFY(!lobby->page()->isVisible());
        QCOMPARE(lobby->header()->stats()->parentItem(), lobby->header());
        QCOMPARE(lobby->header()->childItems().indexOf(lobby->header()->stats()), 1);
        for (const char* path : {"Margen/Fila/Lateral", "Margen/Fila/Principal/Cuerpo/Derecha",
                                 "Margen/Fila/Principal/Cuerpo/Centro/Escena"})
            QVERIFY2(lobby->get_node(QString::fromLatin1(path)), path);
        const QRectF side = rect_of(lobby->sidebar());
        const QRectF right = rect_of(lobby->ranking());
        const QRectF cards = rect_of(lobby->matchmaking());
        QVERIFY(side.right() < cards.left());
        QVERIFY(cards.right() < right.left());
        QCOMPARE(rect_of(lobby->header()).top(), 8.0);
    }

    // The game's logo heads the lobby: at the top of the sidebar, above its sections, on a
    // desktop; at the top of the page, above the player's header, on a phone, whole in the
    // window as the page opens.
    void the_logo_heads_the_lobby_data() {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("phone") << QList<QSize>{{390, 844}};
        QTest::newRow("small phone") << QList<QSize>{{360, 640}};
        QTest::newRow("desktop") << QList<QSize>{{1280, 720}};
        QTest::newRow("narrowed") << QList<QSize>{{1280, 720}, {390, 844}};
        QTest::newRow("narrowed and widened") << QList<QSize>{{1280, 720}, {390, 844}, {1280, 720}};
    }
    void the_logo_heads_the_lobby() {
        QFETCH(QList<QSize>, sizes);
        LobbyStage stage(sizes.first());
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QVERIFY(pass_through(stage, sizes));
        stage.h.advance(0.3);
        engine::Control* logo = lobby->sidebar()->logo();
        QVERIFY(logo && logo->is_visible_in_tree());
        const QRectF at = rect_of(logo);
        const QRectF header = rect_of(lobby->header());
        if (lobby->phone()) {
            QVERIFY(lobby->page()->isAncestorOf(logo));
            QVERIFY2(at.bottom() <= header.top(), "the logo lies below the header");
            QVERIFY2(at.top() >= 0 && at.bottom() <= sizes.last().height(), "the logo is off the window");
            QVERIFY(std::abs(at.center().x() - sizes.last().width() / 2.0) <= 1);
        } else {
            QCOMPARE(logo->parentItem(), static_cast<QGraphicsItem*>(lobby->sidebar()));
            QCOMPARE(lobby->sidebar()->childItems().indexOf(logo), 0);
            const QString first = lobby->sidebar()->shown_sections().first();
            QVERIFY(at.bottom() <= rect_of(lobby->sidebar()->button(first)).top());
        }
    }
};

QTEST_MAIN(TestMainLobbyFit)
#include "tst_main_lobby_fit.moc"
