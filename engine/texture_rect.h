#pragma once

#include "engine/control.h"

#include <QImage>

namespace engine {

// An image in a control, placed by a stretch mode. Nearest-neighbour unless set smooth.
class TextureRect : public Control {
    Q_OBJECT
public:
    enum class Stretch {
        Scale,
        Tile,
        Keep,
        KeepCentered,
        KeepAspect,
        KeepAspectCentered,
        KeepAspectCovered
    };

    explicit TextureRect(const QImage& image = {}, const QString& name = {});
    void set_texture(const QImage& image);
    const QImage& texture() const { return _image; }
    void set_stretch(Stretch s);
    void set_smooth(bool on);
    void set_flip(bool h, bool v);
    // The image's size counts as the minimum size unless this is off.
    void set_expand(bool on);
    // Where the image lands in local coordinates for the current size and mode.
    QRectF image_rect() const;

protected:
    QString _theme_type() const override { return QStringLiteral("TextureRect"); }
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;

private:
    QImage _image;
    QImage _flipped;
    Stretch _stretch = Stretch::Scale;
    bool _smooth = false;
    bool _flip_h = false, _flip_v = false;
    bool _expand = false;
};

} // namespace engine
