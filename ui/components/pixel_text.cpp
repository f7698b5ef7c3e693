/*
 * Draws one string through PixelGlyphs and keeps the control large enough for it. Changes of text,
 * scale or outline go through _measure(), which resizes, updates the minimum and repaints; a
 * change of colour only repaints.
 */
#include "ui/components/pixel_text.h"

#include "ui/components/pixel_glyphs.h"

#include <QPainter>
#include <cmath>

PixelText::PixelText(const QString& text, const QString& name) : Control(name), _text(text) {
    set_mouse_filter(MouseFilter::Ignore);
    set_size(measure());
}

void PixelText::set_text(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    _measure();
}

void PixelText::set_color(const QColor& color) {
    _color = color;
    update();
}

void PixelText::set_glyph_scale(int scale) {
    _scale = std::max(1, scale);
    _measure();
}

void PixelText::set_outline(int px) {
    _outline = std::max(0, px);
    _measure();
}

void PixelText::set_outline_color(const QColor& color) {
    _outline_color = color;
    update();
}

QSizeF PixelText::measure(int scale) const {
    const int k = scale > 0 ? scale : _scale;
    // With 11 font units at scale 2 and an outline of 1, this gives 24 x 16.
    return QSizeF(PixelGlyphs::width(_text, k) + 2 * _outline,
                  PixelGlyphs::HEIGHT * k + 2 * _outline);
}

void PixelText::_enter_tree() {
    set_mouse_filter(MouseFilter::Ignore);
    _measure();
}

// Only grows the control: a shorter text keeps the old size and _draw() centres it there.
void PixelText::_measure() {
    // Outside a container nobody else sizes the control: it grows to its text itself.
    const QSizeF need = measure().expandedTo(custom_minimum_size());
    if (size().width() < need.width() || size().height() < need.height())
        set_size(size().expandedTo(need));
    update_minimum_size();
    update();
}

void PixelText::_draw(QPainter* painter) {
    // The outline is taken off again because draw() expects the corner of the glyphs, not of their
    // outline.
    const QSizeF own = measure() - QSizeF(2 * _outline, 2 * _outline);
    const QPointF corner(std::floor((size().width() - own.width()) / 2),
                         std::floor((size().height() - own.height()) / 2));
    const engine::Tint tint = effective_tint();
    PixelGlyphs::draw(painter, _text, corner, tint.apply(_color), _scale, _outline,
                      tint.apply(_outline_color));
}
