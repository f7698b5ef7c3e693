#pragma once

#include "engine/input_event.h"
#include "engine/node_base.h"
#include "engine/style_box.h"
#include "engine/theme.h"

#include <QFont>
#include <QGraphicsWidget>
#include <QHash>

namespace engine {

// A rectangular item of the interface: a size, a minimum size, size flags and a stretch ratio
// for containers, anchors within a parent that is not a container, a mouse filter, theme
// lookups with local overrides, and a gui_input notice for pointer events on it.
class Control : public QGraphicsWidget, public NodeBase {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ pos WRITE setPos)
    Q_PROPERTY(QPointF scale_xy READ scale_xy WRITE set_scale_xy)
    Q_PROPERTY(double rotation_degrees READ rotation_degrees WRITE set_rotation_degrees)
    Q_PROPERTY(QVector4D tint READ tint_vector WRITE set_tint_vector)
    Q_PROPERTY(QVector4D self_tint READ self_tint_vector WRITE set_self_tint_vector)
    Q_PROPERTY(QSizeF control_size READ size WRITE set_size)
public:
    enum SizeFlag {
        SHRINK_BEGIN = 0,
        FILL = 1,
        EXPAND = 2,
        EXPAND_FILL = 3,
        SHRINK_CENTER = 4,
        SHRINK_END = 8
    };
    enum class MouseFilter { Stop, Pass, Ignore };

    explicit Control(const QString& name = {});
    ~Control() override;

    // Size.
    void set_size(const QSizeF& size);
    void set_rect(const QRectF& rect); // position and size at once
    QRectF local_rect() const { return QRectF(QPointF(), size()); }
    void set_custom_minimum_size(const QSizeF& size);
    QSizeF custom_minimum_size() const { return _custom_min; }
    // The larger of the custom minimum and what the content needs. What the content needs is
    // kept until update_minimum_size(), a change of the children taking part, or of the theme.
    QSizeF minimum_size() const;
    // Tells the parent container that the minimum size changed.
    void update_minimum_size();

    // Container hints.
    void set_h_size_flags(int flags);
    void set_v_size_flags(int flags);
    int h_size_flags() const { return _h_flags; }
    int v_size_flags() const { return _v_flags; }
    void set_stretch_ratio(double ratio);
    double stretch_ratio() const { return _stretch; }

    // Anchors (fractions of the parent's rect) and offsets from them, in px. Only applied
    // when the parent is not a container (or the control is at the top of a layer).
    void set_anchors(double left, double top, double right, double bottom);
    void set_offsets(double left, double top, double right, double bottom);
    // Which way a control grows when its minimum size is larger than its anchored rect.
    enum class Grow { Begin, End, Both };
    void set_grow(Grow horizontal, Grow vertical);
    void set_full_rect() { set_anchors(0, 0, 1, 1), set_offsets(0, 0, 0, 0); }
    void apply_anchors(const QRectF& parent_rect);
    // While one lives, an anchored control whose minimum size changes is placed again once,
    // when the outermost batch ends, instead of at every change: a screen built or joining
    // the tree changes minimum sizes hundreds of times and each placing measured the whole form.
    class AnchorBatch {
    public:
        AnchorBatch();
        ~AnchorBatch();
        AnchorBatch(const AnchorBatch&) = delete;
        AnchorBatch& operator=(const AnchorBatch&) = delete;
    };

    void set_mouse_filter(MouseFilter filter);
    MouseFilter mouse_filter() const { return _filter; }
    void set_clip_contents(bool on) { set_clip_children(on); }

    // Theme.
    void set_theme_type_variation(const QString& variation);
    QString theme_type_variation() const { return _variation; }
    void add_color_override(const QString& name, const QColor& c);
    void add_constant_override(const QString& name, int v);
    void add_font_size_override(const QString& name, int v);
    void add_stylebox_override(const QString& name, const StyleRef& box);
    void remove_override(const QString& name);
    bool has_font_size_override(const QString& name) const;
    QColor theme_color(const QString& name) const;
    int theme_constant(const QString& name) const;
    int theme_font_size(const QString& name) const;
    QString theme_font(const QString& name) const;
    StyleRef theme_stylebox(const QString& name) const;
    // The font the control measures and lays out its text with (family from "font", size from
    // "font_size"), and the one it draws the text in; see FontBank.
    QFont theme_qfont() const;
    QFont theme_drawn_qfont() const;

    QVector4D tint_vector() const { return tint().to_vector(); }
    void set_tint_vector(const QVector4D& v) { set_tint(Tint::from_vector(v)); }
    QVector4D self_tint_vector() const { return self_tint().to_vector(); }
    void set_self_tint_vector(const QVector4D& v) { set_self_tint(Tint::from_vector(v)); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The rect and what the style boxes it draws reach past it (glows), so that the view
    // repaints all of a box's picture when the control moves, resizes or hides. Presses and
    // hovers still go by the rect.
    QRectF boundingRect() const override;

signals:
    void resized();
    void minimum_size_changed();
    void theme_changed();
    void gui_input(const engine::InputEvent& event);
    void mouse_entered();
    void mouse_exited();
    void visibility_changed();

protected:
    // The control's own type for theme lookups ("Label", "Button", ...).
    virtual QString _theme_type() const { return QStringLiteral("Control"); }
    virtual QSizeF _content_minimum_size() const { return {}; }
    virtual void _draw(QPainter* painter) { Q_UNUSED(painter); }
    // A pointer event on the control; call accept_event() to keep it from the items below.
    virtual void _gui_input(const InputEvent& event) { Q_UNUSED(event); }
    virtual void _on_resized() {}
    virtual void _on_theme_changed() { update(); }
    // The names of the style boxes the control draws over its rect.
    virtual QStringList _drawn_boxes() const { return {}; }
    // How far past the rect those boxes draw.
    QMarginsF _paint_reach() const;
    // The parent container's slot: re-sort when a child's minimum or visibility changes.
    virtual void _child_layout_changed() {}

    // The content's minimum may no longer be the one kept: forgets it, and every ancestor's,
    // without telling the layout (for a change the layout hears about in another way).
    void _forget_minimum_size();
    // What the content needs now, measured by the control itself: forgets the kept minimum
    // when it differs.
    void _content_minimum_is(const QSizeF& content);

    void accept_event() { _accepted = true; }
    QStringList _theme_types() const;
    void _notify_theme_changed();

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    bool _deliver(const InputEvent& ev, QEvent* event);
    void _tell_parent();
    QMarginsF _look_up_reach() const;
    void _refresh_reach();
    void _release_started() override;
    Control* _parent_control() const;

    QSizeF _custom_min;
    // The content's minimum and the theme revision it was measured under (-1: not known).
    // Containers ask for their children's minimum many times over in a frame, and each
    // answer measured the whole subtree below.
    mutable QSizeF _content_min;
    mutable int _content_min_revision = -1;
    mutable unsigned _content_min_forgets = 0;
    int _h_flags = FILL;
    int _v_flags = FILL;
    double _stretch = 1.0;
    bool _anchored = false;
    bool _anchor_pending = false;
    bool _told_visible = true;
    double _anchor[4] = {0, 0, 0, 0};
    double _offset[4] = {0, 0, 0, 0};
    Grow _grow_h = Grow::End;
    Grow _grow_v = Grow::End;
    MouseFilter _filter = MouseFilter::Stop;
    bool _accepted = false;
    QString _variation;
    QHash<QString, QVariant> _overrides;
    // The reach as last looked up, and the theme's revision then: the scene asks for the
    // bounds of every item several times a frame.
    mutable QMarginsF _reach;
    mutable int _reach_revision = -1;
};

} // namespace engine
