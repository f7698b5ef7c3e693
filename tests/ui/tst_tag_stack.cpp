// Name tags of figures standing close rise until they overlap no other tag and no other body.
#include "ui/kit/tag_stack.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A figure as the rooms draw it, in stage pixels: a 32 x 48 body on the feet, a 40 x 12 tag
// 4 px above the head.
TagStack::Figure figure(QPointF feet) {
    return {QRectF(feet.x() - 20, feet.y() - 64, 40, 12), QRectF(feet.x() - 16, feet.y() - 48, 32, 48),
            feet.y()};
}

} // namespace

class TstTagStack : public QObject {
    Q_OBJECT

private slots:
    void two_figures_data() {
        QTest::addColumn<QPointF>("front");
        QTest::addColumn<QPointF>("back");
        QTest::addColumn<bool>("lifted");
        QTest::newRow("far apart") << QPointF(100, 200) << QPointF(200, 200) << false;
        QTest::newRow("side by side") << QPointF(100, 200) << QPointF(120, 199) << true;
        QTest::newRow("just behind") << QPointF(100, 200) << QPointF(104, 180) << true;
        QTest::newRow("well behind") << QPointF(100, 200) << QPointF(100, 120) << false;
    }
    void two_figures() {
        QFETCH(QPointF, front);
        QFETCH(QPointF, back);
        QFETCH(bool, lifted);
        // The farther figure listed first: order in the list does not decide, depth does.
        const QList<TagStack::Figure> figures{figure(back), figure(front)};
        const QList<QRectF> tags = TagStack::lift(figures);
        QCOMPARE(tags.at(0) != figures.at(0).tag || tags.at(1) != figures.at(1).tag, lifted);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(tags.at(i).x(), figures.at(i).tag.x()); // only ever straight up
            QVERIFY(tags.at(i).top() <= figures.at(i).tag.top());
            QVERIFY(!tags.at(i).intersects(figures.at(1 - i).body));
        }
        QVERIFY(!tags.at(0).intersects(tags.at(1)));
        // The nearer figure's tag stays the lower one.
        QVERIFY(tags.at(1).top() > tags.at(0).top() || !lifted);
    }

    // A crowd around one spot: no two tags overlap and no tag covers another body.
    void a_crowd() {
        QRandomGenerator rng(5);
        QList<TagStack::Figure> figures;
        for (int i = 0; i < 12; ++i)
            figures.append(figure(QPointF(300 + rng.bounded(60), 300 + rng.bounded(30))));
        const QList<QRectF> tags = TagStack::lift(figures);
        QCOMPARE(tags.size(), figures.size());
        for (int i = 0; i < tags.size(); ++i)
            for (int j = 0; j < tags.size(); ++j) {
                if (i == j)
                    continue;
                QVERIFY2(!tags.at(i).intersects(tags.at(j)), qPrintable(QString("%1 %2").arg(i).arg(j)));
                QVERIFY(!tags.at(i).intersects(figures.at(j).body));
            }
    }
};

QTEST_MAIN(TstTagStack)
#include "tst_tag_stack.moc"
