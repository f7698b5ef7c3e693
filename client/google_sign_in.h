#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QNetworkAccessManager;

// Obtains a Google ID token for the player: through the Android plugin, through an iOS
// authentication session, or on desktop through the player's browser with the
// authorization-code flow and PKCE, a one-shot loopback listener receiving the redirect.
// Every result is {ok: true, id_token} or {ok: false, error: code}. Child "Google" of AuthClient.
class GoogleSignIn : public QObject {
    Q_OBJECT
public:
    using Result = std::function<void(const QJsonObject&)>;
    using Params = QHash<QString, QString>;

    static inline const QString ANDROID_PLUGIN = QStringLiteral("GoogleSignInAndroid");
    static inline const QString IOS_PLUGIN = QStringLiteral("ZentavoIOS");
    static constexpr int WAIT_SECONDS = 180;
    static constexpr int ANDROID_WAIT_SECONDS = 90;
    static constexpr int VERIFIER_LENGTH = 64;
    static constexpr int STATE_LENGTH = 24;
    // A request head longer than this is not a browser redirect; it is answered 404.
    static constexpr int MAX_HEAD_BYTES = 8192;
    static constexpr int HEAD_WAIT_MS = 5000;
    static constexpr int EXCHANGE_TIMEOUT_MS = 15000;

    explicit GoogleSignIn(QObject* parent = nullptr);
    ~GoogleSignIn() override;

    // What entering the tree does: read config/google.json and connect the plugins' signals.
    void start();
    bool is_available() const;
    void request_id_token(Result done);
    void cancel();
    bool was_cancelled() const { return _cancelled; }

    static QString ios_redirect_scheme(const QString& client_id);
    static QString random_text(int length);
    static QString challenge_of(const QString& verifier);
    static Params parse_query(const QString& query);
    static QString result_page(bool success, const QString& title, const QString& text);
    // Restores, raises and flags every visible window of the game; nothing without a display.
    static void raise_game_window();

    // Settings and replaceable functions.
    QString client_id, client_secret, web_client_id, ios_client_id;
    QString config_path = QStringLiteral(":/config/google.json");
    QString authorization_endpoint = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
    QString token_endpoint = QStringLiteral("https://oauth2.googleapis.com/token");
    int wait_seconds = WAIT_SECONDS;
    int android_wait_seconds = ANDROID_WAIT_SECONDS;
    // By default the platform's URL opener and raise_game_window.
    std::function<void(const QString& url)> open_url;
    std::function<void()> bring_to_front;
    // Replaces the HTTP exchange: gets the form body, answers {codigo, datos}. Empty in the
    // program: the real exchange with the token endpoint runs instead.
    std::function<void(const QByteArray& form, Result answer)> exchange;
    // Text keys of the result page; the account client wires the translator here.
    std::function<QString(const QString& key)> translate;

    // The port of the loopback listener while a desktop attempt waits (0 otherwise).
    quint16 listening_port() const;

signals:
    // The desktop flow has opened its listener and the browser (tests drive it from here).
    void browser_opened(const QString& url);

private slots:
    void _on_android_succeeded(const QString& token);
    void _on_android_failed(const QString& code, const QString& detail);
    void _on_ios_finished(const QString& url);
    void _on_ios_failed(const QString& code, const QString& detail);

private:
    void android_flow(Result done);
    void ios_flow(Result done);
    void desktop_flow(Result done);
    void wait_native(int seconds, Result done);
    void finish_native(const QJsonObject& result);
    void accept_browser();
    void answer_browser(QTcpSocket* socket, const QString& head);
    void end_desktop_wait(const QJsonObject& result);
    void redeem(const Params& params, QJsonObject body, Result done);
    void http_exchange(const QByteArray& form, Result answer);
    QString query_of(const QString& id, const QString& redirect) const;
    QString text_of(const QString& key) const;

    int _attempt = 0;
    bool _cancelled = false;
    QString _verifier, _state;
    QPointer<QObject> _android, _ios;
    Result _native_done;
    int _native_attempt = -1;
    QTcpServer* _listener = nullptr;
    QTimer* _desktop_timer = nullptr;
    Result _desktop_done;
    QNetworkAccessManager* _http = nullptr;
};
