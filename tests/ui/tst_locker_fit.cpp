// The locker at every window a player may hold, from a small upright phone to a desktop
// window, in both languages, with every item of the catalogue owned so that each tab fills its
// grid: on every tab each control lies whole inside the window (or is brought there by scrolling
// the grid), nothing sticks out sideways, every button takes a press where it shows, the
// header's words show whole, and a tile pressed at its middle is chosen.
#include "lobby_stage.h"
#include "screen_fit.h"

#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/scroll_container.h"
#include "support/press.h"
#include "support/snapshot_dir.h"
#include "ui/components/locker/locker_stage.h"
#include "ui/components/locker/locker_tile.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/text_floor.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using fit::page_of;
using fit::path_of;
using fit::rect_of;

namespace {

// Up to `per_kind` catalogue items of each kind: enough to fill more than a phone's grid.
QJsonObject owning(int per_kind) {
    QJsonArray inventory;
    for (const QString& kind : Cosmetics::TYPES)
        for (const QString& id : Cosmetics::of_type(kind).mid(0, per_kind))
            inventory.append(id);
    return {{"nombre", "NombreLargoDeJugadora"},
            {"bits", 0},
            {"netizen", "verde"},
            {"inventario", inventory}};
}

// The locker open over a plain screen, for a player who owns `per_kind` items of each kind.
struct LockerStageFit {
    LobbyStage stage;
    NetizenPicker* picker = nullptr;

    LockerStageFit(const QSize& size, const QString& language, int per_kind = 0)
        : stage(size, in_language(language)) {
        stage.h.tree.add_child(new TextFloor); // small texts raised as the program does
        stage.h.session->set_language(language);
        stage.welcome({{"perfil", owning(per_kind)}, {"nombre", "NombreLargoDeJugadora"}});
        stage.open(Screens::CAREER); // a plain stand-in here
        picker = NetizenPicker::open_on(qobject_cast<engine::Node*>(stage.h.tree.screen_root()));
        stage.h.step();
        stage.h.step();
    }
    void click(engine::Control* c) {
        press(stage.h.tree, c);
        stage.h.step();
        stage.h.step();
    }
    // Scrolls the page around `c`, if any, so that `c`'s top shows, unless `c` shows whole.
    void bring_up(engine::Control* c) {
        engine::ScrollContainer* page = page_of(c);
        if (!page || rect_of(page).contains(rect_of(c)))
            return;
        page->set_scroll_v(c->mapRectToItem(page->content(), c->local_rect()).top());
        stage.h.step();
    }
    void resize(const QSize& size) {
        stage.host.set_viewport_size(size);
        stage.h.step();
        stage.h.step();
    }
};

// Each shown control of the locker lies inside the window, or inside its page once scrolled
// to; each enabled button takes a press at its middle.
void verify_every_control(LockerStageFit& s, const QRectF& view, const QString& where) {
    const QList<engine::Control*> shown = fit::shown_controls(s.picker, {"Ciudad"});
    QVERIFY(shown.size() > 30);
    fit::verify_reachable(s.stage.h.tree, shown, view, [&](engine::Control* c) { s.bring_up(c); },
                          where + ' ');
}

// Every tab at one window size: shown by a press on its button, each control inside, the
// header's words whole, the last tile answering a press.
void verify_size(LockerStageFit& s, const QSize& size, const QString& language) {
    const QRectF view(0, 0, size.width(), size.height());
    const QString where =
        QStringLiteral("%1 %2x%3").arg(language).arg(size.width()).arg(size.height());

    // The header's explanation shows whole, wrapped within its own width.
    auto* info = s.picker->find<engine::Label>(QStringLiteral("Subtitulo"));
    QVERIFY(info);
    verify_inside(view, rect_of(info), where + QStringLiteral(" Subtitulo"));
    const QFontMetricsF fm(info->theme_drawn_qfont());
    for (const QString& line : info->visible_lines())
        QVERIFY2(fm.horizontalAdvance(line) <= info->size().width() + 0.5, qPrintable(line));
    QCOMPARE(info->visible_lines().join(' ').simplified(), info->text().simplified());
    QVERIFY(info->visible_lines().size() * fm.height() <= info->size().height() + 2);

    const QString tag = QString(where).replace(' ', '_');
    for (const QString& tab : NetizenPicker::TABS()) {
        s.click(s.picker->tab_button(tab));
        QVERIFY2(s.picker->tab() == tab, qPrintable(where + ' ' + tab));
        if (tab == QLatin1String("color"))
            s.stage.snapshot(QStringLiteral("locker_fit_%1_%2").arg(tag, tab));
        verify_every_control(s, view, where + ' ' + tab);
        if (QTest::currentTestFailed())
            return;
        // The last tile, scrolled to and pressed at its middle, answers: chosen, or on the
        // emote tab taken into the bar or refused with a sound.
        LockerTile* last = s.picker->tiles().last();
        const QString id = last->id();
        QSignalSpy sounds(s.picker, &NetizenPicker::sound_played);
        s.bring_up(last);
        s.click(last);
        if (tab == QLatin1String("emote")) {
            QCOMPARE(sounds.size(), 1);
            continue;
        }
        bool chosen = false;
        for (LockerTile* t : s.picker->tiles())
            chosen = chosen || (t->id() == id && t->selected());
        QVERIFY2(chosen, qPrintable(where + ' ' + tab + ' ' + id));
    }
}

} // namespace

class TestLockerFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    void init() { Motion::reduced = true; }

    // Opened on a desktop window and narrowed step by step down to a small phone.
    void every_tab_fits_the_window_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("es") << "es";
    }
    void every_tab_fits_the_window() {
        QFETCH(QString, language);
        LockerStageFit s(QSize(1280, 720), language, 30);
        QVERIFY(s.picker);
        QVERIFY(s.picker->rename_button());
        QVERIFY(s.picker->get_more());
        for (const QSize size : {QSize(1280, 720), QSize(844, 390), QSize(640, 360),
                                 QSize(390, 844), QSize(360, 640)}) {
            s.resize(size);
            verify_size(s, size, language);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A wide window keeps the two columns side by side with the tall stage, the eight tabs in
    // one row where they fit and the grid's own columns, also after the window was a phone's
    // and back; a narrow one stacks them.
    void the_layout_follows_the_width_data() {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<int>("tab_rows");
        QTest::addColumn<int>("name_columns"); // four, where four fit
        QTest::newRow("opened wide") << QList<QSize>{{1280, 720}} << 1 << 4;
        QTest::newRow("narrowed and widened")
            << QList<QSize>{{1280, 720}, {390, 844}, {1280, 720}} << 1 << 4;
        QTest::newRow("opened narrow") << QList<QSize>{{360, 640}, {844, 390}} << 1 << 4;
        QTest::newRow("widened and narrowed") << QList<QSize>{{1280, 720}, {360, 640}} << 2 << 3;
        QTest::newRow("tall phone") << QList<QSize>{{360, 640}, {390, 844}} << 2 << 3;
        QTest::newRow("short and wide") << QList<QSize>{{640, 360}} << 1 << 3;
    }
    void the_layout_follows_the_width() {
        QFETCH(QList<QSize>, sizes);
        QFETCH(int, tab_rows);
        QFETCH(int, name_columns);
        LockerStageFit s(sizes.first(), QStringLiteral("en"));
        for (const QSize& size : sizes)
            s.resize(size);
        const bool phone = sizes.last().width() < NetizenPicker::PHONE_BELOW;
        QCOMPARE(s.picker->phone(), phone);

        auto* panel = s.picker->find<engine::Control>(QStringLiteral("PanelEscenario"));
        auto* choices = s.picker->find<engine::Control>(QStringLiteral("Coleccion"));
        QVERIFY(panel && choices);
        const QRectF left = rect_of(panel);
        const QRectF right = rect_of(choices);
        const LockerStage* stage = s.picker->stage();
        if (phone) {
            QVERIFY(left.bottom() < right.top());
            const bool tall = sizes.last().height() >= NetizenPicker::SHORT_BELOW;
            QCOMPARE(stage->size().height(),
                     double(tall ? LockerStage::SIZE.height() : LockerStage::COMPACT_HEIGHT));
        } else {
            QVERIFY(left.right() < right.left());
            QCOMPARE(left.top(), right.top());
            QCOMPARE(left.width(), double(NetizenPicker::LEFT_WIDTH));
            QCOMPARE(stage->size(), QSizeF(LockerStage::SIZE));
        }
        // The stage paints for its own height: the body stands on its floor.
        QCOMPARE(stage->body()->y() + 24 * LockerStage::BODY_SCALE, stage->floor_y() + 5);

        QSet<double> rows;
        for (const QString& tab : NetizenPicker::TABS())
            rows.insert(rect_of(s.picker->tab_button(tab)).top());
        QCOMPARE(int(rows.size()), tab_rows);

        for (const QString& tab : {QStringLiteral("color"), QStringLiteral("nombre")}) {
            s.picker->select_tab(tab);
            s.stage.h.step();
            const QRectF grid = rect_of(s.picker->grid());
            QVERIFY(grid.left() >= 0 && grid.right() <= sizes.last().width());
            if (tab == QLatin1String("nombre"))
                QCOMPARE(s.picker->grid()->columns(), name_columns);
            else if (!phone)
                QCOMPARE(s.picker->grid()->columns(), 7);
        }
    }
};

QTEST_MAIN(TestLockerFit)
#include "tst_locker_fit.moc"
