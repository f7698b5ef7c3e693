// Reactions on body and pet sprites, and their speech bubbles.
#include "ui/arte/netizen_art.h"

#include "engine/animated_sprite.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "ui/art_palette.h"
#include "ui/motion.h"

#include <QPointer>

namespace {

// The reaction names are also animation names, which is how start_reaction can tell from the
// sprite alone that a reaction is running.
const QString CELEBRAR = QStringLiteral("celebrar");
const QString SORPRESA = QStringLiteral("sorpresa");

// Height of the hop in the sprite's own pixels. The rise and fall take 0.28 together, and the
// bubble's three phases add up to 1.25.
constexpr double HOP = 4.0;
constexpr double HOP_UP = 0.12;
constexpr double HOP_DOWN = 0.16;
constexpr double BUBBLE_GROW = 0.15;
constexpr double BUBBLE_STAY = 0.8;
constexpr double BUBBLE_FADE = 0.3;

void start_reaction(engine::AnimatedSprite* s, const QString& reaction) {
    // Checked again although react() did so, because after a delay the sprite may have begun
    // releasing in the meantime.
    if (!s || s->is_releasing())
        return;
    if (s->animation() == CELEBRAR || s->animation() == SORPRESA)
        return; // reactions never stack
    if (!s->sprite_frames().has_animation(reaction))
        return; // nothing would play, and nothing would ever bring the figure back
    // Must be read before play(): afterwards it would name the reaction itself, and the handler
    // below would start that again instead of the old animation.
    const QString before = s->animation();
    s->play(reaction);
    NetizenArt::_emote(s, reaction);
    if (reaction == CELEBRAR) {
        QPointer<engine::AnimatedSprite> hop(s);
        // Replaces only the vertical offset and keeps the current x. The value is negated because
        // y grows downwards.
        auto lift = [hop](const QVariant& v) {
            if (hop)
                hop->set_offset(QPointF(hop->offset().x(), -v.toDouble()));
        };
        engine::Tween* t = s->create_tween();
        t->tween_method(lift, 0.0, HOP, HOP_UP)
            .set_trans(engine::Trans::Quad)
            .set_ease(engine::Ease::Out);
        // Ends on exactly 0, so the hop leaves no vertical offset behind.
        t->tween_method(lift, HOP, 0.0, HOP_DOWN)
            .set_trans(engine::Trans::Quad)
            .set_ease(engine::Ease::In);
    }
    QPointer<engine::AnimatedSprite> guard(s);
    // An empty name means the sprite was playing nothing before, so it is stopped instead of being
    // sent back to an animation.
    s->when(s, &engine::AnimatedSprite::animation_finished, [guard, before] {
        if (!guard)
            return;
        if (before.isEmpty())
            guard->stop();
        else
            guard->play(before);
    });
}

} // namespace

void NetizenArt::react(engine::AnimatedSprite* sprite, const QString& reaction, double delay) {
    if (Motion::reduced || !sprite || sprite->is_releasing())
        return;
    if (delay <= 0) {
        start_reaction(sprite, reaction);
        return;
    }
    // The guard turns the delayed call into a no-op if the sprite is deleted while waiting. The
    // running animation is examined only when the delay ends, so of two pending reactions the
    // later one may be dropped.
    QPointer<engine::AnimatedSprite> guard(sprite);
    sprite->after(delay, [guard, reaction] {
        if (guard)
            start_reaction(guard, reaction);
    });
}

QImage NetizenArt::emote_texture(const QString& reaction) {
    const auto cached = _emote_textures.constFind(reaction);
    if (cached != _emote_textures.constEnd())
        return *cached;
    const auto symbol = EMOTES().constFind(reaction);
    // An unknown reaction gives a null image and is not cached; _emote then shows no bubble.
    if (symbol == EMOTES().constEnd())
        return {};
    QImage img(9, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb ink = ArtPalette::c(QStringLiteral("noche")).rgba();
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 7; ++x)
            img.setPixel(x, y, white);
    // The border skips the four corners, (0, 0), (8, 0), (0, 7) and (8, 7), which stay transparent
    // and make the bubble look rounded.
    for (int x = 1; x <= 7; ++x) {
        img.setPixel(x, 0, ink);
        img.setPixel(x, 7, ink);
    }
    for (int y = 1; y <= 6; ++y) {
        img.setPixel(0, y, ink);
        img.setPixel(8, y, ink);
    }
    // The tail: a white pixel between two ink ones in row 8, and its tip in row 9.
    img.setPixel(3, 8, ink);
    img.setPixel(4, 8, white);
    img.setPixel(5, 8, ink);
    img.setPixel(4, 9, ink);
    const QRgb colour = ArtPalette::c(symbol->second).rgba();
    const QStringList& rows = symbol->first;
    // The symbol starts at (2, 1), so 5 x 5 characters cover columns 2 to 6 and rows 1 to 5,
    // inside the white area of columns 1 to 7 and rows 1 to 6. A symbol wider than 6 would run
    // over the border.
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != QLatin1Char('.'))
                img.setPixel(2 + x, 1 + y, colour);
    _emote_textures.insert(reaction, img);
    return img;
}

void NetizenArt::_emote(engine::AnimatedSprite* sprite, const QString& reaction) {
    if (!sprite)
        return;
    const QImage texture = emote_texture(reaction);
    if (texture.isNull())
        return;
    // The width of the current animation's first frame places the bubble, so wider pets work too.
    // A 16-pixel body puts it at x = 13, overlapping the last three columns.
    const QImage first = sprite->sprite_frames().frame_texture(sprite->animation(), 0);
    const int width = first.isNull() ? 16 : first.width();
    auto* bubble = new engine::Sprite(texture, QStringLiteral("Burbuja"));
    bubble->set_centered(false);
    bubble->setPos(width - 3, 0);
    bubble->set_scale_xy(QPointF(0, 0));
    sprite->add_child(bubble);
    engine::Tween* t = bubble->create_tween();
    t->tween_property(bubble, "scale_xy", QPointF(1, 1), BUBBLE_GROW)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    t->tween_interval(BUBBLE_STAY);
    t->tween_property(bubble, "opacity", 0.0, BUBBLE_FADE);
    // The bubble releases itself once faded, so repeated reactions do not pile up children on the
    // sprite.
    QPointer<engine::Sprite> guard(bubble);
    t->tween_callback([guard] {
        if (guard)
            guard->release();
    });
}
