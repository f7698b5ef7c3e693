#pragma once

#include "engine/control.h"

namespace engine {

// A control that only draws its "panel" style box (a background behind free-placed children).
class Panel : public Control {
    Q_OBJECT
public:
    explicit Panel(const QString& name = {}) : Control(name) {}

protected:
    QString _theme_type() const override { return QStringLiteral("Panel"); }
    QStringList _drawn_boxes() const override { return {QStringLiteral("panel")}; }
    void _draw(QPainter* painter) override {
        if (StyleRef box = theme_stylebox("panel"))
            box->draw(painter, local_rect(), effective_tint());
    }
};

} // namespace engine
