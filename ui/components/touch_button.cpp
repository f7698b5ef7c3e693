/*
 * Builds a plain button, then widens its hit area by DEFAULT_MARGIN.
 */
#include "ui/components/touch_button.h"

TouchButton::TouchButton(const QString& text, const QString& name) : engine::Button(text, name) {
    set_touch_margin(DEFAULT_MARGIN);
}
