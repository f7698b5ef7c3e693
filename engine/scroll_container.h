#pragma once

#include "engine/container.h"

namespace engine {

class Node;

// A clipped view onto one content control (its first child control), moved by scroll values
// set by code, by the mouse wheel, or by touch drags (see TouchScroll in ui/). The content is
// as large as its minimum size and at least the view along an axis that scrolls, and exactly
// the view along one that does not. Thin bars show where the view is.
class ScrollContainer : public Container {
    Q_OBJECT
public:
    enum class Mode { Disabled, Auto, AlwaysShow, NeverShow };
    static constexpr double WHEEL_STEP = 48.0; // px per wheel notch

    explicit ScrollContainer(const QString& name = {});

    void set_h_mode(Mode m);
    void set_v_mode(Mode m);
    Mode h_mode() const { return _h_mode; }
    Mode v_mode() const { return _v_mode; }

    Control* content() const;
    double scroll_h() const { return _scroll.x(); }
    double scroll_v() const { return _scroll.y(); }
    void set_scroll_h(double px);
    void set_scroll_v(double px);
    // Scrolls to the bottom once the content has been laid out.
    void scroll_to_end();
    // Content length and view length on each axis ("range" and "page" of the bars).
    double h_range() const;
    double v_range() const;
    double h_page() const { return size().width(); }
    double v_page() const { return size().height(); }
    double h_max() const { return std::max(0.0, h_range() - h_page()); }
    double v_max() const { return std::max(0.0, v_range() - v_page()); }
    // Whether the view can move on that axis: not disabled and more than half a pixel to go.
    bool can_scroll_h() const { return _h_mode != Mode::Disabled && h_range() - h_page() > 0.5; }
    bool can_scroll_v() const { return _v_mode != Mode::Disabled && v_range() - v_page() > 0.5; }

signals:
    void scrolled();

protected:
    QString _theme_type() const override { return QStringLiteral("ScrollContainer"); }
    QStringList _drawn_boxes() const override { return {QStringLiteral("panel")}; }
    QSizeF _content_minimum_size() const override;
    void _sort() override;
    void _draw(QPainter* painter) override;
    void _gui_input(const InputEvent& event) override;

private:
    void _place_content();
    void _draw_bars(QPainter* painter) const;

    Mode _h_mode = Mode::Auto;
    Mode _v_mode = Mode::Auto;
    QPointF _scroll;
    bool _to_end = false;
    Node* _bars = nullptr;
};

} // namespace engine
