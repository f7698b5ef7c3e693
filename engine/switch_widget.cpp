#include "engine/switch_widget.h"

#include <QPainter>

namespace engine {

SwitchWidget::SwitchWidget(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
}

void SwitchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const int h = r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on_color : off_color);
    p.drawRect(r.adjusted(2, 2, -2, -2));
    const int knob = h - 4;
    const int x = isChecked() ? r.right() - knob - 2 : r.left() + 2;
    p.setBrush(knob_color);
    p.drawRect(QRect(x, r.top() + 2, knob, knob));
}

} // namespace engine
