// The backdrop behind the results, drawn cell by cell, against the same shapes filled by
// QPainter as polygons and ellipses: the same cells in the same colours, only a cell on a shape's
// very edge may fall the other way.
#include "engine/scene_tree.h"
#include "ui/game/burst_backdrop.h"
#include "ui/game/result_burst.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QPolygonF>
#include <QtTest>

#include <cmath>

namespace {
constexpr double TAU = 6.283185307179586;

// The shapes of `b` filled the usual way, on one pixel per cell.
QImage painted(const BurstBackdrop& b, const QSize& cells) {
    QImage out(cells, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.fillRect(out.rect(), b.veil);
    p.setPen(Qt::NoPen);
    p.setBrush(b.ray);
    const double reach = 2.0 * std::hypot(cells.width(), cells.height());
    for (int i = 0; i < b.rays; ++i) {
        const double a = b.turn + TAU * i / b.rays;
        p.drawPolygon(QPolygonF{
            b.centre,
            b.centre + QPointF(std::cos(a - b.half_width), std::sin(a - b.half_width)) * reach,
            b.centre + QPointF(std::cos(a + b.half_width), std::sin(a + b.half_width)) * reach});
    }
    p.setBrush(b.ring);
    for (double r : b.rings)
        p.drawEllipse(b.centre, r, r);
    return out;
}

QRgb at(const QImage& img, int x, int y) {
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// Layer over layer, blends round a little apart: a shade one ring further in moves a channel
// by four or more.
bool close(QRgb a, QRgb b, int slack = 3) {
    return std::abs(qRed(a) - qRed(b)) <= slack && std::abs(qGreen(a) - qGreen(b)) <= slack &&
           std::abs(qBlue(a) - qBlue(b)) <= slack && std::abs(qAlpha(a) - qAlpha(b)) <= slack;
}

// Cells of `got` that match neither `want` nor a neighbour of it in `want` (a shape's edge one
// cell over); with `edges` the count of cells that only matched a neighbour.
int stray_cells(const QImage& got, const QImage& want, int* edges) {
    int stray = 0;
    *edges = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const QRgb g = at(got, x, y);
            if (close(g, at(want, x, y)))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near =
                        want.rect().contains(x + dx, y + dy) && close(g, at(want, x + dx, y + dy));
            near ? ++*edges : ++stray;
        }
    }
    return stray;
}

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}
} // namespace

class TestResultBurst : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Motion::reduced = true; }

    void backdrop_fills_the_cells_of_the_shapes_data() {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<double>("turn");
        QTest::addColumn<int>("rays");
        QTest::addColumn<double>("half_width");
        QTest::addColumn<double>("veil");
        const double thin = TAU / 2 / 14 * 0.45;
        QTest::newRow("desktop") << QSize(427, 240) << 0.0 << 14 << thin << 0.6;
        QTest::newRow("phone, turned") << QSize(130, 282) << 1.3 << 14 << thin << 0.6;
        QTest::newRow("odd size, turned past a full ray")
            << QSize(334, 201) << 5.0 << 14 << thin << 0.6;
        QTest::newRow("an edge along the centre row")
            << QSize(200, 120) << thin << 14 << thin << 0.6;
        QTest::newRow("no veil") << QSize(300, 200) << 0.4 << 14 << thin << 0.0;
        QTest::newRow("few wide rays") << QSize(150, 150) << 2.0 << 5 << 0.3 << 0.3;
    }
    void backdrop_fills_the_cells_of_the_shapes() {
        QFETCH(QSize, cells);
        QFETCH(double, turn);
        QFETCH(int, rays);
        QFETCH(double, half_width);
        QFETCH(double, veil);
        BurstBackdrop b;
        b.centre = QPointF(cells.width(), cells.height()) / 2;
        b.turn = turn;
        b.rays = rays;
        b.half_width = half_width;
        b.rings = {50.0, 100.0 / 3, 20.0};
        b.veil = with_alpha(QColor::fromRgbF(0.02f, 0.02f, 0.08f), veil);
        b.ray = with_alpha(Palette::YELLOW, 0.16);
        b.ring = with_alpha(Palette::YELLOW, 0.056);
        QImage got(cells, QImage::Format_ARGB32_Premultiplied);
        got.fill(Qt::magenta); // every cell must be written
        b.paint(got);
        const QImage want = painted(b, cells);
        int edges = 0;
        QCOMPARE(stray_cells(got, want, &edges), 0);
        // Edge cells that fall the other way stay a thin fringe, not a shape moved or missing.
        QVERIFY2(edges < cells.width() + cells.height(), qPrintable(QString::number(edges)));
        // The rays are there at all: some cells show a ray and most do not.
        BurstBackdrop bare = b;
        bare.rays = 0;
        bare.rings.clear();
        const QRgb plain = at(painted(bare, QSize(1, 1)), 0, 0);
        int lit = 0;
        for (int y = 0; y < cells.height(); ++y)
            for (int x = 0; x < cells.width(); ++x)
                lit += !close(at(got, x, y), plain);
        QVERIFY(lit > cells.width() * cells.height() / 20);
        QVERIFY(lit < cells.width() * cells.height() * 2 / 3);
    }

    // The burst lays its backdrop on the screen's grid: centred on the control, rings sized in
    // screen pixels, the tint and the veil applied, at the time the rays have turned to.
    void burst_draws_its_backdrop_on_the_grid_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("veil");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("defeat, desktop")
            << QSizeF(1280, 720) << "derrota" << 2.0 << 0.6 << QColor(Qt::white);
        QTest::newRow("tie, phone, half tint") << QSizeF(390, 844) << "empate" << 0.5 << 0.6
                                               << QColor::fromRgbF(1.0f, 0.5f, 0.5f, 0.8f);
        QTest::newRow("defeat, no veil, odd size")
            << QSizeF(301, 199) << "derrota" << 7.0 << 0.0 << QColor(Qt::white);
    }
    void burst_draws_its_backdrop_on_the_grid() {
        QFETCH(QSizeF, size);
        QFETCH(QString, kind);
        QFETCH(double, seconds);
        QFETCH(double, veil);
        QFETCH(QColor, tint);
        Motion::reduced = false;
        engine::SceneTree tree;
        tree.setSceneRect(QRectF(QPointF(), size));
        auto* burst = new ResultBurst();
        burst->veil = veil;
        tree.screen_root()->add_child(burst);
        burst->set_size(size);
        burst->set_tint(engine::Tint::from_color(tint));
        burst->play(kind);
        QCOMPARE(burst->confetti_count(), 0); // nothing but the backdrop
        for (double t = 0; t < seconds - 1e-9; t += 0.25)
            tree.clock()->step(0.25);
        QCOMPARE(burst->time(), seconds);

        QImage screen(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::transparent);
        {
            QPainter p(&screen);
            tree.render(&p, QRectF(QPointF(), size), QRectF(QPointF(), size));
        }
        const engine::Tint t = engine::Tint::from_color(tint);
        const double pixel = ResultBurst::PIXEL;
        const QSize cells(int(std::ceil(size.width() / pixel)),
                          int(std::ceil(size.height() / pixel)));
        BurstBackdrop b;
        b.centre = QPointF(size.width(), size.height()) / 2 / pixel;
        b.turn = seconds * 0.12;
        b.rays = ResultBurst::RAYS;
        b.half_width = TAU / 2 / ResultBurst::RAYS * 0.45;
        b.rings = {150.0 / pixel, 100.0 / pixel, 60.0 / pixel};
        b.veil = t.apply(with_alpha(QColor::fromRgbF(0.02f, 0.02f, 0.08f), veil));
        b.ray = t.apply(with_alpha(burst->color(), burst->strength()));
        b.ring = t.apply(with_alpha(burst->color(), burst->strength() * 0.35));
        const QImage want = painted(b, cells);
        // Each cell is a block of the grid's size on the screen, in the cell's colour.
        QImage got(cells, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < cells.height(); ++y) {
            for (int x = 0; x < cells.width(); ++x) {
                const QPoint corner(x * int(pixel), y * int(pixel));
                const QRgb c = at(screen, corner.x(), corner.y());
                reinterpret_cast<QRgb*>(got.scanLine(y))[x] = c;
                for (int dy = 0; dy < int(pixel); ++dy)
                    for (int dx = 0; dx < int(pixel); ++dx)
                        if (screen.rect().contains(corner + QPoint(dx, dy)) &&
                            at(screen, corner.x() + dx, corner.y() + dy) != c)
                            QFAIL(qPrintable(
                                QStringLiteral("cell %1,%2 is not one colour").arg(x).arg(y)));
            }
        }
        int edges = 0;
        QCOMPARE(stray_cells(got, want, &edges), 0);
        QVERIFY2(edges < cells.width() + cells.height(), qPrintable(QString::number(edges)));
    }
};

QTEST_MAIN(TestResultBurst)
#include "tst_result_burst.moc"
