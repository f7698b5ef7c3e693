#pragma once

#include "engine/control.h"

#include <QImage>
#include <QMargins>

namespace engine {

// An image drawn as a nine-patch over the control: corners at their size, edges and centre
// stretched or tiled. The margins together are its minimum size.
class NinePatchRect : public Control {
    Q_OBJECT
public:
    explicit NinePatchRect(const QImage& image = {}, const QMargins& margins = {},
                           const QString& name = {});
    void set_texture(const QImage& image) { _image = image, update(); }
    void set_patch_margins(const QMargins& m);
    void set_tile(bool on) { _tile = on, update(); }
    void set_draw_center(bool on) { _center = on, update(); }

protected:
    QString _theme_type() const override { return QStringLiteral("NinePatchRect"); }
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;

private:
    QImage _image;
    QMargins _margins;
    bool _tile = false;
    bool _center = true;
};

} // namespace engine
