/*
 * Sizes a grid from its children and places them in it. One measuring pass finds the smallest
 * width of every column and height of every row, and marks those holding an expanding child. The
 * minimum size adds these up with the separations; sorting repeats the pass, hands out the space
 * beyond that minimum and sets the children row by row.
 */
#include "engine/grid_container.h"

#include <cmath>
#include <numeric>

namespace engine {

GridContainer::GridContainer(int columns, const QString& name)
    : Container(name), _columns(std::max(1, columns)) {}

void GridContainer::set_columns(int columns) {
    // At least one column, since _measure() divides by this number.
    _columns = std::max(1, columns);
    update_minimum_size();
    queue_sort();
}

void GridContainer::_measure(std::vector<double>* widths, std::vector<double>* heights,
                             std::vector<bool>* col_expand, std::vector<bool>* row_expand) const {
    const auto children = layout_children();
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 =
    // 3 rows, and no children give 0.
    const int rows = int((children.size() + _columns - 1) / _columns);
    widths->assign(_columns, 0.0);
    heights->assign(rows, 0.0);
    col_expand->assign(_columns, false);
    row_expand->assign(rows, false);
    for (int i = 0; i < children.size(); ++i) {
        const int c = i % _columns, r = i / _columns;
        const QSizeF m = children[i]->minimum_size();
        (*widths)[c] = std::max((*widths)[c], m.width());
        (*heights)[r] = std::max((*heights)[r], m.height());
        if (children[i]->h_size_flags() & EXPAND)
            (*col_expand)[c] = true;
        if (children[i]->v_size_flags() & EXPAND)
            (*row_expand)[r] = true;
    }
}

QSizeF GridContainer::_content_minimum_size() const {
    std::vector<double> w, h;
    std::vector<bool> ce, re;
    _measure(&w, &h, &ce, &re);
    const int hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
    // Columns without a child add no separation: 2 children in 4 columns count one gap, not three.
    const double cols_used = std::min<double>(_columns, layout_children().size());
    double width = std::accumulate(w.begin(), w.end(), 0.0) + hs * std::max(0.0, cols_used - 1);
    double height =
        std::accumulate(h.begin(), h.end(), 0.0) + vs * std::max(0.0, double(h.size()) - 1);
    return {width, height};
}

static void share(std::vector<double>& sizes, const std::vector<bool>& expand, double free) {
    const auto n = std::count(expand.begin(), expand.end(), true);
    if (n == 0 || free <= 0)
        return;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Added on top of the minimum, in whole pixels: 10 free pixels over 3 expanding columns
        // give 3 to each, and the last pixel stays empty.
        if (expand[i])
            sizes[i] += std::floor(free / n);
    }
}

void GridContainer::_sort() {
    std::vector<double> w, h;
    std::vector<bool> ce, re;
    _measure(&w, &h, &ce, &re);
    const QSizeF min = _content_minimum_size();
    share(w, ce, size().width() - min.width());
    share(h, re, size().height() - min.height());
    const int hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
    const auto children = layout_children();
    double y = 0;
    for (size_t r = 0; r < h.size(); ++r) {
        double x = 0;
        for (int c = 0; c < _columns; ++c) {
            const int i = int(r) * _columns + c;
            if (i >= children.size())
                break;
            fit_child_in_rect(children[i], QRectF(x, y, w[c], h[r]));
            x += w[c] + hs;
        }
        y += h[r] + vs;
    }
}

} // namespace engine
