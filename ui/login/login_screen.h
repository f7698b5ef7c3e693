#pragma once

#include "engine/control.h"

#include <QJsonObject>
#include <QPointer>

#include <functional>

namespace engine {
class Button;
class CheckBox;
class Control;
class RichLabel;
} // namespace engine
class ConfirmDialog;
class ConnectionView;
class LoginForm;
class Session;

// The sign-in screen: e-mail sign-in and sign-up, Google and Apple, the password-reset mail,
// the terms, remember-me and the language switch. Every account call goes through Session's
// account client and every connection through Session; once signed in it connects and covers
// itself with the connection overlay until the welcome, which leads to the main lobby.
class LoginScreen : public engine::Control {
    Q_OBJECT
public:
    static constexpr int ICON_MAX = 14;
    static constexpr int ICON_GAP = 8;

    LoginScreen();

    // The pictures of the form and its cover, decoded ahead while the intro plays.
    static QStringList pictures();

    LoginForm* form() const { return _form; }
    engine::Button* apple() const { return _apple; }
    engine::CheckBox* terms_box() const { return _terms_box; }
    engine::CheckBox* remember_box() const { return _remember; }
    engine::RichLabel* terms_text() const { return _terms_text; }
    // Built on the first call.
    ConnectionView* overlay();
    ConfirmDialog* terms_dialog();
    bool is_registering() const { return _registering; }
    bool is_busy() const { return _busy; }
    QString waiting() const { return _waiting; }

    void set_mode(bool registering);
    // The action button's work: checks the fields, then signs in or up.
    void act();
    void provider_sign_in(const QString& provider);
    void reset_password();
    void next_language();
    // A terms text with its two links; a press opens the page on the game's web site.
    static engine::RichLabel* links_text(const QString& key, const QString& name);

protected:
    void _enter_tree() override;

private:
    void _wire();
    void _build_apple();
    void _build_terms();
    void _decorate();
    void _set_busy(bool on);
    // Errors and refused fields in red, progress and notes in the dim text colour; the line is
    // composed again when the language changes while it shows.
    void _status(std::function<QString()> text, bool error = false);
    void _status_key(const QString& key, bool error = false);
    void _restore();
    void _connect();
    void _on_connection(bool online);
    void _ask_terms();
    void _provider_texts();
    void _provider_face(engine::Button* button, const QString& provider, bool waiting);
    QString _check_fields() const;
    bool _in_tree() const;

    QPointer<Session> _session;
    LoginForm* _form = nullptr;
    engine::Button* _apple = nullptr;
    engine::Control* _terms_row = nullptr;
    engine::CheckBox* _terms_box = nullptr;
    engine::RichLabel* _terms_text = nullptr;
    engine::CheckBox* _remember = nullptr;
    ConnectionView* _overlay = nullptr;
    ConfirmDialog* _terms_dialog = nullptr;
    bool _registering = false;
    bool _busy = false;
    bool _retry_restore = false;
    bool _leaving = false;
    QString _waiting;
};
