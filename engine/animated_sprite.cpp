/*
 * Turns elapsed time into a frame index and draws that frame's image. The playback state is an
 * animation name, a frame index and the fraction of that frame's time already used. _process()
 * moves the index and the fraction forward, and the setters reset them. Playback and set_frame()
 * change frames through _show_frame(), which refreshes the bounds before it signals, so listeners
 * see the new size. play() and pause() switch _playing and the process clock together.
 */
#include "engine/animated_sprite.h"

#include "core/rng.h"
#include "engine/texture_draw.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Time left over smaller than this is rounding, not a frame's worth of time.
constexpr double EPSILON = 1e-9;
} // namespace

AnimatedSprite::AnimatedSprite(const QString& name) : Node(name) {
    // Qt skips painting an item that has this flag set, so it must be off for the frame to appear.
    setFlag(ItemHasNoContents, false);
}

AnimatedSprite::AnimatedSprite(const SpriteFrames& frames, const QString& name)
    : AnimatedSprite(name) {
    set_sprite_frames(frames);
}

void AnimatedSprite::set_sprite_frames(const SpriteFrames& frames) {
    _frames = frames;
    if (!_frames.has_animation(_animation)) {
        const QStringList names = _frames.animation_names();
        const QString fallback = names.contains("default") ? QStringLiteral("default")
                                 : names.isEmpty()         ? QString()
                                                           : names.first();
        if (fallback != _animation) {
            _animation = fallback;
            emit animation_changed();
        }
    }
    // The kept index may lie past the end of the new animation: frame 7 of one with 4 frames
    // becomes 3. The inner max keeps the upper limit at 0 for an empty animation, as clamp needs
    // low <= high.
    _frame = std::clamp(_frame, 0, std::max(0, _frames.frame_count(_animation) - 1));
    _progress = 0.0;
    _refresh_bounds();
}

void AnimatedSprite::set_animation(const QString& name) {
    if (name == _animation)
        return;
    _animation = name;
    _frame = 0;
    _progress = 0.0;
    _refresh_bounds();
    // Signals go out last, so a handler finds the name, frame and bounds already matching.
    emit animation_changed();
    emit frame_changed();
}

bool AnimatedSprite::_at_end() const {
    const int count = _frames.frame_count(_animation);
    return count > 0 && _frame >= count - 1 && _progress >= 1.0 - EPSILON;
}

void AnimatedSprite::play(const QString& name) {
    if (!name.isEmpty())
        set_animation(name);
    // Only a finished animation that does not loop rewinds. Progress is reset separately because
    // _show_frame(0) does nothing when a one-frame animation is already on frame 0.
    if (!_frames.animation_loop(_animation) && _at_end()) {
        _progress = 0.0;
        _show_frame(0);
    }
    _playing = true;
    set_process(true);
}

void AnimatedSprite::stop() {
    pause();
    _progress = 0.0;
    _show_frame(0);
}

void AnimatedSprite::pause() {
    _playing = false;
    set_process(false);
}

void AnimatedSprite::set_frame(int frame) {
    _progress = 0.0;
    _show_frame(std::clamp(frame, 0, std::max(0, _frames.frame_count(_animation) - 1)));
}

void AnimatedSprite::set_random_frame(Rng& rng, int first, int last) {
    const int count = _frames.frame_count(_animation);
    if (count <= 0)
        return;
    if (last < 0 || last >= count)
        last = count - 1;
    first = std::clamp(first, 0, last);
    set_frame(int(rng.randi_range(first, last)));
}

void AnimatedSprite::set_speed_scale(double scale) {
    // At 0 the sprite still counts as playing, but _process() returns early and the frame holds.
    _speed_scale = std::max(0.0, scale);
}

void AnimatedSprite::set_flip_h(bool on) {
    _flip_h = on;
    update();
}

void AnimatedSprite::set_flip_v(bool on) {
    _flip_v = on;
    update();
}

void AnimatedSprite::set_centered(bool on) {
    _centered = on;
    _refresh_bounds();
}

void AnimatedSprite::set_offset(const QPointF& offset) {
    _offset = offset;
    _refresh_bounds();
}

void AnimatedSprite::_show_frame(int frame) {
    if (frame == _frame)
        return;
    _frame = frame;
    _refresh_bounds();
    emit frame_changed();
}

void AnimatedSprite::_refresh_bounds() {
    const QImage tex = current_texture();
    // Half sizes are floored to whole pixels: a 15 px wide frame starts at -7, not -7.5.
    QPointF at = _offset;
    if (_centered)
        at -= QPointF(std::floor(tex.width() / 2.0), std::floor(tex.height() / 2.0));
    set_bounds(QRectF(at, QSizeF(tex.size())));
    update();
}

void AnimatedSprite::_enter_tree() {
    // Playing started outside a tree registers now that there is a clock.
    if (_playing)
        set_process(true);
}

void AnimatedSprite::_process(double delta) {
    const int count = _frames.frame_count(_animation);
    const double fps = _frames.animation_speed(_animation) * _speed_scale;
    if (!_playing || count == 0 || fps <= 0.0)
        return;
    const bool loop = _frames.animation_loop(_animation);
    double remaining = delta;
    // Each round uses up the current frame's time or what is left of the delta; a frame whose
    // time is over moves on at once, so a frame shows for exactly its duration.
    for (int guard = 0; guard < 100000; ++guard) {
        if (_progress >= 1.0 - EPSILON) {
            if (_frame >= count - 1) {
                if (!loop) {
                    // Progress stays at 1, which is how _at_end() later tells play() to start
                    // over.
                    _progress = 1.0;
                    pause();
                    emit animation_finished();
                    return;
                }
                _progress = 0.0;
                _show_frame(0);
                emit animation_looped();
                // A handler may have stopped playback or cleared the animation; the rest of the
                // delta is then dropped.
                if (!_playing || _animation.isEmpty())
                    return;
            } else {
                _progress = 0.0;
                _show_frame(_frame + 1);
            }
        }
        if (remaining <= EPSILON)
            return;
        const double length = _frames.frame_duration(_animation, _frame) / fps;
        const double need = (1.0 - _progress) * length;
        // A frame of zero length uses no time, so only the round limit ends a loop made of such
        // frames. The division below is reached only when length is above zero.
        if (need <= remaining + EPSILON) {
            remaining -= need;
            _progress = 1.0;
        } else {
            _progress += remaining / length;
            return;
        }
    }
}

void AnimatedSprite::_draw(QPainter* painter) {
    const QImage tex = current_texture();
    if (tex.isNull())
        return;
    const QRectF target = boundingRect();
    if (_flip_h || _flip_v) {
        painter->save();
        // Scaling by -1 mirrors around the origin, so the centre is moved there and back. With the
        // centre at x = 10, a point at 4 lands on 16 and the target stays in place.
        const QPointF c = target.center();
        painter->translate(c);
        painter->scale(_flip_h ? -1.0 : 1.0, _flip_v ? -1.0 : 1.0);
        painter->translate(-c);
        draw::texture(painter, tex, target, effective_tint());
        painter->restore();
        return;
    }
    draw::texture(painter, tex, target, effective_tint());
}

} // namespace engine
