#pragma once

#include "engine/tint.h"

#include <QMarginsF>
#include <QRectF>
#include <memory>

class QPainter;

namespace engine {

// How a control's panel is drawn, and the margins it keeps its content inside. Boxes are
// shared: several controls may hold the same one.
class StyleBox {
public:
    virtual ~StyleBox() = default;
    virtual void draw(QPainter* painter, const QRectF& rect, const Tint& tint) const;
    // The smallest size the box needs: its content margins.
    virtual QSizeF minimum_size() const;
    // How far past the rect it is given the box draws (a glow, expand margins).
    virtual QMarginsF draw_margins() const { return {}; }

    QMarginsF content_margins;
    void set_content_margins(double all) { content_margins = {all, all, all, all}; }
};

using StyleRef = std::shared_ptr<StyleBox>;

} // namespace engine

Q_DECLARE_METATYPE(engine::StyleRef)
