/*
 * Keeps theme items in one hash, keyed by kind, type and name together. Lookups try the types in
 * the caller's order and do not follow variation bases themselves.
 */
#include "engine/theme.h"

#include "engine/default_theme.h"

namespace engine {

Theme& Theme::global() {
    // Built on the first call, filled before it is returned, and never deleted.
    static Theme* theme = [] {
        auto* t = new Theme();
        install_default_theme(*t);
        return t;
    }();
    return *theme;
}

Theme::Theme() = default;

QString Theme::_key(Kind kind, const QString& type, const QString& name) {
    return QString::number(int(kind)) + '/' + type + '/' + name;
}

void Theme::set(Kind kind, const QString& type, const QString& name, const QVariant& value) {
    _items.insert(_key(kind, type, name), value);
    // Raised before the signal, so that a slot already reads the new revision.
    ++_revision;
    emit changed();
}

QVariant Theme::get(Kind kind, const QStringList& types, const QString& name) const {
    for (const QString& type : types) {
        auto it = _items.constFind(_key(kind, type, name));
        if (it != _items.constEnd())
            return it.value();
    }
    return _items.value(_key(kind, QStringLiteral("Default"), name));
}

void Theme::boxes_changed() {
    ++_revision;
    emit changed();
}

void Theme::set_variation_base(const QString& variation, const QString& base) {
    _bases.insert(variation, base);
    ++_revision;
    emit changed();
}

} // namespace engine
