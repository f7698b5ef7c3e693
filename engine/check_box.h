#pragma once

#include "engine/widget_host.h"

class QAbstractButton;

namespace engine {

// A check box (QCheckBox) or, with `as_switch`, an on/off switch, in a proxy.
class CheckBox : public WidgetHost {
    Q_OBJECT
public:
    explicit CheckBox(const QString& text = {}, bool as_switch = false, const QString& name = {});

    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);
    bool is_pressed() const;
    QAbstractButton* button() const;

signals:
    void toggled(bool on);

protected:
    QString _theme_type() const override { return QStringLiteral("CheckBox"); }
    QString _style_sheet() const override;
};

} // namespace engine
