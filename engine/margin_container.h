#pragma once

#include "engine/container.h"

namespace engine {

// Its children fill it less the theme margins "margin_left", "margin_top", "margin_right" and
// "margin_bottom".
class MarginContainer : public Container {
    Q_OBJECT
public:
    explicit MarginContainer(const QString& name = {}) : Container(name) {}
    void set_margins(int left, int top, int right, int bottom);
    void set_margin_all(int px) { set_margins(px, px, px, px); }
    QMarginsF margins() const;

protected:
    QString _theme_type() const override { return QStringLiteral("MarginContainer"); }
    QSizeF _content_minimum_size() const override;
    void _sort() override;
};

// The largest minimum size among `children`.
QSizeF max_minimum_size(const QList<Control*>& children);

} // namespace engine
