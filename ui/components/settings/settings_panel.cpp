/*
 * Builds the settings window once, when the panel first enters the tree, and then shows, switches
 * and hides it. Each tab press goes to show_section(), which leaves one section visible and
 * restyles the tabs. open() selects a section before it animates the window in, and close() also
 * puts away the windows that lie over it. The tabs, the account section and the guided games read
 * allow_logout or allow_account during the build, so those flags must be set before the panel
 * enters the tree.
 */
#include "ui/components/settings/settings_panel.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/property_tweener.h"
#include "engine/style_box.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/concepts_view.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/credits_roll.h"
#include "ui/components/rules_manual.h"
#include "ui/components/settings/account_section.h"
#include "ui/components/settings/audio_controls.h"
#include "ui/components/settings/graphics_controls.h"
#include "ui/components/settings/history_section.h"
#include "ui/components/settings/settings_look.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/tap.h"
#include "ui/motion.h"
#include "ui/palette.h"

using engine::Tr;

namespace {
constexpr double TAB_WIDTH = 112;
constexpr double NARROW_TAB_WIDTH = 36;
constexpr double SECTIONS_WIDTH = 320;
constexpr double SECTIONS_HEIGHT = 232;
} // namespace

// Keys in tab order. Each one also forms the tab's node name, its text key and its icon path, and
// needs an entry in SECTION_NODES().
const QStringList SettingsPanel::SECTIONS = {"audio",    "graficos", "preferencias",
                                             "historia", "reglas",   "cuenta"};

// Links a section key to the node name of its container. show_section() searches by these names,
// so they must equal the ones given in _build().
const QHash<QString, QString>& SettingsPanel::SECTION_NODES() {
    static const QHash<QString, QString> table = {
        {"audio", "Audio"},       {"graficos", "Graficos"}, {"preferencias", "Preferencias"},
        {"historia", "Historia"}, {"reglas", "Reglas"},     {"cuenta", "Cuenta"}};
    return table;
}

// Each language is named in itself, so the names are not translated. A code missing here shows as
// the bare code on its button.
const QHash<QString, QString>& SettingsPanel::LANGUAGE_NAMES() {
    static const QHash<QString, QString> table = {{"es", QStringLiteral("Español")},
                                                  {"en", QStringLiteral("English")}};
    return table;
}

SettingsPanel::SettingsPanel(Session* session, const QString& name)
    : engine::Control(name), _session(session) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
    hide();
}

engine::Control* SettingsPanel::window_panel() const {
    return _window;
}

// Null when the key has no tab, as with "cuenta" when the account tab is left out.
engine::Label* SettingsPanel::tab_label(const QString& key) const {
    engine::Button* b = tab(key);
    return b ? b->find<engine::Label>(QStringLiteral("Texto")) : nullptr;
}

// Null before the window is built, and for a code that has no button.
engine::Button* SettingsPanel::language_button(const QString& code) const {
    return _languages ? _languages->find<engine::Button>(QStringLiteral("Idioma_") + code)
                      : nullptr;
}

void SettingsPanel::_enter_tree() {
    engine::Control::_enter_tree();
    // The panel can enter the tree more than once, and a second build would add every part again.
    if (!_built)
        _build();
}

void SettingsPanel::_build() {
    // Set at the start because show_section(), called at the end of the build, returns at once
    // while this is false.
    _built = true;
    hide();

    auto* backdrop = new engine::Panel(QStringLiteral("Fondo"));
    backdrop->add_stylebox_override(
        "panel", engine::StyleBoxFlat::make(QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.7f)));
    backdrop->set_full_rect();
    // Stops the mouse so that presses do not reach what lies behind the window; a tap here closes
    // the panel.
    backdrop->set_mouse_filter(MouseFilter::Stop);
    _backdrop = backdrop;
    add_child(backdrop);
    Tap::connect_tap(backdrop, [this] { close(); });

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    // The centring container covers the whole backdrop, so it has to let the mouse through for
    // taps beside the window to arrive there.
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);
    _window = new engine::PanelContainer(QStringLiteral("Ventana"));
    _window->add_stylebox_override(
        "panel",
        Palette::neon_box(Palette::NEON_CYAN, QColor::fromRgbF(0.05f, 0.04f, 0.15f, 0.97f), 2, 12));
    centre->add_child(_window);

    auto* frame = new engine::VBoxContainer(QStringLiteral("Marco"));
    frame->set_separation(8);
    _window->add_child(frame);

    auto* head = new engine::HBoxContainer(QStringLiteral("Encabezado"));
    head->set_separation(8);
    auto* title = LobbyUi::label(QStringLiteral("SETTINGS_TITLE"), 16, Palette::YELLOW);
    title->set_name(QStringLiteral("TituloVentana"));
    title->set_h_size_flags(EXPAND_FILL);
    // The title style's outline reaches past the label's box: this keeps it off the border.
    auto inset = std::make_shared<engine::StyleBox>();
    const double outline = title->theme_constant("outline_size");
    inset->content_margins = QMarginsF(outline, 0, outline, 0);
    title->add_stylebox_override("normal", inset);
    head->add_child(title);
    _close_x = new engine::Button(QStringLiteral("X"), QStringLiteral("CerrarX"));
    _close_x->set_custom_minimum_size(QSizeF(24, 24));
    _close_x->set_font_size(10);
    LobbyUi::neon_button(_close_x, Palette::NEON_MAGENTA);
    head->add_child(_close_x);
    frame->add_child(head);

    auto* body = new engine::HBoxContainer(QStringLiteral("Cuerpo"));
    body->set_separation(10);
    _tab_strip = new engine::VBoxContainer(QStringLiteral("Pestanas"));
    _tab_strip->set_separation(4);
    _tab_strip->set_custom_minimum_size(QSizeF(TAB_WIDTH, 0));
    body->add_child(_tab_strip);
    _sections = new engine::VBoxContainer(QStringLiteral("Secciones"));
    _sections->set_custom_minimum_size(QSizeF(SECTIONS_WIDTH, SECTIONS_HEIGHT));
    _sections->set_h_size_flags(EXPAND_FILL);
    body->add_child(_sections);
    frame->add_child(body);

    _audio = new AudioControls(_session, QStringLiteral("Audio"));
    _sections->add_child(_audio);
    _graphics = new GraphicsControls(_session, QStringLiteral("Graficos"));
    _sections->add_child(_graphics);
    auto* preferences = new engine::VBoxContainer(QStringLiteral("Preferencias"));
    preferences->set_separation(8);
    preferences->add_child(LobbyUi::label(QStringLiteral("SETTINGS_LANGUAGE"), 10));
    _languages = new engine::HBoxContainer(QStringLiteral("Idiomas"));
    _languages->set_separation(8);
    preferences->add_child(_languages);
    _sections->add_child(preferences);
    // Made empty here and filled by _build_rules(), once the windows its buttons open have been
    // created.
    _rules = new engine::VBoxContainer(QStringLiteral("Reglas"));
    _rules->set_separation(8);
    _sections->add_child(_rules);

    // The manual, credits, glossary and confirmation are created now but added to the panel
    // further down, after the window, so that they are drawn over it.
    _manual = new RulesManual(QStringLiteral("ManualReglas"));
    _manual->hide();
    _credits = new CreditsRoll(QStringLiteral("Creditos"));
    _glossary = new ConceptsView(QStringLiteral("VentanaConceptos"));
    // Must exist before the account section, which receives it as a constructor argument.
    _confirm = new ConfirmDialog(QStringLiteral("ConfirmarBorrado"));
    _account = new AccountSection(_session, _confirm, allow_logout, QStringLiteral("Cuenta"));
    _sections->add_child(_account);

    auto* foot = new engine::HBoxContainer(QStringLiteral("Pie"));
    foot->set_separation(8);
    _status = LobbyUi::label(QString(), 9, Palette::GREEN);
    _status->set_name(QStringLiteral("EstadoServidor"));
    _status->set_h_size_flags(EXPAND_FILL);
    foot->add_child(_status);
    _close = new engine::Button(QString(), QStringLiteral("Cerrar"));
    _close->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    _close->set_font_size(10);
    _close->set_custom_minimum_size(QSizeF(90, 24));
    LobbyUi::neon_button(_close, Palette::NEON_CYAN, true);
    foot->add_child(_close);
    frame->add_child(foot);
    connect(_close, &engine::Button::pressed, this, &SettingsPanel::close);
    connect(_close_x, &engine::Button::pressed, this, &SettingsPanel::close);

    _build_rules();
    _history = new HistorySection(QStringLiteral("Historia"));
    _sections->add_child(_history);
    // Moves the story section to the index of the rules: from audio, graphics, preferences, rules,
    // account, story to the order of SECTIONS, with the story fourth.
    _sections->move_child(_history, int(_sections->childItems().indexOf(_rules)));

    // Closes first, so closed() is sent before logout_requested() and the listener finds the
    // window already hidden.
    connect(_account, &AccountSection::logout_pressed, this, [this] {
        close();
        emit logout_requested();
    });
    add_child(_manual);
    add_child(_glossary);
    add_child(_credits);
    add_child(_confirm);
    // Anchored parts added after the last resize take their place now.
    for (QGraphicsItem* child : childItems())
        if (auto* part = dynamic_cast<engine::Control*>(child))
            part->apply_anchors(local_rect());

    // The tabs come before _fit_width(), which goes through their labels, and before
    // show_section(), which falls back to the audio section for a key without a tab.
    _build_tabs();
    _fit_width();
    if (_session)
        connect(_session, &Session::connection_changed, this,
                &SettingsPanel::refresh_server_status);
    refresh_server_status();
    _build_languages();
    // Until this call no section has been hidden; it leaves audio alone on view.
    show_section(QStringLiteral("audio"));
}

void SettingsPanel::_build_rules() {
    _rules->add_child(LobbyUi::label(QStringLiteral("SETTINGS_RULES_HINT"), 10, Palette::TEXT_DIM));
    auto* manual = new engine::Button(QString(), QStringLiteral("Manual"));
    manual->set_text_key(QStringLiteral("SETTINGS_MANUAL"));
    manual->set_font_size(10);
    manual->set_custom_minimum_size(QSizeF(0, 28));
    LobbyUi::neon_button(manual, Palette::NEON_CYAN);
    _rules->add_child(manual);
    // manual_section is read at the moment of the press, so a value set after the build still
    // counts.
    connect(manual, &engine::Button::pressed, this, [this] { _manual->open(manual_section); });

    auto* credits = new engine::Button(QString(), QStringLiteral("VerCreditos"));
    credits->set_text_key(QStringLiteral("SETTINGS_CREDITS"));
    credits->set_font_size(10);
    credits->set_custom_minimum_size(QSizeF(0, 28));
    LobbyUi::neon_button(credits, Palette::NEON_MAGENTA);
    _rules->add_child(credits);
    connect(credits, &engine::Button::pressed, this, [this] { _credits->open(); });

    auto* concepts = new engine::Button(QString(), QStringLiteral("Conceptos"));
    concepts->set_text_key(QStringLiteral("SETTINGS_CONCEPTS"));
    concepts->set_icon(IconGlyph::button_icon(QStringLiteral("foco")));
    concepts->set_font_size(10);
    concepts->set_custom_minimum_size(QSizeF(0, 32));
    LobbyUi::neon_button(concepts, Palette::YELLOW, true);
    _rules->add_child(concepts);
    // Added after the others but placed first, so the final order is concepts, hint, manual,
    // credits and then the guided games.
    _rules->move_child_first(concepts);
    connect(concepts, &engine::Button::pressed, this, [this] { _glossary->open(); });

    auto* practice = new engine::VBoxContainer(QStringLiteral("PartidasGuiadas"));
    practice->set_separation(6);
    practice->add_child(LobbyUi::label(QStringLiteral("SETTINGS_PRACTICE"), 12, Palette::YELLOW));
    auto* row = new engine::HBoxContainer(QStringLiteral("FilaGuiadas"));
    row->set_separation(8);
    const QList<QPair<QString, QString>> modes = {{"pvp", "SETTINGS_PRACTICE_PVP"},
                                                  {"educativo", "SETTINGS_PRACTICE_EDU"}};
    for (const auto& [mode, key] : modes) {
        auto* b = new engine::Button(QString(), QStringLiteral("Guiada_") + mode);
        b->set_text_key(key);
        b->set_font_size(10);
        b->set_custom_minimum_size(QSizeF(0, 28));
        b->set_h_size_flags(EXPAND_FILL);
        LobbyUi::neon_button(b,
                             mode == QLatin1String("pvp") ? Palette::NEON_MAGENTA : Palette::GREEN);
        row->add_child(b);
        // The mode is copied into m: before C++20 a structured binding cannot be captured by its
        // plain name, and a reference would not outlive the loop.
        connect(b, &engine::Button::pressed, this, [this, m = mode] {
            close();
            emit practice_requested(m);
        });
    }
    practice->add_child(row);
    // The guided games are offered under the same flag as logging out. It is read once, so a later
    // change of the flag does not show or hide them.
    practice->setVisible(allow_logout);
    _rules->add_child(practice);
}

void SettingsPanel::_build_tabs() {
    for (const QString& key : SECTIONS) {
        // The account tab is dropped when both flags are off; either one is enough to keep it. The
        // section itself is still built, and show_section() keeps it hidden.
        if (key == QLatin1String("cuenta") && !allow_logout && !allow_account)
            continue;
        auto* b = new engine::Button(QString(), QStringLiteral("Tab_") + key);
        b->set_toggle_mode(true);
        b->set_custom_minimum_size(QSizeF(0, 28));
        // Icon and text sit left-aligned in a row of their own (the button centres its own).
        auto* row = new engine::HBoxContainer(QStringLiteral("Contenido"));
        row->set_separation(6);
        row->set_mouse_filter(MouseFilter::Ignore);
        auto* icon = new engine::TextureRect(QImage(), QStringLiteral("Icono"));
        icon->set_custom_minimum_size(QSizeF(16, 16));
        icon->set_v_size_flags(SHRINK_CENTER);
        icon->set_mouse_filter(MouseFilter::Ignore);
        row->add_child(icon);
        auto* text = LobbyUi::label(QStringLiteral("SETTINGS_TAB_") + key.toUpper(), 10);
        text->set_name(QStringLiteral("Texto"));
        text->set_h_size_flags(EXPAND_FILL);
        row->add_child(text);
        b->add_child(row);
        row->set_anchors(0, 0, 1, 1);
        // Leaves 8 px free on each side. A tab 112 px wide has 96 px for icon and text, and a
        // narrow one of 36 px has 20, enough for the 16 px icon.
        row->set_offsets(8, 0, -8, 0);
        // An icon that cannot be loaded is stored as a null image, and _style_tab() then hides the
        // icon's node.
        _tabs.icons.insert(key, QImage(QString::fromLatin1(TAB_ICON).arg(key)));
        _tab_strip->add_child(b);
        _tabs.keys_in_order << key;
        _tabs.buttons.insert(key, b);
        connect(b, &engine::Button::pressed, this, [this, key] { show_section(key); });
    }
}

// Switches between tabs with names and tabs with icons alone, by the panel's width. Before the
// build there is nothing to fit, so it returns.
void SettingsPanel::_fit_width() {
    if (!_tab_strip)
        return;
    // A phone is too narrow for the tab names beside sections of their desktop width: the
    // window would reach past the screen and the sliders' handles with it.
    const bool narrow = size().width() < NARROW_BELOW;
    for (engine::Button* b : std::as_const(_tabs.buttons))
        b->find<engine::Label>(QStringLiteral("Texto"))->setVisible(!narrow);
    _tab_strip->set_custom_minimum_size(QSizeF(narrow ? NARROW_TAB_WIDTH : TAB_WIDTH, 0));
    // With names, the two columns and the 10 px gap need at least 112 + 10 + 320 = 442 px. Narrow,
    // the sections have no minimum width of their own and take what is left beside 36 + 10.
    _sections->set_custom_minimum_size(QSizeF(narrow ? 0 : SECTIONS_WIDTH, SECTIONS_HEIGHT));
}

// Needs a key that has a tab, as the button is used unchecked; show_section() takes its keys from
// keys_in_order for that reason.
void SettingsPanel::_style_tab(const QString& key, bool current) {
    engine::Button* b = _tabs.buttons.value(key);
    b->set_pressed_no_signal(current);
    QColor border = Palette::NEON_CYAN;
    border.setAlphaF(float(SettingsLook::DIM_BORDER));
    LobbyUi::neon_button(b, current ? Palette::YELLOW : border, current);
    tab_label(key)->set_font_color(current ? Palette::TEXT
                                           : Palette::lightened(Palette::NEON_CYAN, 0.3));
    auto* icon = b->find<engine::TextureRect>(QStringLiteral("Icono"));
    // Tinted from the stored original each time. Tinting the picture on show would darken it
    // further with every change of tab.
    const QImage picture = _tabs.icons.value(key);
    icon->setVisible(!picture.isNull());
    icon->set_texture(
        SettingsLook::toned(picture, current ? QColor(Qt::white) : SettingsLook::ICON_IDLE()));
}

void SettingsPanel::_build_languages() {
    for (const QString& code : Session::LANGUAGES) {
        auto* b = new engine::Button(LANGUAGE_NAMES().value(code, code),
                                     QStringLiteral("Idioma_") + code);
        b->set_toggle_mode(true);
        b->set_font_size(10);
        b->set_custom_minimum_size(QSizeF(96, 28));
        _languages->add_child(b);
        connect(b, &engine::Button::pressed, this, [this, code] {
            if (_session)
                _session->set_language(code);
            // A press flips the toggle by itself, so the marks are set again from the session.
            // Pressing the current language therefore leaves it chosen.
            refresh_languages();
        });
    }
    refresh_languages();
}

// The panel connects no language signal. It brings the buttons up to date after the build, after a
// press and whenever the preferences are shown.
void SettingsPanel::refresh_languages() {
    if (!_session || !_languages)
        return;
    for (const QString& code : Session::LANGUAGES)
        if (engine::Button* b = language_button(code))
            SettingsLook::choice(b, code == _session->settings().language, Palette::NEON_CYAN);
}

void SettingsPanel::refresh_server_status() {
    if (!_status || !_session)
        return;
    QString key = QStringLiteral("SETTINGS_SERVER_ONLINE");
    QColor colour = Palette::GREEN;
    // Reconnecting is tested before offline: a session that is offline but trying again shows
    // yellow, not red.
    if (_session->is_reconnecting()) {
        key = QStringLiteral("SETTINGS_SERVER_RECONNECTING");
        colour = Palette::YELLOW;
    } else if (!_session->connection().online) {
        key = QStringLiteral("SETTINGS_SERVER_OFFLINE");
        colour = Palette::RED;
    }
    // The label is given a function, not finished text. key is captured by value because the
    // function can outlive this call.
    _status->set_text_with([key] { return QStringLiteral("● ") + Tr::t(key); });
    _status->set_font_color(colour);
}

// Makes one section visible, marks its tab and refreshes the sections that need it on arrival. A
// key without a tab falls back to "audio": that covers unknown keys and "cuenta" when its tab was
// left out.
void SettingsPanel::show_section(const QString& key) {
    if (!_built)
        return;
    const QString shown = _tabs.buttons.contains(key) ? key : QStringLiteral("audio");
    _section = shown;
    // Goes through SECTIONS and not the tabs, so an account section without a tab is hidden as
    // well.
    for (const QString& k : SECTIONS)
        if (auto* part = _sections->find<engine::Control>(SECTION_NODES().value(k)))
            part->setVisible(k == shown);
    for (const QString& k : _tabs.keys_in_order)
        _style_tab(k, k == shown);
    if (shown == QLatin1String("preferencias"))
        refresh_languages();
    if (shown == QLatin1String("cuenta")) {
        // Connected on the first visit to the account and only once. Without the flag each visit
        // would add another pair of connections, and one change would rebuild the section several
        // times.
        if (!_account_connected && _session) {
            _account_connected = true;
            connect(_session, &Session::profile_changed, this, &SettingsPanel::_on_profile_or_name);
            connect(_session, &Session::name_changed, this, &SettingsPanel::_on_profile_or_name);
        }
        // Rebuilt on every visit, which also picks up changes that arrived while the panel was
        // hidden.
        _account->rebuild();
    }
}

void SettingsPanel::_on_profile_or_name() {
    // Asks whether the panel is visible, not the account section. Updates skipped here are not
    // lost, as show_section() rebuilds the account when it is next shown.
    if (isVisible())
        _account->rebuild();
}

// Does nothing until the panel has entered the tree and been built. Calling it on an open panel
// changes the section and plays the opening again.
void SettingsPanel::open(const QString& start_section) {
    if (!_built)
        return;
    show_section(start_section);
    refresh_server_status();
    show();
    // An opening still under way would go on writing the same scale and opacity as the new one.
    if (_opening)
        _opening->kill();
    const QSizeF size = _window->size();
    // Scaling happens around the pivot, so the window grows from its middle: 400x300 gives the
    // point (200, 150).
    _window->set_pivot(QPointF(size.width() / 2, size.height() / 2));
    if (Motion::reduced) {
        // Both values are written out, since an opening cut short by close() may have left the
        // window small and half transparent.
        _window->set_scale_xy(QPointF(1, 1));
        setOpacity(1.0);
        return;
    }
    _window->set_scale_xy(QPointF(OPEN_FROM_SCALE, OPEN_FROM_SCALE));
    setOpacity(0.0);
    _opening = Motion::tween(this);
    // Scale and fade run side by side with their own durations; in sequence the window would grow
    // unseen and fade in afterwards.
    _opening->set_parallel(true);
    _opening->tween_property(_window, "scale_xy", QPointF(1, 1), OPEN_SECONDS)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    _opening->tween_property(this, "opacity", 1.0, FADE_SECONDS);
}

// Used by the backdrop, both close buttons, logging out and the guided games. It can be called
// before the build, when the parts are still null, and on a panel that is already hidden.
void SettingsPanel::close() {
    // Remembered before hide(), so closed() is sent once for each time the panel was open and not
    // for a repeated close.
    const bool was_open = isVisible();
    if (_opening)
        _opening->kill();
    if (_confirm)
        _confirm->hide();
    // The manual and the glossary go without their own closed notices; the roll stops
    // through its close.
    if (_manual)
        _manual->hide();
    if (_glossary)
        _glossary->hide();
    if (_credits && _credits->isVisible())
        _credits->close();
    hide();
    if (was_open)
        emit closed();
}
