/*
 * Keeps plugin objects in one table by name and asks Qt's meta-object data what they offer.
 * is_phone() goes through platform(), so an override changes both answers.
 */
#include "client/native_plugins.h"

#include "engine/platform_services.h"

#include <QMetaMethod>

QHash<QString, QPointer<QObject>>& NativePlugins::registry() {
    static QHash<QString, QPointer<QObject>> plugins;
    return plugins;
}

QString& NativePlugins::platform_override() {
    static QString value;
    return value;
}

QString NativePlugins::platform() {
    if (!platform_override().isEmpty())
        return platform_override();
    return engine::PlatformServices::instance()->platform();
}

bool NativePlugins::is_phone() {
    QString p = platform();
    return p == "android" || p == "ios";
}

void NativePlugins::set_platform_override(const QString& name) {
    platform_override() = name;
}

QObject* NativePlugins::get(const QString& name) {
    // The table does not own its plugins: a QPointer turns null when its object is destroyed, so a
    // deleted plugin reads the same as an unknown name.
    return registry().value(name).data();
}

void NativePlugins::register_plugin(const QString& name, QObject* plugin) {
    // A second registration under the same name replaces the first.
    registry().insert(name, plugin);
}

void NativePlugins::unregister_plugin(const QString& name) {
    registry().remove(name);
}

namespace {
bool has_member(const QObject* object, const char* name, QMetaMethod::MethodType type) {
    if (!object)
        return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        QMetaMethod m = meta->method(i);
        // name() leaves out the parameters, so any overload matches, inherited ones included. A
        // slot counts as a method because invokeMethod() can call it too.
        if (m.name() == name && (m.methodType() == type || (type == QMetaMethod::Method &&
                                                            m.methodType() == QMetaMethod::Slot)))
            return true;
    }
    return false;
}
} // namespace

bool NativePlugins::has_method(const QObject* object, const char* name) {
    return has_member(object, name, QMetaMethod::Method);
}

bool NativePlugins::has_signal(const QObject* object, const char* name) {
    return has_member(object, name, QMetaMethod::Signal);
}
