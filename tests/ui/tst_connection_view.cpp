/*
 * Lays a ConnectionView over a sign-in form and switches it between its working and failed faces.
 * The face depends on the last call alone, while the little runner game on the failed face keeps
 * its run from one failure to the next. Keys are shared out there: space plays, and Enter presses
 * the focused retry button. The view only reports retry and back, so the test plays the host that
 * changes the face.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/screen_stage.h"
#include "support/snapshot.h"
#include "ui/components/connection_view.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/spinner.h"
#include "ui/palette.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

namespace {
constexpr QSize VIEW{640, 480};

// A sign-in form with the overlay over it.
struct Stage : ScreenStage {
    // Holds the runner's save file for the length of one test, so no record passes from one test
    // to another or touches a real one.
    QTemporaryDir dir;
    Button* form = new Button("Entrar", "Entrar");
    ConnectionView* view = new ConnectionView;

    Stage() : ScreenStage(VIEW, "Login") {
        // The path is static, shared by all runners, and has to be set before enter() brings the
        // view to life.
        NetRunner::save_path = dir.path() + "/minijuegos.cfg";
        form->set_rect(QRectF(270, 400, 100, 30));
        screen->add_child(form);
        screen->add_child(view);
        enter(2);
    }
    // Runs before the directory member is removed, so the static path never points to a directory
    // that is gone.
    ~Stage() override { NetRunner::save_path.clear(); }
    void frames(int n = 1) { step(n); }
};
} // namespace

class TstConnectionView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void built_hidden_over_the_form() {
        Stage s;
        ConnectionView* v = s.view;
        QCOMPARE(v->name(), QString("Conexion"));
        QVERIFY(!v->isVisible());
        QVERIFY(!v->is_failed());
        QCOMPARE(v->size(), QSizeF(VIEW));
        // At scale 1 the runner asks for 300 x 100, which is the width the failed face is measured
        // against further down.
        QCOMPARE(v->runner->pixel_scale, 1);
        QVERIFY(!v->runner->isVisible());
        QCOMPARE(v->runner->minimum_size(), QSizeF(300, 100));
        const QImage logo(ConnectionView::LOGO);
        QVERIFY(!logo.isNull());
        // The logo is shown at half its pixel size, with whole-number division: a width of 301
        // would give 150.
        QCOMPARE(v->logo()->minimum_size(), QSizeF(logo.width() / 2, logo.height() / 2));
        QVERIFY(v->card()->size().width() >= ConnectionView::CARD_MIN_WIDTH);
        // Shown, it keeps presses from the form.
        QSignalSpy form_pressed(s.form, &Button::pressed);
        v->show_working("Conectando");
        s.frames();
        // The form's button lies under the overlay, which covers the full 640 x 480, so this click
        // lands on the view.
        s.click(s.form);
        QCOMPARE(form_pressed.count(), 0);
    }

    void faces_data() {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("failed");
        QTest::newRow("working") << QStringList{"working"} << false;
        QTest::newRow("failed") << QStringList{"failed"} << true;
        // The mixed rows go back and forth to show that nothing of the previous face is left,
        // neither colour, texts nor visible parts.
        QTest::newRow("working after failed") << QStringList{"failed", "working"} << false;
        QTest::newRow("failed again") << QStringList{"failed", "working", "failed"} << true;
    }
    void faces() {
        QFETCH(QStringList, calls);
        QFETCH(bool, failed);
        Stage s;
        ConnectionView* v = s.view;
        for (const QString& call : calls) {
            if (call == "working")
                v->show_working(Tr::t("CONNECT_SERVER"));
            else
                v->show_failed(Tr::t("STATUS_OFFLINE"));
            s.frames();
        }
        QVERIFY(v->isVisible());
        QCOMPARE(v->is_failed(), failed);
        // Spinner and logo belong to the working face, runner and buttons to the failed one, so
        // they are always shown in opposite pairs.
        QCOMPARE(v->spinner()->isVisible(), !failed);
        QCOMPARE(v->logo()->isVisible(), !failed);
        QCOMPARE(v->runner->isVisible(), failed);
        QCOMPARE(v->buttons()->isVisible(), failed);
        QCOMPARE(v->step_label()->text(), Tr::t(failed ? "STATUS_OFFLINE" : "CONNECT_SERVER"));
        QCOMPARE(v->step_label()->theme_color("font_color"),
                 failed ? Palette::YELLOW : Palette::TEXT);
        QCOMPARE(v->detail_label()->text(), Tr::t(failed ? "CONNECT_FAILED_HINT" : "CONNECT_WAIT"));
        QCOMPARE(v->retry_button()->text(), Tr::t("CONNECT_RETRY"));
        QCOMPARE(v->back_button()->text(), Tr::t("CONNECT_BACK"));
        // The runner spans the card's inner width.
        if (failed)
            QVERIFY(v->runner->size().width() >= 300 &&
                    v->runner->size().width() >= v->detail_label()->size().width());
        // The retry button takes the focus by itself, so that Enter works without a click first.
        if (failed)
            QCOMPARE(v->scene()->focusItem(), static_cast<QGraphicsItem*>(v->retry_button()));
        // The row name becomes part of the picture's name: "working after failed" gives
        // connection_working_after_failed.
        snapshot("connection_" + QString(QTest::currentDataTag()).replace(' ', '_'), s.tree, VIEW);
    }

    void failed_face_plays_and_retries() {
        Stage s;
        ConnectionView* v = s.view;
        QSignalSpy retry(v, &ConnectionView::retry_pressed);
        QSignalSpy back(v, &ConnectionView::back_pressed);
        v->show_failed("Sin conexión");
        s.frames();
        // Space goes to the runner even though the retry button holds the focus.
        s.tree.feed_key(Qt::Key_Space, true);
        s.tree.feed_key(Qt::Key_Space, false);
        // "corriendo" is the state of a run under way. The retry count stays at 0 because the
        // runner took the key before the focused button could.
        QCOMPARE(v->runner->state, QString("corriendo"));
        QCOMPARE(retry.count(), 0);
        // Enter presses the focused button.
        s.tree.feed_key(Qt::Key_Return, true);
        s.tree.feed_key(Qt::Key_Return, false);
        QCOMPARE(retry.count(), 1);
        // The failed face stays up after the retry signal, since no one has called show_working()
        // yet, and the run goes on for these frames.
        s.frames(30);
        snapshot("connection_failed_running", s.tree, VIEW);

        // A retry stands the run still; failing again goes on where it was.
        v->show_working(Tr::t("CONNECT_SERVER"));
        s.frames();
        // Distance and state are read after the switch, as the run has already moved on by an
        // amount the test does not fix.
        const double distance = v->runner->distance;
        const QString state = v->runner->state;
        s.frames(30);
        QCOMPARE(v->runner->distance, distance);
        // Enter must do nothing while the retry button is hidden, even though it had the focus a
        // moment ago.
        s.tree.feed_key(Qt::Key_Return, true); // no buttons on this face
        QCOMPARE(retry.count(), 1);
        v->show_failed("Sin conexión");
        s.frames();
        QCOMPARE(v->runner->state, state);
        // The run may have ended during the 30 frames above, so the distance has to grow only if
        // it was still going when it was stopped.
        if (state == "corriendo")
            QVERIFY(v->runner->distance > distance);

        s.click(v->back_button());
        QCOMPARE(back.count(), 1);
        QVERIFY(v->isVisible()); // the host hides it
        s.click(v->retry_button());
        // One retry came from Enter and one from this click; the Enter on the working face added
        // none.
        QCOMPARE(retry.count(), 2);
    }
};

QTEST_MAIN(TstConnectionView)
#include "tst_connection_view.moc"
