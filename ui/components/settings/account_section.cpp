/*
 * Shows the player's account: profile card, e-mail, country, institution, log-out and account
 * deletion. The constructor builds the lasting frame once; rebuild() empties the profile and field
 * boxes and fills them again from the session's current data. Choices go straight to the session
 * as requests, and the widgets here don't change by themselves: a later rebuild() or
 * refresh_deletion() shows the result. The session is checked before each use, since the section
 * can exist without one.
 */
#include "ui/components/settings/account_section.h"

#include "client/auth_client.h"
#include "client/session.h"
#include "core/countries.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/option_button.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/components/confirm_dialog.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QDateTime>

#include <algorithm>

using engine::Tr;

// Makes the parts that last as long as the section. _profile and _fields stay empty boxes until
// rebuild() at the end, while the log-out and deletion rows are kept and only shown, hidden or
// relabelled later.
AccountSection::AccountSection(Session* session, ConfirmDialog* confirm, bool allow_logout,
                               const QString& name)
    : engine::VBoxContainer(name), _session(session), _confirm(confirm),
      _allow_logout(allow_logout) {
    set_separation(6);

    _card = new engine::PanelContainer(QStringLiteral("TarjetaPerfil"));
    _card->add_stylebox_override("panel", Palette::neon_box(Palette::NEON_CYAN));
    _profile = new engine::HBoxContainer(QStringLiteral("Perfil"));
    _profile->set_separation(8);
    _card->add_child(_profile);
    add_child(_card);

    _fields = new engine::VBoxContainer(QStringLiteral("DatosCuenta"));
    _fields->set_separation(4);
    add_child(_fields);

    auto* line = new engine::Panel(QStringLiteral("LineaSesion"));
    QColor line_colour = Palette::NEON_CYAN;
    line_colour.setAlphaF(0.4f);
    line->add_stylebox_override("panel", engine::StyleBoxFlat::make(line_colour));
    line->set_custom_minimum_size(QSizeF(0, 1));
    line->set_mouse_filter(MouseFilter::Ignore);
    _line = line;
    add_child(line);

    _logout_row = new engine::HBoxContainer(QStringLiteral("FilaSesion"));
    _logout_row->set_alignment(Align::End);
    _logout = new engine::Button(QString(), QStringLiteral("CerrarSesion"));
    _logout->set_text_key(QStringLiteral("SETTINGS_LOGOUT"));
    _logout->set_icon(IconGlyph::button_icon(QStringLiteral("salir"), 1));
    _logout->set_font_size(10);
    _logout->set_custom_minimum_size(QSizeF(110, 24));
    LobbyUi::neon_button(_logout, Palette::RED);
    _logout_row->add_child(_logout);
    add_child(_logout_row);
    // The press is only passed on: whoever owns the section does the logging out.
    connect(_logout, &engine::Button::pressed, this, &AccountSection::logout_pressed);

    _deletion = new engine::HBoxContainer(QStringLiteral("Borrado"));
    _deletion->set_separation(8);
    _note = LobbyUi::label(QString(), 8, Palette::TEXT_DIM);
    _note->set_name(QStringLiteral("AvisoBorrado"));
    // The note wraps and takes the width the button leaves, but never less than 120 px, so a long
    // text grows downwards instead of pushing the button out.
    _note->set_autowrap(true);
    _note->set_custom_minimum_size(QSizeF(120, 0));
    _note->set_h_size_flags(EXPAND_FILL);
    _deletion->add_child(_note);
    _delete = new engine::Button(QString(), QStringLiteral("EliminarCuenta"));
    _delete->set_font_size(9);
    _delete->set_custom_minimum_size(QSizeF(110, 22));
    _delete->set_v_size_flags(SHRINK_CENTER);
    _deletion->add_child(_delete);
    add_child(_deletion);
    connect(_delete, &engine::Button::pressed, this, &AccountSection::_on_delete_pressed);
    // Any confirmation from this dialog counts as a yes to deleting the account, so the dialog
    // handed in must not serve other questions while this section exists.
    if (_confirm)
        connect(_confirm, &ConfirmDialog::confirmed, this, [this] {
            if (_session)
                _session->request_account_deletion(true);
        });
    // Has to come last: it uses _line, _logout_row and the deletion widgets made above.
    rebuild();
}

// The cast drops fractions of a second, and the format leaves out the seconds. In Qt's format "MM"
// is the month and "mm" the minutes, so the case matters.
QString AccountSection::local_date(double unix_seconds) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(unix_seconds)).toLocalTime();
    return at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Empties a box for refilling. childItems() returns its own list, so taking children out doesn't
// upset the loop. Each child is hidden and detached first, which leaves the box empty at once for
// the new rows; engine nodes then go through release(), and plain graphics items, for which of()
// gives null, are deleted directly.
void AccountSection::_clear(engine::Control* box) {
    const auto children = box->childItems();
    for (QGraphicsItem* item : children) {
        item->hide();
        item->setParentItem(nullptr);
        if (engine::NodeBase* node = engine::NodeBase::of(item))
            node->release();
        else
            delete item;
    }
}

// Clearing comes before the session check, so a section whose session is gone ends up empty rather
// than showing old data. _codes goes with the country list it indexes. Pointers to widgets inside
// the two boxes don't survive this call.
void AccountSection::rebuild() {
    _clear(_profile);
    _clear(_fields);
    _codes.clear();
    if (!_session)
        return;
    _build_profile();
    _line->setVisible(_allow_logout);
    _logout_row->setVisible(_allow_logout);
    refresh_deletion();
    // Without an auth client the address is empty, and the row is left out.
    const QString mail = _session->auth() ? _session->auth()->email : QString();
    if (!mail.isEmpty()) {
        auto* row = _field_row(QStringLiteral("FilaCorreo"), QStringLiteral("correo"),
                               QStringLiteral("SETTINGS_FIELD_EMAIL"));
        auto* address = LobbyUi::plain_label(mail, 9, Palette::CYAN);
        address->set_name(QStringLiteral("Correo"));
        address->set_ellipsis(true);
        address->set_h_size_flags(EXPAND_FILL);
        row->add_child(address);
    }
    // Country and institution belong to a registered account, so without a player id neither row
    // is made.
    if (!_session->account().player_id.isEmpty()) {
        _build_country();
        _build_institution();
    }
}

// Fills the card with the avatar and, beside it, the name and id badge. An empty player name
// becomes "?" for both avatar and label; without a player id the badge and its copy button are
// left out.
void AccountSection::_build_profile() {
    const QString player = _session->settings().player_name.isEmpty()
                               ? QStringLiteral("?")
                               : _session->settings().player_name;
    auto* avatar = new Avatar(QStringLiteral("AvatarCuenta"));
    avatar->set_framed(true);
    avatar->set_player_name(player);
    avatar->set_ring_color(Palette::NEON_CYAN);
    avatar->set_netizen(_session->my_netizen());
    avatar->set_custom_minimum_size(Avatar::FRAMED_SIZE);
    avatar->set_v_size_flags(SHRINK_CENTER);
    _profile->add_child(avatar);

    auto* column = new engine::VBoxContainer(QStringLiteral("ColumnaPerfil"));
    column->set_separation(3);
    column->set_h_size_flags(EXPAND_FILL);
    column->set_v_size_flags(SHRINK_CENTER);
    auto* name = LobbyUi::plain_label(player, 14);
    name->set_name(QStringLiteral("NombreCuenta"));
    name->set_ellipsis(true);
    name->set_h_size_flags(EXPAND_FILL);
    column->add_child(name);
    if (!_session->account().player_id.isEmpty()) {
        auto* badges = new engine::HBoxContainer(QStringLiteral("FilaId"));
        badges->set_separation(4);
        auto* badge = new engine::PanelContainer(QStringLiteral("InsigniaId"));
        auto box =
            Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.1f, 0.08f, 0.1f, 0.9f), 1, 0);
        box->content_margins = QMarginsF(4, 1, 4, 1);
        badge->add_stylebox_override("panel", box);
        // Translated here with the id already in it, so a new language or id shows only after the
        // next rebuild().
        auto* id = LobbyUi::label(
            Tr::t(QStringLiteral("SETTINGS_ACCOUNT_ID"), {{"id", _session->account().player_id}}),
            9, Palette::YELLOW);
        id->set_name(QStringLiteral("IdJugador"));
        badge->add_child(id);
        badges->add_child(badge);
        column->add_child(badges);
        QPointer<Session> session = _session;
        // The id is read when the lambda runs, not now, and a session destroyed by then gives an
        // empty string.
        ClipboardButtons::add_copy(
            badge, [session] { return session ? session->account().player_id : QString(); },
            QStringLiteral("CopiarMiID"));
    }
    _profile->add_child(column);
}

// Starts a row with icon and caption and returns it, already inside _fields, for the caller to add
// its value widgets. The caption's minimum of 62 px lines up the values of different rows as long
// as the captions fit in it.
engine::HBoxContainer* AccountSection::_field_row(const QString& name, const QString& icon,
                                                  const QString& caption) {
    auto* row = new engine::HBoxContainer(name);
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, 22));
    row->add_child(LobbyUi::glyph(icon, Palette::NEON_CYAN, 12));
    auto* text = LobbyUi::label(caption, 9, Palette::TEXT_DIM);
    text->set_custom_minimum_size(QSizeF(62, 0));
    row->add_child(text);
    _fields->add_child(row);
    return row;
}

void AccountSection::_build_country() {
    auto* row = _field_row(QStringLiteral("FilaPais"), QStringLiteral("bandera"),
                           QStringLiteral("SETTINGS_COUNTRY"));
    auto* list = new engine::OptionButton(QStringLiteral("Pais"));
    list->set_font_size(9);
    list->set_h_size_flags(EXPAND_FILL);
    list->set_custom_minimum_size(QSizeF(0, 20));
    LobbyUi::neon_button(list, Palette::NEON_CYAN);
    // A copy, as the sort below must not reorder the shared list.
    QStringList codes = Countries::CODES;
    // Each name is translated once here, so the sort only looks names up instead of translating at
    // every comparison.
    QHash<QString, QString> names;
    for (const QString& code : codes)
        names.insert(code, Tr::t(Countries::key(code)));
    // Code-point order of the names in the current language, as the list is read.
    std::stable_sort(codes.begin(), codes.end(), [&names](const QString& a, const QString& b) {
        // Code points put "Á" (U+00C1) after "Z" (U+005A), so a name with an accented first letter
        // comes below the unaccented ones.
        return names.value(a).toStdU32String() < names.value(b).toStdU32String();
    });
    // Position in _codes must equal position in the list, with the empty code matching the "none"
    // entry. With sorted codes AR and BR, _codes is "", AR, BR: picking entry 2 sends BR, and
    // entry 0 sends an empty code.
    _codes = QStringList{QString()} + codes;
    list->add_item(Tr::t(QStringLiteral("SETTINGS_COUNTRY_NONE")));
    for (const QString& code : codes)
        list->add_item(names.value(code));
    // No stored country finds the empty code at 0, and a code missing from the list gives -1; both
    // select "none".
    const int at = int(_codes.indexOf(_session->account().profile.value("pais").toString()));
    list->select(at > 0 ? at : 0);
    // Connected after select(), so showing the stored country can't be sent back as a new choice.
    connect(list, &engine::OptionButton::item_selected, this, [this](int index) {
        if (_session && index >= 0 && index < _codes.size())
            _session->set_country(_codes.at(index));
    });
    row->add_child(list);
}

// The row has two forms, chosen by the stored institution name: the name with a leave button, or a
// code field with a join button. Pressing either only sends a request; the row changes form at the
// next rebuild().
void AccountSection::_build_institution() {
    auto* row = _field_row(QStringLiteral("FilaInstitucion"), QStringLiteral("casa"),
                           QStringLiteral("SETTINGS_FIELD_INSTITUTION"));
    const QString current = _session->account().profile.value("institucion_nombre").toString();
    if (!current.isEmpty()) {
        auto* name = LobbyUi::plain_label(current, 9, Palette::CYAN);
        name->set_name(QStringLiteral("Institucion"));
        name->set_ellipsis(true);
        name->set_h_size_flags(EXPAND_FILL);
        row->add_child(name);
        auto* leave = new engine::Button(QString(), QStringLiteral("SalirInstitucion"));
        leave->set_text_key(QStringLiteral("SETTINGS_INSTITUTION_LEAVE"));
        leave->set_font_size(9);
        leave->set_custom_minimum_size(QSizeF(56, 20));
        LobbyUi::neon_button(leave, Palette::RED);
        row->add_child(leave);
        connect(leave, &engine::Button::pressed, this, [this] {
            if (_session)
                _session->leave_institution();
        });
        return;
    }
    auto* field = new engine::LineEdit(QStringLiteral("CodigoInstitucion"));
    field->set_placeholder(Tr::t(QStringLiteral("SETTINGS_INSTITUTION_CODE")));
    field->set_max_length(INSTITUTION_CODE_LENGTH);
    field->add_font_size_override("font_size", 10);
    field->set_uppercase(true);
    field->set_h_size_flags(EXPAND_FILL);
    field->set_custom_minimum_size(QSizeF(80, 20));
    row->add_child(field);
    ClipboardButtons::add_paste(field, QStringLiteral("PegarCodigoInstitucion"));
    auto* join = new engine::Button(QString(), QStringLiteral("UnirmeInstitucion"));
    join->set_text_key(QStringLiteral("SETTINGS_INSTITUTION_JOIN"));
    join->set_font_size(9);
    join->set_custom_minimum_size(QSizeF(56, 20));
    LobbyUi::neon_button(join, Palette::NEON_CYAN, true);
    row->add_child(join);
    // The handler's context is this section, which outlives the field: _clear() removes the field
    // at each rebuild, and the guard then reads null.
    QPointer<engine::LineEdit> guard(field);
    connect(join, &engine::Button::pressed, this, [this, guard] {
        // Trimming is only for the blank test, so "   " sends nothing; otherwise the session gets
        // the field's text as it stands.
        if (_session && guard && !guard->text().trimmed().isEmpty())
            _session->join_institution(guard->text());
    });
}

// Touches only widgets made in the constructor, so it can run alone, without a rebuild(). The row
// needs both permission to log out and a player id.
void AccountSection::refresh_deletion() {
    if (!_session)
        return;
    _deletion->setVisible(_allow_logout && !_session->account().player_id.isEmpty());
    const double requested = _session->account_deletion_requested();
    // The request's Unix time doubles as the state: 0 means none is pending. Above 0 the note
    // gives its date and the same button turns into the cancel button, matching the test in
    // _on_delete_pressed().
    if (requested > 0) {
        _note->set_text_with([requested] {
            return Tr::t(QStringLiteral("DELETE_ACCOUNT_PENDING"),
                         {{"fecha", local_date(requested)}});
        });
        _delete->set_text_key(QStringLiteral("DELETE_ACCOUNT_CANCEL"));
        LobbyUi::neon_button(_delete, Palette::NEON_CYAN);
    } else {
        _note->set_text_key(_session->sales_hidden()
                                ? QStringLiteral("DELETE_ACCOUNT_DESC_NO_SALES")
                                : QStringLiteral("DELETE_ACCOUNT_DESC"));
        _delete->set_text_key(QStringLiteral("DELETE_ACCOUNT"));
        LobbyUi::neon_button(_delete, Palette::RED);
    }
}

// Cancelling a pending request goes out at once, as it loses nothing. Asking for deletion only
// opens the question; the request itself is sent by the `confirmed` handler set up in the
// constructor.
void AccountSection::_on_delete_pressed() {
    if (!_session)
        return;
    if (_session->account_deletion_requested() > 0) {
        _session->request_account_deletion(false);
        return;
    }
    // Without a dialog there is no way to confirm, so no deletion is requested.
    if (!_confirm)
        return;
    _confirm->set_tone(Palette::RED);
    // The same flag picks the note in refresh_deletion(), so note and question agree on whether
    // sales are mentioned.
    const bool no_sales = _session->sales_hidden();
    _confirm->ask(Tr::t(QStringLiteral("DELETE_ACCOUNT_TITLE")),
                  Tr::t(no_sales ? QStringLiteral("DELETE_ACCOUNT_WARNING_NO_SALES")
                                 : QStringLiteral("DELETE_ACCOUNT_WARNING")),
                  Tr::t(QStringLiteral("DELETE_ACCOUNT_CONFIRM")));
}
