#pragma once

#include "engine/control.h"

#include <QColor>

// One text in the pixel font, centred in the control, which sizes itself to it. Draws only.
class PixelText : public engine::Control {
    Q_OBJECT
public:
    explicit PixelText(const QString& text = {}, const QString& name = {});

    void set_text(const QString& text);
    QString text() const { return _text; }
    void set_color(const QColor& color);
    QColor color() const { return _color; }
    void set_glyph_scale(int scale); // at least 1
    int glyph_scale() const { return _scale; }
    void set_outline(int px); // at least 0
    int outline() const { return _outline; }
    void set_outline_color(const QColor& color);
    QColor outline_color() const { return _outline_color; }

    // The text's width and height at a scale (the control's own when 0 or less), each grown by
    // twice the outline.
    QSizeF measure(int scale = 0) const;

protected:
    QString _theme_type() const override { return QStringLiteral("PixelText"); }
    QSizeF _content_minimum_size() const override { return measure(); }
    void _enter_tree() override;
    void _draw(QPainter* painter) override;

private:
    void _measure();

    QString _text;
    QColor _color = Qt::white;
    int _scale = 1;
    int _outline = 0;
    QColor _outline_color = Qt::black;
};
