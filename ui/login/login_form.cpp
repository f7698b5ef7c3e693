/*
 * Builds the widget tree of the sign-in form in one pass: the cover first, then a centred panel
 * whose column stacks the logo, tabs, fields, buttons and status line, and last the language
 * button in a corner. The public pointers are what LoginScreen uses to connect signals, switch
 * modes and insert its own rows. The order of the add_child() calls is the order in the column, so
 * moving one moves the widget on screen.
 */
#include "ui/login/login_form.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/login/portada.h"
#include "ui/palette.h"

LoginForm::LoginForm() : engine::Control(QStringLiteral("Formulario")) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
    backdrop = new Portada();
    add_child(backdrop);
    backdrop->set_full_rect();

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);
    centre->set_full_rect();

    auto* panel = new engine::PanelContainer(QStringLiteral("Panel"));
    panel->add_stylebox_override(
        "panel", Palette::neon_box(Palette::NEON_CYAN, QColor::fromRgbF(0.05f, 0.04f, 0.14f, 0.9f), 2, 8));
    // Only the width is given; with a minimum height of 0 the panel takes its height from the
    // column, which changes as rows are shown and hidden.
    panel->set_custom_minimum_size(QSizeF(PANEL_WIDTH, 0));
    centre->add_child(panel);
    auto* margins = new engine::MarginContainer(QStringLiteral("Margen"));
    margins->set_margins(14, 10, 14, 10);
    panel->add_child(margins);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(7);
    margins->add_child(column);

    const QImage logo = engine::ResourceLoader::image(QString::fromLatin1(LOGO));
    title = new engine::TextureRect(logo, QStringLiteral("Titulo"));
    title->set_expand(true);
    title->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    // Half the picture's size in whole pixels, so a logo 401 wide asks for 200. A picture that
    // fails to load has size 0 and reserves no room.
    title->set_custom_minimum_size(QSizeF(logo.width() / 2, logo.height() / 2));
    title->set_h_size_flags(SHRINK_CENTER);
    title->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(title);

    auto* tabs = new engine::HBoxContainer(QStringLiteral("Pestanas"));
    tabs->set_separation(6);
    column->add_child(tabs);
    // Makes one tab and puts it in the row. Both tabs expand, so they share the width. They are
    // toggles, but nothing here ties them together: LoginScreen::set_mode() presses one and
    // releases the other.
    auto tab = [tabs](const QString& node, const QString& key) {
        auto* b = new engine::Button(QString(), node);
        b->set_text_key(key);
        b->set_toggle_mode(true);
        b->set_h_size_flags(EXPAND_FILL);
        b->set_custom_minimum_size(QSizeF(0, 28));
        b->set_font_size(12);
        // Keeps keyboard focus in the text fields when a tab is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        tabs->add_child(b);
        return b;
    };
    sign_in_tab = tab(QStringLiteral("PestanaEntrar"), QStringLiteral("LOGIN_TAB_SIGNIN"));
    sign_up_tab = tab(QStringLiteral("PestanaRegistro"), QStringLiteral("LOGIN_TAB_SIGNUP"));

    name = _field(QStringLiteral("Nombre"), QStringLiteral("LOGIN_NAME"));
    column->add_child(name);
    email = _field(QStringLiteral("Correo"), QStringLiteral("LOGIN_EMAIL"));
    column->add_child(email);
    password = _field(QStringLiteral("Contrasena"), QStringLiteral("LOGIN_PASSWORD"));
    password->set_secret(true);
    column->add_child(password);

    forgot = new engine::Button(QString(), QStringLiteral("Olvide"));
    forgot->set_text_key(QStringLiteral("LOGIN_FORGOT"));
    forgot->set_flat(true);
    forgot->set_font_size(10);
    forgot->set_h_size_flags(SHRINK_END);
    forgot->setFocusPolicy(Qt::NoFocus);
    column->add_child(forgot);

    // The button has a box of its own so that LoginScreen can insert the terms row and the
    // remember box just before it, finding the place by the button's index.
    action_box = new engine::VBoxContainer(QStringLiteral("CajaAccion"));
    action_box->set_separation(6);
    column->add_child(action_box);
    action = new engine::Button(QString(), QStringLiteral("Accion"));
    action->set_theme_type_variation(QStringLiteral("BotonPrincipal"));
    action->set_font_size(14);
    action->set_custom_minimum_size(QSizeF(0, BUTTON_HEIGHT));
    action_box->add_child(action);

    status = LobbyUi::label(QString(), 10, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    status->set_name(QStringLiteral("Estado"));
    status->set_autowrap(true);
    column->add_child(status);

    // LoginScreen adds a second button to this row and hides the whole row when neither provider
    // is available.
    providers = new engine::HBoxContainer(QStringLiteral("Proveedores"));
    providers->set_separation(6);
    column->add_child(providers);
    google = new engine::Button(QString(), QStringLiteral("Google"));
    google->set_text_key(QStringLiteral("LOGIN_GOOGLE"));
    google->set_custom_minimum_size(QSizeF(0, 28));
    google->set_h_size_flags(EXPAND_FILL);
    google->set_font_size(11);
    google->setFocusPolicy(Qt::NoFocus);
    providers->add_child(google);

    language = new engine::Button(QString(), QStringLiteral("Idioma"));
    language->set_text_key(QStringLiteral("LOGIN_LANGUAGE"));
    language->set_font_size(10);
    language->set_custom_minimum_size(QSizeF(0, 24));
    language->setFocusPolicy(Qt::NoFocus);
    // A child of the form rather than of the column, so the panel's layout doesn't move it.
    // Anchored to the top right corner, the offsets give 110 - 8 = 102 pixels of width and 32 - 8
    // = 24 of height.
    add_child(language);
    language->set_anchors(1, 0, 1, 0);
    language->set_offsets(-110, 8, -8, 32);
}

// The placeholder argument is a translation key, not text. It is translated once here and again at
// each language change, which leaves what the user has typed alone. The field is the connection's
// context object, so the connection ends with it. The caller has to add the field to a parent.
engine::LineEdit* LoginForm::_field(const QString& node, const QString& placeholder) {
    auto* field = new engine::LineEdit(node);
    field->set_placeholder(engine::Tr::t(placeholder));
    field->set_custom_minimum_size(QSizeF(0, FIELD_HEIGHT));
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, field,
            [field, placeholder] { field->set_placeholder(engine::Tr::t(placeholder)); });
    return field;
}
