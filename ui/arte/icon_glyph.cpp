/*
 * Turns an icon name into a drawing at paint time: _draw asks picture_for for a bitmap that fits
 * the shorter side and otherwise falls back to draw_figure. Bitmaps come through pixel_texture,
 * which resolves a name once into a hash shared by all instances, and button_icon keeps its
 * enlarged copies in that same hash. The hash and the lookup counter have no lock, so calls belong
 * on one thread.
 */
#include "ui/arte/icon_glyph.h"

#include "engine/texture_draw.h"
#include "ui/palette.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace {
// Class-wide and never emptied: a null image records a name or scale without a picture.
QHash<QString, QImage>& cache() {
    static QHash<QString, QImage> c;
    return c;
}
int g_lookups = 0;
} // namespace

IconGlyph::IconGlyph(const QString& icon, const QColor& color, const QString& name)
    : Control(name), _icon(icon), _color(color) {
    set_mouse_filter(MouseFilter::Ignore);
}

void IconGlyph::set_icon(const QString& icon) {
    if (icon == _icon)
        return;
    _icon = icon;
    update();
}

void IconGlyph::set_color(const QColor& color) {
    if (color == _color)
        return;
    _color = color;
    update();
}

QImage IconGlyph::pixel_texture(const QString& icon) {
    auto it = cache().constFind(icon);
    if (it != cache().constEnd())
        return *it;
    // Counted before the name is checked, so an empty or rejected name also adds one, but only the
    // first time.
    ++g_lookups;
    QImage img;
    // Only plain names map to files: a name is never a path.
    if (!icon.isEmpty() && !icon.contains(QLatin1Char('/')) && !icon.contains(QLatin1Char('\\')) &&
        !icon.contains(QLatin1String(".."))) {
        img =
            QImage(QStringLiteral(":/") + QLatin1String(PIXEL_DIR) + icon + QStringLiteral(".png"));
        if (!img.isNull())
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    cache().insert(icon, img);
    return img;
}

QImage IconGlyph::button_icon(const QString& icon, int scale) {
    scale = std::max(1, scale);
    // The suffix keeps enlarged copies apart from the originals in the shared hash: "x" at scale 2
    // is stored under "x@x2".
    const QString key = icon + QStringLiteral("@x") + QString::number(scale);
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    // This may insert into the same hash, so the iterator above must not be used past this point.
    const QImage base = pixel_texture(icon);
    QImage out;
    if (!base.isNull())
        out = scale == 1 ? base
                         : base.scaled(base.width() * scale, base.height() * scale,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    cache().insert(key, out);
    return out;
}

QImage IconGlyph::picture_for(const QString& icon, double side) {
    QImage img = pixel_texture(icon);
    // With a 32 px icon and a side of 20, the small variant is tried; if that is missing or also
    // wider than 20, the result is null.
    if (!img.isNull() && img.width() > side)
        img = pixel_texture(QLatin1String(MINI_PREFIX) + icon);
    if (img.isNull() || side < img.width())
        return {};
    return img;
}

int IconGlyph::file_lookups() {
    return g_lookups;
}

void IconGlyph::_draw(QPainter* painter) {
    const double s = std::min(size().width(), size().height());
    if (s <= 0)
        return;
    const QPointF c(size().width() / 2.0, size().height() / 2.0);
    const engine::Tint tint = effective_tint();
    const QImage img = picture_for(_icon, s);
    if (!img.isNull()) {
        // At least 1, since picture_for returns nothing wider than s. A 16 px icon in a side of 50
        // gets factor 3 and is drawn 48 px wide.
        const int factor = int(std::floor(s / img.width()));
        const double w = img.width() * factor, h = img.height() * factor;
        const QRectF target(std::floor(c.x() - w / 2), std::floor(c.y() - h / 2), w, h);
        engine::draw::texture(painter, img, target, tint * engine::Tint::from_color(_color));
        return;
    }
    draw_figure(painter, _icon, c, s, tint.apply(_color), tint.apply(Palette::BG_DEEP));
}
