#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

// The phone plugin singletons ("GoogleSignInAndroid" on Android, "ZentavoIOS" on iOS) as the
// client sees them: QObjects found by name that offer invokable methods and emit signals. A
// phone build registers the native bridges at start-up; the desktop build registers none, so
// every caller takes its "not available" path. Tests register stand-ins.
class NativePlugins {
public:
    // The running system as the platform services report it ("android", "ios", "windows",
    // "macos", "linux"...), unless a test pretends otherwise.
    static QString platform();
    static bool is_phone();
    // Tests pretend to run on another system; an empty value goes back to the real one.
    static void set_platform_override(const QString& name);

    static QObject* get(const QString& name);
    static void register_plugin(const QString& name, QObject* plugin);
    static void unregister_plugin(const QString& name);

    // Whether the object offers an invokable method or a signal of that name.
    static bool has_method(const QObject* object, const char* name);
    static bool has_signal(const QObject* object, const char* name);

private:
    static QHash<QString, QPointer<QObject>>& registry();
    static QString& platform_override();
};
