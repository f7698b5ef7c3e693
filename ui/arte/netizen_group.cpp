/*
 * Shows a small scene in two layers: a backdrop painted from the accent and the current size, and
 * child items for the figures and the emblem on top. Entering the tree builds the children once
 * from the properties set by then and places them. Later resizes only move them, while each
 * repaint generates the sky and skyline afresh. Cast size and emblem therefore have to be set
 * before that first entry.
 */
#include "ui/arte/netizen_group.h"

#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "ui/art_palette.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QPainter>

#include <cmath>

namespace {

QColor darkened(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() * (1 - f), c.greenF() * (1 - f), c.blueF() * (1 - f), c.alphaF());
}

// Moves each channel towards 1 by the fraction f: with f = 0.45 a channel of 0.2 becomes 0.56.
QColor lightened(const QColor& c, double f) {
    auto up = [f](double v) { return v + (1 - v) * f; };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), c.alphaF());
}

QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Nearest multiple of 2.
double snap2(double v) { return std::round(v / 2.0) * 2.0; }

} // namespace

NetizenGroup::NetizenGroup(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
}

void NetizenGroup::set_accent(const QColor& accent) {
    _accent = accent;
    update();
}

QImage NetizenGroup::triangle(const QColor& light, const QColor& dark) {
    QImage image(15, 14, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    for (int y = 0; y < 14; ++y) {
        // Half-width of the row around column 7: 0 at the tip, 3 in row 6 and 7 in row 13, which
        // fills all 15 columns.
        const int r = static_cast<int>(std::round(7.0 * y / 13.0));
        for (int x = 7 - r; x <= 7 + r; ++x)
            image.setPixel(x, y, light.rgba());
        if (y >= 6 && y <= 11) {
            // The mark widens from one pixel in row 6 to seven in row 11. There the triangle is 13
            // wide, so three light pixels remain on each side.
            const int q = static_cast<int>(std::round(3.0 * (y - 6) / 5.0));
            for (int x = 7 - q; x <= 7 + q; ++x)
                image.setPixel(x, y, dark.rgba());
        }
    }
    return image;
}

void NetizenGroup::_enter_tree() {
    engine::Control::_enter_tree();
    // A control that leaves the tree and enters again keeps its children; building twice would add
    // a second cast and emblem.
    if (!_built)
        _build();
}

void NetizenGroup::_build() {
    _built = true;
    set_clip_contents(true);
    if (_emblem == QLatin1String("vs"))
        _count = 2;
    // Stored back so that count() reports the real number: 0 becomes 2 and 9 becomes 4.
    _count = qBound(2, _count, 4);

    _cast = NetizenArt::variety(_count, _color_seed);
    for (int i = 0; i < _cast.size(); ++i) {
        engine::AnimatedSprite* body = NetizenArt::sprite(QStringLiteral("descansar"), _cast[i]);
        body->set_scale_xy(QPointF(SCALE, SCALE));
        if (_count == 3 && i == 1)
            body->setZValue(1); // the middle one stands in front of the other two
        add_child(body);
        _sprites.append(body);
    }

    const QColor light = lightened(_accent, 0.45);
    if (_emblem == QLatin1String("vs")) {
        auto* label = new engine::Label(QStringLiteral("VS"), QStringLiteral("Emblema"));
        label->set_theme_type_variation(QStringLiteral("Titulo"));
        label->set_font_size(12);
        label->set_font_color(Palette::YELLOW);
        label->set_outline(4, Palette::BG_DEEP);
        label->set_mouse_filter(MouseFilter::Ignore);
        _emblem_item = label;
    } else if (_emblem == QLatin1String("candado")) {
        auto* glyph = new IconGlyph(QStringLiteral("candado"), light, QStringLiteral("Emblema"));
        glyph->set_size(QSizeF(14, 14));
        _emblem_item = glyph;
    } else {
        auto* sprite = new engine::Sprite(triangle(light, darkened(_accent, 0.7)),
                                          QStringLiteral("Emblema"));
        // _layout computes top-left corners, so the sprite must not be centred on its position.
        sprite->set_centered(false);
        _emblem_item = sprite;
    }
    // Above the middle figure of a trio, which has Z 1.
    _emblem_item->setZValue(2);
    add_child(_emblem_item);
    _layout();
}

// Resizes before the build are ignored, since _build ends with a layout of its own.
void NetizenGroup::_on_resized() {
    if (_built)
        _layout();
}

void NetizenGroup::_layout() {
    const double w = size().width(), h = size().height();
    const int n = static_cast<int>(_sprites.size());
    if (n == 0)
        return;
    // The spacing shrinks on narrow cards so the row still fits: four figures stand 30 apart at
    // width 180 but 20 apart at width 90.
    const double spacing = std::min(n == 3 ? 36.0 : 30.0, w / (n + 0.5));
    // This is the top edge of the bodies, not their soles. A body is 24 * 2 = 48 high, so it
    // reaches 6 pixels past the bottom, where the control clips it: at h = 100 it spans 58 to 106.
    const double feet = h - 48 + 6;
    for (int i = 0; i < n; ++i) {
        // Position relative to the centre: -1, 0, 1 for three and -1.5 to 1.5 for four. A pair is
        // widened from 0.5 to 0.8 on either side, which leaves room for the emblem between them.
        double slot = i - (n - 1) / 2.0;
        if (n == 2)
            slot *= 1.6;
        const double x = w / 2 + slot * spacing - 16;
        // The outer figures of three or four stand 4 pixels higher, as if further back. A pair is
        // excluded because its slots of 0.8 would pass the test as well.
        const double y = feet - ((std::abs(slot) >= 0.6 && n != 2) ? 4 : 0);
        // Even coordinates keep the doubled art pixels on one common grid. Figures right of the
        // centre are mirrored; one exactly at the centre is not.
        _sprites[i]->setPos(snap2(x), snap2(y));
        _sprites[i]->set_flip_h(slot > 0);
    }
    QPointF at;
    // "VS" sits low between the pair. Otherwise the emblem goes over the middle figure's head when
    // the count is odd, using its snapped position, and over the centre of the row when even; 7 is
    // half the emblem's width.
    if (_emblem == QLatin1String("vs"))
        at = QPointF(std::floor(w / 2 - 9), std::floor(feet + 10));
    else if (n % 2 == 1)
        at = QPointF(std::floor(_sprites[n / 2]->pos().x() + 16 - 7),
                     std::floor(_sprites[n / 2]->pos().y() - 10));
    else
        at = QPointF(std::floor(w / 2 - 7), std::floor(feet - 10));
    _emblem_item->setPos(at);
}

void NetizenGroup::_draw(QPainter* painter) {
    const engine::Tint tint = effective_tint();
    const int w = static_cast<int>(size().width()), h = static_cast<int>(size().height());
    if (w <= 0 || h <= 0)
        return;

    // Sky: six bands, darkest at the top.
    const QColor top = darkened(_accent, 0.85), bottom = darkened(_accent, 0.6);
    // The extra pixel hides rounding gaps: at h = 100 the bands start at 0, 16, 33, 50, 66 and 83,
    // up to 17 apart, and each is 18 high.
    const int band = static_cast<int>(std::ceil(h / 6.0)) + 1;
    for (int i = 0; i < 6; ++i) {
        const int y = static_cast<int>(std::floor(h * i / 6.0));
        painter->fillRect(QRect(0, y, w, band), tint.apply(blend(top, bottom, i / 6.0)));
    }

    // Skyline: the same generator seed on every draw and every client.
    Rng rng(11);
    const QColor building = tint.apply(darkened(_accent, 0.72));
    QColor window = ArtPalette::c("amarillo");
    window.setAlphaF(0.55f);
    window = tint.apply(window);
    for (int x = 0; x < w;) {
        const int bw = 2 * static_cast<int>(rng.randi_range(5, 11));
        const int bh = 2 * static_cast<int>(rng.randi_range(6, 16));
        painter->fillRect(QRect(x, h - bh, bw - 2, bh), building);
        // One random draw per window, lit or not. Their number depends only on the building's
        // height, so resizing the card adds or removes buildings on the right without changing the
        // others.
        for (int wy = h - bh + 4; wy < h - 2; wy += 6) {
            if (rng.randf() < 0.5)
                painter->fillRect(QRect(x + 4, wy, 2, 2), window);
        }
        x += bw;
    }

    // Ground.
    painter->fillRect(QRect(0, h - 2, w, 2), tint.apply(darkened(_accent, 0.3)));
}
