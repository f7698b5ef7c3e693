#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Turns a Firebase ID token into a verified account by asking the Firebase Authentication REST
// API (accounts:lookup) who it belongs to. The token's signature and expiry are the service's to
// judge. With FIREBASE_AUTH_EMULATOR_HOST set, requests go to that local emulator, as Firebase's
// own SDKs do.
//
// Main thread only. Several lookups may be in flight; each reply is handled in a later event.
class FirebaseVerifier : public QObject {
    Q_OBJECT

public:
    struct VerifyResult {
        bool ok = false;
        QString uid;
        QString nombre;
        bool nombre_real = false;
    };
    using Done = std::function<void(const VerifyResult&)>;

    static constexpr double TIMEOUT = 10.0;
    // Providers whose display name is the person's own name from an outside account.
    static const QStringList REAL_NAME_PROVIDERS;

    explicit FirebaseVerifier(const QString& api_key, QObject* parent = nullptr);

    // Starts one lookup and returns at once. `done` is called exactly once: when the reply
    // arrives or the request fails, or before verify returns when it cannot be started. A
    // failure of any kind (network, time-out, status, body, no user, disabled user, no uid)
    // is {ok: false}; nothing is logged or retried. When the verifier is destroyed first, the
    // lookups in flight are abandoned without a call.
    void verify(const QString& id_token, Done done);

    // The service root ending in "/": the emulator's when FIREBASE_AUTH_EMULATOR_HOST is set,
    // else the real service's.
    static QUrl default_base_url();
    void set_base_url(const QUrl& base) { _base = base; }
    // With a project set, a token issued for any other project (its "aud" claim) is refused
    // before the service is asked; "" accepts what the key's project accepts.
    void set_project(const QString& project) { _project = project; }
    // The "aud" claim of an ID token's payload, "" when it cannot be read.
    static QString token_project(const QString& id_token);
    int in_flight() const { return _in_flight; }

    // Reads a lookup reply body (HTTP 200 already checked).
    static VerifyResult parse_lookup(const QByteArray& body);

private:
    QString _api_key;
    QString _project;
    QUrl _base;
    QNetworkAccessManager* _net = nullptr;
    int _in_flight = 0;
};
