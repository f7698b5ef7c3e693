/*
 * Places tags one at a time, nearest figure first, raising each past whatever it overlaps until it
 * is free. The second lift() turns the resulting rectangles into relative moves of the screen's
 * items.
 */
#include "ui/kit/tag_stack.h"

#include <QGraphicsItem>

#include <algorithm>
#include <numeric>

namespace {

// The first of `obstacles` that `tag` overlaps, or nullptr.
const QRectF* overlapped(const QRectF& tag, const QList<QRectF>& obstacles) {
    for (const QRectF& r : obstacles)
        if (tag.intersects(r))
            return &r;
    return nullptr;
}

} // namespace

QList<QRectF> TagStack::lift(const QList<Figure>& figures) {
    QList<int> order(figures.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&figures](int a, int b) {
        return figures.at(a).depth > figures.at(b).depth;
    });
    QList<QRectF> out(figures.size());
    QList<QRectF> placed; // the tags placed so far
    for (int i : order) {
        // The bodies of all other figures count, whatever their depth; a tag may overlap its own
        // figure.
        QList<QRectF> obstacles = placed;
        for (int j = 0; j < figures.size(); ++j)
            if (j != i)
                obstacles.append(figures.at(j).body);
        QRectF tag = figures.at(i).tag;
        // Every lift clears one obstacle for good (the tag only rises), so this ends.
        for (qsizetype tries = obstacles.size(); tries >= 0; --tries) {
            const QRectF* hit = overlapped(tag, obstacles);
            if (!hit)
                break;
            // y grows downwards: a hit with its top at 40 puts the tag's bottom at 39. A tag
            // raised past one obstacle can meet another, hence the repeated check.
            tag.moveBottom(hit->top() - GAP);
        }
        out[i] = tag;
        placed.append(tag);
    }
    return out;
}

void TagStack::lift(const QList<Figure>& figures, const QList<Nodes>& nodes) {
    const QList<QRectF> lifted = lift(figures);
    for (qsizetype i = 0; i < lifted.size() && i < nodes.size(); ++i) {
        const double rise = lifted.at(i).top() - figures.at(i).tag.top();
        if (rise == 0.0)
            continue;
        // A relative move keeps whatever offset the item has from its tag rectangle.
        nodes.at(i).tag->moveBy(0, rise);
        if (nodes.at(i).bubble)
            nodes.at(i).bubble->moveBy(0, rise);
    }
}
