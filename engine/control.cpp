/*
 * The base of the interface items joins Qt's graphics widgets to a layout of minimum sizes,
 * anchors and themed values. A change in content calls update_minimum_size, which drops cached
 * sizes up the tree, tells the parent and applies the control's own anchors again. Theme values
 * come from local overrides first and the global theme second, and caches are stamped with the
 * theme's revision so that a theme change outdates them. Qt's mouse and wheel events are turned
 * into InputEvents, which go to _gui_input and then to the gui_input signal.
 */
#include "engine/control.h"

#include "engine/font_bank.h"
#include "engine/scene_tree.h"
#include "engine/theme.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// The kind is part of the key, so a colour and a constant of the same name can both be overridden.
QString okey(Theme::Kind kind, const QString& name) {
    return QString::number(int(kind)) + '/' + name;
}
} // namespace

Control::Control(const QString& name) : NodeBase(this) {
    setObjectName(name);
    setAcceptHoverEvents(true);
    setFlag(ItemHasNoContents, false);
    // Sizes are ours to manage; Qt's size hints would otherwise clamp resize().
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

Control::~Control() = default;

void Control::set_size(const QSizeF& s) {
    resize(QSizeF(std::max(0.0, s.width()), std::max(0.0, s.height())));
}

void Control::set_rect(const QRectF& rect) {
    // Moved before it is resized, so code that runs on the resize already sees the new position.
    setPos(rect.topLeft());
    set_size(rect.size());
}

void Control::set_custom_minimum_size(const QSizeF& s) {
    if (s == _custom_min)
        return;
    _custom_min = s;
    update_minimum_size();
}

// The content's minimum is cached until the theme's revision changes or _forget_minimum_size marks
// it with -1. The custom minimum is applied on the way out and is not part of the cached value:
// custom 50x10 with content 30x20 gives 50x20.
QSizeF Control::minimum_size() const {
    const int revision = Theme::global().revision();
    if (_content_min_revision != revision) {
        const unsigned forgets = _content_min_forgets;
        const QSizeF content = _content_minimum_size();
        // Kept only if measuring it did not change it again.
        if (forgets == _content_min_forgets) {
            _content_min = content;
            _content_min_revision = revision;
        }
        return {std::max(_custom_min.width(), content.width()),
                std::max(_custom_min.height(), content.height())};
    }
    return {std::max(_custom_min.width(), _content_min.width()),
            std::max(_custom_min.height(), _content_min.height())};
}

Control* Control::_parent_control() const {
    return dynamic_cast<Control*>(parentItem());
}

void Control::_forget_minimum_size() {
    // An ancestor that kept a minimum asked this control for its own, so it is known here
    // whenever one above depends on it: the walk stops at the first one already forgotten.
    for (Control* c = this; c; c = c->_parent_control()) {
        // Raised even when the cached size is already gone, because a minimum_size call still
        // measuring has nothing else to tell it that its result is out of date.
        ++c->_content_min_forgets;
        // The starting control does not end the walk even if already forgotten, so its parent is
        // looked at in any case.
        if (c->_content_min_revision < 0 && c != this)
            break;
        c->_content_min_revision = -1;
    }
}

void Control::_content_minimum_is(const QSizeF& content) {
    // With nothing cached there is nothing to correct, and an equal size leaves the ancestors'
    // caches usable.
    if (_content_min_revision >= 0 && content != _content_min)
        _forget_minimum_size();
}

void Control::_release_started() {
    // Released children stop taking part in layout at once.
    if (Control* parent = _parent_control())
        parent->_forget_minimum_size();
}

namespace {
int batch_depth = 0;
// Weak pointers, since a control may be destroyed between joining the list and the end of the
// batch.
QList<QPointer<Control>> batch_pending;
} // namespace

Control::AnchorBatch::AnchorBatch() {
    ++batch_depth;
}

Control::AnchorBatch::~AnchorBatch() {
    // Batches nest, and the outermost one does the work for all of them.
    if (--batch_depth > 0)
        return;
    // The list is emptied before the loop, because applying anchors can run code that opens
    // another batch and appends to it.
    const QList<QPointer<Control>> pending = std::exchange(batch_pending, {});
    for (const QPointer<Control>& c : pending) {
        if (!c)
            continue;
        // Cleared first so the control can join a later batch. The parent is looked up only now,
        // as it may have changed or gone since the control was queued.
        c->_anchor_pending = false;
        if (Control* parent = c->_parent_control())
            c->apply_anchors(parent->local_rect());
    }
}

// The cache is dropped before anyone is told, so a listener or parent that asks for minimum_size
// at once gets a new measurement. The control's own anchors come last, since a larger minimum may
// have to widen its rect.
void Control::update_minimum_size() {
    _forget_minimum_size();
    emit minimum_size_changed();
    _tell_parent();
    if (!_anchored)
        return;
    Control* parent = _parent_control();
    if (!parent)
        return;
    if (batch_depth == 0) {
        apply_anchors(parent->local_rect());
    } else if (!_anchor_pending) {
        // The flag keeps a control that changes many times within a batch to one entry in the
        // list.
        _anchor_pending = true;
        batch_pending << this;
    }
}

void Control::_tell_parent() {
    if (Control* parent = _parent_control()) {
        parent->_forget_minimum_size();
        parent->_child_layout_changed();
    }
}

void Control::set_h_size_flags(int flags) {
    _h_flags = flags;
    _tell_parent();
}

void Control::set_v_size_flags(int flags) {
    _v_flags = flags;
    _tell_parent();
}

void Control::set_stretch_ratio(double ratio) {
    _stretch = std::max(0.0, ratio);
    _tell_parent();
}

void Control::set_anchors(double left, double top, double right, double bottom) {
    _anchored = true;
    _anchor[0] = left, _anchor[1] = top, _anchor[2] = right, _anchor[3] = bottom;
    // Without a parent the values are just kept; a parent's resizeEvent applies them later.
    if (Control* parent = _parent_control())
        apply_anchors(parent->local_rect());
}

void Control::set_offsets(double left, double top, double right, double bottom) {
    _anchored = true;
    _offset[0] = left, _offset[1] = top, _offset[2] = right, _offset[3] = bottom;
    if (Control* parent = _parent_control())
        apply_anchors(parent->local_rect());
}

void Control::set_grow(Grow horizontal, Grow vertical) {
    _grow_h = horizontal;
    _grow_v = vertical;
    // Unlike the anchor and offset setters this does not set _anchored, so on a control that has
    // neither it has no effect on placement.
    if (Control* parent = _parent_control())
        apply_anchors(parent->local_rect());
}

void Control::apply_anchors(const QRectF& r) {
    if (!_anchored)
        return;
    // Each edge is a fraction of the parent's size plus an offset: in a parent 200 wide, anchors
    // of 0.5 with offsets -50 and 50 give the span 50 to 150.
    double x0 = r.left() + r.width() * _anchor[0] + _offset[0];
    double y0 = r.top() + r.height() * _anchor[1] + _offset[1];
    double x1 = r.left() + r.width() * _anchor[2] + _offset[2];
    double y1 = r.top() + r.height() * _anchor[3] + _offset[3];
    // A control never gets smaller than its minimum; it grows the way it was told to.
    const QSizeF min = minimum_size();
    auto grow = [](double& a, double& b, double need, Grow how) {
        // If that span of 100 must hold 130, then 30 is missing: Begin gives 20 to 150, End gives
        // 50 to 180, and otherwise it becomes 35 to 165. The middle case sets b from a, so
        // flooring an odd amount does not lose a pixel.
        const double missing = need - (b - a);
        if (missing <= 0)
            return;
        if (how == Grow::Begin)
            a -= missing;
        else if (how == Grow::End)
            b += missing;
        else
            a -= std::floor(missing / 2), b = a + need;
    };
    grow(x0, x1, min.width(), _grow_h);
    grow(y0, y1, min.height(), _grow_v);
    set_rect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

void Control::set_mouse_filter(MouseFilter filter) {
    _filter = filter;
    // Qt's own settings follow the filter, so an Ignore control is passed over by button presses
    // and hover before _deliver is reached.
    setAcceptedMouseButtons(filter == MouseFilter::Ignore ? Qt::NoButton : Qt::AllButtons);
    setAcceptHoverEvents(filter != MouseFilter::Ignore);
}

void Control::set_theme_type_variation(const QString& variation) {
    _variation = variation;
    _notify_theme_changed();
}

// Tables and shows set the same override every frame; only a change is passed on, since each
// one walks the layout up to the root.
void Control::add_color_override(const QString& name, const QColor& c) {
    const QString key = okey(Theme::Kind::Color, name);
    if (const auto it = _overrides.constFind(key);
        it != _overrides.cend() && it->value<QColor>() == c)
        return;
    _overrides.insert(key, c);
    // A colour never changes a minimum size: redraw without walking the layout.
    _on_theme_changed();
    update();
    emit theme_changed();
}

void Control::add_constant_override(const QString& name, int v) {
    const QString key = okey(Theme::Kind::Constant, name);
    if (const auto it = _overrides.constFind(key); it != _overrides.cend() && it->toInt() == v)
        return;
    _overrides.insert(key, v);
    _notify_theme_changed();
}

void Control::add_font_size_override(const QString& name, int v) {
    const QString key = okey(Theme::Kind::FontSize, name);
    if (const auto it = _overrides.constFind(key); it != _overrides.cend() && it->toInt() == v)
        return;
    _overrides.insert(key, v);
    _notify_theme_changed();
}

void Control::add_stylebox_override(const QString& name, const StyleRef& box) {
    // Boxes are not compared with the old one, so each call walks the layout, even with the same
    // box.
    _overrides.insert(okey(Theme::Kind::Style, name), QVariant::fromValue(box));
    _notify_theme_changed();
}

void Control::remove_override(const QString& name) {
    bool any = false;
    // The caller gives just a name, so it is removed under each kind, with one notification for
    // all. The loop relies on Style having the highest number in Theme::Kind.
    for (int k = 0; k <= int(Theme::Kind::Style); ++k)
        any |= _overrides.remove(okey(Theme::Kind(k), name)) > 0;
    if (any)
        _notify_theme_changed();
}

bool Control::has_font_size_override(const QString& name) const {
    return _overrides.contains(okey(Theme::Kind::FontSize, name));
}

void Control::_notify_theme_changed() {
    // Done first so that the scene knows the new painted area before the hook below asks for a
    // redraw.
    _refresh_reach();
    _on_theme_changed();
    update_minimum_size();
    emit theme_changed();
}

QMarginsF Control::_look_up_reach() const {
    QMarginsF reach;
    for (const QString& name : _drawn_boxes()) {
        const StyleRef box = theme_stylebox(name);
        if (!box)
            continue;
        const QMarginsF m = box->draw_margins();
        // Takes the largest margin on each side separately: boxes reaching 2 and 6 to the left
        // give 6, whichever of them is showing.
        reach = QMarginsF(std::max(reach.left(), m.left()), std::max(reach.top(), m.top()),
                          std::max(reach.right(), m.right()), std::max(reach.bottom(), m.bottom()));
    }
    return reach;
}

QMarginsF Control::_paint_reach() const {
    const int revision = Theme::global().revision();
    if (_reach_revision != revision) {
        _reach = _look_up_reach();
        _reach_revision = revision;
    }
    return _reach;
}

void Control::_refresh_reach() {
    if (!scene()) {
        _reach_revision = -1; // looked up when first asked for: building sets many boxes
        return;
    }
    const QMarginsF reach = _look_up_reach();
    // Marked as current while _reach still holds the old margins, so a boundingRect call made by
    // prepareGeometryChange returns the old bounds, as Qt needs there.
    _reach_revision = Theme::global().revision();
    if (reach == _reach)
        return;
    prepareGeometryChange();
    _reach = reach;
}

QRectF Control::boundingRect() const {
    return local_rect().marginsAdded(_paint_reach());
}

QStringList Control::_theme_types() const {
    QStringList types;
    QString v = _variation;
    // Goes from the most specific variation to its bases and ends with the control's own type. The
    // contains test stops a loop: if A is based on B and B on A, the list is A, B, then the type.
    while (!v.isEmpty() && !types.contains(v)) {
        types << v;
        v = Theme::global().variation_base(v);
    }
    types << _theme_type();
    return types;
}

// The theme is asked only when there is no override, and white stands in when neither has the
// colour. The other lookups follow the same order, falling back to size 16, constant 0, an empty
// font name or a default StyleRef.
QColor Control::theme_color(const QString& name) const {
    QVariant v = _overrides.value(okey(Theme::Kind::Color, name));
    if (!v.isValid())
        v = Theme::global().get(Theme::Kind::Color, _theme_types(), name);
    return v.isValid() ? v.value<QColor>() : QColor(Qt::white);
}

int Control::theme_constant(const QString& name) const {
    QVariant v = _overrides.value(okey(Theme::Kind::Constant, name));
    if (!v.isValid())
        v = Theme::global().get(Theme::Kind::Constant, _theme_types(), name);
    return v.toInt();
}

int Control::theme_font_size(const QString& name) const {
    QVariant v = _overrides.value(okey(Theme::Kind::FontSize, name));
    if (!v.isValid())
        v = Theme::global().get(Theme::Kind::FontSize, _theme_types(), name);
    return v.isValid() ? v.toInt() : 16;
}

QString Control::theme_font(const QString& name) const {
    QVariant v = _overrides.value(okey(Theme::Kind::Font, name));
    if (!v.isValid())
        v = Theme::global().get(Theme::Kind::Font, _theme_types(), name);
    return v.toString();
}

StyleRef Control::theme_stylebox(const QString& name) const {
    QVariant v = _overrides.value(okey(Theme::Kind::Style, name));
    if (!v.isValid())
        v = Theme::global().get(Theme::Kind::Style, _theme_types(), name);
    return v.value<StyleRef>();
}

QFont Control::theme_qfont() const {
    return FontBank::font(theme_font("font"), theme_font_size("font_size"));
}

QFont Control::theme_drawn_qfont() const {
    return FontBank::drawn_font(theme_font("font"), theme_font_size("font_size"));
}

void Control::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (additive())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    _draw(painter);
}

QVariant Control::itemChange(GraphicsItemChange change, const QVariant& value) {
    _handle_item_change(change);
    if (change == ItemSceneHasChanged) {
        // Looked up again once fully built and placed: a lookup made while a subclass was
        // still being constructed saw none of its boxes.
        _reach_revision = -1;
    } else if (change == ItemVisibleHasChanged) {
        // The scene also sends this, unchanged, when it first polishes an item it was given;
        // telling the parent then measured the whole layout again once per new item.
        const bool now = value.toBool();
        if (now != _told_visible) {
            _told_visible = now;
            _tell_parent();
        }
        emit visibility_changed();
    } else if (change == ItemParentHasChanged) {
        _tell_parent();
    } else if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        // When a child is removed, its own parent change already finds the new parent, so the old
        // one has to drop its cached size here.
        _forget_minimum_size();
    }
    return QGraphicsWidget::itemChange(change, value);
}

void Control::resizeEvent(QGraphicsSceneResizeEvent* event) {
    QGraphicsWidget::resizeEvent(event);
    const QRectF r = local_rect();
    // Anchored children get their new rects before _on_resized and the signal, so both see them in
    // place.
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child))
            c->apply_anchors(r);
    }
    _on_resized();
    emit resized();
}

bool Control::_deliver(const InputEvent& ev, QEvent* event) {
    // A control that cannot process (paused tree, frozen node) takes no input either.
    if (_filter == MouseFilter::Ignore || !can_process()) {
        event->ignore();
        return false;
    }
    // The flag is shared by all events, so it is reset before each one; otherwise an earlier
    // acceptance would carry over.
    _accepted = false;
    _gui_input(ev);
    emit gui_input(ev);
    // A Stop control keeps whatever it receives, while any other keeps it only if a handler
    // accepted it. Ignoring a press passes it to the item below, and Qt then sends this control
    // neither the moves nor the release that follow.
    const bool keep = _filter == MouseFilter::Stop || _accepted;
    event->setAccepted(keep);
    return keep;
}

static InputEvent pointer_event(QGraphicsSceneMouseEvent* e, InputEvent::Kind kind, bool down) {
    InputEvent ev;
    ev.kind = kind;
    // Scene coordinates, so a receiver that needs its own must map them, as Button does with
    // mapFromScene.
    ev.position = e->scenePos();
    ev.button = e->button();
    ev.buttons = e->buttons();
    ev.pressed = down;
    ev.modifiers = e->modifiers();
    ev.from_touch = e->source() != Qt::MouseEventNotSynthesized;
    return ev;
}

void Control::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    _deliver(pointer_event(e, InputEvent::Kind::MouseButton, true), e);
}

void Control::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
    _deliver(pointer_event(e, InputEvent::Kind::MouseButton, false), e);
}

void Control::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    _deliver(pointer_event(e, InputEvent::Kind::MouseMotion, false), e);
}

void Control::hoverEnterEvent(QGraphicsSceneHoverEvent* e) {
    QGraphicsWidget::hoverEnterEvent(e);
    emit mouse_entered();
}

void Control::hoverLeaveEvent(QGraphicsSceneHoverEvent* e) {
    QGraphicsWidget::hoverLeaveEvent(e);
    emit mouse_exited();
}

// The filter is not consulted here, and acceptance rests on _accepted alone, so even a Stop
// control lets an unused scroll go on to what lies below.
void Control::wheelEvent(QGraphicsSceneWheelEvent* e) {
    if (!can_process())
        return e->ignore();
    InputEvent ev;
    ev.kind = InputEvent::Kind::Wheel;
    ev.position = e->scenePos();
    // Qt counts in eighths of a degree, so a common wheel notch of 120 becomes 15 degrees.
    ev.wheel_delta = e->orientation() == Qt::Horizontal ? QPointF(e->delta() / 8.0, 0)
                                                        : QPointF(0, e->delta() / 8.0);
    _accepted = false;
    _gui_input(ev);
    emit gui_input(ev);
    e->setAccepted(_accepted);
}

} // namespace engine
