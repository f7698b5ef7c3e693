#pragma once

#include "engine/container.h"

namespace engine {

// Its children at their minimum size, centred.
class CenterContainer : public Container {
    Q_OBJECT
public:
    explicit CenterContainer(const QString& name = {}) : Container(name) {}

protected:
    QString _theme_type() const override { return QStringLiteral("CenterContainer"); }
    QSizeF _content_minimum_size() const override;
    void _sort() override;
};

} // namespace engine
