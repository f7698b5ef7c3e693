#pragma once

#include <QRectF>
#include <QString>
#include <QtTest>

// Fails the running test when `part` (scene units) is empty or not wholly inside `view`.
inline void verify_inside(const QRectF& view, const QRectF& part, const QString& what) {
    QVERIFY2(!part.isEmpty() && view.contains(part),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen")
                            .arg(what)
                            .arg(part.x())
                            .arg(part.y())
                            .arg(part.width())
                            .arg(part.height())));
}
