#pragma once

#include "engine/container.h"

namespace engine {

// Children in a row (horizontal) or a column (vertical), "separation" px apart. Children with
// the EXPAND flag along the axis share the free space by their stretch ratios, never getting
// less than their minimum; without expanders the row is aligned to the start, centre or end.
class BoxContainer : public Container {
    Q_OBJECT
public:
    enum class Align { Begin, Center, End };

    explicit BoxContainer(bool vertical, const QString& name = {});
    bool is_vertical() const { return _vertical; }
    // Turns the row into a column or back, for a layout that follows the screen's shape.
    void set_vertical(bool vertical);
    void set_alignment(Align a);
    Align alignment() const { return _align; }
    void set_separation(int px) { add_constant_override("separation", px); }

protected:
    QString _theme_type() const override { return QStringLiteral("BoxContainer"); }
    QSizeF _content_minimum_size() const override;
    void _sort() override;

private:
    bool _vertical;
    Align _align = Align::Begin;
};

class VBoxContainer : public BoxContainer {
    Q_OBJECT
public:
    explicit VBoxContainer(const QString& name = {}) : BoxContainer(true, name) {}
};

class HBoxContainer : public BoxContainer {
    Q_OBJECT
public:
    explicit HBoxContainer(const QString& name = {}) : BoxContainer(false, name) {}
};

} // namespace engine
