/*
 * Hosts a QCheckBox or a SwitchWidget and handles both as a QAbstractButton, whose checked flag is
 * the single copy of the state. Its toggled signal is passed on, so set_pressed emits only on a
 * real change.
 */
#include "engine/check_box.h"

#include "engine/switch_widget.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace engine {

static QAbstractButton* make_button(const QString& text, bool as_switch) {
    if (as_switch)
        return new SwitchWidget;
    return new QCheckBox(text);
}

CheckBox::CheckBox(const QString& text, bool as_switch, const QString& name)
    : WidgetHost(make_button(text, as_switch), name) {
    connect(button(), &QAbstractButton::toggled, this, &CheckBox::toggled);
    // Virtual calls made while the base was being constructed could not reach this class's
    // overrides.
    _on_theme_changed();
}

QAbstractButton* CheckBox::button() const {
    return static_cast<QAbstractButton*>(widget());
}
void CheckBox::set_pressed(bool on) {
    button()->setChecked(on);
}

void CheckBox::set_pressed_no_signal(bool on) {
    // Silences the button until the function returns, so nothing is forwarded either.
    const QSignalBlocker block(button());
    button()->setChecked(on);
}

QString CheckBox::_style_sheet() const {
    if (qobject_cast<SwitchWidget*>(button()))
        return WidgetHost::_style_sheet();
    // The box itself stays visible unticked on the dark theme; ticked it fills in.
    const QColor c = effective_tint().apply(theme_color("font_color"));
    // The two pieces are filled in separately, so a percent sign in the host's sheet cannot be
    // taken for a placeholder of the second.
    return QStringLiteral("QCheckBox { %1 }").arg(WidgetHost::_style_sheet()) +
           QStringLiteral(" QCheckBox::indicator { width: 10px; height: 10px; border: 1px solid %1;"
                          " background: transparent; }"
                          " QCheckBox::indicator:checked { background: %1; }"
                          " QCheckBox::indicator:disabled { border-color: %2; }")
               .arg(c.name(), QColor(c.red(), c.green(), c.blue(), 110).name(QColor::HexArgb));
}

bool CheckBox::is_pressed() const {
    return button()->isChecked();
}

} // namespace engine
