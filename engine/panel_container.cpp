/*
 * Sizes, places and paints around one style box: its minimum size is added to that of the
 * children, its content margins shrink the rectangle all layout children share, and without a box
 * they get the whole control.
 */
#include "engine/panel_container.h"

#include "engine/margin_container.h"

#include <QPainter>

namespace engine {

QSizeF PanelContainer::_content_minimum_size() const {
    QSizeF extra;
    if (StyleRef box = theme_stylebox("panel"))
        extra = box->minimum_size();
    return max_minimum_size(layout_children()) + extra;
}

void PanelContainer::_sort() {
    QRectF r = local_rect();
    if (StyleRef box = theme_stylebox("panel"))
        r = r.marginsRemoved(box->content_margins);
    for (Control* c : layout_children())
        fit_child_in_rect(c, r);
}

void PanelContainer::_draw(QPainter* painter) {
    if (StyleRef box = theme_stylebox("panel"))
        box->draw(painter, local_rect(), effective_tint());
}

} // namespace engine
