/*
 * Runs one Apple sign-in at a time through a native plugin and turns its signals, a timeout or a
 * cancel into one result for the caller. A request arms a callback and a timer, then invokes the
 * plugin; every outcome of an armed request ends in finish(). The attempt counter ties these
 * together: a request is live only while _waiting_attempt equals _attempt, so raising _attempt
 * retires it.
 */
#include "client/apple_sign_in.h"

#include "client/native_plugins.h"
#include "core/text_util.h"

#include <QCryptographicHash>
#include <QTimer>

namespace {
// 64 characters that need no escaping in a URL, so the nonce can go into a form body as it is.
const QString NONCE_CHARS =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}

AppleSignIn::AppleSignIn(QObject* parent) : QObject(parent) {
    setObjectName("Apple");
}

void AppleSignIn::start() {
    if (NativePlugins::platform() == "ios")
        if (QObject* plugin = NativePlugins::get(IOS_PLUGIN))
            use_plugin(plugin);
}

void AppleSignIn::use_plugin(QObject* plugin) {
    // Without this, a plugin set twice would deliver each signal twice.
    if (_plugin)
        disconnect(_plugin, nullptr, this, nullptr);
    _plugin = plugin;
    if (plugin && NativePlugins::has_signal(plugin, "apple_sign_in_succeeded")) {
        // Connected by signature text because the plugin is known here only as a QObject.
        connect(plugin, SIGNAL(apple_sign_in_succeeded(QString)), this,
                SLOT(_on_succeeded(QString)));
        connect(plugin, SIGNAL(apple_sign_in_failed(QString, QString)), this,
                SLOT(_on_failed(QString, QString)));
    }
}

bool AppleSignIn::is_available() const {
    return _plugin && NativePlugins::has_method(_plugin, "signInWithApple");
}

void AppleSignIn::request_id_token(Result done) {
    ++_attempt;
    _cancelled = false;
    if (!is_available())
        return done({{"ok", false}, {"error", "APPLE_NO_DISPONIBLE"}});
    _nonce = random_nonce();
    int attempt = _attempt;
    _waiting_attempt = attempt;
    QString nonce = _nonce;
    _done = [done, nonce](const QJsonObject& r) {
        QJsonObject result = r;
        if (result["ok"].toBool())
            result.insert("nonce", nonce);
        done(result);
    };
    QTimer::singleShot(wait_seconds * 1000, this, [this, attempt] {
        if (attempt == _attempt)
            finish({{"ok", false}, {"error", "TIEMPO_AGOTADO"}});
    });
    QMetaObject::invokeMethod(_plugin, "signInWithApple", Q_ARG(QString, hashed(_nonce)));
}

// was_cancelled() stays true until the next request, so a caller still exchanging the token with a
// server can notice a cancel that comes after finish() has run.
void AppleSignIn::cancel() {
    _cancelled = true;
    finish({{"ok", false}, {"error", "CANCELADO"}});
    ++_attempt;
}

void AppleSignIn::finish(const QJsonObject& result) {
    if (!_done || _waiting_attempt != _attempt)
        return;
    // The callback is taken out before it runs, so it may start a new request without that one
    // being cleared here. Raising _attempt also makes the pending timer do nothing.
    Result done = std::move(_done);
    _done = nullptr;
    ++_attempt;
    done(result);
}

void AppleSignIn::_on_succeeded(const QString& token) {
    finish({{"ok", true}, {"id_token", token}});
}

void AppleSignIn::_on_failed(const QString& code, const QString& detail) {
    qWarning("Apple: %s %s", qPrintable(code), qPrintable(detail));
    finish({{"ok", false}, {"error", code}});
}

QString AppleSignIn::random_nonce() {
    return text::random_from(NONCE_CHARS, NONCE_LENGTH);
}

QString AppleSignIn::hashed(const QString& nonce) {
    return QString::fromLatin1(
        QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
}
