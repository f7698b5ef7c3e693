#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>

// Sign in with Apple through the iOS plugin "ZentavoIOS". The plugin gets the SHA-256 of a raw
// nonce; the result carries the raw one for Firebase. Results: {ok: true, id_token, nonce} or
// {ok: false, error: code}. Child "Apple" of AuthClient; elsewhere it reports
// "APPLE_NO_DISPONIBLE".
class AppleSignIn : public QObject {
    Q_OBJECT
public:
    using Result = std::function<void(const QJsonObject&)>;

    static inline const QString IOS_PLUGIN = QStringLiteral("ZentavoIOS");
    static constexpr int WAIT_SECONDS = 120;
    static constexpr int NONCE_LENGTH = 32;

    explicit AppleSignIn(QObject* parent = nullptr);

    // What entering the tree does: on iOS, use the plugin when it exists.
    void start();
    void use_plugin(QObject* plugin);
    bool is_available() const;
    void request_id_token(Result done);
    void cancel();
    bool was_cancelled() const { return _cancelled; }

    static QString random_nonce();
    static QString hashed(const QString& nonce);

    int wait_seconds = WAIT_SECONDS;

private slots:
    void _on_succeeded(const QString& token);
    void _on_failed(const QString& code, const QString& detail);

private:
    void finish(const QJsonObject& result);

    QPointer<QObject> _plugin;
    int _attempt = 0;
    int _waiting_attempt = -1;
    bool _cancelled = false;
    QString _nonce;
    Result _done;
};
