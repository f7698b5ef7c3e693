/*
 * Asks for a player name, sends it through the session and stays open until the answer comes. The
 * window is built on the first entry into the tree, because the price, the balance and the current
 * name come from the session found there. _submit() checks and sends; afterwards name_changed
 * closes the dialog, while error_received only changes the status line. _done marks a dialog that
 * was cancelled or has succeeded, and nothing is sent or reported after that.
 */
#include "ui/components/netizen_name_dialog.h"

#include "ui/components/field_decor.h"
#include "net/lobby_rules.h"
#include "ui/components/modal_layers.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/server_error_text.h"

#include <QLineEdit>

using engine::Label;

NetizenNameDialog* NetizenNameDialog::open_on(engine::NodeBase* parent, bool choose) {
    auto* dialog = new NetizenNameDialog;
    // Set before add_child(), because _build() reads it on entering the tree to choose the title,
    // the hint and the initial text. With a null parent the dialog comes back unattached and the
    // caller has to add it.
    dialog->choosing = choose;
    if (parent)
        parent->add_child(dialog);
    return dialog;
}

NetizenNameDialog::NetizenNameDialog() : engine::Control(NODE_NAME) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore); // the veil takes the pointer
}

// Looked up by name on each call and null when the dialog is outside a tree or no such session
// exists, so callers test the result.
Session* NetizenNameDialog::_session() const {
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// Without a Control as parent there is nothing to anchor to, and the dialog takes the scene's size
// as it is at this moment.
void NetizenNameDialog::_fit_parent() {
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem()))
        apply_anchors(parent->local_rect()); // and they follow its resizes from now on
    else if (tree())
        set_rect(QRectF(QPointF(), tree()->sceneRect().size()));
}

void NetizenNameDialog::_enter_tree() {
    // Entering the tree again keeps the window and the typed text; only the fit and the session
    // links are renewed.
    if (!_built)
        _build();
    _fit_parent();
    if (Session* session = _session()) {
        _error_link =
            connect(session, &Session::error_received, this, &NetizenNameDialog::_on_error);
        _name_link =
            connect(session, &Session::name_changed, this, &NetizenNameDialog::_on_renamed);
    }
    // Deferred until the entry into the tree is over. Selecting the whole text lets the first
    // typed letter replace the old name.
    call_deferred([this] {
        _field->grab_focus();
        _field->line_edit()->selectAll();
    });
}

// Dropping the links here keeps a second entry from connecting twice. If no session was found the
// handles are empty, and disconnecting them does nothing.
void NetizenNameDialog::_exit_tree() {
    disconnect(_error_link);
    disconnect(_name_link);
}

void NetizenNameDialog::_build() {
    _built = true;
    Session* session = _session();

    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(0.7f);
    engine::CenterContainer* centre = ModalLayers::add_to(this, shade).centre;

    auto* panel = new engine::PanelContainer(QStringLiteral("Ventana"));
    auto box =
        Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.96f), 2, 10);
    box->content_margins = QMarginsF(12, 10, 12, 10);
    panel->add_stylebox_override("panel", box);
    centre->add_child(panel);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    panel->add_child(column);

    Label* title = LobbyUi::label(choosing ? QStringLiteral("NAME_CHOOSE_TITLE")
                                           : QStringLiteral("SETTINGS_CHANGE_NAME"),
                                  12, Palette::YELLOW, Label::HAlign::Center);
    title->set_name(QStringLiteral("Titulo"));
    title->set_uppercase(true);
    column->add_child(title);

    if (choosing) {
        Label* hint = LobbyUi::label(QStringLiteral("NAME_CHOOSE_HINT"), 9, Palette::TEXT,
                                     Label::HAlign::Center);
        hint->set_name(QStringLiteral("Pista"));
        hint->set_autowrap(true);
        hint->set_custom_minimum_size(QSizeF(FIELD_WIDTH, 0));
        column->add_child(hint);
    }

    _field = new engine::LineEdit(QStringLiteral("Campo"));
    _field->set_custom_minimum_size(QSizeF(FIELD_WIDTH, FIELD_HEIGHT));
    _field->set_h_size_flags(SHRINK_CENTER);
    _field->add_font_size_override("font_size", 11);
    _field->set_placeholder(engine::Tr::t(QStringLiteral("SETTINGS_NAME_PLACEHOLDER")));
    // The field starts blank in choose mode. Otherwise the stored name is cut to the limit before
    // it is set: with a limit of 12, a name of 15 characters shows its first 12.
    _field->set_max_length(LobbyRules::NAME_MAX);
    if (!choosing && session)
        _field->set_text(session->settings().player_name.left(LobbyRules::NAME_MAX));
    connect(_field, &engine::LineEdit::text_submitted, this, [this] { _submit(); });
    column->add_child(_field);
    add_counter(_field);

    _price = _make_price_line(session);
    column->add_child(_price);

    // One line serves two purposes: it shows the naming rules until _show_error() replaces them,
    // and _submit() puts them back.
    _status = LobbyUi::label(QStringLiteral("SETTINGS_NAME_RULES"), 8, Palette::TEXT_DIM,
                             Label::HAlign::Center);
    _status->set_name(QStringLiteral("Estado"));
    _status->set_autowrap(true);
    _status->set_custom_minimum_size(QSizeF(FIELD_WIDTH, 0));
    column->add_child(_status);

    auto* buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    buttons->set_separation(8);
    buttons->set_alignment(engine::BoxContainer::Align::Center);
    column->add_child(buttons);

    _cancel = new engine::Button(QString(), QStringLiteral("Cancelar"));
    _cancel->set_text_key(QStringLiteral("NETIZEN_CANCEL"));
    _cancel->set_custom_minimum_size(QSizeF(90, 26));
    _cancel->set_font_size(10);
    _cancel->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_cancel, Palette::NEON_CYAN, false);
    connect(_cancel, &engine::Button::pressed, this, [this] {
        // Set before the release, so a confirmation that arrives while the dialog is going away
        // does not emit name_saved.
        _done = true;
        release();
    });
    buttons->add_child(_cancel);

    _save = new engine::Button(QString(), QStringLiteral("Guardar"));
    _save->set_text_key(QStringLiteral("SETTINGS_NAME_SAVE"));
    _save->set_custom_minimum_size(QSizeF(110, 26));
    _save->set_font_size(10);
    _save->set_theme_type_variation(QStringLiteral("BotonPrincipal"));
    _save->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_save, Palette::YELLOW, true);
    connect(_save, &engine::Button::pressed, this, [this] { _submit(); });
    buttons->add_child(_save);

    // Comes last because it needs both the button and the status line. A balance equal to the
    // price is enough: at a price of 200, 200 bits leave the button enabled and 199 disable it.
    // _submit() checks the same button, so Enter in the field is held back as well.
    if (session && session->bits() < session->name_change_price()) {
        _save->set_disabled(true);
        _show_error(QStringLiteral("bits_insuficientes"));
    }
}

// No session or a price of 0 or less gives the single "free" label. Otherwise the row shows the
// cost and the player's balance, which turns red when it is short: at a price of 200, 150 bits are
// red and 200 are dim.
engine::Control* NetizenNameDialog::_make_price_line(Session* session) {
    const int price = session ? session->name_change_price() : 0;
    auto* row = new engine::HBoxContainer(QStringLiteral("Precio"));
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    if (price <= 0) {
        row->add_child(LobbyUi::label(QStringLiteral("NAME_PRICE_FREE"), 10, Palette::GREEN,
                                      Label::HAlign::Center));
        return row;
    }
    const qint64 bits = session ? session->bits() : 0;
    row->add_child(LobbyUi::label(QStringLiteral("NAME_PRICE_COST"), 10));
    BitsBadge* badge = CosmeticUi::bits_badge(price, 9);
    badge->setObjectName(QStringLiteral("Costo"));
    row->add_child(badge);
    const QString have = engine::Tr::t(QStringLiteral("NAME_PRICE_HAVE"),
                                       {{QStringLiteral("bits"), LobbyUi::thousands(bits)}});
    Label* have_label = LobbyUi::label(have, 9, bits >= price ? Palette::TEXT_DIM : Palette::RED);
    have_label->set_name(QStringLiteral("Tienes"));
    row->add_child(have_label);
    return row;
}

// Static and free of dialog state, so it works on any name field. The counter becomes a child of
// the field and goes away with it.
engine::Label* NetizenNameDialog::add_counter(engine::LineEdit* field) {
    auto* counter = new Label(QString(), QStringLiteral("Contador"));
    counter->set_font_size(9);
    counter->set_h_align(Label::HAlign::Right);
    counter->set_v_align(Label::VAlign::Center);
    counter->set_mouse_filter(MouseFilter::Ignore);
    field->add_child(counter);
    // Both side anchors sit on the field's right edge, so the counter follows it when the width
    // changes. In a field 230 wide it runs from 190 to 224, and the reserved margin of 40 keeps
    // the typed text to its left.
    counter->set_anchors(1, 0, 1, 1);
    counter->set_offsets(-COUNTER_ROOM, 0, -COUNTER_INSET, 0);

    FieldDecor::reserve(field, 0, COUNTER_ROOM);

    QPointer<Label> guard(counter);
    auto show = [guard](const QString& text) {
        if (!guard)
            return;
        // Counts UTF-16 units, so an emoji usually adds 2 or more. The colour turns red on
        // reaching the limit, not only beyond it: with a limit of 12, "11/12" is dim and "12/12"
        // is red.
        const int n = int(text.size());
        guard->set_text(QStringLiteral("%1/%2").arg(n).arg(LobbyRules::NAME_MAX));
        guard->set_font_color(n >= LobbyRules::NAME_MAX ? Palette::RED : Palette::TEXT_DIM);
    };
    QObject::connect(field, &engine::LineEdit::text_changed, counter, show);
    // A text set by code raises no text_changed; the counter follows it too.
    QObject::connect(field->line_edit(), &QLineEdit::textChanged, counter, show);
    // Neither signal fires for text that is already there, so the first count is shown by hand.
    show(field->text());
    return counter;
}

// Reached from Enter in the field and from the save button. Since Enter does not pass through the
// button, its disabled state is checked here for both.
void NetizenNameDialog::_submit() {
    if (_done || !_save || _save->is_disabled())
        return;
    // Outer spaces are removed before the check and the sending, so "  Ana " is sent as "Ana".
    const QString wanted = _field->text().trimmed();
    if (!LobbyRules::is_valid_name(wanted)) {
        _show_error(QStringLiteral("nombre_invalido"));
        return;
    }
    // Clears an earlier error, so it does not stand beside a request that is now under way.
    LobbyUi::set_label_text(_status, QStringLiteral("SETTINGS_NAME_RULES"));
    _status->set_font_color(Palette::TEXT_DIM);
    // The dialog does not close here; _on_renamed() does that once the session reports the new
    // name. Without a session nothing is sent and the window stays open.
    if (Session* session = _session())
        session->change_name(wanted);
}

void NetizenNameDialog::_on_error(const QString& code) {
    // The session's error signal is not limited to name changes, so codes outside the list are
    // ignored.
    if (ERRORS.contains(code))
        _show_error(code);
}

// Takes the same codes for refusals found here and for those from the server, so both read alike.
void NetizenNameDialog::_show_error(const QString& code) {
    LobbyUi::set_label_text(_status, ServerErrorText::key(code));
    _status->set_font_color(Palette::RED);
}

void NetizenNameDialog::_on_renamed(const QString& name) {
    if (_done)
        return;
    _done = true;
    // Passes on the name the session reported, not the field's text, and does so before the
    // release, while the dialog is still whole.
    emit name_saved(name);
    release();
}
