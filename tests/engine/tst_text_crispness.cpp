#include "engine/font_bank.h"
#include "engine/label.h"
#include "engine/scene_tree.h"

#include <QtTest>

using namespace engine;

namespace {

const QString SAMPLE = QStringLiteral("Configuración META MORPHIC ¿Sí? 0123 ñ");
const QColor INK(Qt::white);
const QColor OUTLINE(200, 40, 90);

struct Measure {
    int ink = 0;  // pixels of the text's own colours
    int soft = 0; // pixels in between: smoothing
    double share() const { return ink + soft ? double(soft) / (ink + soft) : 1.0; }
};

// A label of the pixel family drawn alone on the frame's ground, and its pixels sorted into
// the text's colours and everything in between.
Measure measure(int size, int outline) {
    SceneTree tree;
    tree.setSceneRect(0, 0, 900, 120);
    auto* label = new Label(SAMPLE);
    label->set_font_size(size);
    label->set_font_color(INK);
    if (outline > 0)
        label->set_outline(outline, OUTLINE);
    tree.add_child(label);
    label->set_rect(QRectF(QPointF(8.3, 8.6), QSizeF(880, 100))); // off the grid on purpose
    const QImage img = tree.grab(QSize(900, 120));
    const QColor ground = img.pixelColor(0, 0);
    Measure m;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == ground)
                continue;
            if (c == INK || (outline > 0 && c == OUTLINE))
                ++m.ink;
            else
                ++m.soft;
        }
    return m;
}

} // namespace

// The pixel font drawn hard-edged at every size the interface uses.
class TstTextCrispness : public QObject {
    Q_OBJECT
private slots:
    void pixel_text_is_hard_edged_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("outline");
        for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 30})
            QTest::addRow("%d px", size) << size << 0;
        for (int size : {14, 16, 24, 30})
            QTest::addRow("%d px outlined", size) << size << 3;
    }
    void pixel_text_is_hard_edged() {
        QFETCH(int, size);
        QFETCH(int, outline);
        const Measure m = measure(size, outline);
        QVERIFY2(m.ink > 200, qPrintable(QString::number(m.ink)));
        QVERIFY2(
            m.share() < 0.02,
            qPrintable(QStringLiteral("%1 of %2 pixels smoothed").arg(m.soft).arg(m.ink + m.soft)));
    }

    // Drawn at the largest crisp size that is not larger than asked (one pixel per cell at
    // least), in a room laid out for the asked size that always holds the drawn text.
    void drawn_size_fits_the_room_laid_out_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("laid_out");
        QTest::newRow("on the grid") << 10 << 10 << 10;
        QTest::newRow("between steps") << 13 << 10 << 13;
        QTest::newRow("just under a step") << 19 << 10 << 19;
        QTest::newRow("under one pixel a cell") << 9 << 10 << 10;
        QTest::newRow("large") << 24 << 20 << 24;
        QTest::newRow("below readable is kept") << 6 << 6 << 6;
    }
    void drawn_size_fits_the_room_laid_out() {
        QFETCH(int, size);
        QFETCH(int, drawn);
        QFETCH(int, laid_out);
        SceneTree tree;
        auto* label = new Label(SAMPLE);
        label->set_font_size(size);
        tree.add_child(label);
        QCOMPARE(label->theme_qfont().pixelSize(), laid_out);
        QCOMPARE(label->theme_drawn_qfont().pixelSize(), drawn);
        const QFontMetricsF layout(label->theme_qfont());
        const QFontMetricsF ink(label->theme_drawn_qfont());
        QVERIFY(layout.horizontalAdvance(SAMPLE) >= ink.horizontalAdvance(SAMPLE));
        QVERIFY(layout.height() >= ink.height());
        QCOMPARE(FontBank::drawn_size(QStringLiteral("Sans"), size),
                 size); // other families as asked
    }
};

QTEST_MAIN(TstTextCrispness)
#include "tst_text_crispness.moc"
