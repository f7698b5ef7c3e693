#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

namespace engine {

// Named animations for an AnimatedSprite: each has a speed in frames per second, a loop flag and
// frames; a frame is a texture and a duration factor, shown for factor / speed seconds. A value
// type: copies are cheap (images are shared) and independent, so a caller that wants other
// settings than a shared, cached set changes its own copy.
class SpriteFrames {
public:
    static constexpr double DEFAULT_FPS = 5.0;

    struct Frame {
        QImage texture;
        double duration = 1.0;
    };

    // An animation made without settings runs at DEFAULT_FPS and loops. Adding an existing name
    // keeps it as it is.
    void add_animation(const QString& name);
    bool has_animation(const QString& name) const { return _animations.contains(name); }
    void remove_animation(const QString& name) { _animations.remove(name); }
    QStringList animation_names() const; // sorted
    bool is_empty() const { return _animations.isEmpty(); }

    // Setters on an unknown animation create it first.
    void set_animation_speed(const QString& name, double fps);
    double animation_speed(const QString& name) const;
    void set_animation_loop(const QString& name, bool loop);
    bool animation_loop(const QString& name) const;

    // Appends (at < 0) or inserts a frame; a duration factor that is not positive becomes 1.
    void add_frame(const QString& name, const QImage& texture, double duration = 1.0, int at = -1);
    void set_frame(const QString& name, int index, const QImage& texture, double duration = 1.0);
    void remove_frame(const QString& name, int index);
    void clear_frames(const QString& name);
    int frame_count(const QString& name) const;
    QImage frame_texture(const QString& name, int index) const;
    double frame_duration(const QString& name, int index) const; // 1 for a frame out of range

    // The cells of a sheet of `columns` x `rows` equal cells, in reading order (left to right,
    // then top to bottom). A sheet that does not divide evenly loses its last pixels; a grid of
    // no cells or cells of no size gives nothing.
    static QList<QImage> cut_sheet(const QImage& sheet, int columns, int rows = 1);
    // Appends `count` cells of a sheet from cell `first` (count < 0: every cell from there) as
    // frames of the animation, and returns how many were added.
    int add_frames_from_sheet(const QString& name, const QImage& sheet, int columns, int rows = 1,
                              int first = 0, int count = -1, double duration = 1.0);

private:
    struct Animation {
        double fps = DEFAULT_FPS;
        bool loop = true;
        QList<Frame> frames;
    };
    Animation& _get(const QString& name);

    QHash<QString, Animation> _animations;
};

} // namespace engine
