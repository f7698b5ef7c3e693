/*
 * Turns a game id into a running game and wraps it in a full-screen layer of shade, centred
 * cabinet, head row and glass. The constructor makes the game first, because its accent colours
 * the cabinet, the title and the glass border, and puts it inside the glass at the end. Entering
 * the tree fits the layer to its parent and, the first time, queues the how-to-play card. The
 * close button just emits closed(); removing the overlay is left to whoever listens.
 */
#include "ui/plaza/minijuegos/arcade_overlay.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "ui/art_palette.h"
#include "ui/components/mini_help.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/minijuegos/atrapa.h"
#include "ui/plaza/minijuegos/come_datos.h"
#include "ui/plaza/minijuegos/desencripta.h"
#include "ui/plaza/minijuegos/esquiva.h"

// make_game() compares against these same strings, and the title key is built from them: "atrapa"
// gives MINI_NAME_ATRAPA. A new game needs its id here, a branch there and that text.
const QStringList& ArcadeOverlay::GAMES() {
    static const QStringList ids{QStringLiteral("desencripta"), QStringLiteral("atrapa"),
                                 QStringLiteral("comedatos"), QStringLiteral("esquiva")};
    return ids;
}

// Returns a new game without a parent, so the caller has to place it; an unknown id gives nullptr.
MiniJuego* ArcadeOverlay::make_game(const QString& id) {
    if (id == QLatin1String("desencripta"))
        return new Desencripta;
    if (id == QLatin1String("atrapa"))
        return new Atrapa;
    if (id == QLatin1String("comedatos"))
        return new ComeDatos;
    if (id == QLatin1String("esquiva"))
        return new Esquiva;
    return nullptr;
}

int ArcadeOverlay::pixel_scale_for(const QSizeF& room) {
    // The cabinet around the canvas: its padding, the glass and the head row.
    constexpr QSizeF FRAME{40.0, 60.0};
    // Both sides must fit: the room needs twice the art plus 40 in width and twice the art plus 60
    // in height. An exact fit counts as 2; one unit short on either side gives 1.
    const QSizeF doubled(MiniJuego::ART.width() * 2 + FRAME.width(),
                         MiniJuego::ART.height() * 2 + FRAME.height());
    return room.width() >= doubled.width() && room.height() >= doubled.height() ? 2 : 1;
}

ArcadeOverlay::ArcadeOverlay(const QString& id)
    : engine::Control(QStringLiteral("Arcade")), game_id(id), _game(make_game(id)) {
    // The id must be one of GAMES(): the lines below read _game->accent.
    Q_ASSERT_X(_game, "ArcadeOverlay", "the plaza opens only the games of GAMES()");
    set_full_rect();
    // The overlay itself stops the mouse over the whole screen, so its full-size shade and
    // centring layers can ignore it.
    set_mouse_filter(MouseFilter::Stop);

    auto* shade = new engine::Panel(QStringLiteral("Sombra"));
    QColor deep = Palette::BG_DEEP;
    deep.setAlphaF(0.85f);
    shade->add_stylebox_override("panel", engine::StyleBoxFlat::make(deep));
    shade->set_full_rect();
    shade->set_mouse_filter(MouseFilter::Ignore);
    add_child(shade);

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);

    const QColor accent = _game->accent;
    auto* cabinet = new engine::PanelContainer(QStringLiteral("Maquina"));
    auto box = Palette::neon_box(accent, QColor::fromRgbF(0.05f, 0.03f, 0.12f, 0.98f));
    box->content_margins = QMarginsF(8, 4, 8, 8);
    cabinet->add_stylebox_override("panel", box);
    centre->add_child(cabinet);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    cabinet->add_child(column);

    auto* head = new engine::HBoxContainer(QStringLiteral("Cabecera"));
    head->set_separation(6);
    column->add_child(head);
    auto* title = LobbyUi::label(QStringLiteral("MINI_NAME_") + id.toUpper(), 12, accent);
    title->set_name(QStringLiteral("Titulo"));
    title->set_outline(2, ArtPalette::c(QStringLiteral("noche")));
    title->set_h_size_flags(EXPAND_FILL);
    head->add_child(title);
    head->add_child(MiniHelp::button(id, accent, this, _game));
    _close = new engine::Button(QString(), QStringLiteral("Cerrar"));
    _close->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    _close->set_font_size(8);
    _close->set_custom_minimum_size(QSizeF(70, 22));
    _close->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_close, Palette::RED);
    head->add_child(_close);
    connect(_close, &engine::Button::pressed, this, &ArcadeOverlay::closed);

    auto* glass = new engine::PanelContainer(QStringLiteral("Cristal"));
    auto glass_box = engine::StyleBoxFlat::make(ArtPalette::c(QStringLiteral("noche")));
    glass_box->border_color = Palette::darkened(accent, 0.5);
    glass_box->set_border_width_all(2);
    glass_box->content_margins = QMarginsF(2, 2, 2, 2);
    glass->add_stylebox_override("panel", glass_box);
    column->add_child(glass);
    glass->add_child(_game);
}

void ArcadeOverlay::_enter_tree() {
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem()))
        apply_anchors(parent->local_rect());
    if (_help_offered)
        return;
    // Set before the deferred call, so that entering the tree again queues no second card. The
    // anchors above are applied on each entry.
    _help_offered = true;
    // The card opens once the cabinet has its size, at the end of this frame.
    call_deferred([this] { MiniHelp::open_first_time(game_id, _game->accent, this, _game); });
}
