/*
 * Lets the player report or block someone in a modal window, then thanks them and closes itself.
 * open_on() puts the dialog in a layer on the current screen, the constructor builds the form and
 * the hidden thanks column, and _enter_tree() connects the session's answers. _on_send() and
 * _on_block() only send a message: _confirmed() runs when the session signals success, and
 * _on_error() opens the buttons for another try. Once _sent is set, further sends, answers, errors
 * and taps on the veil are ignored. close() takes the layer away together with the dialog.
 */
#include "net/wire.h"
#include "ui/components/report_dialog.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/check_box.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/report_rules.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/touch_button.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/tap.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/server_error_text.h"

#include <QAbstractButton>

namespace {
// The colour comes by value, so the caller's constant keeps its own alpha.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

// A static inside the function is built on first use, so it does not depend on the order in which
// other files' statics are set up.
const QColor& ReportDialog::ACCENT() {
    static const QColor accent(0xff, 0x5a, 0x6e);
    return accent;
}

// The error codes this dialog shows; _on_error() ignores a code that is not listed here.
const QStringList& ReportDialog::ERRORS() {
    static const QStringList codes = {"reporte_invalido", "reporte_sin_jugador", "reporte_repetido",
                                      "demasiados_reportes", "bloqueo_sin_jugador"};
    return codes;
}

// Built before the dialog is in a tree, so whatever needs the tree, such as finding the session,
// waits for _enter_tree().
ReportDialog::ReportDialog(const QJsonObject& target)
    : engine::Control(QStringLiteral("VentanaReporte")), _target(target) {
    set_mouse_filter(MouseFilter::Ignore); // the veil takes the pointer
    set_full_rect();
    _build();
}

// The returned dialog belongs to its layer, and the layer to the screen. Without a tree, or with
// no screen under the root, the layer goes on `node` itself.
ReportDialog* ReportDialog::open_on(engine::Control* node, const QJsonObject& target) {
    if (!node)
        return nullptr;
    // The screen shown now, so that a change of screen takes the dialog with it.
    engine::NodeBase* screen = node;
    if (engine::SceneTree* tree = node->tree()) {
        const QList<QGraphicsItem*> screens = tree->screen_root()->childItems();
        // Qt lists child items in stacking order, so the last one is the topmost screen.
        if (!screens.isEmpty())
            if (engine::NodeBase* shown = engine::NodeBase::of(screens.last()))
                screen = shown;
    }
    auto* layer = new engine::Control(QString::fromLatin1(LAYER_NAME));
    layer->set_full_rect();
    layer->set_mouse_filter(MouseFilter::Ignore);
    layer->setZValue(LAYER_ORDER);
    auto* dialog = new ReportDialog(target);
    layer->add_child(dialog);
    screen->add_child(layer);
    // Repeated because the first call came before the layer had a parent to fill.
    layer->set_full_rect();
    return dialog;
}

// Builds the look and the tooltip only: `pressed` is left for the caller to connect. An empty name
// becomes "Reportar".
TouchButton* ReportDialog::flag_button(const QString& name) {
    auto* button = new TouchButton(QString(), name.isEmpty() ? QStringLiteral("Reportar") : name);
    button->set_touch_margin(FLAG_MARGIN);
    button->setFocusPolicy(Qt::NoFocus);
    engine::Tr::follow(
        button, [button] { button->setToolTip(engine::Tr::t(QStringLiteral("REPORT_BUTTON"))); });
    button->set_custom_minimum_size(QSizeF(24, 20));
    button->set_v_size_flags(SHRINK_CENTER);
    LobbyUi::neon_button(button, with_alpha(ACCENT(), 0.7), false);

    // The icon at its own pixel size, centred; white while hovered or held.
    const QImage picture = IconGlyph::pixel_texture(QStringLiteral("bandera"));
    // A picture that does not load falls back to 12 x 12, which puts the icon's edges 6 px either
    // side of the button's centre.
    const QSizeF side = picture.isNull() ? QSizeF(12, 12) : QSizeF(picture.size());
    auto* icon = new IconGlyph(QStringLiteral("bandera"), ACCENT(), QStringLiteral("Icono"));
    icon->set_anchors(0.5, 0.5, 0.5, 0.5);
    icon->set_offsets(-side.width() / 2, -side.height() / 2, side.width() / 2, side.height() / 2);
    button->add_child(icon);
    // Being held outranks the pointer: dragging off a held button passes false, yet is_down()
    // keeps the icon white. On release the colour depends on whether the pointer is still over the
    // button.
    auto recolour = [button, icon](bool lit) {
        icon->set_color(lit || button->is_down() ? QColor(Qt::white) : ACCENT());
    };
    QObject::connect(button, &engine::Control::mouse_entered, icon, [recolour] { recolour(true); });
    QObject::connect(button, &engine::Control::mouse_exited, icon, [recolour] { recolour(false); });
    QObject::connect(button, &engine::Button::button_down, icon, [recolour] { recolour(true); });
    QObject::connect(button, &engine::Button::button_up, icon,
                     [recolour, button] { recolour(button->is_hovered()); });
    return button;
}

engine::Control* ReportDialog::form() const {
    return _form;
}
engine::Control* ReportDialog::thanks() const {
    return _thanks;
}

void ReportDialog::_enter_tree() {
    // A second entry must not connect the signals again, or each answer would be handled twice.
    if (_built)
        return;
    _built = true;
    set_full_rect(); // anchors take effect against the parent it has now
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    if (_session) {
        connect(_session, &Session::report_sent, this, &ReportDialog::_on_report_sent);
        connect(_session, &Session::block_done, this, &ReportDialog::_on_block_done);
        connect(_session, &Session::error_received, this, &ReportDialog::_on_error);
    }
    // Made transparent first, so the tween has the whole way from 0 to 1 to cover in 0.15 s.
    setOpacity(0.0);
    Motion::tween(this)->tween_property(this, "opacity", 1.0, 0.15);
}

// The veil is added before the centring container and so lies beneath it. The container ignores
// the pointer, which lets a press beside the window reach the veil.
void ReportDialog::_build() {
    _veil = new engine::Panel(QStringLiteral("Velo"));
    _veil->add_stylebox_override(
        "panel", engine::StyleBoxFlat::make(QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.8f)));
    _veil->set_full_rect();
    _veil->set_mouse_filter(MouseFilter::Stop);
    add_child(_veil);
    QPointer<ReportDialog> self(this);
    // The guard covers a tap that arrives after the dialog is destroyed. Once the thanks show, a
    // tap no longer closes the window; the wait started in _confirmed() does.
    Tap::connect_tap(_veil, [self] {
        if (self && !self->_sent)
            self->close();
    });

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);

    auto* window = new engine::PanelContainer(QStringLiteral("Ventana"));
    window->set_custom_minimum_size(QSizeF(WINDOW_MIN_WIDTH, 0));
    auto box = Palette::neon_box(ACCENT(), QColor::fromRgbF(0.05f, 0.03f, 0.1f, 0.97f), 2, 10);
    box->set_content_margins(10);
    window->add_stylebox_override("panel", box);
    centre->add_child(window);

    auto* form = new engine::VBoxContainer(QStringLiteral("Formulario"));
    form->set_separation(6);
    // Form and thanks share the window, and _confirmed() swaps them by hiding one and showing the
    // other.
    _form = form;
    _build_form(form);
    window->add_child(form);

    auto* thanks = new engine::VBoxContainer(QStringLiteral("Gracias"));
    thanks->set_separation(8);
    thanks->set_alignment(engine::BoxContainer::Align::Center);
    thanks->set_custom_minimum_size(QSizeF(0, 120));
    IconGlyph* check = LobbyUi::glyph(QStringLiteral("check"), Palette::GREEN, 30);
    check->set_h_size_flags(SHRINK_CENTER);
    thanks->add_child(check);
    _thanks_text =
        LobbyUi::label(QStringLiteral("REPORT_THANKS"), 14, Palette::lightened(Palette::GREEN, 0.2),
                       engine::Label::HAlign::Center);
    _thanks_text->set_name(QStringLiteral("Texto"));
    _thanks_text->set_autowrap(true);
    thanks->add_child(_thanks_text);
    thanks->hide();
    _thanks = thanks;
    window->add_child(thanks);
}

void ReportDialog::_build_form(engine::VBoxContainer* form) {
    auto* header = new engine::HBoxContainer(QStringLiteral("Cabecera"));
    header->set_separation(8);
    form->add_child(header);
    // A missing "color" reads as an empty string, and the header then has no portrait.
    const QString look = _target.value("color").toString();
    if (!look.isEmpty()) {
        engine::Control* portrait = NetizenArt::portrait_box(look, 1);
        portrait->set_v_size_flags(SHRINK_CENTER);
        header->add_child(portrait);
    }
    auto* heading = new engine::VBoxContainer(QStringLiteral("Encabezado"));
    heading->set_separation(2);
    heading->set_h_size_flags(EXPAND_FILL);
    heading->set_v_size_flags(SHRINK_CENTER);
    header->add_child(heading);
    auto* title_row = new engine::HBoxContainer(QStringLiteral("FilaTitulo"));
    title_row->set_separation(6);
    heading->add_child(title_row);
    title_row->add_child(LobbyUi::glyph(QStringLiteral("bandera"), ACCENT(), 14));
    _title = LobbyUi::label(QString(), 14, ACCENT());
    _title->set_name(QStringLiteral("Titulo"));
    _title->set_text_key(QStringLiteral("REPORT_TITLE"),
                         {{"nombre", _target.value("nombre").toString()}});
    _title->set_ellipsis(true);
    _title->set_h_size_flags(EXPAND_FILL);
    // The name may be long: the label gives up its text width and cuts with an ellipsis.
    _title->set_custom_minimum_size(QSizeF(1, 0));
    title_row->add_child(_title);
    heading->add_child(LobbyUi::label(QStringLiteral("REPORT_WHY"), 10, Palette::TEXT_DIM));

    auto* grid = new engine::GridContainer(2, QStringLiteral("Motivos"));
    grid->add_constant_override("h_separation", 4);
    grid->add_constant_override("v_separation", 4);
    form->add_child(grid);
    for (const QString& motive : ReportRules::MOTIVES) {
        // The motive's code is used three times: in the button's name, upper-cased in its
        // translation key, and as the key in _motives, which is also what _on_send() sends as
        // "motivo".
        auto* b = new engine::Button(QString(), QStringLiteral("Motivo_") + motive);
        b->set_text_key(QStringLiteral("REPORT_REASON_") + motive.toUpper());
        b->set_toggle_mode(true);
        b->set_font_size(10);
        b->label()->set_ellipsis(true);
        // With the ellipsis and EXPAND_FILL, a minimum width of 1 lets a long translation be cut
        // instead of widening the grid.
        b->set_custom_minimum_size(QSizeF(1, 26));
        b->set_h_size_flags(EXPAND_FILL);
        b->setFocusPolicy(Qt::NoFocus);
        grid->add_child(b);
        _motives.insert(motive, b);
        // The motive is captured by copy, so each button keeps its own code after the loop.
        connect(b, &engine::Button::pressed, this, [this, motive] { _choose(motive); });
    }
    _choose(QString()); // paints every reason unchosen

    _detail = new engine::LineEdit(QStringLiteral("Detalle"));
    // A local copy lets the lambda hold the line edit itself and not reach it through `this`.
    engine::LineEdit* detail = _detail;
    engine::Tr::follow(detail, [detail] {
        detail->set_placeholder(engine::Tr::t(QStringLiteral("REPORT_DETAIL")));
    });
    _detail->set_max_length(ReportRules::DETAIL_MAX);
    _detail->set_custom_minimum_size(QSizeF(0, 28));
    _detail->add_font_size_override("font_size", 10);
    form->add_child(_detail);

    _remove_friend = new engine::CheckBox(QString(), false, QStringLiteral("EliminarAmigo"));
    engine::CheckBox* remove_friend = _remove_friend;
    engine::Tr::follow(remove_friend, [remove_friend] {
        remove_friend->button()->setText(engine::Tr::t(QStringLiteral("REPORT_REMOVE_FRIEND")));
    });
    _remove_friend->add_font_size_override("font_size", 10);
    // A target without "amigo" reads as false and hides the box; _on_send() checks this visibility
    // before it reads the tick.
    _remove_friend->setVisible(_target.value("amigo").toBool());
    form->add_child(_remove_friend);

    engine::Label* note = LobbyUi::label(QStringLiteral("REPORT_NOTE"), 10, Palette::TEXT_DIM);
    note->set_name(QStringLiteral("Nota"));
    note->set_autowrap(true);
    form->add_child(note);

    _error = LobbyUi::label(QString(), 10, Palette::lightened(Palette::RED, 0.2),
                            engine::Label::HAlign::Center);
    _error->set_name(QStringLiteral("Error"));
    _error->set_autowrap(true);
    _error->hide();
    form->add_child(_error);

    auto* row = new engine::HBoxContainer(QStringLiteral("Botones"));
    row->set_separation(6);
    form->add_child(row);
    auto make = [row](const QString& name, const QString& key) {
        auto* b = new engine::Button(QString(), name);
        b->set_text_key(key);
        b->set_custom_minimum_size(QSizeF(0, 28));
        b->set_h_size_flags(EXPAND_FILL);
        b->setFocusPolicy(Qt::NoFocus);
        row->add_child(b);
        return b;
    };
    _cancel = make(QStringLiteral("Cancelar"), QStringLiteral("REPORT_CANCEL"));
    LobbyUi::neon_button(_cancel, Palette::TEXT_DIM, false);
    _block = make(QStringLiteral("Bloquear"), QStringLiteral("BLOCK_BUTTON"));
    LobbyUi::neon_button(_block, with_alpha(ACCENT(), 0.8), false);
    _send = make(QStringLiteral("Enviar"), QStringLiteral("REPORT_SEND"));
    LobbyUi::neon_button(_send, ACCENT(), true);
    // There is no motive yet; _choose() enables the button once one is picked.
    _send->set_disabled(true);
    connect(_cancel, &engine::Button::pressed, this, &ReportDialog::close);
    connect(_block, &engine::Button::pressed, this, &ReportDialog::_on_block);
    connect(_send, &engine::Button::pressed, this, &ReportDialog::_on_send);
}

// Makes the toggle buttons act as one group: a press on any of them sets the state and colours of
// all from the one motive. Pressing the chosen reason again chooses it again and does not clear
// it.
void ReportDialog::_choose(const QString& motive) {
    _motive = motive;
    for (auto it = _motives.cbegin(); it != _motives.cend(); ++it) {
        engine::Button* b = it.value();
        const bool chosen = !motive.isEmpty() && it.key() == motive;
        // Set without a signal, so repainting the group does not set off the buttons' own
        // handlers.
        b->set_pressed_no_signal(chosen);
        if (chosen) {
            LobbyUi::neon_button(b, ACCENT(), true);
            b->add_color_override("font_color", Qt::white);
            b->add_color_override("font_pressed_color", Qt::white);
        } else {
            LobbyUi::neon_button(b, with_alpha(Palette::TEXT_DIM, 0.6), false);
            b->add_color_override("font_color", Palette::TEXT);
        }
    }
    // _build_form() passes an empty motive before it has made the send button and the error label,
    // so the method must stop before it touches them.
    if (motive.isEmpty())
        return;
    if (_send)
        _send->set_disabled(false);
    if (_error)
        _error->hide();
}

// Sends one key, never both: the id when the target has one, otherwise the name. A target with id
// "42" and a name gives just {"id_jugador": "42"}.
QJsonObject ReportDialog::_who() const {
    const QString id = _target.value("id_jugador").toString();
    if (!id.isEmpty())
        return {{"id_jugador", id}};
    return {{"nombre", _target.value("nombre").toString()}};
}

void ReportDialog::_on_send() {
    if (_motive.isEmpty() || _sent)
        return;
    // Disabled as the report goes out, against a double press; an error listed in ERRORS() or a
    // new choice of motive enables it again.
    _send->set_disabled(true);
    QJsonObject data = _who();
    data.insert("motivo", _motive);
    // The detail is optional: a text of spaces alone is trimmed to an empty string and still sent.
    data.insert("detalle", _detail->text().trimmed());
    // The key is added only when the box is both shown and ticked; otherwise it is left out rather
    // than sent as false.
    if (_remove_friend->isVisible() && _remove_friend->is_pressed())
        data.insert("eliminar_amigo", true);
    if (_session)
        _session->send(wire::type::REPORT, data);
}

// Unlike a report, a block needs no motive, so the button works from the start.
void ReportDialog::_on_block() {
    if (_sent)
        return;
    _block->set_disabled(true);
    if (_session)
        _session->send(wire::type::BLOCK, _who());
}

void ReportDialog::_on_report_sent(const QString& player_name) {
    Q_UNUSED(player_name);
    if (_sent)
        return;
    _confirmed();
}

void ReportDialog::_on_block_done(const QString& player_name) {
    if (_sent)
        return;
    // Time and text are replaced before _confirmed(), which starts its wait from _thanks_seconds.
    // The name in the answer comes first, and an empty one falls back to the target's.
    _thanks_seconds = BLOCK_SECONDS;
    const QString name = player_name.isEmpty() ? _target.value("nombre").toString() : player_name;
    _thanks_text->set_text_key(QStringLiteral("BLOCK_DONE"), {{"nombre", name}});
    _confirmed();
}

void ReportDialog::_confirmed() {
    _sent = true;
    _form->hide();
    _thanks->show();
    // The sound is optional: without a "Sound" node the thanks appear in silence.
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(QStringLiteral("acierto"));
    after(_thanks_seconds, [this] { close(); });
}

void ReportDialog::_on_error(const QString& code) {
    if (_sent || !ERRORS().contains(code))
        return;
    _error->set_text_key(ServerErrorText::key(code));
    _error->show();
    // Both buttons come back whichever request failed, but sending still needs a chosen motive.
    if (!_motive.isEmpty())
        _send->set_disabled(false);
    _block->set_disabled(false);
}

void ReportDialog::close() {
    // Cancel, a tap on the veil and the wait after the thanks can all end here, so a call while
    // the dialog is already being released does nothing.
    if (is_releasing())
        return;
    // A dialog from open_on() has a layer of its own, which must go too, or an empty full-screen
    // control would stay on the screen. Under any other parent only the dialog itself is released.
    auto* parent = dynamic_cast<engine::Control*>(parentItem());
    if (parent && parent->name() == QLatin1String(LAYER_NAME))
        parent->release();
    else
        release();
}
