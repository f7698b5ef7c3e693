#pragma once

#include "engine/control.h"

namespace engine {

// A control that lays out its child controls. A change of a child's minimum size, size flags
// or visibility, or of the container's own size, queues one sort for the end of the frame.
class Container : public Control {
    Q_OBJECT
public:
    explicit Container(const QString& name = {});

    void queue_sort();
    // Sorts now (tests and one-off measurements).
    void sort_now();
    // Places a child in `rect` following its size flags (fill, or its minimum size at the
    // start, centre or end of the rect), snapped to whole pixels.
    static void fit_child_in_rect(Control* child, const QRectF& rect);
    // The child controls that take part in layout: visible ones.
    QList<Control*> layout_children() const;

signals:
    void sort_children();

protected:
    virtual void _sort() = 0;
    void _enter_tree() override;
    void _on_resized() override { queue_sort(); }
    void _child_layout_changed() override;
    void _children_reordered() override { queue_sort(); }
    void _on_theme_changed() override;

private:
    bool _queued = false;
};

} // namespace engine
