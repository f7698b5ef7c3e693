/*
 * Maps a range of doubles onto the whole-number positions of a QSlider: position n stands for min
 * + n * step. The QSlider holds the only copy of the value, and its valueChanged signal drives
 * value_changed.
 */
#include "engine/slider.h"

#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace engine {

Slider::Slider(double min, double max, double step, const QString& name)
    : WidgetHost(new QSlider(Qt::Horizontal), name), _min(min), _max(std::max(min, max)),
      _step(step > 0 ? step : 0.01) {
    QSlider* s = slider();
    // From 0 to 1 in steps of 0.3 there are positions 0 to 3, so the top value is 0.9.
    s->setRange(0, int(std::lround((_max - _min) / _step)));
    connect(s, &QSlider::valueChanged, this, [this](int) { emit value_changed(value()); });
    _on_theme_changed();
}

QSlider* Slider::slider() const {
    return static_cast<QSlider*>(widget());
}

QString Slider::_style_sheet() const {
    const Tint t = effective_tint();
    return QStringLiteral(
               "QSlider { background: transparent; }"
               "QSlider::groove:horizontal { height: 6px; background: %1; }"
               "QSlider::sub-page:horizontal { background: %2; }"
               "QSlider::handle:horizontal { width: 10px; margin: -5px 0; background: %3; }")
        .arg(t.apply(QColor(0x1a, 0x10, 0x33)).name(), t.apply(QColor(0x2a, 0xc3, 0xde)).name(),
             t.apply(QColor(0xff, 0xd2, 0x3f)).name());
}

void Slider::set_value(double v) {
    // Snaps to the nearest step: with min 0 and step 0.25, 0.6 becomes position 2, which reads
    // back as 0.5.
    slider()->setValue(int(std::lround((std::clamp(v, _min, _max) - _min) / _step)));
}

void Slider::set_value_no_signal(double v) {
    const QSignalBlocker block(slider());
    set_value(v);
}

double Slider::value() const {
    return _min + slider()->value() * _step;
}

} // namespace engine
