/*
 * Stores animations in a hash by name. Methods that set or add go through _get() or
 * add_animation(), which create a missing animation, while readers, remove_frame() and
 * clear_frames() only look it up and fall back to a default or do nothing. Sheets are first cut
 * into separate images and then added one by one like other frames.
 */
#include "engine/sprite_frames.h"

#include <algorithm>

namespace engine {

void SpriteFrames::add_animation(const QString& name) {
    if (!_animations.contains(name))
        _animations.insert(name, Animation{});
}

QStringList SpriteFrames::animation_names() const {
    // The hash has no fixed order, so the names are sorted for a stable result.
    QStringList names = _animations.keys();
    names.sort();
    return names;
}

// The reference holds only until the hash is next changed, so use it at once.
SpriteFrames::Animation& SpriteFrames::_get(const QString& name) {
    add_animation(name);
    return _animations[name];
}

void SpriteFrames::set_animation_speed(const QString& name, double fps) {
    _get(name).fps = std::max(0.0, fps);
}

double SpriteFrames::animation_speed(const QString& name) const {
    auto it = _animations.constFind(name);
    // An unknown name answers as a new animation would.
    return it == _animations.constEnd() ? DEFAULT_FPS : it->fps;
}

void SpriteFrames::set_animation_loop(const QString& name, bool loop) {
    _get(name).loop = loop;
}

bool SpriteFrames::animation_loop(const QString& name) const {
    auto it = _animations.constFind(name);
    return it == _animations.constEnd() || it->loop;
}

void SpriteFrames::add_frame(const QString& name, const QImage& texture, double duration, int at) {
    QList<Frame>& frames = _get(name).frames;
    const Frame frame{texture, duration > 0.0 ? duration : 1.0};
    // An index past the end appends too: with two frames, at = 1 goes between them and at = 2
    // after them.
    if (at < 0 || at >= frames.size())
        frames.append(frame);
    else
        frames.insert(at, frame);
}

void SpriteFrames::set_frame(const QString& name, int index, const QImage& texture,
                             double duration) {
    // The lookup comes before the range check, so a bad index still creates the animation.
    QList<Frame>& frames = _get(name).frames;
    if (index < 0 || index >= frames.size())
        return;
    frames[index] = Frame{texture, duration > 0.0 ? duration : 1.0};
}

void SpriteFrames::remove_frame(const QString& name, int index) {
    auto it = _animations.find(name);
    if (it != _animations.end() && index >= 0 && index < it->frames.size())
        it->frames.removeAt(index);
}

void SpriteFrames::clear_frames(const QString& name) {
    auto it = _animations.find(name);
    if (it != _animations.end())
        it->frames.clear();
}

int SpriteFrames::frame_count(const QString& name) const {
    auto it = _animations.constFind(name);
    return it == _animations.constEnd() ? 0 : int(it->frames.size());
}

QImage SpriteFrames::frame_texture(const QString& name, int index) const {
    auto it = _animations.constFind(name);
    if (it == _animations.constEnd() || index < 0 || index >= it->frames.size())
        return {};
    return it->frames[index].texture;
}

double SpriteFrames::frame_duration(const QString& name, int index) const {
    auto it = _animations.constFind(name);
    if (it == _animations.constEnd() || index < 0 || index >= it->frames.size())
        return 1.0;
    return it->frames[index].duration;
}

QList<QImage> SpriteFrames::cut_sheet(const QImage& sheet, int columns, int rows) {
    QList<QImage> cells;
    if (sheet.isNull() || columns <= 0 || rows <= 0)
        return cells;
    // Whole-number division: a sheet 100 wide in 3 columns gives cells of 33, and the last pixel
    // column is unused. More columns than pixels gives 0 and so an empty list.
    const int w = sheet.width() / columns;
    const int h = sheet.height() / rows;
    if (w <= 0 || h <= 0)
        return cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.append(sheet.copy(c * w, r * h, w, h));
    return cells;
}

int SpriteFrames::add_frames_from_sheet(const QString& name, const QImage& sheet, int columns,
                                        int rows, int first, int count, double duration) {
    const QList<QImage> cells = cut_sheet(sheet, columns, rows);
    add_animation(name);
    first = std::max(0, first);
    // With 8 cells, first = 6 and count = 4, last is 8 and two frames are added; with first = 10
    // the loop does not run and the result is 0.
    const int last = count < 0 ? int(cells.size()) : std::min(int(cells.size()), first + count);
    for (int i = first; i < last; ++i)
        add_frame(name, cells[i], duration);
    return std::max(0, last - first);
}

} // namespace engine
