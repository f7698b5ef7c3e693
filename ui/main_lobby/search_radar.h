#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>

// The sweeping radar of the search overlay, drawn at half resolution into its own picture and
// shown at twice the size with nearest-neighbour scaling. It turns only while it is on screen,
// not found and motion is allowed; otherwise it is a still picture. Draws nothing else.
class SearchRadar : public engine::Control {
    Q_OBJECT
public:
    static constexpr double TURNS_PER_SECOND = 0.6;
    static constexpr double TRAIL = 1.1;
    struct Blip {
        double angle;
        double distance;
    };
    static constexpr Blip BLIPS[] = {{0.6, 0.62}, {2.3, 0.35}, {3.9, 0.8}, {5.1, 0.5}};
    static inline const QColor DEFAULT_COLOR = QColor(0x1e, 0x9b, 0xff);

    explicit SearchRadar(const QString& name = QStringLiteral("Radar"));

    void set_color(const QColor& color);
    QColor color() const { return _color; }
    void set_found(bool on);
    bool found() const { return _found; }
    double angle() const { return _angle; }
    bool is_turning() const { return is_processing(); }
    // The half-resolution picture as last drawn.
    const QImage& canvas() const { return _canvas; }

    // The picture for a canvas of `size`, the sweep at `angle` (exposed for tests).
    static QImage paint(const QSize& size, const QColor& color, bool found, double angle);

protected:
    QSizeF _content_minimum_size() const override { return {76, 76}; }
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;
    void _on_resized() override { _redraw(); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void _update_running();
    void _redraw();

    QColor _color = DEFAULT_COLOR;
    bool _found = false;
    double _angle;
    QImage _canvas;
};
