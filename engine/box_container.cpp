/*
 * Lays out children along one axis in two steps: _content_minimum_size() reports the room they
 * need, and _sort() divides the room they get. Both measure along the chosen axis and count a
 * separation only between neighbours, so their sums agree.
 */
#include "engine/box_container.h"

#include <cmath>

namespace engine {

BoxContainer::BoxContainer(bool vertical, const QString& name)
    : Container(name), _vertical(vertical) {}

void BoxContainer::set_vertical(bool vertical) {
    if (vertical == _vertical)
        return;
    _vertical = vertical;
    // Turning swaps the axes, so the minimum size changes as well as the positions.
    update_minimum_size();
    queue_sort();
}

void BoxContainer::set_alignment(Align a) {
    _align = a;
    queue_sort();
}

// Lengths add up along the axis and the largest wins across it. Three 20 px children with
// separation 4 need 3 x 20 + 2 x 4 = 68 px.
QSizeF BoxContainer::_content_minimum_size() const {
    const auto children = layout_children();
    const int sep = theme_constant("separation");
    double along = 0, across = 0;
    for (Control* c : children) {
        const QSizeF m = c->minimum_size();
        along += _vertical ? m.height() : m.width();
        across = std::max(across, _vertical ? m.width() : m.height());
    }
    if (!children.isEmpty())
        along += sep * (children.size() - 1);
    return _vertical ? QSizeF(across, along) : QSizeF(along, across);
}

void BoxContainer::_sort() {
    const auto children = layout_children();
    if (children.isEmpty())
        return;
    const int sep = theme_constant("separation");
    const double avail = _vertical ? size().height() : size().width();
    const double cross = _vertical ? size().width() : size().height();
    const int n = int(children.size());

    std::vector<double> mins(n), sizes(n);
    std::vector<bool> expands(n), fixed(n, false);
    // Space left for expanders: separations come off here, and the minimums of the other children
    // in the loop below.
    double stretch_space = avail - sep * (n - 1);
    double ratio_sum = 0;
    bool any_expand = false;
    for (int i = 0; i < n; ++i) {
        const QSizeF m = children[i]->minimum_size();
        mins[i] = _vertical ? m.height() : m.width();
        const int flags = _vertical ? children[i]->v_size_flags() : children[i]->h_size_flags();
        expands[i] = flags & EXPAND;
        sizes[i] = mins[i];
        if (expands[i]) {
            any_expand = true;
            ratio_sum += children[i]->stretch_ratio();
        } else {
            stretch_space -= mins[i];
        }
    }
    // Expanders whose share falls below their minimum keep the minimum; the others share
    // what is left, until no share is too small.
    bool again = any_expand;
    // With 100 px, no separation, equal ratios and minimums of 70 and 10, both shares are 50. The
    // first child is fixed at 70, and the second then gets 30. Each fix changes the other shares,
    // so the scan restarts; it ends because every repeat fixes one more child.
    while (again) {
        again = false;
        for (int i = 0; i < n; ++i) {
            if (!expands[i] || fixed[i])
                continue;
            const double share =
                ratio_sum > 0 ? stretch_space * children[i]->stretch_ratio() / ratio_sum : 0;
            if (share < mins[i]) {
                fixed[i] = true;
                stretch_space -= mins[i];
                ratio_sum -= children[i]->stretch_ratio();
                again = true;
                break;
            }
        }
    }
    double used = 0;
    for (int i = 0; i < n; ++i) {
        // Shares are floored to whole pixels, so a few may stay free at the end. With a ratio sum
        // of 0, expanders keep their minimum.
        if (expands[i] && !fixed[i] && ratio_sum > 0)
            sizes[i] = std::floor(stretch_space * children[i]->stretch_ratio() / ratio_sum);
        used += sizes[i];
    }
    used += sep * (n - 1);
    double pos = 0;
    // Expanders take the free space themselves, so alignment matters only without them.
    if (!any_expand) {
        if (_align == Align::Center)
            pos = std::floor((avail - used) / 2);
        else if (_align == Align::End)
            pos = avail - used;
    }
    for (int i = 0; i < n; ++i) {
        const QRectF slot =
            _vertical ? QRectF(0, pos, cross, sizes[i]) : QRectF(pos, 0, sizes[i], cross);
        fit_child_in_rect(children[i], slot);
        pos += sizes[i] + sep;
    }
}

} // namespace engine
