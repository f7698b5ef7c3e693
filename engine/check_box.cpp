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
    _on_theme_changed();
}

QAbstractButton* CheckBox::button() const {
    return static_cast<QAbstractButton*>(widget());
}
void CheckBox::set_pressed(bool on) {
    button()->setChecked(on);
}

void CheckBox::set_pressed_no_signal(bool on) {
    const QSignalBlocker block(button());
    button()->setChecked(on);
}

bool CheckBox::is_pressed() const {
    return button()->isChecked();
}

} // namespace engine
