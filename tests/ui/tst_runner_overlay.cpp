/*
 * Lays a RunnerOverlay over a screen and checks its layout, its close button and the MiniHelp card
 * that freezes the runner behind it. Stage points the save paths of NetRunner and MiniHelp at one
 * file in a temporary folder, writes any starting text there, and only then adds the help and
 * enters the tree, because the marks in that file decide whether the card opens. Tests send keys
 * and mouse presses through the scene tree and compare run_clock() before and after some frames to
 * tell a frozen runner from a running one. The save paths are static, so they are cleared when a
 * test is done with them.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "support/screen_stage.h"
#include "support/snapshot.h"
#include "ui/components/mini_help.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/runner/runner_overlay.h"
#include "ui/palette.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

namespace {
constexpr QSize VIEW{800, 480};

// Gives an empty string both for an empty file and for one that cannot be opened. The callers
// compare with a text that is not empty, so a lost file fails their check.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A screen of 800 x 480 with a console over it; the minigame file in a temp folder.
struct Stage : ScreenStage {
    // The folder and the minigame file in it are deleted together with the stage.
    QTemporaryDir dir;
    RunnerOverlay* console;

    // The console is built in the initialiser list, before the body sets the save paths. Reading
    // the file has to wait for add_help() and enter(), which come after the text is written.
    explicit Stage(bool help = false, const QString& file_text = {}, bool watching = false,
                   const QSize& view = VIEW)
        : ScreenStage(view), console(new RunnerOverlay(watching)) {
        NetRunner::save_path = MiniHelp::save_path = dir.path() + "/minijuegos.cfg";
        if (!file_text.isEmpty()) {
            // The file closes at the end of this block, which flushes the text to disk before the
            // help looks for its mark.
            QFile f(MiniHelp::save_path);
            f.open(QIODevice::WriteOnly);
            f.write(file_text.toUtf8());
        }
        if (help)
            console->add_help(); // before entering the tree, as the plaza does
        screen->add_child(console);
        enter(2);
    }
    // The paths are static and would otherwise go on naming a folder that is deleted right after
    // this body runs.
    ~Stage() override { NetRunner::save_path.clear(), MiniHelp::save_path.clear(); }
    void frames(int n = 1) { step(n); }
    MiniHelp* card() const { return console->find<MiniHelp>("Ayuda"); }
};

// Lists visible direct children in child order. Items that are not graphics objects have no name
// and are passed over, and hidden ones are left out, which is why the status label is absent from
// the header lists.
QStringList names(const QGraphicsItem* parent) {
    QStringList out;
    for (QGraphicsItem* child : parent->childItems())
        if (const QGraphicsObject* o = child->toGraphicsObject(); o && o->isVisible())
            out << o->objectName();
    return out;
}
} // namespace

class TstRunnerOverlay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void console_frames_the_runner() {
        Stage s;
        RunnerOverlay* c = s.console;
        QCOMPARE(c->name(), QString("Corredor"));
        QCOMPARE(c->size(), QSizeF(VIEW));
        QCOMPARE(c->mouse_filter(), Control::MouseFilter::Stop);
        QCOMPARE(c->runner->pixel_scale, 2);
        QVERIFY(c->runner->size().width() >= 480);
        QCOMPARE(c->runner->size().height(), 200.0);
        // At a pixel scale of 2 one art pixel covers two screen pixels, so a runner 480 wide would
        // have an art width of 240.
        QCOMPARE(c->runner->art_width(), c->runner->size().width() / 2);
        // Header: title, (hidden) status, close; no help button without add_help.
        QCOMPARE(names(c->header()), (QStringList{"Titulo", "CerrarCorredor"}));
        QVERIFY(!c->status_label()->isVisible());
        QCOMPARE(c->close_button()->text(), Tr::t("SETTINGS_CLOSE"));
        QCOMPARE(c->close_button()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(c->close_button()->size().height(), 20.0);
        // The keyboard deck reaches 14 px beyond the bezel on each side, right below it.
        const QRectF bezel = c->bezel()->mapRectToScene(c->bezel()->local_rect());
        const QRectF deck = c->keyboard()->mapRectToScene(c->keyboard()->local_rect());
        QCOMPARE(deck.left(), bezel.left() - 14);
        QCOMPARE(deck.right(), bezel.right() + 14);
        QCOMPARE(deck.top(), bezel.bottom());
        QCOMPARE(deck.height(), 12.0);
        // Centred on the screen.
        QVERIFY(std::abs((bezel.center().x()) - VIEW.width() / 2.0) <= 1);
        // Its frame pixels: metal bezel border, lavender deck border, the notch on the deck.
        const QImage img = s.tree.grab(VIEW);
        // The image is grabbed at the size of the stage's view, so scene coordinates serve as
        // pixel positions. The samples sit just inside the edges, where the borders are drawn.
        QCOMPARE(img.pixelColor(int(bezel.center().x()), int(bezel.top()) + 1).name(),
                 QString("#4d4685"));
        QCOMPARE(img.pixelColor(int(deck.left()) + 10, int(deck.bottom()) - 1).name(),
                 QString("#a982e6"));
        QCOMPARE(img.pixelColor(int(deck.center().x()), int(deck.top()) + 1).name(),
                 QString("#312a5c"));

        QSignalSpy closed(c, &RunnerOverlay::closed);
        s.click(c->close_button());
        QCOMPARE(closed.count(), 1);
        QVERIFY(c->isVisible()); // the host frees it
        // Presses on the shade never reach the screen.
        c->runner->press();
        QCOMPARE(c->runner->state, QString("corriendo"));
        // press() has started a run, and twenty frames let it get going before the picture is
        // taken.
        s.frames(20);
        snapshot("runner_console", s.tree, VIEW);
    }

    // A phone's screen shows the whole console at the art size, its close button reachable;
    // a desktop one keeps twice the art size.
    void console_fits_the_screen_data() {
        // The column scale is screen pixels per art pixel. The two upright phones, 390 and 360
        // wide, get 1, while the same phone on its side, 844 wide, keeps 2 in spite of its height
        // of 390.
        QTest::addColumn<QSize>("view");
        QTest::addColumn<int>("scale");
        QTest::newRow("desktop") << QSize(1280, 720) << 2;
        QTest::newRow("800 x 480") << VIEW << 2;
        QTest::newRow("phone upright") << QSize(390, 844) << 1;
        QTest::newRow("small phone") << QSize(360, 640) << 1;
        QTest::newRow("phone on its side") << QSize(844, 390) << 2;
    }
    void console_fits_the_screen() {
        QFETCH(QSize, view);
        QFETCH(int, scale);
        Stage s(true, {}, false, view);
        s.frames(2);
        QCOMPARE(s.console->runner->pixel_scale, scale);
        const QRectF screen(QPointF(0, 0), QSizeF(view));
        for (engine::Control* part : {static_cast<engine::Control*>(s.console->bezel()),
                                      s.console->keyboard()}) {
            // The mapped shape is a polygon, and its bounding box is what has to lie within the
            // screen.
            const QRectF at = part->mapToScene(part->local_rect()).boundingRect();
            QVERIFY2(screen.contains(at), qPrintable(part->objectName()));
        }
        QCOMPARE(s.console->runner->score_label()->font_size(), 6 * scale);
        // No file was written, so the help card is open here and covers the console. It is closed
        // first, and the two frames let it go before the click.
        if (MiniHelp* card = s.card())
            card->close();
        s.frames(2);
        QSignalSpy closed(s.console, &RunnerOverlay::closed);
        s.click(s.console->close_button());
        QCOMPARE(closed.size(), 1);
    }

    // An empty text means that no file is written. Of these rows only corredor = true under
    // ayuda_vista keeps the card shut: another game's mark does not count, and a file that cannot
    // be parsed is taken as not seen.
    void help_card_once_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no file") << QString() << true;
        QTest::newRow("other card seen") << "[ayuda_vista]\natrapa = true\n" << true;
        QTest::newRow("seen") << "[corredor]\nmejor = 3\n\n[ayuda_vista]\ncorredor = true\n"
                              << false;
        QTest::newRow("unreadable") << "[ayuda_vista\n = =\n" << true;
    }
    void help_card_once() {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        Stage s(true, file);
        RunnerOverlay* c = s.console;
        QCOMPARE(names(c->header()), (QStringList{"Titulo", "ComoSeJuega", "CerrarCorredor"}));
        // names() skips the hidden status label, so the button's place right after it is checked
        // in the full child list.
        QCOMPARE(c->header()->childItems().indexOf(c->find_node("ComoSeJuega")),
                 c->header()->childItems().indexOf(c->status_label()) + 1);
        MiniHelp* card = s.card();
        QCOMPARE(card != nullptr, opens);
        if (!opens) {
            // With the mark already there, the file must keep its text exactly, including the best
            // score.
            QCOMPARE(read(MiniHelp::save_path), file);
            return;
        }
        QCOMPARE(card->parentItem(), static_cast<QGraphicsItem*>(c));
        QCOMPARE(c->childItems().last(), static_cast<QGraphicsItem*>(card)); // drawn on top
        QCOMPARE(card->game_id, QString("corredor"));
        // Only the unreadable row starts with this unclosed section header. No mark can be stored
        // in such a file, so seen() is allowed to be false there.
        QVERIFY(MiniHelp::seen("corredor") || file.startsWith("[ayuda_vista\n"));
        if (file.startsWith("[ayuda_vista\n")) {
            QCOMPARE(read(MiniHelp::save_path), file); // left alone, not replaced
        } else {
            // A fresh ConfigFile reads the mark from disk. The other game's entry must still be
            // there, so adding a mark keeps what the file held.
            ConfigFile f;
            QCOMPARE(f.load(MiniHelp::save_path), ConfigFile::Result::Ok);
            QCOMPARE(f.value("ayuda_vista", "corredor").toBool(), true);
            if (!file.isEmpty())
                QCOMPARE(f.value("ayuda_vista", "atrapa").toBool(), true);
        }
        // The runner waits in "listo" behind it, frozen.
        QCOMPARE(c->runner->state, QString("listo"));
        const double clock = c->runner->run_clock();
        s.frames(10);
        QCOMPARE(c->runner->run_clock(), clock);
        // Spaces in the row name become underscores, so "other card seen" is saved as
        // mini_help_other_card_seen.
        snapshot("mini_help_" + QString(QTest::currentDataTag()).replace(' ', '_'), s.tree, VIEW);
    }

    void closing_keys_start_no_run_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void closing_keys_start_no_run() {
        QFETCH(int, key);
        Stage s(true);
        // A QPointer turns null when the card is deleted, which the check after closing relies on.
        QPointer<MiniHelp> card = s.card();
        QVERIFY(card);
        QSignalSpy closed(card.data(), &MiniHelp::closed);
        // The third argument marks an auto-repeat, so a key still held down from earlier play does
        // not close the card.
        s.tree.feed_key(key, true, true); // a repeat does nothing
        QCOMPARE(closed.count(), 0);
        s.tree.feed_key(key, true);
        QCOMPARE(closed.count(), 1);
        s.tree.feed_key(key, false);
        s.frames();
        QVERIFY(!card);
        NetRunner* r = s.console->runner;
        // Space also starts a run, as the end of this test shows, so the press that closed the
        // card must not reach the runner as well.
        QCOMPARE(r->state, QString("listo"));
        // Unfrozen: the clock runs and the keys reach it again.
        const double clock = r->run_clock();
        s.frames(3);
        QVERIFY(r->run_clock() > clock);
        s.tree.feed_key(Qt::Key_Space, true);
        QCOMPARE(r->state, QString("corriendo"));
    }

    void only_the_button_closes_and_the_help_button_reopens() {
        Stage s(true);
        MiniHelp* card = s.card();
        QVERIFY(card);
        // A tap on the shade around the card: still open, and the runner is not pressed.
        s.tree.feed_mouse(Qt::LeftButton, true, QPointF(10, 10));
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(10, 10));
        s.frames();
        QVERIFY(s.card());
        QCOMPARE(s.console->runner->state, QString("listo"));
        QCOMPARE(card->ok_button()->text(), Tr::t("MINI_HELP_OK"));
        QCOMPARE(card->ok_button()->size(), QSizeF(120, 26));
        s.click(card->ok_button());
        s.frames();
        QVERIFY(!s.card());

        // The help button opens it again; a second open returns the same card.
        auto* help = s.console->find<Button>("ComoSeJuega");
        QVERIFY(help);
        QCOMPARE(help->text(), Tr::t("MINI_HELP"));
        s.click(help);
        MiniHelp* again = s.card();
        QVERIFY(again);
        QCOMPARE(MiniHelp::open("corredor", Palette::GREEN, s.console, s.console->runner), again);
        int cards = 0;
        // Counted by hand because find() returns a single card even when there are two.
        for (QGraphicsItem* child : s.console->childItems())
            cards += dynamic_cast<MiniHelp*>(child) != nullptr;
        QCOMPARE(cards, 1);
    }

    // Uses plain controls in place of the console: the help button takes a host, a game and an id,
    // and the id decides which mark is stored.
    void opening_by_button_marks_seen() {
        QTemporaryDir dir;
        MiniHelp::save_path = dir.path() + "/minijuegos.cfg";
        QVERIFY(!MiniHelp::seen("esquiva"));
        SceneTree tree;
        auto* host = new Control("Gabinete");
        host->set_size(QSizeF(400, 300));
        auto* game = new Control("Juego");
        host->add_child(game);
        tree.add_child(host);
        Button* b = MiniHelp::button("esquiva", Palette::NEON_MAGENTA, host, game);
        host->add_child(b);
        // The button needs a known area, so that the click at (10, 10) lands within its 80 x 22.
        b->set_rect(QRectF(0, 0, 80, 22));
        tree.clock()->step(1.0 / 60);
        tree.feed_mouse(Qt::LeftButton, true, QPointF(10, 10));
        tree.feed_mouse(Qt::LeftButton, false, QPointF(10, 10));
        tree.clock()->step(1.0 / 60);
        auto* card = host->find<MiniHelp>("Ayuda");
        QVERIFY(card);
        QCOMPARE(game->process_mode(), ProcessMode::Disabled);
        QVERIFY(MiniHelp::seen("esquiva"));
        // Either result will do: nothing opens because the id is marked by now, or the card found
        // under the host is still the first one.
        QVERIFY(!MiniHelp::open_first_time("esquiva", Palette::NEON_MAGENTA, host, game) ||
                host->find<MiniHelp>("Ayuda") == card);
        // The game goes away while the card is open: closing touches nothing.
        delete game;
        card->close();
        tree.clock()->step(1.0 / 60);
        QVERIFY(!host->find<MiniHelp>("Ayuda"));
        // The id is marked as seen, so no card opens, and a null game is accepted here.
        QVERIFY(!MiniHelp::open_first_time("esquiva", Palette::NEON_MAGENTA, host, nullptr));
        MiniHelp::save_path.clear();
    }
};

QTEST_MAIN(TstRunnerOverlay)
#include "tst_runner_overlay.moc"
