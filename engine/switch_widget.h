#pragma once

#include <QAbstractButton>
#include <QColor>

namespace engine {

// An on/off switch drawn as a pill with a knob, checkable like a check box.
class SwitchWidget : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 20}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    QColor on_color{0x2a, 0xc3, 0xde};
    QColor off_color{0x3e, 0x21, 0x78};
    QColor knob_color{0xf4, 0xf0, 0xff};

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace engine
