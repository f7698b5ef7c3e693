#pragma once

#include "engine/container.h"

namespace engine {

// Draws its "panel" style box and lays its children inside the box's content margins.
class PanelContainer : public Container {
    Q_OBJECT
public:
    explicit PanelContainer(const QString& name = {}) : Container(name) {
        set_mouse_filter(MouseFilter::Stop);
    }

protected:
    QString _theme_type() const override { return QStringLiteral("PanelContainer"); }
    QStringList _drawn_boxes() const override { return {QStringLiteral("panel")}; }
    QSizeF _content_minimum_size() const override;
    void _sort() override;
    void _draw(QPainter* painter) override;
};

} // namespace engine
