/*
 * Lays out one content control, offsets it by a clamped scroll position and paints bars over it.
 * _sort() is where sizes settle: it sizes the content, clamps the scroll against the range that
 * follows from that size, then places the content. The setters and the wheel change _scroll and go
 * straight to _place_content(), with no new layout. The ranges are read from the content's present
 * size, so they follow a change of content only after a sort.
 */
#include "engine/scroll_container.h"

#include "engine/node.h"

#include <QPainter>
#include <cmath>

namespace engine {

ScrollContainer::ScrollContainer(const QString& name) : Container(name) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Pass);
    _bars = new Node("_Barras");
    _bars->setZValue(1000);
    _bars->set_draw(QRectF(), [this](QPainter* p, const Node*) { _draw_bars(p); });
    add_child(_bars);
}

void ScrollContainer::set_h_mode(Mode m) {
    _h_mode = m;
    update_minimum_size();
    queue_sort();
}

void ScrollContainer::set_v_mode(Mode m) {
    _v_mode = m;
    update_minimum_size();
    queue_sort();
}

Control* ScrollContainer::content() const {
    const auto children = layout_children();
    return children.isEmpty() ? nullptr : children.first();
}

double ScrollContainer::h_range() const {
    Control* c = content();
    return c ? c->size().width() : 0.0;
}

double ScrollContainer::v_range() const {
    Control* c = content();
    return c ? c->size().height() : 0.0;
}

void ScrollContainer::set_scroll_h(double px) {
    // With content 500 and view 200 the limit is 300: 340 becomes 300 and 12.4 becomes 12. An
    // unchanged result emits nothing.
    const double v = std::clamp(std::round(px), 0.0, h_max());
    if (v == _scroll.x())
        return;
    _scroll.setX(v);
    _place_content();
    emit scrolled();
}

void ScrollContainer::set_scroll_v(double px) {
    const double v = std::clamp(std::round(px), 0.0, v_max());
    if (v == _scroll.y())
        return;
    _scroll.setY(v);
    _place_content();
    emit scrolled();
}

void ScrollContainer::scroll_to_end() {
    // Only noted here: v_max() needs the content's new height, so _sort() applies it. With no
    // content the request stays pending.
    _to_end = true;
    queue_sort();
}

QSizeF ScrollContainer::_content_minimum_size() const {
    // Along an axis that scrolls the view may be smaller than the content.
    Control* c = content();
    if (!c)
        return {};
    const QSizeF m = c->minimum_size();
    return {_h_mode == Mode::Disabled ? m.width() : 0.0,
            _v_mode == Mode::Disabled ? m.height() : 0.0};
}

void ScrollContainer::_sort() {
    Control* c = content();
    if (!c)
        return;
    const QSizeF m = c->minimum_size();
    const QSizeF view = size();
    // In a view 300 wide, content with a minimum of 500 gets 500 and one of 200 gets 300; with the
    // axis disabled both get 300.
    double w = _h_mode == Mode::Disabled ? view.width() : std::max(m.width(), view.width());
    double h = _v_mode == Mode::Disabled ? view.height() : std::max(m.height(), view.height());
    c->set_size(QSizeF(std::round(w), std::round(h)));
    if (_to_end) {
        _to_end = false;
        _scroll.setY(v_max());
    }
    // The content may have shrunk or the view grown, so the old position is clamped again. This
    // path does not emit scrolled().
    _scroll = QPointF(std::clamp(_scroll.x(), 0.0, h_max()), std::clamp(_scroll.y(), 0.0, v_max()));
    _place_content();
    _bars->set_bounds(local_rect());
}

void ScrollContainer::_place_content() {
    if (Control* c = content())
        c->setPos(-_scroll.x(), -_scroll.y());
    _bars->setPos(0, 0);
    _bars->update();
}

void ScrollContainer::_draw(QPainter* painter) {
    if (StyleRef box = theme_stylebox("panel"))
        box->draw(painter, local_rect(), effective_tint());
}

void ScrollContainer::_draw_bars(QPainter* p) const {
    const QColor color = effective_tint().apply(QColor(0xd6, 0xcf, 0xf2, 110));
    const double t = 4;
    if (_v_mode != Mode::NeverShow && (can_scroll_v() || _v_mode == Mode::AlwaysShow)) {
        const double range = std::max(v_range(), 1.0);
        // The thumb is the page times the visible share: page 200 of range 800 gives 50. At scroll
        // 300 of 600 it sits at (200 - 50) * 300 / 600 = 75.
        const double len = std::max(12.0, v_page() * v_page() / range);
        const double y = v_max() > 0 ? (v_page() - len) * _scroll.y() / v_max() : 0;
        p->fillRect(QRectF(size().width() - t - 1, std::round(y), t, std::round(len)), color);
    }
    if (_h_mode != Mode::NeverShow && (can_scroll_h() || _h_mode == Mode::AlwaysShow)) {
        const double range = std::max(h_range(), 1.0);
        const double len = std::max(12.0, h_page() * h_page() / range);
        const double x = h_max() > 0 ? (h_page() - len) * _scroll.x() / h_max() : 0;
        p->fillRect(QRectF(std::round(x), size().height() - t - 1, std::round(len), t), color);
    }
}

void ScrollContainer::_gui_input(const InputEvent& ev) {
    if (ev.kind != InputEvent::Kind::Wheel)
        return;
    // A delta of 15 is one notch, so 30 scrolls by up to 96 px; a positive delta moves back
    // towards the start.
    const double notches_y = ev.wheel_delta.y() / 15.0;
    const double notches_x = ev.wheel_delta.x() / 15.0;
    const QPointF before = _scroll;
    if (notches_y != 0 && can_scroll_v())
        set_scroll_v(_scroll.y() - notches_y * WHEEL_STEP);
    else if (notches_y != 0 && can_scroll_h())
        set_scroll_h(_scroll.x() - notches_y * WHEEL_STEP);
    if (notches_x != 0 && can_scroll_h())
        set_scroll_h(_scroll.x() - notches_x * WHEEL_STEP);
    // Only a wheel turn that moved this view stops here; otherwise an outer view gets it.
    if (_scroll != before)
        accept_event();
}

} // namespace engine
