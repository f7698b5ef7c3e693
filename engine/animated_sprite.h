#pragma once

#include "engine/node.h"
#include "engine/sprite_frames.h"

class Rng;

namespace engine {

// A sprite that shows the frames of one animation of a SpriteFrames, advanced by its tree's
// frame clock while playing (so it follows pause and process modes). Each frame is shown for
// duration factor / (fps x speed scale) seconds. A looping animation wraps to frame 0 and emits
// animation_looped; one that does not loop stops on its last frame, once that frame's time is
// over, and emits animation_finished. Drawn nearest-neighbour with the node's tint, centred on
// the node's position unless set_centered(false) puts the frame's top-left corner there.
class AnimatedSprite : public Node {
    Q_OBJECT
public:
    explicit AnimatedSprite(const QString& name = {});
    AnimatedSprite(const SpriteFrames& frames, const QString& name = {});

    void set_sprite_frames(const SpriteFrames& frames);
    const SpriteFrames& sprite_frames() const { return _frames; }

    // Selects an animation and shows its first frame (nothing happens when it is already the
    // current one). An unknown name shows nothing.
    void set_animation(const QString& name);
    QString animation() const { return _animation; }

    // Plays `name` (empty: the current animation). Playing the animation that already plays
    // goes on where it is; a finished animation that does not loop starts over.
    void play(const QString& name = {});
    // Stops and goes back to the first frame.
    void stop();
    // Stops where it is; play() goes on from there.
    void pause();
    bool is_playing() const { return _playing; }

    void set_frame(int frame); // clamped to the animation; progress restarts
    int frame() const { return _frame; }
    double frame_progress() const { return _progress; } // 0..1 of the current frame's time
    // A uniformly drawn frame from `first` to `last` (last < 0: the last frame).
    void set_random_frame(Rng& rng, int first = 0, int last = -1);

    void set_speed_scale(double scale); // below 0 counts as 0
    double speed_scale() const { return _speed_scale; }
    void set_flip_h(bool on);
    bool is_flipped_h() const { return _flip_h; }
    void set_flip_v(bool on);
    bool is_flipped_v() const { return _flip_v; }
    void set_centered(bool on);
    bool is_centered() const { return _centered; }
    void set_offset(const QPointF& offset);
    QPointF offset() const { return _offset; }

    QImage current_texture() const { return _frames.frame_texture(_animation, _frame); }

signals:
    void frame_changed();
    void animation_changed();
    void animation_looped();
    void animation_finished();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    void _show_frame(int frame);
    void _refresh_bounds();
    bool _at_end() const;

    SpriteFrames _frames;
    QString _animation;
    int _frame = 0;
    double _progress = 0.0;
    double _speed_scale = 1.0;
    bool _playing = false;
    bool _flip_h = false;
    bool _flip_v = false;
    bool _centered = true;
    QPointF _offset;
};

} // namespace engine
