/*
 * Gathers layout requests so that a burst of changes costs one _sort at the end of the frame.
 * Child, size and theme changes all go through queue_sort, with _queued marking a request in
 * waiting, and subclasses supply _sort, which can place children with fit_child_in_rect.
 */
#include "engine/container.h"

#include "engine/scene_tree.h"

#include <cmath>

namespace engine {

Container::Container(const QString& name) : Control(name) {
    set_mouse_filter(MouseFilter::Pass);
}

void Container::queue_sort() {
    if (_queued)
        return;
    _queued = true;
    if (SceneTree* t = tree()) {
        t->call_end_of_frame(this, [this] {
            // sort_now may have run in the meantime and cleared the flag, leaving nothing to do.
            if (_queued)
                sort_now();
        });
    }
}

void Container::sort_now() {
    // Cleared before sorting, so a change caused by _sort itself can queue another pass.
    _queued = false;
    _sort();
    emit sort_children();
}

void Container::_enter_tree() {
    // A sort asked for outside the tree had nowhere to wait; ask again now.
    _queued = false;
    queue_sort();
}

void Container::_child_layout_changed() {
    update_minimum_size();
    queue_sort();
}

void Container::_on_theme_changed() {
    update();
    queue_sort();
}

QList<Control*> Container::layout_children() const {
    QList<Control*> out;
    for (QGraphicsItem* item : childItems()) {
        auto* c = dynamic_cast<Control*>(item);
        // Visibility is judged relative to this container, so its children still count while the
        // container or an ancestor is hidden.
        if (c && c->isVisibleTo(this) && !c->is_releasing())
            out << c;
    }
    return out;
}

void Container::fit_child_in_rect(Control* child, const QRectF& rect) {
    const QSizeF min = child->minimum_size();
    QRectF r = rect;
    const int hf = child->h_size_flags(), vf = child->v_size_flags();
    if (!(hf & FILL)) {
        // In a rect 100 wide, a child with minimum 30 starts at 35 when centred and at 70 when at
        // the end.
        const double w = std::min(min.width(), rect.width());
        r.setWidth(w);
        if (hf & SHRINK_CENTER)
            r.moveLeft(rect.left() + std::floor((rect.width() - w) / 2));
        else if (hf & SHRINK_END)
            r.moveLeft(rect.right() - w);
    }
    if (!(vf & FILL)) {
        const double h = std::min(min.height(), rect.height());
        r.setHeight(h);
        if (vf & SHRINK_CENTER)
            r.moveTop(rect.top() + std::floor((rect.height() - h) / 2));
        else if (vf & SHRINK_END)
            r.moveTop(rect.bottom() - h);
    }
    // The minimum wins over the rect: a child that does not fit runs past the right or bottom
    // edge.
    r.setWidth(std::max(r.width(), min.width()));
    r.setHeight(std::max(r.height(), min.height()));
    child->set_rect(QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()),
                           std::round(r.height())));
}

} // namespace engine
