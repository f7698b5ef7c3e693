#include "support/snapshot.h"

#include "engine/scene_tree.h"

#include <QDir>
#include <QPainter>

bool snapshot(const QString& name, const QImage& image, int scale, const QColor& backdrop) {
    const QString dir = qEnvironmentVariable("ZV_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return true;
    if (image.isNull())
        return false;
    QDir().mkpath(dir);
    QImage out(image.size() * std::max(1, scale), QImage::Format_ARGB32_Premultiplied);
    out.fill(backdrop.isValid() ? backdrop : QColor(Qt::transparent));
    QPainter p(&out);
    p.drawImage(QRect(QPoint(), out.size()), image);
    p.end();
    return out.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool snapshot(const QString& name, engine::SceneTree& tree, const QSize& view, int scale,
              const QRect& part) {
    if (qEnvironmentVariableIsEmpty("ZV_SNAPSHOT_DIR"))
        return true;
    QImage image = tree.grab(view);
    if (!part.isNull())
        image = image.copy(part);
    return snapshot(name, image, scale);
}
