/*
 * Keeps one player account signed in: it trades passwords or provider tokens for an ID token and a
 * refresh token, renews the ID token when it nears expiry, and saves the account between runs.
 * Requests go through post() and interpret(), which reduce replies to ok with "datos" or a short
 * error code. Successful sign-ins pass through store_token_data() and then save(). start() has to
 * run before the Google and Apple operations, since it creates their helpers. The _generation
 * counter lets a renewal notice that the account changed while it was waiting.
 */
#include "client/auth_client.h"

#include "client/apple_sign_in.h"
#include "client/credential_store.h"
#include "client/google_sign_in.h"
#include "engine/config_file.h"
#include "engine/tr.h"
#include "net/firebase_config.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>
#include <cmath>

namespace {
const QString SECTION = QStringLiteral("cuenta");
const QString STORE_KEY = QStringLiteral("refresh_token");
const QString GOOGLE_PROVIDER = QStringLiteral("google.com");
const QString APPLE_PROVIDER = QStringLiteral("apple.com");

QJsonObject failure(const QString& code) {
    return {{"ok", false}, {"error", code}};
}

// Reads a lifetime given as a number or as text, so 3600 and "3600" both give 3600.0. A missing,
// non-numeric or infinite value falls back to one hour.
double seconds_of(const QJsonValue& value) {
    bool ok = false;
    double s = value.toVariant().toString().toDouble(&ok);
    return ok && std::isfinite(s) ? s : 3600.0;
}
} // namespace

// Renewal errors that end the session in renew(). Any other failure, such as SIN_CONEXION, keeps
// the tokens so a later renewal can still succeed.
const QStringList AuthClient::SESSION_ENDED = {"TOKEN_EXPIRED",          "USER_DISABLED",
                                               "USER_NOT_FOUND",         "INVALID_REFRESH_TOKEN",
                                               "INVALID_GRANT_TYPE",     "MISSING_REFRESH_TOKEN",
                                               "PROJECT_NUMBER_MISMATCH"};

AuthClient::AuthClient(QObject* parent) : QObject(parent) {
    setObjectName("Cuenta");
}

AuthClient::~AuthClient() = default;

// The store is held by a QPointer and not owned here. start() creates the system store only when
// none has been set.
void AuthClient::set_credential_store(CredentialStore* store) {
    _store = store;
}

// Fills in only the settings still empty, so values set beforehand win. The path and the store
// must be settled before load_file(), which uses both.
void AuthClient::start() {
    if (api_key.isEmpty())
        api_key = FirebaseConfig::api_key();
    if (accounts_base.isEmpty())
        accounts_base = FirebaseConfig::service_base("identitytoolkit.googleapis.com");
    if (token_base.isEmpty())
        token_base = FirebaseConfig::service_base("securetoken.googleapis.com");
    if (account_path.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dir);
        account_path = dir + "/" + ACCOUNT_FILE;
    }
    if (!_store)
        _store = new SystemCredentialStore(QStringLiteral("Zentavo"), this);
    _google = new GoogleSignIn(this);
    _google->translate = [](const QString& key) { return engine::Tr::t(key); };
    _google->start();
    _apple = new AppleSignIn(this);
    _apple->start();
    load_file();
}

// A replacement transport counts as configured even without an API key.
bool AuthClient::is_configured() const {
    return !api_key.isEmpty() || bool(transport);
}

double AuthClient::now() const {
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// ---- validation ----

bool AuthClient::is_valid_email(const QString& mail) {
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9._%+-]+@(?:[A-Za-z0-9-]+\\.)+[A-Za-z]{2,}$"));
    return mail.size() <= MAX_EMAIL && form.match(mail).hasMatch();
}

bool AuthClient::is_valid_password(const QString& password) {
    // Counts code points rather than UTF-16 units, so six emoji outside the basic plane count as 6
    // and not 12.
    auto n = password.toUcs4().size();
    return n >= MIN_PASSWORD && n <= MAX_PASSWORD;
}

// ---- operations ----

void AuthClient::sign_up(const QString& mail, const QString& password, const QString& player_name,
                         Result done) {
    call_accounts(
        "signUp", {{"email", mail}, {"password", password}, {"returnSecureToken", true}},
        [this, player_name, done](const QJsonObject& r) {
            if (!r["ok"].toBool())
                return done(r);
            // Stored before the second request, because the name update is authorised with the new
            // account's _id_token.
            store_token_data(r["datos"].toObject());
            QJsonObject update{
                {"idToken", _id_token}, {"displayName", player_name}, {"returnSecureToken", true}};
            call_accounts("update", update, [this, player_name, done](const QJsonObject& u) {
                // A failed name update leaves a usable account: the name is set again
                // from the game.
                if (u["ok"].toBool())
                    store_token_data(u["datos"].toObject());
                display_name = player_name;
                save();
                done({{"ok", true}});
            });
        });
}

void AuthClient::sign_in(const QString& mail, const QString& password, Result done) {
    call_accounts("signInWithPassword",
                  {{"email", mail}, {"password", password}, {"returnSecureToken", true}},
                  [this, done](const QJsonObject& r) {
                      if (!r["ok"].toBool())
                          return done(r);
                      QJsonObject data = r["datos"].toObject();
                      store_token_data(data);
                      display_name = data["displayName"].toString();
                      save();
                      done({{"ok", true}});
                  });
}

void AuthClient::sign_in_with_google(Result done) {
    // The lambda passed on below runs after a network round trip, so it holds a guarded pointer
    // that turns null if the helper is destroyed.
    QPointer<GoogleSignIn> google = _google;
    _google->request_id_token([this, google, done](const QJsonObject& r) {
        if (!r["ok"].toBool())
            return done(r);
        QString body = "id_token=" + r["id_token"].toString() + "&providerId=" + GOOGLE_PROVIDER;
        sign_in_with_idp(
            body, [google] { return google && google->was_cancelled(); }, done);
    });
}

void AuthClient::sign_in_with_apple(Result done) {
    QPointer<AppleSignIn> apple = _apple;
    _apple->request_id_token([this, apple, done](const QJsonObject& r) {
        if (!r["ok"].toBool())
            return done(r);
        // The raw nonce goes along because the token holds only its hash; the server hashes this
        // value and compares the two.
        QString body = "id_token=" + r["id_token"].toString() + "&providerId=" + APPLE_PROVIDER +
                       "&nonce=" + r["nonce"].toString();
        sign_in_with_idp(
            body, [apple] { return apple && apple->was_cancelled(); }, done);
    });
}

// Last step shared by the Google and Apple sign-ins. `cancelled` is asked when the server answers,
// not when the request is sent, so a cancel during the exchange still counts.
void AuthClient::sign_in_with_idp(const QString& post_body, std::function<bool()> cancelled,
                                  Result done) {
    QJsonObject body{{"postBody", post_body},
                     {"requestUri", "http://localhost"},
                     {"returnSecureToken", true},
                     {"returnIdpCredential", true}};
    call_accounts("signInWithIdp", body, [this, cancelled, done](const QJsonObject& r) {
        if (!r["ok"].toBool())
            return done(r);
        // Checked before anything is stored, so a cancelled sign-in leaves the current account and
        // its tokens untouched.
        if (cancelled())
            return done(failure("CANCELADO"));
        QJsonObject data = r["datos"].toObject();
        store_token_data(data);
        // fullName is used only when displayName is missing or not a string; an empty displayName
        // is kept.
        display_name = data["displayName"].toString(data["fullName"].toString());
        save();
        done({{"ok", true}, {"nueva", data["isNewUser"].toBool(false)}});
    });
}

// Whole seconds left, rounded up so that 0 means the wait is really over. With a reset at 1000 and
// now at 1010.5, 49.5 remain and the result is 50. The initial _last_reset of -60 gives no wait on
// the first call.
int AuthClient::reset_wait() const {
    return std::max(0, int(std::ceil(_last_reset + RESET_COOLDOWN - now())));
}

void AuthClient::reset_password(const QString& mail, Result done) {
    int wait = reset_wait();
    // Refused locally without a request; "segundos" tells the caller how long is left.
    if (wait > 0)
        return done({{"ok", false}, {"error", "ESPERA"}, {"segundos", wait}});
    // The cooldown starts before sending, so a failed request also counts.
    _last_reset = now();
    call_accounts("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", mail}},
                  [done](const QJsonObject& r) {
                      // Saying whether an address has an account would let anyone probe for them.
                      if (!r["ok"].toBool() && r["error"].toString() == "EMAIL_NOT_FOUND")
                          return done({{"ok", true}});
                      done(r);
                  });
}

// Waits for the credential store first, since until it answers an empty _refresh_token does not
// yet mean there is no session.
void AuthClient::restore(Result done) {
    when_store_read([this, done] {
        if (_refresh_token.isEmpty())
            return done(failure("SIN_SESION"));
        renew(done);
    });
}

void AuthClient::id_token(std::function<void(const QString&)> done) {
    // With a lifetime of 3600 s and a margin of 300 s, the cached token serves for the first 3300
    // s. After sign_out() _expiry is 0, so this test fails and the old token is never handed out.
    if (now() <= _expiry - REFRESH_MARGIN)
        return done(_id_token);
    renew([this, done](const QJsonObject& r) { done(r["ok"].toBool() ? _id_token : QString()); });
}

void AuthClient::renew(Result done) {
    // Both are captured now and compared with the state when the answer arrives.
    QString sent = _refresh_token;
    int generation = _generation;
    QUrlQuery form;
    form.addQueryItem("grant_type", "refresh_token");
    // Encoded by hand because QUrlQuery leaves "+" alone, and a form decoder would read it as a
    // space.
    form.addQueryItem("refresh_token", QString::fromLatin1(QUrl::toPercentEncoding(sent)));
    QString url = token_base + QString("v1/token?key=%1").arg(api_key);
    post(url, form.toString(QUrl::FullyEncoded).toUtf8(), true,
         [this, sent, generation, done](const QJsonObject& r) {
             // A renewal that ends after sign-out (or after another sign-in) must not bring
             // the old account back.
             if (generation != _generation || sent.isEmpty())
                 return done(failure("SIN_SESION"));
             if (!r["ok"].toBool()) {
                 // sign_out() clears the account and emits signed_out() before the caller gets its
                 // error.
                 if (SESSION_ENDED.contains(r["error"].toString()))
                     sign_out();
                 return done(r);
             }
             // This endpoint answers in snake_case (id_token, expires_in), unlike the camelCase
             // fields of the accounts calls, so store_token_data() cannot read it. _generation
             // stays as it is, because the account is the same.
             QJsonObject data = r["datos"].toObject();
             _id_token = data["id_token"].toString();
             if (data.contains("refresh_token"))
                 _refresh_token = data["refresh_token"].toString();
             if (data.contains("user_id"))
                 uid = data["user_id"].toString();
             _expiry = now() + seconds_of(data.value("expires_in"));
             save();
             done({{"ok", true}});
         });
}

// Clears the account in memory, in the file and in the store. Raising _generation makes a renewal
// in flight end in SIN_SESION. remember and terms_accepted keep their values in memory, although
// the file that held them is removed.
void AuthClient::sign_out() {
    bool had = !_refresh_token.isEmpty() || !uid.isEmpty();
    ++_generation;
    uid.clear();
    email.clear();
    display_name.clear();
    _id_token.clear();
    _refresh_token.clear();
    _expiry = 0;
    if (QFile::exists(account_path))
        QFile::remove(account_path);
    if (_store)
        _store->remove(STORE_KEY, nullptr);
    // Emitted last, so listeners see the cleared fields, and only if there was a session or an
    // account to leave.
    if (had)
        emit signed_out();
}

void AuthClient::accept_terms() {
    terms_accepted = TERMS_VERSION;
    save();
}

void AuthClient::set_remember(bool value) {
    remember = value;
    save();
}

// Does nothing while no account is signed in.
void AuthClient::save_name() {
    if (!uid.isEmpty())
        save();
}

// ---- token data and the account file ----

void AuthClient::store_token_data(const QJsonObject& data) {
    // Raised even when the same account signs in again, so an older renewal cannot overwrite the
    // tokens taken here. Fields absent from the answer keep their current value. Nothing is
    // written to disk; callers do that with save().
    ++_generation;
    if (data.contains("idToken"))
        _id_token = data["idToken"].toString();
    if (data.contains("refreshToken"))
        _refresh_token = data["refreshToken"].toString();
    if (data.contains("localId"))
        uid = data["localId"].toString();
    if (data.contains("email"))
        email = data["email"].toString();
    _expiry = now() + seconds_of(data.value("expiresIn"));
}

// A missing or unreadable file leaves the defaults in place and the store unread. _store_read then
// stays true, so restore() answers SIN_SESION at once instead of waiting.
void AuthClient::load_file() {
    engine::ConfigFile file;
    if (file.load(account_path) != engine::ConfigFile::Result::Ok)
        return;
    uid = file.value(SECTION, "uid").toString();
    email = file.value(SECTION, "correo").toString();
    display_name = file.value(SECTION, "nombre").toString();
    remember = file.value(SECTION, "recordar", true).toBool(true);
    terms_accepted = file.value(SECTION, "terminos").toString();
    QString legacy = file.value(SECTION, "renovacion").toString();
    if (!legacy.isEmpty()) {
        // Written by an earlier version in the clear: take it, and move it to the store on the
        // next save.
        _refresh_token = legacy;
        save();
        return;
    }
    if (!remember || !_store)
        return;
    // Set before the call, so that a store answering immediately is not marked as unread
    // afterwards.
    _store_read = false;
    _store->read(STORE_KEY, [this](bool found, const QString& secret) {
        // A token obtained by signing in while the read was pending is newer and is kept.
        if (found && _refresh_token.isEmpty())
            _refresh_token = secret;
        _store_read = true;
        // The flag is already true and the list already emptied when the callbacks run, so one
        // that calls when_store_read() again runs directly and does not alter the vector being
        // walked.
        auto waiting = std::move(_waiting_for_store);
        _waiting_for_store.clear();
        for (auto& then : waiting)
            then();
    });
}

// Runs `then` at once when no read is pending, otherwise queues it; queued callbacks run in the
// order they were added.
void AuthClient::when_store_read(std::function<void()> then) {
    if (_store_read)
        return then();
    _waiting_for_store.push_back(std::move(then));
}

// Builds the file from nothing, so any value that must survive a restart has to be set here.
void AuthClient::save() {
    engine::ConfigFile file;
    file.set_value(SECTION, "uid", uid);
    file.set_value(SECTION, "correo", email);
    file.set_value(SECTION, "nombre", display_name);
    // Kept blank so the refresh token does not stay in the plain file; this also completes the
    // move begun in load_file().
    file.set_value(SECTION, "renovacion", "");
    file.set_value(SECTION, "recordar", remember);
    file.set_value(SECTION, "terminos", terms_accepted);
    if (file.save(account_path) != engine::ConfigFile::Result::Ok)
        qWarning("No se pudo guardar la cuenta en %s", qPrintable(account_path));
    if (!_store)
        return;
    // With remember off, the stored copy is removed but _refresh_token stays in memory, so the
    // session lasts until the program ends.
    if (remember && !_refresh_token.isEmpty())
        _store->write(STORE_KEY, _refresh_token, nullptr);
    else
        _store->remove(STORE_KEY, nullptr);
}

// ---- requests ----

void AuthClient::call_accounts(const QString& method, const QJsonObject& body, Result done) {
    QString url = accounts_base + QString("v1/accounts:%1?key=%2").arg(method, api_key);
    post(url, QJsonDocument(body).toJson(QJsonDocument::Compact), false, std::move(done));
}

// Maps both error shapes to one code. {"error": {"message": "WEAK_PASSWORD : Password too short"}}
// gives WEAK_PASSWORD, cut at the first space, and {"error": "invalid_grant"} gives INVALID_GRANT.
// A body that is not a JSON object counts as SIN_CONEXION whatever the status, even 200.
QJsonObject AuthClient::interpret(int status, const QJsonValue& body) {
    if (!body.isObject())
        return failure("SIN_CONEXION");
    QJsonObject data = body.toObject();
    if (status == 200)
        return {{"ok", true}, {"datos", data}};
    QJsonValue error = data.value("error");
    QString code = error.isObject() ? error.toObject().value("message").toString("DESCONOCIDO")
                                    : error.toVariant().toString().toUpper();
    return failure(code.section(' ', 0, 0));
}

void AuthClient::post(const QString& url, const QByteArray& body, bool form, Result done) {
    // The replacement's answer goes through interpret() as well, so error codes come out the same
    // as over HTTP.
    if (transport) {
        transport(url, body, [done](const QJsonObject& answer) {
            done(interpret(int(answer["codigo"].toDouble()), answer["datos"]));
        });
        return;
    }
    if (!_http)
        _http = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      form ? "application/x-www-form-urlencoded" : "application/json");
    request.setTransferTimeout(TIMEOUT_MS);
    QNetworkReply* reply = _http->post(request, body);
    // With `this` as context, the callback is dropped if the client is destroyed before the reply
    // finishes.
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray data = reply->readAll();
        // Status 0 means no HTTP response came, as with no network or after the transfer timeout.
        if (status == 0)
            return done(failure("SIN_CONEXION"));
        QJsonDocument doc = QJsonDocument::fromJson(data);
        // A body that is not a JSON object, such as an HTML error page, is passed as null, which
        // interpret() reports as SIN_CONEXION.
        done(interpret(status, doc.isObject() ? QJsonValue(doc.object()) : QJsonValue()));
    });
}
