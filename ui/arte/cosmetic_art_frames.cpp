/*
 * Cuts the animated portrait backgrounds out of picture strips and attaches backgrounds and frames
 * to a box. The frames of a style are built once and kept in a shared cache; add_background plays
 * them in a clipped layer of its own, while add_frame stretches a FrameDecor over the whole box.
 * Both return false and leave the box untouched when it is null or the catalogue does not hold the
 * style.
 */
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/control.h"
#include "ui/motion.h"

engine::SpriteFrames CosmeticArt::background_frames(const QString& style) {
    const auto it = _background_frames.constFind(style);
    // A style without a picture is found here too, so its file is looked for only once.
    if (it != _background_frames.constEnd())
        return *it;
    engine::SpriteFrames frames;
    frames.add_animation(BACKGROUND_ANIMATION);
    frames.set_animation_speed(BACKGROUND_ANIMATION, BACKGROUND_FPS);
    frames.set_animation_loop(BACKGROUND_ANIMATION, true);
    const QImage strip = QImage(QStringLiteral(":/") + BACKGROUNDS + style + QStringLiteral(".png"))
                             .convertToFormat(QImage::Format_RGBA8888);
    if (!strip.isNull()) {
        for (int i = 0; i < BACKGROUND_FRAMES; ++i) {
            const QRect cell(QPoint(i * BACKGROUND_SIZE.width(), 0), BACKGROUND_SIZE);
            // Only cells lying wholly inside the strip become frames: one 100 px wide gives three
            // instead of four.
            if (strip.rect().contains(cell))
                frames.add_frame(BACKGROUND_ANIMATION, strip.copy(cell));
        }
    }
    _background_frames.insert(style, frames);
    return frames;
}

bool CosmeticArt::add_background(engine::Control* box, const QString& style, int k,
                                 QPointF portrait_at) {
    if (!box || !Cosmetics::in_catalog(QStringLiteral("fondo:") + style))
        return false;
    k = std::max(1, k);
    auto* inner = new engine::Control(QStringLiteral("Fondo"));
    inner->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    inner->set_clip_contents(true);
    box->add_child(inner);
    inner->set_anchors(0, 0, 1, 1);
    inner->set_offsets(1, 1, -1, -1);

    auto* sprite = new engine::AnimatedSprite(background_frames(style), QStringLiteral("Sprite"));
    sprite->set_centered(false);
    // One picture pixel covers k box pixels, so the offset below is multiplied by k too. With k =
    // 2 and the bust at (10, 10) the sprite lands at (7, 5).
    sprite->set_scale_xy(QPointF(k, k));
    // The inner control starts 1 px into the box.
    sprite->setPos(portrait_at - QPointF(1, 1) - QPointF(BACKGROUND_OFFSET) * k);
    sprite->set_animation(BACKGROUND_ANIMATION);
    inner->add_child(sprite);
    if (!Motion::reduced)
        sprite->play(BACKGROUND_ANIMATION);
    return true;
}

bool CosmeticArt::add_frame(engine::Control* box, const QString& style, int k) {
    if (!box || !Cosmetics::in_catalog(QStringLiteral("marco:") + style))
        return false;
    // This affects all children of the box, not just the frame; the background layer keeps its own
    // clipping.
    box->set_clip_contents(false);
    auto* frame = new FrameDecor(style, k, QStringLiteral("Marco"));
    frame->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    box->add_child(frame);
    frame->set_full_rect();
    return true;
}
