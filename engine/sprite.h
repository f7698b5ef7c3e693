#pragma once

#include "engine/node.h"

#include <QImage>

namespace engine {

// An image at a point of the world, centred on it by default, drawn nearest-neighbour with the
// node's tint, optionally flipped or cut to a region of the image.
class Sprite : public Node {
    Q_OBJECT
public:
    explicit Sprite(const QImage& image = {}, const QString& name = {});
    void set_texture(const QImage& image);
    const QImage& texture() const { return _image; }
    void set_centered(bool on);
    void set_offset(const QPointF& offset);
    void set_flip(bool h, bool v);
    void set_region(const QRect& region); // an empty region shows the whole image
    QRect region() const { return _region; }
    void set_smooth(bool on) { _smooth = on, update(); }

protected:
    void _draw(QPainter* painter) override;
    void _tint_changed() override { update(); }

private:
    void _refresh();
    QImage _image;
    QImage _shown;
    QRect _region;
    QPointF _offset;
    bool _centered = true;
    bool _flip_h = false, _flip_v = false;
    bool _smooth = false;
};

} // namespace engine
