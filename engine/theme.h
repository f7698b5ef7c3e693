#pragma once

#include "engine/style_box.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

namespace engine {

// Named theme items by control type: colours, constants, font sizes, font families and style
// boxes. A type variation ("Titulo", "BotonPrincipal") names its base type; a lookup walks the
// variation, its base, then the "Default" type. One global theme serves the whole client.
class Theme : public QObject {
    Q_OBJECT
public:
    enum class Kind { Color, Constant, FontSize, Font, Style };

    static Theme& global();

    void set(Kind kind, const QString& type, const QString& name, const QVariant& value);
    // The item for the first of `types` that has it, then "Default"; invalid when none has it.
    QVariant get(Kind kind, const QStringList& types, const QString& name) const;
    void set_variation_base(const QString& variation, const QString& base);
    QString variation_base(const QString& variation) const { return _bases.value(variation); }
    // Counts the changes, so that a control may keep what it looked up until the next one.
    int revision() const { return _revision; }
    // Style boxes were changed in place (a setting that scales every glow): counts as a change.
    void boxes_changed();

    void set_color(const QString& type, const QString& name, const QColor& c) {
        set(Kind::Color, type, name, c);
    }
    void set_constant(const QString& type, const QString& name, int v) {
        set(Kind::Constant, type, name, v);
    }
    void set_font_size(const QString& type, const QString& name, int v) {
        set(Kind::FontSize, type, name, v);
    }
    void set_font(const QString& type, const QString& name, const QString& family) {
        set(Kind::Font, type, name, family);
    }
    void set_stylebox(const QString& type, const QString& name, const StyleRef& box) {
        set(Kind::Style, type, name, QVariant::fromValue(box));
    }

signals:
    void changed();

private:
    Theme();
    static QString _key(Kind kind, const QString& type, const QString& name);
    QHash<QString, QVariant> _items;
    QHash<QString, QString> _bases;
    int _revision = 0;
};

} // namespace engine
