/*
 * Stages a duel's closing scene on the show's layer: a veil, a blinking title and one or two pixel
 * characters, chosen by the outcome string. play() queues the character's movement and the closing
 * wind-up on the main tween, while the title blinks on a side tween. The confetti and the
 * crumbling squares need no tween: they are nodes that advance themselves in _process and repaint
 * in _draw. A lost duel joins the two ways, as a callback on the main tween swaps the sprite for
 * an EndingPixels node built from its current picture.
 */
#include "ui/game/pvp_ending.h"

#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

const QList<QColor>& PvpEnding::COLORS() {
    // The literals carry no alpha byte, yet the colours are opaque, because QColor's constructor
    // from an RGB number ignores alpha.
    static const QList<QColor> c = {QColor(0xffd23f), QColor(0x2ac3de), QColor(0xe0369e),
                                    QColor(0x4cc25a), QColor(0xf07b28), QColor(0xa982e6)};
    return c;
}

PvpEnding::PvpEnding(Control* layer) : PvpEndShow(layer) {
    setObjectName(QStringLiteral("PvpEnding"));
}

// `x` is the left edge and `floor` the line under the feet, so the holder's top is floor minus the
// scaled height. The sprite sits inside a holder so that moves and extras such as the crown apply
// to the whole figure.
Control* PvpEnding::_netizen(const QString& animation, const QString& look, double x, double floor,
                             bool mirrored) {
    const QSizeF size(NetizenArt::SIZE.width() * SCALE, NetizenArt::SIZE.height() * SCALE);
    auto* holder = new Control(QStringLiteral("Figura"));
    holder->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    holder->set_rect(QRectF(QPointF(std::round(x), std::round(floor - size.height())), size));
    engine::AnimatedSprite* sprite = NetizenArt::sprite(animation, look);
    sprite->setObjectName(QStringLiteral("Dededod"));
    sprite->set_scale_xy(QPointF(SCALE, SCALE));
    sprite->set_flip_h(mirrored);
    holder->add_child(sprite);
    if (animation == QLatin1String("celebrar") && !Motion::reduced) {
        QPointer<engine::AnimatedSprite> sp(sprite);
        // Starts the celebration again each time it ends, so it lasts as long as the sprite does.
        connect(sprite, &engine::AnimatedSprite::animation_finished, sprite, [sp] {
            if (sp)
                sp->play(QStringLiteral("celebrar"));
        });
    }
    layer()->add_child(holder);
    return _own(holder);
}

// The rest position is read while the tween is being built, not while it plays, so several hops
// queued in a row all start and land on the same spot. One hop takes 0.26 s.
void PvpEnding::_hops(Tween* tw, Control* holder, double height) {
    const QPointF rest = holder->pos();
    _move(tw, holder, rest, rest - QPointF(0, height), 0.13, Trans::Quad, Ease::Out);
    _move(tw, holder, rest - QPointF(0, height), rest, 0.13, Trans::Quad, Ease::In);
}

void PvpEnding::_dissolve(Control* holder) {
    engine::AnimatedSprite* sprite = nullptr;
    // The assignment inside the condition leaves `sprite` null when no child is an AnimatedSprite;
    // the figure is then just hidden below.
    for (QGraphicsItem* item : holder->childItems())
        if ((sprite = dynamic_cast<engine::AnimatedSprite*>(item->toGraphicsObject())))
            break;
    const QImage picture = sprite ? sprite->current_texture() : QImage();
    if (!picture.isNull()) {
        Rng rng(QRandomGenerator::global()->generate64());
        QList<EndingPixels::Square> squares;
        const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
        const bool flip = sprite->is_flipped_h();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // A mirrored sprite is read from the opposite column, so the squares match what
                // was on screen: in a picture 32 wide, x = 0 reads column 31.
                QColor c = img.pixelColor(flip ? img.width() - 1 - x : x, y);
                if (c.alphaF() < 0.5)
                    continue;
                c.setAlphaF(1.0);
                EndingPixels::Square s;
                s.at = holder->pos() + QPointF(SCALE * x, SCALE * y);
                s.color = c;
                // Lower rows let go first. In a picture 32 high the bottom row waits 0 to 0.12 s
                // and the top row 0.62 to 0.74 s; the random part keeps a row from dropping as one
                // line.
                s.delay = 0.02 * (img.height() - 1 - y) + rng.randf_range(0.0, 0.12);
                squares.append(s);
            }
        auto* field = new EndingPixels(squares);
        field->set_rect(QRectF(QPointF(), layer()->size()));
        layer()->add_child(field);
        _own(field);
    }
    holder->setVisible(false);
}

void PvpEnding::play(const QString& outcome, const QString& me, const QString& rival,
                     const QString& title, const QColor& color, bool dark) {
    _begin();
    // Without motion or a layer nothing is built, but the caller still gets its finished signal.
    if (Motion::reduced || !layer()) {
        _finish_later();
        return;
    }
    const QSizeF area = layer()->size();
    const double floor = std::round(area.height() / 2.0 + 30.0);
    const double mid = area.width() / 2.0;
    const double fig_w = NetizenArt::SIZE.width() * SCALE;
    Control* veil = _veil(QStringLiteral("Final"), QColor::fromRgbF(0.02f, 0.01f, 0.06f));
    // A dark start sets the veil before the tween's first step, so the table does not show through
    // between the two shows.
    _set_alpha(veil, dark ? 0.9 : 0.0);
    Tween* tw = _start();
    if (dark)
        _alpha_steps(tw, veil, {0.9}, 0.05);
    else
        _alpha_steps(tw, veil, {0.35, 0.65, 0.9}, 0.05);

    engine::Label* label = _label(QStringLiteral("TituloFinal"), title, 28, color, 8);
    _place_label(label, mid, floor + 8.0);
    label->setVisible(false);
    Tween* blink = _side_tween();
    blink->tween_interval(0.35);
    // Five toggles starting with visible give on, off, on, off, on, so the title settles about 0.7
    // s after the start.
    _blink(blink, label, 5, 0.07, true, true);

    QPointer<PvpEnding> self(this);
    if (outcome == QLatin1String("ganar")) {
        auto* confetti = new EndingConfetti;
        // The size has to be set before add_child, because the confetti spreads its pieces over it
        // on entering the tree.
        confetti->set_rect(QRectF(QPointF(), area));
        layer()->add_child(confetti);
        _own(confetti);
        Control* holder = _netizen(QStringLiteral("celebrar"), me, mid - fig_w / 2.0, floor, false);
        auto* crown = new IconGlyph(QStringLiteral("corona"), Palette::GOLD, QStringLiteral("Corona"));
        crown->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        crown->set_rect(QRectF(QPointF(std::round(fig_w / 2.0 - 24.0), -30.0), QSizeF(48, 48)));
        holder->add_child(crown);
        _sound(QStringLiteral("victoria"));
        for (int i = 0; i < 3; ++i)
            _hops(tw, holder, 14);
        tw->tween_interval(1.6);
    } else if (outcome == QLatin1String("perder")) {
        Control* holder = _netizen(QStringLiteral("sorpresa"), me, mid - fig_w / 2.0, floor, false);
        _sound(QStringLiteral("fin"));
        QPointer<Control> hp(holder);
        tw->tween_interval(0.7);
        tw->tween_callback([self, hp] {
            if (self && hp)
                self->_dissolve(hp);
        });
        // Time for the squares to leave: on a layer 720 high the feet are at 390, and falling the
        // remaining 330 at 420 per second squared takes about 1.25 s.
        tw->tween_interval(0.5 + 1.2);
    } else {
        Control* mine =
            _netizen(QStringLiteral("descansar"), me, mid - 24.0 - fig_w, floor, false);
        Control* theirs = _netizen(QStringLiteral("descansar"), rival, mid + 24.0, floor, true);
        _sound(QStringLiteral("turno"));
        // All four hops are queued on one tween, so the figures take turns instead of jumping
        // together.
        _hops(tw, mine, 10);
        _hops(tw, theirs, 10);
        _hops(tw, mine, 10);
        _hops(tw, theirs, 10);
        tw->tween_interval(1.4);
    }
    _wind_up(tw, veil, {0.6, 0.3, 0.0});
}

EndingConfetti::EndingConfetti() : Control(QStringLiteral("Confeti")) {
    set_mouse_filter(engine::Control::MouseFilter::Ignore);
}

void EndingConfetti::_enter_tree() {
    Rng rng(QRandomGenerator::global()->generate64());
    const QSizeF s = size().isEmpty() ? QSizeF(1280, 720) : size();
    _pieces.clear();
    for (int i = 0; i < 70; ++i) {
        Piece p;
        p.x = rng.randf_range(0.0, s.width());
        // Pieces start above the top edge, spread over one full layer height, so they drift in
        // gradually rather than all at once.
        p.y = rng.randf_range(-s.height(), 0.0);
        p.speed = rng.randf_range(60.0, 130.0);
        p.side = int(rng.randi_range(2, 3));
        // The upper index must stay within COLORS(), which holds six entries.
        p.color = PvpEnding::COLORS().at(int(rng.randi_range(0, 5)));
        p.phase = rng.randf_range(0.0, 2.0 * M_PI);
        _pieces.append(p);
    }
    set_process(true);
}

void EndingConfetti::_process(double delta) {
    for (Piece& p : _pieces) {
        p.y += p.speed * delta;
        // Six radians per second is roughly one sway each second; the sine is used unscaled, so a
        // piece strays at most one unit to either side.
        p.phase += 6.0 * delta;
    }
    update();
}

void EndingConfetti::_draw(QPainter* painter) {
    for (const Piece& p : _pieces)
        painter->fillRect(QRectF(std::round(p.x + std::sin(p.phase)), std::round(p.y), p.side,
                                 p.side),
                          p.color);
}

EndingPixels::EndingPixels(const QList<Square>& squares)
    : Control(QStringLiteral("Pixeles")), _squares(squares) {
    set_mouse_filter(engine::Control::MouseFilter::Ignore);
    set_process(true);
}

// Each square stays in place until the shared clock reaches its own delay, then gathers speed from
// zero.
void EndingPixels::_process(double delta) {
    _clock += delta;
    for (Square& s : _squares) {
        if (_clock < s.delay)
            continue;
        s.speed += 420.0 * delta;
        s.fallen += s.speed * delta;
    }
    update();
}

void EndingPixels::_draw(QPainter* painter) {
    const double bottom = size().height();
    for (const Square& s : _squares) {
        const double y = s.at.y() + std::round(s.fallen);
        if (y > bottom)
            continue;
        // The side of 4 equals PvpEnding::SCALE, so squares that have not fallen yet tile the
        // picture without gaps; the two must change together.
        painter->fillRect(QRectF(s.at.x(), y, 4, 4), s.color);
    }
}
