// An offline practice match on the trivia table with its coach: no server at all, the coach's
// guide shown and paused over the table, then the match played through taps on the options to
// its results; the guide's pictures in a window that repaints only what changed; and the
// coach's own rules against a stand-in table.
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/game_window.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "ui/game/active_view.h"
#include "ui/game/game_table.h"
#include "ui/game/practice_coach.h"
#include "ui/motion.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QtTest>

namespace {
void click(engine::SceneTree& tree, engine::Control* c) {
    const QPointF at = c->mapToScene(c->local_rect().center());
    tree.feed_mouse(Qt::LeftButton, true, at);
    tree.feed_mouse(Qt::LeftButton, false, at);
}

// A table the coach reads by its properties only.
class StandInTable : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(bool _finished MEMBER finished)
    Q_PROPERTY(double _hold MEMBER hold)
public:
    StandInTable() : engine::Control(QStringLiteral("Mesa")) {
        for (const char* name :
             {"Tiempo", "TuVector", "Asientos", "Centro", "Ayuda", "Alto", "Roba", "Confirmar"}) {
            auto* part = new engine::Control(QString::fromLatin1(name));
            part->set_rect(QRectF(20, 20, 60, 30));
            add_child(part);
        }
    }
    bool finished = false;
    double hold = 0.0;
};

QJsonObject view(int me, int turn, const QString& phase = QStringLiteral("pregunta")) {
    return QJsonObject{{"fase", phase}, {"turno", turn}, {"tu_asiento", me}};
}

// An offline practice match on a real table, played in ticks of 0.1 s: a tick with the guide up
// leaves it to the caller, any other answers a fresh question with the next option in turn.
struct PracticeRun {
    SessionHarness h;
    GameTable* table = nullptr;
    int taps = 0;
    QString answered_key;

    bool start(const QSize& size) {
        h.session->edit().settings.player_name = QStringLiteral("Ana");
        if (!h.session->start_practice(QStringLiteral("educativo")))
            return false;
        h.tree.setSceneRect(QRectF(QPointF(), QSizeF(size)));
        table = new GameTable(h.session);
        h.tree.screen_root()->add_child(table);
        table->set_size(QSizeF(size));
        h.step();
        return table->coach() != nullptr;
    }
    PracticeCoach* coach() const { return table->coach(); }
    bool over() const { return table->results_panel()->isVisible(); }
    // One tick; whether the guide is up for the caller.
    bool tick() {
        h.step(0.1);
        if (coach()->showing())
            return true;
        const QJsonObject st = table->state();
        const QString key = QStringLiteral("%1|%2")
                                .arg(st.value("ronda").toInt())
                                .arg(st.value("pregunta").toObject().value("malware").toString());
        if (table->active_view()->isVisible() && !table->answered() && key != answered_key &&
            table->hold() <= 0) {
            h.step(0.1); // let the options settle after their fade
            click(h.tree, table->active_view()->buttons().at(taps % 4));
            if (table->answered()) {
                answered_key = key;
                ++taps;
            }
        }
        return false;
    }
};

// The first square of `tile` px where two pictures differ, or an empty rect.
QRect first_difference(const QImage& a, const QImage& b, int tile = 32) {
    for (int y = 0; y < a.height(); y += tile)
        for (int x = 0; x < a.width(); x += tile) {
            const QRect r = QRect(x, y, tile, tile) & a.rect();
            if (a.copy(r) != b.copy(r))
                return r;
        }
    return {};
}
} // namespace

class TestPracticeTable : public QObject {
    Q_OBJECT

    struct CoachStage {
        SessionHarness h;
        StandInTable* table = new StandInTable();
        PracticeCoach* coach = nullptr;
        CoachStage() {
            h.tree.setSceneRect(0, 0, 640, 360);
            h.tree.screen_root()->add_child(table);
            table->set_size(QSizeF(640, 360));
            coach = new PracticeCoach(QStringLiteral("educativo"), table, h.session);
            table->add_child(coach);
            coach->set_size(QSizeF(640, 360));
            h.step();
        }
    };

private slots:
    void init() { Motion::reduced = true; }

    void first_own_question_shows_both_groups_as_one_sequence() {
        CoachStage s;
        s.coach->take_snapshot(view(0, 0));
        s.h.advance(1.5);
        QVERIFY(!s.coach->showing());
        s.h.advance(0.2);
        QVERIFY(s.coach->showing());
        QVERIFY(s.h.tree.is_paused());
        QCOMPARE(s.coach->total_steps(), 9);
        QCOMPARE(s.coach->counter()->text(), QString("1/9"));
        for (int i = 0; i < 8; ++i)
            s.coach->next();
        QCOMPARE(s.coach->counter()->text(), QString("9/9"));
        QCOMPARE(s.coach->next_button()->label()->text_key(), QString("COACH_PLAY"));
        s.coach->next();
        QVERIFY(!s.coach->showing());
        QVERIFY(!s.h.tree.is_paused());
    }

    void after_group_waits_for_the_players_turn() {
        CoachStage s;
        for (int i = 0; i < 3; ++i)
            s.coach->take_snapshot(view(0, 1));
        QCOMPARE(s.coach->waiting(), QStringList{"inicio"});
        s.coach->take_snapshot(view(0, 0));
        s.coach->take_snapshot(view(0, 2));
        QCOMPARE(s.coach->waiting(), (QStringList{"inicio", "mi_turno", "despues"}));
    }

    // A busy table holds the guide back, and the settle then starts again: a turn dealt as the
    // hold ends is not frozen halfway by the guide's pause.
    void busy_or_finished_table_holds_the_guide_back_data() {
        QTest::addColumn<double>("hold");
        QTest::newRow("held past the settle") << 2.0;
        QTest::newRow("held into the settle") << PracticeCoach::SETTLE - 0.2;
    }
    void busy_or_finished_table_holds_the_guide_back() {
        QFETCH(double, hold);
        CoachStage s;
        s.table->hold = 5.0;
        s.coach->take_snapshot(view(0, 1));
        s.h.advance(hold);
        QVERIFY(!s.coach->showing());
        s.table->hold = 0.0;
        s.h.advance(PracticeCoach::SETTLE - 0.1);
        QVERIFY(!s.coach->showing());
        s.h.advance(0.2);
        QVERIFY(s.coach->showing());
        s.coach->skip();
        s.coach->take_snapshot(view(0, 0));
        s.h.advance(3.0);
        QVERIFY(!s.coach->showing());
        QVERIFY(s.coach->waiting().isEmpty());

        CoachStage f;
        f.coach->take_snapshot(view(0, 1));
        f.table->finished = true;
        f.h.advance(2.0);
        QVERIFY(!f.coach->showing());
        QVERIFY(f.coach->waiting().isEmpty());
    }

    void spotlight_follows_the_target_and_leaves_a_hole() {
        CoachStage s;
        s.coach->take_snapshot(view(0, 1));
        s.h.advance(1.7);
        QVERIFY(s.coach->showing());
        QVERIFY(!s.coach->target()); // welcome: no part
        QVERIFY(!s.coach->frame()->isVisible());
        s.coach->next();
        QCOMPARE(s.coach->target()->name(), QString("Tiempo"));
        s.h.step();
        QVERIFY(s.coach->frame()->isVisible());
        QCOMPARE(s.coach->frame()->pos(), QPointF(17, 17));
        // The bubble sits below the target, the veils around the hole.
        QVERIFY(s.coach->bubble()->pos().y() >= 50 + PracticeCoach::MARGIN);
        QCOMPARE(s.coach->veils()[0]->size().height(), 17.0);
    }

    void leaving_with_a_bubble_up_resumes_the_game() {
        CoachStage s;
        s.coach->take_snapshot(view(0, 1));
        s.h.advance(1.7);
        QVERIFY(s.h.tree.is_paused());
        s.table->release();
        s.h.tree.flush();
        QVERIFY(!s.h.tree.is_paused());
    }

    // The window repaints only what changed: the bounds items report, before and after. Step by
    // step through every group of the guide, the picture it keeps must be what a fresh drawing
    // of the screen shows, and a press on "Next" must leave the buttons inside the new bubble
    // before the next frame lays anything out, since the window may draw in between.
    void the_guide_leaves_nothing_behind_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::newRow("desktop, en") << QSize(1280, 720) << "en";
        QTest::newRow("desktop, es") << QSize(1280, 720) << "es";
        QTest::newRow("phone, en") << QSize(390, 844) << "en";
        QTest::newRow("phone, es") << QSize(390, 844) << "es";
    }
    void the_guide_leaves_nothing_behind() {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("reads the window's own picture, which only the offscreen platform hands out");
        QFETCH(QSize, size);
        QFETCH(QString, language);
        PracticeRun run;
        run.h.session->set_language(language);
        engine::GameWindow window(&run.h.tree, nullptr);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(run.start(size));
        const auto kept = [&] {
            for (int i = 0; i < 4; ++i)
                QCoreApplication::processEvents();
            return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
        };
        const auto compare_with_fresh = [&](const QString& when) {
            const QImage picture = kept();
            window.viewport()->update();
            const QRect differs = first_difference(picture, kept());
            return differs.isEmpty() ? QString()
                                     : QStringLiteral("%1: around %2,%3")
                                           .arg(when)
                                           .arg(differs.x())
                                           .arg(differs.y());
        };
        PracticeCoach* coach = run.coach();
        const QStringList groups = {"inicio", "mi_turno", "despues"};
        int total = 0;
        for (const QString& group : groups)
            total += int(PracticeCoach::STEPS().value("educativo").value(group).size());
        int guided = 0;
        bool was_up = false;
        for (double t = 0; t < 600 && !run.over() && (guided < total || was_up); t += 0.1) {
            const bool up = run.tick();
            if (!up && !was_up)
                continue;
            const QString key = up ? coach->text()->text_key() : QStringLiteral("closed");
            const QString error = compare_with_fresh(key);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            was_up = up;
            if (!up)
                continue;
            ++guided;
            engine::Button* next = coach->next_button();
            const QPointF at = next->mapToScene(next->local_rect().center());
            run.h.tree.feed_mouse_motion(at, Qt::NoButton);
            click(run.h.tree, next);
            if (coach->showing()) {
                const QRectF bubble =
                    coach->bubble()->mapRectToScene(coach->bubble()->local_rect());
                QVERIFY2(bubble.contains(next->mapRectToScene(next->local_rect())),
                         qPrintable(coach->text()->text_key()));
            }
        }
        QCOMPARE(guided, total);
    }

    void offline_practice_is_coached_and_played_to_its_results() {
        PracticeRun run;
        QVERIFY(run.start(QSize(1280, 720)));
        SessionHarness& h = run.h;
        Session* s = h.session;
        GameTable* table = run.table;
        int guided = 0;
        for (double t = 0; t < 600 && !run.over(); t += 0.1) {
            if (run.tick()) {
                ++guided;
                QVERIFY(h.tree.is_paused());
                click(h.tree, run.coach()->next_button());
            }
        }
        QVERIFY2(run.over(), qPrintable(QString::number(run.taps)));
        QVERIFY(table->finished());
        QVERIFY(guided >= 9);
        QVERIFY(run.taps > 0);
        QVERIFY(!s->match().final_result.isEmpty());
        QVERIFY(table->result_list()->find<engine::Control>("Puesto1"));
        QVERIFY(!h.tree.is_paused());
        QVERIFY(h.sent().isEmpty()); // nothing went to a network
    }
};

QTEST_MAIN(TestPracticeTable)
#include "tst_practice_table.moc"
