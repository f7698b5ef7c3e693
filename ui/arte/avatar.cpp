/*
 * Keeps a portrait sprite in step with the avatar's settings and size, and paints what lies behind
 * and over it. Each setter stores its value and calls _refresh(), which replaces the sprite if the
 * look has changed and places it again. _draw() paints the background, the portrait child comes
 * above it and the Ring child on top. Outside a tree _refresh() stops before making a portrait, so
 * _enter_tree() calls it again.
 */
#include "ui/arte/avatar.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Four bars or fills that leave the square's corner pixels out.
void fill_without_corners(QPainter* p, const QRectF& sq, const QColor& colour) {
    p->fillRect(QRectF(sq.x() + 1, sq.y(), sq.width() - 2, sq.height()), colour);
    p->fillRect(QRectF(sq.x(), sq.y() + 1, sq.width(), sq.height() - 2), colour);
}

} // namespace

// The ring layer "Aro": over the portrait, drawing only the ring.
class Avatar::Ring : public engine::Control {
public:
    explicit Ring(Avatar* owner) : Control(QStringLiteral("Aro")), _owner(owner) {
        set_mouse_filter(MouseFilter::Ignore);
    }

protected:
    void _draw(QPainter* p) override {
        // A framed avatar gets its border from Avatar::_draw() instead.
        if (_owner->_framed)
            return;
        const QRectF sq = _owner->square();
        if (sq.width() < 2)
            return;
        const QColor colour =
            effective_tint().apply(_owner->_active ? Palette::YELLOW : _owner->_ring_color);
        // An inactive 24 px avatar has a 1 px ring and an active one 2 px; from 30 px up it is 2
        // px either way.
        const double t = (_owner->_active || sq.width() >= 30) ? 2 : 1;
        const double inner = sq.width() - 2;
        p->fillRect(QRectF(sq.x() + 1, sq.y(), inner, t), colour);
        // On a QRectF, bottom() and right() are the position plus the size, so subtracting `t`
        // puts the bar exactly inside the edge. Each bar leaves out the corner pixels, to match
        // the background.
        p->fillRect(QRectF(sq.x() + 1, sq.bottom() - t, inner, t), colour);
        p->fillRect(QRectF(sq.x(), sq.y() + 1, t, inner), colour);
        p->fillRect(QRectF(sq.right() - t, sq.y() + 1, t, inner), colour);
    }

private:
    Avatar* _owner;
};

const QStringList& Avatar::NETIZENS() {
    return NetizenArt::COLORS;
}

Avatar::Avatar(const QString& name) : Control(name), _ring_color(Palette::CYAN) {
    set_mouse_filter(MouseFilter::Ignore);
    _ring = new Ring(this);
    add_child(_ring);
    set_clip_children(true);
}

Avatar::~Avatar() = default;

quint32 Avatar::text_hash(const QString& text) {
    quint32 h = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast matters for names outside ASCII: where char is signed, a byte above 127 would
        // be widened with its sign and give another hash.
        h ^= static_cast<quint8>(byte);
        h *= 16777619u;
    }
    return h;
}

QString Avatar::color_for(const QString& player_name) {
    const QStringList& free = Cosmetics::FREE_COLORS;
    // The remainder picks the position in FREE_COLORS, so the list must not be empty, and changing
    // its order or length gives existing names other colours.
    return free[static_cast<qsizetype>(text_hash(player_name) % quint32(free.size()))];
}

void Avatar::set_player_name(const QString& name) {
    _player_name = name;
    _refresh();
}

void Avatar::set_ring_color(const QColor& colour) {
    _ring_color = colour;
    _refresh();
}

void Avatar::set_active(bool on) {
    _active = on;
    _refresh();
}

void Avatar::set_netizen(const QString& look) {
    _netizen = look;
    _refresh();
}

void Avatar::set_framed(bool on) {
    _framed = on;
    if (on)
        set_custom_minimum_size(FRAMED_SIZE);
    // Framed avatars show the whole portrait box, which is not cut to the square.
    prepareGeometryChange();
    set_clip_children(!on);
    _refresh();
}

engine::AnimatedSprite* Avatar::portrait() const {
    return _portrait;
}

// Centres the largest square on whole pixels. A size of 33 x 20 gives a side of 20 at x =
// floor(6.5) = 6, y = 0.
QRectF Avatar::square() const {
    const double side = std::floor(qMin(size().width(), size().height()));
    return QRectF(std::floor((size().width() - side) / 2), std::floor((size().height() - side) / 2),
                  side, side);
}

QPainterPath Avatar::shape() const {
    QPainterPath path;
    const QRectF sq = square();
    // Below 2 px the bands would have a negative width, so the plain rectangle is used.
    if (_framed || sq.width() < 2) {
        path.addRect(local_rect());
        return path;
    }
    // The union of the two bands (winding fill: their overlap stays inside).
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(sq.x() + 1, sq.y(), sq.width() - 2, sq.height()));
    path.addRect(QRectF(sq.x(), sq.y() + 1, sq.width(), sq.height() - 2));
    return path.simplified();
}

QColor Avatar::_accent() const {
    // The same fallback as in _refresh(), so that the colour behind the portrait belongs to the
    // look shown.
    const QString look = _netizen.isEmpty() ? color_for(_player_name) : _netizen;
    return Palette::netizen_color(look);
}

void Avatar::_enter_tree() {
    _refresh();
}

void Avatar::_refresh() {
    update();
    _ring->set_size(size());
    _ring->update();
    if (!is_inside_tree())
        return;

    const QString look = _netizen.isEmpty() ? color_for(_player_name) : _netizen;
    // Only a new look, or a portrait that has been deleted, makes a new sprite. A change of size
    // or ring colour keeps the one in place.
    if (look != _shown || !_portrait) {
        if (_portrait) {
            // Hidden at once, so the old face does not show beside the new one while it waits to
            // be deleted.
            _portrait->setVisible(false);
            _portrait->release();
        }
        _portrait = NetizenArt::portrait(look);
        add_child(_portrait);
        // Added last, the portrait would cover the ring, so it is moved below it.
        move_child_first(_portrait);
        _shown = look;
    }

    const QSizeF s = size();
    if (_framed) {
        _portrait->set_scale_xy(QPointF(1, 1));
        _portrait->setPos(std::floor((s.width() - FRAMED_SIZE.width()) / 2) + 2,
                          std::floor((s.height() - FRAMED_SIZE.height()) / 2) + 3);
        return;
    }
    const double side = qMin(s.width(), s.height());
    const double k = side >= 48 ? 2 : 1;
    // The `face` point of the portrait lands on the avatar's centre. At 64 x 64 the scale is 2 and
    // the position (32 - 28, 32 - 24) = (4, 8); at 20 x 20 it is (-4, 0), and the clip cuts off
    // what sticks out.
    const QPointF face = side < 24 ? FACE_SMALL : FACE;
    _portrait->set_scale_xy(QPointF(k, k));
    _portrait->setPos(std::floor(s.width() / 2 - face.x() * k),
                      std::floor(s.height() / 2 - face.y() * k));
}

void Avatar::_draw(QPainter* p) {
    const QColor accent = _accent();
    if (_framed) {
        const QRectF box(std::floor((size().width() - FRAMED_SIZE.width()) / 2),
                         std::floor((size().height() - FRAMED_SIZE.height()) / 2),
                         FRAMED_SIZE.width(), FRAMED_SIZE.height());
        QColor border = accent;
        border.setAlphaF(0.8f);
        Palette::neon_box(border, Palette::darkened(accent, 0.78), 1, 0.0)
            ->draw(p, box, effective_tint());
        return;
    }
    const QRectF sq = square();
    if (sq.width() < 2)
        return;
    fill_without_corners(p, sq, effective_tint().apply(Palette::darkened(accent, 0.78)));
}
