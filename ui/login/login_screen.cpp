/*
 * Runs the sign-in from the form to the lobby. An e-mail sign-in, a provider sign-in or a restored
 * session calls AuthClient, whose answer comes back through a callback; success leads to
 * _connect(), which takes the session online. From there Session's signals decide: welcomed
 * changes to the lobby, and a lost connection hands the form back through _on_connection(). _busy
 * locks the form meanwhile, _waiting names the provider whose button serves as a cancel button,
 * and _leaving makes late answers be ignored. The widgets are built in the constructor, but the
 * session is looked up and the signals are wired on entering the tree.
 */
#include "ui/login/login_screen.h"

#include "client/apple_sign_in.h"
#include "client/auth_client.h"
#include "client/google_sign_in.h"
#include "client/session.h"
#include "client/sound.h"
#include <QAbstractButton>
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/rich_label.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/lobby_rules.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/connection_view.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/components/field_decor.h"
#include "ui/login/login_form.h"
#include "ui/login/portada.h"
#include "ui/login/sign_in_texts.h"
#include "ui/login/web_site.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

namespace {

// A result without an "ok" field counts as a failure, since a missing JSON value reads as false.
bool ok(const QJsonObject& result) {
    return result.value(QStringLiteral("ok")).toBool();
}

QString code_of(const QJsonObject& result) {
    return result.value(QStringLiteral("error")).toString();
}

// Fill is a grey level from 0 (black) to 1 (white), while border is the opacity of a white line.
// Each call returns a new box, so changing one state's look leaves the others alone.
std::shared_ptr<engine::StyleBoxFlat> black_box(double fill, double border) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = QColor::fromRgbF(fill, fill, fill);
    box->border_color = QColor::fromRgbF(1, 1, 1, border);
    box->set_border_width_all(1);
    box->content_margins = QMarginsF(8, 0, 8, 0);
    return box;
}

QImage provider_icon(const QString& provider) {
    QImage icon = IconGlyph::button_icon(provider, 1);
    // Only shrinks: a narrower icon keeps its size. The height follows the width in proportion.
    if (icon.width() > LoginScreen::ICON_MAX)
        icon = icon.scaledToWidth(LoginScreen::ICON_MAX);
    return icon;
}

} // namespace

LoginScreen::LoginScreen() : engine::Control(QStringLiteral("Login")) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
    // The form has to exist before the two builders below, which insert their widgets into its
    // providers row and action box.
    _form = new LoginForm();
    add_child(_form);
    _form->set_full_rect();
    // What needs neither the tree nor the theme is built here, so that a screen built ahead
    // has less to do when it joins the tree.
    _build_apple();
    _build_terms();
}

QStringList LoginScreen::pictures() {
    return Portada::pictures() << QString::fromLatin1(LoginForm::LOGO);
}

bool LoginScreen::_in_tree() const {
    // Callbacks and session signals ask this before touching the form. It is also false once the
    // change to the lobby has begun, even while the screen is still in the tree.
    return tree() && !_leaving;
}

void LoginScreen::_enter_tree() {
    engine::Control::_enter_tree();
    // With the session already found, this is a later entry. Going on would connect the signals a
    // second time, and one click would then act twice.
    if (_session)
        return;
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(QStringLiteral("menu"));
    Screens::warm_up({Screens::MAIN_LOBBY});
    _wire();
    _decorate();
    _provider_texts();
    AuthClient* auth = _session ? _session->auth() : nullptr;
    if (auth) {
        _form->email->set_text(auth->email);
        _remember->set_pressed_no_signal(auth->remember);
    }
    // set_mode() empties the status line, so it has to run before the messages set further down.
    set_mode(false);
    // The title fades in from transparent over 0.6 seconds, then pulses between full and 0.75
    // opacity, 0.9 seconds each way. The pulse is a tween of its own, started when the fade ends,
    // so that its loop doesn't repeat the fade.
    if (!Motion::reduced) {
        engine::Tween* tween = Motion::tween(_form->title);
        _form->title->set_tint(engine::Tint(1, 1, 1, 0));
        tween->tween_property(_form->title, "tint", QVector4D(1, 1, 1, 1), 0.6);
        tween->tween_callback([this] {
            engine::Tween* pulse = Motion::tween(_form->title);
            pulse->set_loops();
            pulse->tween_property(_form->title, "tint", QVector4D(1, 1, 1, 0.75), 0.9);
            pulse->tween_property(_form->title, "tint", QVector4D(1, 1, 1, 1), 0.9);
        });
    }
    if (!auth || !auth->is_configured()) {
        // Without a usable AuthClient the form stays busy, so act() and provider_sign_in() return
        // at once. _set_busy() also disables the language button, which is why it is enabled again
        // afterwards.
        _set_busy(true);
        _form->language->set_disabled(false);
        _status_key(QStringLiteral("AUTH_NOT_CONFIGURED"), true);
        return;
    }
    if (auth->has_saved_session())
        _restore();
}

void LoginScreen::_build_apple() {
    _apple = new engine::Button(QString(), QStringLiteral("Apple"));
    _apple->set_text_key(QStringLiteral("LOGIN_APPLE"));
    _apple->add_stylebox_override("normal", black_box(0, 0.85));
    _apple->add_stylebox_override("hover", black_box(0, 0.85));
    // Hover looks the same as normal; only a press lightens the fill, from black to 0.16 grey. The
    // disabled state dims the border and the text instead.
    _apple->add_stylebox_override("pressed", black_box(0.16, 0.85));
    _apple->add_stylebox_override("hover_pressed", black_box(0.16, 0.85));
    _apple->add_stylebox_override("disabled", black_box(0, 0.5));
    _apple->add_color_override("font_color", Qt::white);
    _apple->add_color_override("font_disabled_color", QColor::fromRgbF(1, 1, 1, 0.45));
    _apple->set_custom_minimum_size(_form->google->custom_minimum_size());
    _apple->set_h_size_flags(EXPAND_FILL);
    _apple->set_font_size(11);
    _apple->setFocusPolicy(Qt::NoFocus);
    auto* row = _form->providers;
    row->add_child(_apple);
    // add_child() puts the button at the end of the row; this moves it to just after Google's, so
    // with Google at index 0 it lands at 1.
    row->move_child(_apple, int(row->childItems().indexOf(_form->google)) + 1);
}

// The two link entries use the WebSite constants as their ids, and a click passes the id straight
// to WebSite::open(). The label is returned without a parent: _build_terms() puts it in a row and
// _ask_terms() hands it to the dialog.
engine::RichLabel* LoginScreen::links_text(const QString& key, const QString& name) {
    auto* text = new engine::RichLabel(name);
    text->add_font_size_override("font_size", 10);
    text->add_color_override("font_color", Palette::TEXT);
    text->set_text_key(key, {{WebSite::TERMS, QStringLiteral("LOGIN_TERMS_LINK"), WebSite::TERMS},
                             {WebSite::PRIVACY, QStringLiteral("LOGIN_PRIVACY_LINK"),
                              WebSite::PRIVACY}});
    text->set_h_size_flags(EXPAND_FILL);
    connect(text, &engine::RichLabel::link_clicked, text, [](const QString& id) { WebSite::open(id); });
    return text;
}

void LoginScreen::_build_terms() {
    auto* row = new engine::HBoxContainer(QStringLiteral("Terminos"));
    row->set_separation(6);
    _terms_box = new engine::CheckBox(QString(), false, QStringLiteral("AceptoTerminos"));
    _terms_box->setFocusPolicy(Qt::NoFocus);
    row->add_child(_terms_box);
    _terms_text = links_text(QStringLiteral("LOGIN_TERMS"), QStringLiteral("TextoTerminos"));
    row->add_child(_terms_text);
    _terms_row = row;
    _remember = new engine::CheckBox(QString(), false, QStringLiteral("MantenerSesion"));
    // The caption is set on the inner button as plain text rather than as a key, so it has to be
    // translated again at each language change.
    auto remember_text = [this] { _remember->button()->setText(engine::Tr::t(QStringLiteral("LOGIN_REMEMBER"))); };
    remember_text();
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, _remember, remember_text);
    _remember->setFocusPolicy(Qt::NoFocus);
    engine::VBoxContainer* box = _form->action_box;
    box->add_child(_terms_row);
    // Each new child is moved to the index the action button has at that moment. Starting with the
    // button at 0, the terms row takes 0 and pushes it to 1, then the remember box takes 1, giving
    // terms, remember, action.
    box->move_child(_terms_row, int(box->childItems().indexOf(_form->action)));
    box->add_child(_remember);
    box->move_child(_remember, int(box->childItems().indexOf(_form->action)));
}

// The overlay and the terms dialog are built when first wanted: both are hidden until a
// sign-in starts, and building them with the screen made its first frame several times too long.
ConnectionView* LoginScreen::overlay() {
    // Later calls return the same view. Code that uses _overlay directly, such as _restore() and
    // _connect(), calls overlay() first so that the pointer is set.
    if (_overlay)
        return _overlay;
    _overlay = new ConnectionView();
    add_child(_overlay);
    _overlay->apply_anchors(local_rect());
    _overlay->hide();
    // The dialog must stay above the overlay. When it was built first, the overlay takes its index
    // and pushes it one up; when it is built later, add_child() already places it last.
    if (_terms_dialog)
        move_child(_overlay, int(childItems().indexOf(_terms_dialog)));
    // The one retry button serves two failures. _restore() sets _retry_restore when the saved
    // session couldn't be restored, and _connect() clears it, so a retry repeats the step that
    // failed.
    connect(_overlay, &ConnectionView::retry_pressed, this, [this] {
        if (_retry_restore)
            _restore();
        else
            _connect();
    });
    // _restore() leaves the form busy when it shows its failure, so going back has to unlock it.
    connect(_overlay, &ConnectionView::back_pressed, this, [this] {
        _overlay->hide();
        _set_busy(false);
    });
    return _overlay;
}

ConfirmDialog* LoginScreen::terms_dialog() {
    // One dialog is kept and reused for later questions, which is why _ask_terms() has to remove
    // its connections after an answer.
    if (!_terms_dialog) {
        _terms_dialog = new ConfirmDialog(QStringLiteral("TerminosGoogle"));
        add_child(_terms_dialog);
        _terms_dialog->apply_anchors(local_rect());
    }
    return _terms_dialog;
}

// Runs once, from the first entry into the tree. set_mode() looks for the eye button made here, so
// this comes before the first call to it.
void LoginScreen::_decorate() {
    FieldDecor::add_icon(_form->name, QStringLiteral("persona"));
    FieldDecor::add_icon(_form->email, QStringLiteral("correo"));
    FieldDecor::add_icon(_form->password, QStringLiteral("candado"));
    FieldDecor::add_eye(_form->password);
    _form->name->set_max_length(LobbyRules::NAME_MAX);
    NetizenNameDialog::add_counter(_form->name);
}

void LoginScreen::_wire() {
    connect(_form->sign_in_tab, &engine::Button::pressed, this, [this] { set_mode(false); });
    connect(_form->sign_up_tab, &engine::Button::pressed, this, [this] { set_mode(true); });
    connect(_form->action, &engine::Button::pressed, this, &LoginScreen::act);
    connect(_form->google, &engine::Button::pressed, this,
            [this] { provider_sign_in(QStringLiteral("google")); });
    connect(_apple, &engine::Button::pressed, this,
            [this] { provider_sign_in(QStringLiteral("apple")); });
    connect(_form->forgot, &engine::Button::pressed, this, &LoginScreen::reset_password);
    connect(_form->language, &engine::Button::pressed, this, &LoginScreen::next_language);
    // Enter walks through the fields: name to e-mail, e-mail to password, and from the password it
    // submits the form.
    connect(_form->name, &engine::LineEdit::text_submitted, this,
            [this] { _form->email->grab_focus(); });
    connect(_form->email, &engine::LineEdit::text_submitted, this,
            [this] { _form->password->grab_focus(); });
    connect(_form->password, &engine::LineEdit::text_submitted, this, [this] {
        if (!_busy)
            act();
    });
    // The form's own signals are connected even without a session; their handlers check for it
    // themselves. The connections below need the object.
    if (!_session)
        return;
    connect(_session, &Session::welcomed, this, [this] {
        if (!_in_tree())
            return;
        // Set before the change of screen, so that signals and answers arriving during it are
        // dropped by _in_tree().
        _leaving = true;
        if (engine::ScreenHost* host = _session->screen_host())
            host->change_to(Screens::MAIN_LOBBY);
    });
    connect(_session, &Session::connection_changed, this, &LoginScreen::_on_connection);
    // Only shows the text and leaves _busy alone. If the connection then drops, _on_connection()
    // unlocks the form and keeps this message.
    connect(_session, &Session::error_received, this, [this](const QString& code) {
        if (_in_tree())
            _status([code] { return ServerErrorText::text(code); }, true);
    });
}

void LoginScreen::_provider_texts() {
    AuthClient* auth = _session ? _session->auth() : nullptr;
    const bool google = auth && auth->google() && auth->google()->is_available();
    const bool apple = auth && auth->apple() && auth->apple()->is_available();
    // Visibility is set before the faces, because _provider_face() picks the short or long caption
    // by which buttons are visible.
    _form->google->setVisible(google);
    _apple->setVisible(apple);
    _form->providers->setVisible(google || apple);
    _provider_face(_form->google, QStringLiteral("google"), false);
    _provider_face(_apple, QStringLiteral("apple"), false);
}

void LoginScreen::_provider_face(engine::Button* button, const QString& provider, bool waiting) {
    // While a provider sign-in is under way its button offers to cancel it, with no icon.
    if (waiting) {
        button->set_text_key(QStringLiteral("AUTH_GOOGLE_CANCEL"));
        button->set_icon(QImage());
        return;
    }
    // Visibility is asked relative to the row, so the answer doesn't depend on whether the screen
    // itself is showing. With both buttons visible each gets its short caption; with Google alone
    // it gets LOGIN_GOOGLE.
    const bool both = _form->google->isVisibleTo(_form->providers) && _apple->isVisibleTo(_form->providers);
    const QString key = provider == QLatin1String("google")
                            ? (both ? QStringLiteral("LOGIN_GOOGLE_SHORT") : QStringLiteral("LOGIN_GOOGLE"))
                            : (both ? QStringLiteral("LOGIN_APPLE_SHORT") : QStringLiteral("LOGIN_APPLE"));
    button->set_text_key(key);
    button->set_icon(provider_icon(provider));
    button->add_constant_override("h_separation", ICON_GAP);
}

// Switches between signing in (false) and registering (true) by showing and hiding rows of the
// same form. Typed text and ticked boxes survive the switch. The tabs are set without a signal, so
// the screen decides their state whichever one was clicked.
void LoginScreen::set_mode(bool registering) {
    _registering = registering;
    _form->sign_in_tab->set_pressed_no_signal(!registering);
    _form->sign_up_tab->set_pressed_no_signal(registering);
    _form->name->setVisible(registering);
    _terms_row->setVisible(registering);
    _form->forgot->setVisible(!registering);
    _remember->setVisible(!registering);
    // A password left readable is hidden again on a change of mode, and the eye button is brought
    // back in step with the field.
    _form->password->set_secret(true);
    if (auto* eye = _form->password->find<engine::Button>(QString::fromLatin1(FieldDecor::EYE_NAME))) {
        eye->set_pressed_no_signal(false);
        FieldDecor::show_eye(eye, false);
    }
    _form->action->set_text_key(registering ? QStringLiteral("LOGIN_SIGNUP")
                                            : QStringLiteral("LOGIN_SIGNIN"));
    _form->status->set_text(QString());
}

// Returns the translation key of the first problem found, or an empty string when the form can be
// sent. The name and the terms count only when registering. The e-mail is checked trimmed, as
// act() sends it, while the password is checked exactly as typed.
QString LoginScreen::_check_fields() const {
    const QString mail = _form->email->text().trimmed();
    const QString typed_name = _form->name->text();
    // Tested before the general name rule, so that a blank name is reported as missing rather than
    // invalid.
    if (_registering && typed_name.trimmed().isEmpty())
        return QStringLiteral("STATUS_NAME_NEEDED");
    if (_registering && !LobbyRules::is_valid_name(typed_name))
        return QStringLiteral("AUTH_INVALID_NAME");
    if (!AuthClient::is_valid_email(mail))
        return QStringLiteral("AUTH_INVALID_EMAIL");
    if (!AuthClient::is_valid_password(_form->password->text()))
        return QStringLiteral("AUTH_WEAK_PASSWORD");
    if (_registering && !_terms_box->is_pressed())
        return QStringLiteral("LOGIN_TERMS_NEEDED");
    return {};
}

// Submits the form in its current mode. Bad input is reported without locking anything; otherwise
// the form stays locked until the answer fails or the connection does.
void LoginScreen::act() {
    if (_busy || !_session)
        return;
    const QString problem = _check_fields();
    if (!problem.isEmpty()) {
        _status_key(problem, true);
        return;
    }
    AuthClient* auth = _session->auth();
    // The remember box is hidden when registering, so its state is ignored there and the session
    // is kept.
    auth->set_remember(_registering || _remember->is_pressed());
    _set_busy(true);
    _status_key(QStringLiteral("STATUS_CONNECTING"));
    const QString mail = _form->email->text().trimmed();
    const QString password = _form->password->text();
    // The mode is copied so that the answer is handled in the mode the request was sent in.
    const bool registering = _registering;
    // The answer may come after the screen has been destroyed; the QPointer is null by then and
    // the callback stops.
    QPointer<LoginScreen> self(this);
    auto done = [self, registering](const QJsonObject& result) {
        if (!self || !self->_in_tree())
            return;
        if (!ok(result)) {
            self->_set_busy(false);
            // Only the error code is captured. The message is made by the function handed to the
            // label, not stored as finished text.
            self->_status([code = code_of(result)] { return SignInTexts::error(code); }, true);
            return;
        }
        // _check_fields() let a registration through only with the terms box ticked, so acceptance
        // can be recorded without asking again.
        if (registering)
            self->_session->auth()->accept_terms();
        self->_connect();
    };
    if (registering)
        auth->sign_up(mail, password, LobbyRules::clean_name(_form->name->text()), done);
    else
        auth->sign_in(mail, password, done);
}

void LoginScreen::provider_sign_in(const QString& provider) {
    if (!_session)
        return;
    AuthClient* auth = _session->auth();
    const bool google = provider == QLatin1String("google");
    engine::Button* button = google ? _form->google : _apple;
    // A second press on the waiting button means cancel. This has to come before the _busy test,
    // since the form is busy during the wait and the press would be swallowed. Nothing is reset
    // here: _waiting is cleared in the callback below.
    if (_waiting == provider) {
        if (google)
            auth->google()->cancel();
        else
            auth->apple()->cancel();
        return;
    }
    if (_busy)
        return;
    if (_registering && !_terms_box->is_pressed()) {
        _status_key(QStringLiteral("LOGIN_TERMS_NEEDED"), true);
        return;
    }
    // Set before _set_busy(), which reads it to leave this provider's button enabled for
    // cancelling.
    _waiting = provider;
    _set_busy(true);
    _provider_face(button, provider, true);
    const bool phone = _session->options().phone;
    _status_key(google ? (phone ? QStringLiteral("AUTH_GOOGLE_WAITING_PHONE")
                                : QStringLiteral("AUTH_GOOGLE_WAITING"))
                       : QStringLiteral("AUTH_APPLE_WAITING"));
    const bool registering = _registering;
    QPointer<LoginScreen> self(this);
    auto done = [self, provider, button, registering](const QJsonObject& result) {
        if (!self || !self->_in_tree())
            return;
        // Cleared before anything else calls _set_busy(). Otherwise the lock in _connect() would
        // leave the provider's button enabled.
        self->_waiting.clear();
        self->_provider_face(button, provider, false);
        if (!ok(result)) {
            self->_set_busy(false);
            self->_status(
                [code = code_of(result), provider] { return SignInTexts::error(code, provider); }, true);
            return;
        }
        // Three ways on after success: a registration has the terms box ticked and connects, an
        // account marked "nueva" must first accept the terms in the dialog, and any other account
        // connects directly.
        if (registering) {
            self->_session->auth()->accept_terms();
            self->_connect();
        } else if (result.value(QStringLiteral("nueva")).toBool()) {
            self->_ask_terms();
        } else {
            self->_connect();
        }
    };
    if (google)
        auth->sign_in_with_google(done);
    else
        auth->sign_in_with_apple(done);
}

// Asks a new provider account to accept the terms before it goes online. The form stays busy while
// the dialog is open; accepting goes on to _connect(), and declining signs out and unlocks the
// form.
void LoginScreen::_ask_terms() {
    terms_dialog()->ask(QStringLiteral("LOGIN_TERMS_DIALOG_TITLE"), QStringLiteral("LOGIN_TERMS_DIALOG"),
                       QStringLiteral("LOGIN_TERMS_ACCEPT"),
                       links_text(QStringLiteral("LOGIN_TERMS_DIALOG_LINKS"),
                                  QStringLiteral("EnlacesTerminos")));
    // Each answer is for this question only.
    auto answered = std::make_shared<QList<QMetaObject::Connection>>();
    // The list is shared because the handlers need it before their own connections exist; both are
    // appended afterwards. Either answer removes both connections. If they stayed on the reused
    // dialog, a second question would run the handlers of the first as well.
    auto drop = [answered] {
        for (const QMetaObject::Connection& c : *answered)
            disconnect(c);
    };
    answered->append(connect(_terms_dialog, &ConfirmDialog::confirmed, this, [this, drop] {
        drop();
        _session->auth()->accept_terms();
        _connect();
    }));
    answered->append(connect(_terms_dialog, &ConfirmDialog::cancelled, this, [this, drop] {
        drop();
        // The provider sign-in has already succeeded by now, so declining has to undo it before
        // the form is handed back.
        _session->auth()->sign_out();
        _set_busy(false);
        _status_key(QStringLiteral("LOGIN_TERMS_DECLINED"), true);
    }));
}

// Needs only the e-mail field and doesn't lock the form while it waits for the answer.
void LoginScreen::reset_password() {
    if (!_session)
        return;
    const QString mail = _form->email->text().trimmed();
    if (!AuthClient::is_valid_email(mail)) {
        _status_key(QStringLiteral("AUTH_INVALID_EMAIL"), true);
        return;
    }
    QPointer<LoginScreen> self(this);
    _session->auth()->reset_password(mail, [self](const QJsonObject& result) {
        if (!self || !self->_in_tree())
            return;
        // Three outcomes: the mail was sent, the user has to wait before asking again (ESPERA,
        // with the number of seconds in "segundos"), or another error shown by its code.
        if (ok(result))
            self->_status_key(QStringLiteral("AUTH_RESET_SENT"));
        else if (code_of(result) == QLatin1String("ESPERA"))
            self->_status([s = result.value("segundos").toInt()] {
                return engine::Tr::t(QStringLiteral("AUTH_RESET_WAIT"), {{QStringLiteral("s"), s}});
            }, true);
        else
            self->_status([code = code_of(result)] { return SignInTexts::error(code); }, true);
    });
}

void LoginScreen::next_language() {
    if (!_session)
        return;
    const QStringList& all = Session::LANGUAGES;
    // Steps through the list and wraps: with three languages, index 2 goes to (2 + 1) % 3 = 0. A
    // language not in the list gives -1 and starts again at the first.
    const int at = int(all.indexOf(_session->settings().language));
    _session->set_language(at < 0 ? all.first() : all[(at + 1) % all.size()]);
}

// Brings back the saved session, on entering the screen or from the overlay's retry button. The
// form is locked and the overlay shown until the answer comes; success goes on to _connect().
void LoginScreen::_restore() {
    _set_busy(true);
    _status_key(QStringLiteral("AUTH_RESTORING"));
    overlay()->show();
    _overlay->show_working(engine::Tr::t(QStringLiteral("AUTH_RESTORING")));
    QPointer<LoginScreen> self(this);
    _session->auth()->restore([self](const QJsonObject& result) {
        if (!self || !self->_in_tree())
            return;
        if (ok(result)) {
            self->_connect();
            return;
        }
        const QString text = SignInTexts::error(code_of(result));
        self->_status([code = code_of(result)] { return SignInTexts::error(code); }, true);
        // If the saved session is still there after the failure, trying again makes sense: the
        // overlay stays with its retry button and the form stays locked behind it. If it is gone,
        // the user has to sign in by hand, so the overlay closes and the form is unlocked.
        if (self->_session->auth()->has_saved_session()) {
            self->_retry_restore = true;
            self->_overlay->show_failed(text);
        } else {
            self->_overlay->hide();
            self->_set_busy(false);
        }
    });
}

// The common last step of the sign-in paths. It returns without knowing the outcome, which arrives
// later as a Session signal: welcomed on success, connection_changed with false on failure.
void LoginScreen::_connect() {
    // The account part is done, so from here a retry should repeat the connection and not the
    // restore.
    _retry_restore = false;
    _set_busy(true);
    // The account's display name replaces the player name in the settings before going online.
    _session->edit().settings.player_name = _session->auth()->display_name;
    _status_key(QStringLiteral("STATUS_CONNECTING"));
    overlay()->show();
    _overlay->show_working(engine::Tr::t(QStringLiteral("CONNECT_SERVER")));
    _session->go_online();
}

void LoginScreen::_on_connection(bool online) {
    // Coming online needs nothing here, since welcomed does the rest. A loss matters only while
    // the form is busy; after the first one is handled, further ones are ignored.
    if (online || !_in_tree() || !_busy)
        return;
    // Unlocked before go_offline(), so that a connection signal raised by that call would find
    // _busy false and stop at the test above.
    _set_busy(false);
    _session->go_offline();
    // Only the plain "connecting" message is replaced. An error that the server sent before the
    // connection dropped stays on the line, and the overlay shows that same text.
    if (_form->status->text() == engine::Tr::t(QStringLiteral("STATUS_CONNECTING")))
        _status_key(QStringLiteral("STATUS_OFFLINE"), true);
    if (_overlay && _overlay->isVisible())
        _overlay->show_failed(_form->status->text());
}

// Locks or unlocks the form's buttons, boxes and fields together. Calling it twice with the same
// value does no harm, as _connect() does after act() has already locked the form.
void LoginScreen::_set_busy(bool on) {
    _busy = on;
    for (engine::Button* b : {_form->sign_in_tab, _form->sign_up_tab, _form->action, _form->google,
                              _apple, _form->forgot, _form->language})
        b->set_disabled(on);
    // The provider being waited for keeps its button, now the cancel button; with _waiting empty
    // none is spared.
    if (!_waiting.isEmpty())
        (_waiting == QLatin1String("google") ? _form->google : _apple)->set_disabled(false);
    _terms_box->button()->setEnabled(!on);
    _remember->button()->setEnabled(!on);
    for (engine::LineEdit* field : {_form->name, _form->email, _form->password})
        field->set_editable(!on);
}

// Takes a function instead of a string, for messages built from a code or a number. _status_key()
// is the simpler form for a fixed key. Both set the colour each time, so the red of an earlier
// error doesn't linger.
void LoginScreen::_status(std::function<QString()> text, bool error) {
    _form->status->set_text_with(std::move(text));
    _form->status->set_font_color(error ? Palette::RED : Palette::TEXT_DIM);
}

void LoginScreen::_status_key(const QString& key, bool error) {
    _form->status->set_text_key(key);
    _form->status->set_font_color(error ? Palette::RED : Palette::TEXT_DIM);
}
