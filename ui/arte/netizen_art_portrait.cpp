// The portrait: the sheet row of a look's pose with its accessory and held item, its loop,
// and the framed portrait box.
#include "ui/arte/netizen_art.h"

#include "engine/animated_sprite.h"
#include "engine/panel.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/palette.h"

namespace {

// Multiplies each colour channel by 1 - f and leaves alpha alone, so f = 0.78 keeps 22% of the
// brightness.
QColor darkened(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() * (1 - f), c.greenF() * (1 - f), c.blueF() * (1 - f),
                            c.alphaF());
}

} // namespace

// Builds the whole row in three passes over the bare bust: accessory first, held item last. The
// held layer has to come after the accessory because its KEEP pixels undo what the accessory
// painted.
QImage NetizenArt::compose_portrait_row(const QImage& sheet_image, const QImage& overlay_image,
                                        const QImage& held_image, const QString& pose,
                                        bool* posed) {
    const QImage sheet = sheet_image.convertToFormat(QImage::Format_ARGB32);
    const int h = PORTRAIT_SIZE.height();
    const int cell_w = PORTRAIT_SIZE.width();
    // indexOf gives -1 for an unknown pose, so it lands on row 0 and is caught below together with
    // the empty pose. "cafe" has index 1, hence row 2, and needs a sheet at least 3 * 30 = 90
    // pixels high.
    int row = pose.isEmpty() ? 0 : static_cast<int>(POSES.indexOf(pose)) + 1;
    QString applied = pose;
    if (row <= 0 || (row + 1) * h > sheet.height()) {
        // A sheet that stops before the pose's row (or an unknown pose) shows the plain bust,
        // without the pose's head offsets and held item.
        row = 0;
        applied.clear();
    }
    if (posed)
        *posed = !applied.isEmpty();
    QImage out = sheet.copy(0, row * h, sheet.width(), h);
    if (out.isNull())
        return out;
    // Keeps the bare bust for KEEP. The two images share their pixels until the first setPixel on
    // `out` detaches it.
    const QImage body = out;

    const QImage overlay = overlay_image.convertToFormat(QImage::Format_ARGB32);
    const int width = qMin(overlay.width(), out.width());
    const int height = qMin(overlay.height(), h);
    // Only cells the overlay covers completely are drawn: an overlay 60 wide fills two cells,
    // because a third would need 84.
    for (int f = 0; !overlay.isNull() && (f + 1) * cell_w <= width; ++f) {
        const QPoint shift = pose_head(applied, f);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < cell_w; ++x) {
                const QRgb src = overlay.pixel(f * cell_w + x, y);
                if (qAlpha(src) == 0)
                    continue;
                const int tx = x + shift.x(), ty = y + shift.y();
                // Clips to the cell, not to the row. With a shift of +1, column 27 would otherwise
                // land on column 28, the first column of the next frame.
                if (tx < 0 || tx >= cell_w || ty < 0 || ty >= h)
                    continue;
                const int px = f * cell_w + tx;
                // ERASE is an opaque colour, so it must be recognised before blending or it would
                // be painted as magenta.
                out.setPixel(px, ty, src == ERASE ? 0 : over(out.pixel(px, ty), src));
            }
        }
    }

    // The held layer is laid out over the whole row and takes no head offset. Its visible pixels
    // replace what is there instead of blending, even when partly transparent.
    if (!applied.isEmpty() && !held_image.isNull()) {
        const QImage held = held_image.convertToFormat(QImage::Format_ARGB32);
        const int held_w = qMin(held.width(), out.width());
        const int held_h = qMin(held.height(), h);
        for (int y = 0; y < held_h; ++y) {
            for (int x = 0; x < held_w; ++x) {
                const QRgb src = held.pixel(x, y);
                // KEEP is opaque too, so this test has to come before the alpha test.
                if (src == KEEP)
                    out.setPixel(x, y, body.pixel(x, y));
                else if (qAlpha(src) != 0)
                    out.setPixel(x, y, src);
            }
        }
    }
    return out;
}

engine::SpriteFrames NetizenArt::portrait_set(const QImage& row, const QString& pose) {
    // A pose whose row is missing still keeps its own rhythm over the plain bust.
    const auto& steps = PORTRAIT_STEPS();
    // A pose without a loop of its own falls back to the plain loop stored under the empty name.
    const QList<QPair<int, double>> loop = steps.value(pose, steps.value(QString()));
    engine::SpriteFrames set;
    set.add_animation(PORTRAIT_ANIMATION);
    set.set_animation_speed(PORTRAIT_ANIMATION, PORTRAIT_FPS);
    set.set_animation_loop(PORTRAIT_ANIMATION, true);
    // Each step cuts its own cell, so an index may appear several times in a loop; index 2 starts
    // at x = 56.
    for (const auto& [index, factor] : loop)
        set.add_frame(PORTRAIT_ANIMATION,
                      row.copy(index * PORTRAIT_SIZE.width(), 0, PORTRAIT_SIZE.width(),
                               PORTRAIT_SIZE.height()),
                      factor);
    return set;
}

engine::SpriteFrames NetizenArt::portrait_frames(const QString& look) {
    const auto [colour, accessory] = parse(look);
    const QString pose = style(look).value(QStringLiteral("pose"));
    // The key holds just what changes the picture: colour, accessory and pose. Looks that differ
    // only in frame, name or background share one entry.
    QString key = QStringLiteral("retrato_") + netizen(colour, accessory);
    if (!pose.isEmpty())
        key += QLatin1Char('|') + pose;
    const auto cached = _frames.constFind(key);
    if (cached != _frames.constEnd())
        return *cached;

    const QImage sheet = is_skin(colour) ? CosmeticArt::skin_sheet(colour, true)
                                         : load(DIR + QStringLiteral("retrato_%1.png").arg(colour));
    const QImage overlay =
        accessory.isEmpty() ? QImage()
                            : load(DIR + QStringLiteral("retrato_accesorio_%1.png").arg(accessory));
    // The check keeps a name outside POSES from being turned into a file path; the null image then
    // skips the held pass.
    const QImage held = POSES.contains(pose)
                            ? load(DIR + QStringLiteral("retrato_pose_%1.png").arg(pose))
                            : QImage();
    const engine::SpriteFrames set =
        portrait_set(compose_portrait_row(sheet, overlay, held, pose), pose);
    _frames.insert(key, set);
    return set;
}

engine::Control* NetizenArt::portrait_box(const QString& look, int pixel_scale) {
    const int k = qMax(1, pixel_scale);
    auto* box = new engine::Panel(QStringLiteral("Retrato"));
    box->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    box->set_clip_contents(true);
    // Two spare pixels at each side, three above and one below the bust: at k = 2 the box is 60 x
    // 64 and the bust takes 56 x 60 from (2, 3).
    const QSizeF size(PORTRAIT_SIZE.width() * k + 4, PORTRAIT_SIZE.height() * k + 4);
    box->set_custom_minimum_size(size);
    box->set_size(size);
    QColor accent = Palette::netizen_color(look);
    QColor border = accent;
    border.setAlphaF(0.8f);
    box->add_stylebox_override(QStringLiteral("panel"),
                               Palette::neon_box(border, darkened(accent, 0.78), 1, 0.0));

    const QPointF at(2, 3);
    // Background, bust and frame are added in this order because siblings with equal Z stack in
    // insertion order.
    const QHash<QString, QString> pieces = style(look);
    if (pieces.contains(QStringLiteral("fondo")))
        CosmeticArt::add_background(box, pieces.value(QStringLiteral("fondo")), k, at);
    engine::AnimatedSprite* bust = portrait(look);
    bust->set_scale_xy(QPointF(k, k));
    bust->setPos(at);
    box->add_child(bust);
    if (pieces.contains(QStringLiteral("marco")))
        CosmeticArt::add_frame(box, pieces.value(QStringLiteral("marco")), k);
    return box;
}
