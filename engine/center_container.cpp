/*
 * Centres each laid-out child separately at its minimum size, so several children overlap.
 */
#include "engine/center_container.h"

#include "engine/margin_container.h"

#include <cmath>

namespace engine {

QSizeF CenterContainer::_content_minimum_size() const {
    return max_minimum_size(layout_children());
}

void CenterContainer::_sort() {
    for (Control* c : layout_children()) {
        const QSizeF m = c->minimum_size();
        // Width 101 and a child of 40 give 30, not 30.5.
        c->set_rect(QRectF(std::floor((size().width() - m.width()) / 2),
                           std::floor((size().height() - m.height()) / 2), m.width(), m.height()));
    }
}

} // namespace engine
