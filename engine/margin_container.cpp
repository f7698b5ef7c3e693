#include "engine/margin_container.h"

#include <cmath>

namespace engine {

QSizeF max_minimum_size(const QList<Control*>& children) {
    QSizeF out;
    for (Control* c : children)
        out = out.expandedTo(c->minimum_size());
    return out;
}

void MarginContainer::set_margins(int left, int top, int right, int bottom) {
    add_constant_override("margin_left", left);
    add_constant_override("margin_top", top);
    add_constant_override("margin_right", right);
    add_constant_override("margin_bottom", bottom);
}

QMarginsF MarginContainer::margins() const {
    return {double(theme_constant("margin_left")), double(theme_constant("margin_top")),
            double(theme_constant("margin_right")), double(theme_constant("margin_bottom"))};
}

QSizeF MarginContainer::_content_minimum_size() const {
    const QMarginsF m = margins();
    return max_minimum_size(layout_children()) + QSizeF(m.left() + m.right(), m.top() + m.bottom());
}

void MarginContainer::_sort() {
    const QRectF r = local_rect().marginsRemoved(margins());
    for (Control* c : layout_children())
        fit_child_in_rect(c, r);
}

} // namespace engine
