#pragma once

#include "engine/widget_host.h"

class QSlider;

namespace engine {

// A horizontal slider (QSlider in a proxy) over [min, max] in steps.
class Slider : public WidgetHost {
    Q_OBJECT
public:
    explicit Slider(double min = 0.0, double max = 1.0, double step = 0.01,
                    const QString& name = {});

    void set_value(double v);
    void set_value_no_signal(double v);
    double value() const;
    QSlider* slider() const;

signals:
    void value_changed(double value);

protected:
    QString _theme_type() const override { return QStringLiteral("Slider"); }
    QString _style_sheet() const override;

private:
    double _min, _max, _step;
};

} // namespace engine
