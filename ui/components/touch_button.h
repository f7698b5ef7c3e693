#pragma once

#include "engine/button.h"

// A button whose hit area reaches touch_margin px beyond its drawn rect on every side, so
// that small buttons are easy to hit with a finger.
class TouchButton : public engine::Button {
    Q_OBJECT
public:
    static constexpr double DEFAULT_MARGIN = 4.0;

    explicit TouchButton(const QString& text = {}, const QString& name = {});
};
