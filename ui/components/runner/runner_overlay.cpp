/*
 * Builds a console around a NetRunner: a bezel with a header and the game, above a keyboard deck,
 * over a shaded backdrop. The constructor makes the whole layout; after that the runner's size and
 * scale, the status line and an optional help button are what change. Entering the tree applies
 * the anchors, fits the runner to the space and, if the connection is watched, finds the session
 * and follows its changes. The close button only emits `closed`, so the host has to act on it.
 */
#include "ui/components/runner/runner_overlay.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "ui/art_palette.h"
#include "ui/components/mini_help.h"
#include "ui/components/runner/net_runner.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPainter>

namespace {
// Colours are given by palette name. A null `border` leaves the box without a border, as the notch
// needs. Anti-aliasing is off so that the corners keep hard pixel edges.
std::shared_ptr<engine::StyleBoxFlat> metal_box(const char* fill, const char* border, int radius) {
    auto box = engine::StyleBoxFlat::make(ArtPalette::c(QLatin1String(fill)));
    if (border) {
        box->border_color = ArtPalette::c(QLatin1String(border));
        box->set_border_width_all(2);
    }
    box->set_corner_radius_all(radius);
    box->anti_aliased = false;
    return box;
}
} // namespace

RunnerOverlay::RunnerOverlay(bool watching)
    : engine::Control(QStringLiteral("Corredor")), watch_connection(watching),
      runner(new NetRunner) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Stop);

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);

    auto* column = new engine::VBoxContainer(QStringLiteral("Consola"));
    // Without separation the deck touches the bezel, and the two read as one device.
    column->set_separation(0);
    centre->add_child(column);

    // The keyboard deck is wider than the bezel: the bezel sits inside side margins.
    auto* screen_row = new engine::MarginContainer(QStringLiteral("MarcoPantalla"));
    screen_row->set_margins(KEYBOARD_REACH, 0, KEYBOARD_REACH, 0);
    screen_row->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(screen_row);

    _bezel = new engine::PanelContainer(QStringLiteral("Pantalla"));
    auto bezel_box = metal_box("metal_1", "metal_2", 6);
    bezel_box->content_margins = QMarginsF(6, 4, 6, 6);
    _bezel->add_stylebox_override("panel", bezel_box);
    screen_row->add_child(_bezel);

    auto* inner = new engine::VBoxContainer(QStringLiteral("Interior"));
    inner->set_separation(3);
    _bezel->add_child(inner);

    _header = new engine::HBoxContainer(QStringLiteral("Cabecera"));
    _header->set_separation(6);
    inner->add_child(_header);
    auto* title = LobbyUi::label(QStringLiteral("RUNNER_TITLE"), 10, Palette::GREEN);
    title->set_name(QStringLiteral("Titulo"));
    title->set_h_size_flags(EXPAND_FILL);
    _header->add_child(title);
    _status = LobbyUi::label(QString(), 8, Palette::YELLOW);
    _status->set_name(QStringLiteral("Estado"));
    // The label is created even when nothing is watched, so `_refresh_status` can use it without a
    // null check.
    _status->setVisible(watch_connection);
    _header->add_child(_status);
    _close = new engine::Button(QString(), QStringLiteral("CerrarCorredor"));
    _close->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    _close->set_font_size(8);
    _close->set_custom_minimum_size(QSizeF(0, 20));
    // The button cannot take keyboard focus, so a key pressed during a run does not activate it.
    _close->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_close, Palette::GREEN, false);
    _header->add_child(_close);
    connect(_close, &engine::Button::pressed, this, &RunnerOverlay::closed);

    // Starting values that agree with each other: scale 2 needs twice ART_HEIGHT, 200 px. `_fit`
    // replaces the scale and the width once the overlay has a size.
    runner->pixel_scale = 2;
    runner->set_custom_minimum_size(QSizeF(RUNNER_WIDTH, NetRunner::ART_HEIGHT * 2));
    inner->add_child(runner);

    auto* keyboard = new engine::Panel(QStringLiteral("Teclado"));
    auto deck = metal_box("metal_2", "lavanda", 4);
    deck->content_margins = QMarginsF();
    keyboard->add_stylebox_override("panel", deck);
    keyboard->set_custom_minimum_size(QSizeF(0, KEYBOARD_HEIGHT));
    column->add_child(keyboard);
    _keyboard = keyboard;
    auto* notch = new engine::Panel(QStringLiteral("Muesca"));
    notch->add_stylebox_override("panel", metal_box("metal_1", nullptr, 0));
    // Both horizontal anchors sit at the middle, so offsets of minus and plus half the width keep
    // the notch centred at the deck's top edge, however wide the deck is.
    notch->set_anchors(0.5, 0, 0.5, 0);
    notch->set_offsets(-NOTCH.width() / 2.0, 0, NOTCH.width() / 2.0, NOTCH.height());
    notch->set_mouse_filter(MouseFilter::Ignore);
    keyboard->add_child(notch);
}

void RunnerOverlay::add_help() {
    engine::Button* help =
        MiniHelp::button(QStringLiteral("corredor"), Palette::GREEN, this, runner);
    // The button is appended last and then moved to the close button's index. With title, status
    // and close at 0, 1 and 2, it lands at 2 and close shifts to 3.
    _header->add_child(help);
    // Between the status line and the close button.
    _header->move_child(help, int(_header->childItems().indexOf(_close)));
    // The plaza calls this before the console enters the tree: the card waits for the end of
    // the frame in which the console is in the tree.
    _help_pending = true;
    // If the overlay is not in the tree yet, the flag stays set and `_enter_tree` opens the card.
    if (is_inside_tree())
        _open_help_later();
}

void RunnerOverlay::_open_help_later() {
    // Cleared before the call is queued, so entering the tree again does not ask for the card a
    // second time.
    _help_pending = false;
    call_deferred([this] {
        MiniHelp::open_first_time(QStringLiteral("corredor"), Palette::GREEN, this, runner);
    });
}

// Returns null outside the tree, when no node has that name, or when the node found is not a
// Session, so callers must check.
Session* RunnerOverlay::_find_session() const {
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void RunnerOverlay::_enter_tree() {
    // The anchors are applied before `_fit`, which does nothing while the size is empty. A parent
    // that is not a Control is skipped.
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem()))
        apply_anchors(parent->local_rect());
    _fit();
    if (_help_pending)
        _open_help_later();
    // The `_session` test prevents a second connection when the overlay re-enters the tree. If no
    // session was found, the next entry tries again.
    if (watch_connection && !_session) {
        _session = _find_session();
        if (_session)
            connect(_session, &Session::connection_changed, this,
                    [this](bool) { _refresh_status(); });
    }
    _refresh_status();
}

void RunnerOverlay::_on_resized() {
    _fit();
}

// A screen too small for the console at twice the art size (a phone) shows the runner at the
// art size, as wide as the screen leaves, so that the whole console and its close button stay
// on the screen.
void RunnerOverlay::_fit() {
    // Before layout there is no size to judge by, and going on would pick the small scale and the
    // minimum width.
    if (size().isEmpty())
        return;
    // The 12 is the bezel's left and right content margins, 6 each, so it has to change with them.
    const double frame_width = 2.0 * KEYBOARD_REACH + 12.0 + 2.0 * EDGE;
    const double frame_height = KEYBOARD_HEIGHT + 40.0 + 2.0 * EDGE;
    // Width and height must both fit; if either is too small, the scale drops to 1.
    const bool doubled = size().width() >= RUNNER_WIDTH + frame_width &&
                         size().height() >= NetRunner::ART_HEIGHT * 2 + frame_height;
    const double width =
        doubled ? RUNNER_WIDTH : std::min<double>(RUNNER_WIDTH, size().width() - frame_width);
    // The width never goes below 120, even when the screen leaves less: 90 px of room still gives
    // 120. The height is passed through unchanged because `set_pixel_scale` on the next line
    // adjusts it to the scale.
    runner->set_custom_minimum_size(QSizeF(std::max(120.0, width), runner->custom_minimum_size().height()));
    runner->set_pixel_scale(doubled ? 2 : 1);
}

void RunnerOverlay::_refresh_status() {
    _status->setVisible(watch_connection);
    if (!watch_connection)
        return;
    // Without a session this is false, so the status reads as online.
    const bool reconnecting = _session && _session->is_reconnecting();
    _status->set_text_key(reconnecting ? QStringLiteral("RUNNER_OFFLINE")
                                       : QStringLiteral("RUNNER_ONLINE"));
    _status->set_font_color(reconnecting ? Palette::YELLOW : Palette::GREEN);
}

void RunnerOverlay::_draw(QPainter* painter) {
    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(0.82f);
    // The colour is painted directly, so the tint has to be applied by hand for the backdrop to
    // follow it. At 0.82 alpha the scene behind still shows faintly.
    painter->fillRect(local_rect(), effective_tint().apply(shade));
}
