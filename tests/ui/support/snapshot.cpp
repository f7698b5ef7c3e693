/*
 * Turns a tree or an image into a PNG in the folder named by ZV_SNAPSHOT_DIR; the tree form grabs
 * an image and hands it to the image form.
 */
#include "support/snapshot.h"

#include "engine/scene_tree.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {
void failed(const QString& name) {
    // qFail records the failure and returns, so the calling test function runs on.
    QTest::qFail(qPrintable(QStringLiteral("the picture %1 could not be written").arg(name)),
                 __FILE__, __LINE__);
}
} // namespace

void snapshot(const QString& name, const QImage& image, int scale, const QColor& backdrop) {
    const QString dir = qEnvironmentVariable("ZV_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    if (image.isNull())
        return failed(name);
    QDir().mkpath(dir);
    // A scale of 0 or less counts as 1, which keeps the output from being empty.
    QImage out(image.size() * std::max(1, scale), QImage::Format_ARGB32_Premultiplied);
    out.fill(backdrop.isValid() ? backdrop : QColor(Qt::transparent));
    QPainter p(&out);
    p.drawImage(QRect(QPoint(), out.size()), image);
    p.end();
    if (!out.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
        failed(name);
}

void snapshot(const QString& name, engine::SceneTree& tree, const QSize& view, int scale,
              const QRect& part) {
    // Checked here as well, to spare drawing the tree when nothing will be written.
    if (qEnvironmentVariableIsEmpty("ZV_SNAPSHOT_DIR"))
        return;
    QImage image = tree.grab(view);
    if (!part.isNull())
        image = image.copy(part);
    snapshot(name, image, scale);
}
