#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QNetworkAccessManager;
class CredentialStore;
class GoogleSignIn;
class AppleSignIn;

// Signs the player in with Firebase Authentication over its REST API and keeps the sign-in
// across restarts: the account in "cuenta.cfg", the refresh token in the system's credential
// store. Every operation answers once, on the main thread, with {ok: true, ...} or
// {ok: false, error: code}. Session owns it as its child "Cuenta".
class AuthClient : public QObject {
    Q_OBJECT
public:
    using Result = std::function<void(const QJsonObject&)>;
    // A replacement for the HTTP layer: gets the URL and body, answers {codigo, datos}.
    using Transport =
        std::function<void(const QString& url, const QByteArray& body, Result answer)>;

    static constexpr int MIN_PASSWORD = 6;
    static constexpr int MAX_PASSWORD = 128;
    static constexpr int MAX_EMAIL = 254;
    static constexpr double RESET_COOLDOWN = 60.0;
    static constexpr double REFRESH_MARGIN = 300.0;
    static constexpr int TIMEOUT_MS = 15000;
    static inline const QString TERMS_VERSION = QStringLiteral("2026-12-09");
    static const QStringList SESSION_ENDED;
    static inline const QString ACCOUNT_FILE = QStringLiteral("cuenta.cfg");

    explicit AuthClient(QObject* parent = nullptr);
    ~AuthClient() override;

    // What entering the tree does: read the API key and the account file, create "Google" and
    // "Apple", and ask the credential store for the refresh token. Call once.
    void start();

    bool is_configured() const;
    bool has_saved_session() const { return !_refresh_token.isEmpty(); }

    void sign_up(const QString& mail, const QString& password, const QString& player_name,
                 Result done);
    void sign_in(const QString& mail, const QString& password, Result done);
    void sign_in_with_google(Result done);
    void sign_in_with_apple(Result done);
    void reset_password(const QString& mail, Result done);
    int reset_wait() const;
    void restore(Result done);
    // The current ID token, renewed first when it is within REFRESH_MARGIN of expiry; "" when
    // that renewal fails.
    void id_token(std::function<void(const QString&)> done);
    void sign_out();
    void accept_terms();
    void set_remember(bool value);
    void save_name();

    static bool is_valid_email(const QString& mail);
    static bool is_valid_password(const QString& password);

    // Fields read by the screens and Session.
    QString api_key;
    QString uid;
    QString email;
    QString display_name;
    bool remember = true;
    QString terms_accepted;

    // Settings and seams for tests; set before start().
    QString account_path;  // default: per-user data dir / cuenta.cfg
    QString accounts_base; // default from FIREBASE_AUTH_EMULATOR_HOST or the service
    QString token_base;
    Transport transport;           // replaces HTTP when set
    std::function<double()> clock; // Unix seconds
    void set_credential_store(CredentialStore* store);

    GoogleSignIn* google() const { return _google; }
    AppleSignIn* apple() const { return _apple; }
    double expiry() const { return _expiry; }
    QString current_id_token() const { return _id_token; }

signals:
    void signed_out();

private:
    double now() const;
    void call_accounts(const QString& method, const QJsonObject& body, Result done);
    void post(const QString& url, const QByteArray& body, bool form, Result done);
    static QJsonObject interpret(int status, const QJsonValue& body);
    void store_token_data(const QJsonObject& data);
    void renew(Result done);
    void sign_in_with_idp(const QString& post_body, std::function<bool()> cancelled, Result done);
    void load_file();
    void save();
    void when_store_read(std::function<void()> then);

    QString _id_token;
    QString _refresh_token;
    double _expiry = 0;
    double _last_reset = -60;
    int _generation = 0; // raised by every sign-in and sign-out
    bool _store_read = true;
    std::vector<std::function<void()>> _waiting_for_store;
    QPointer<CredentialStore> _store;
    QNetworkAccessManager* _http = nullptr;
    GoogleSignIn* _google = nullptr;
    AppleSignIn* _apple = nullptr;
};
