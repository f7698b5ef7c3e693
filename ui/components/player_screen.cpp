/*
 * Gives a menu screen its one-time build, its session, its way out and its common frame. The first
 * entry into the tree runs the subclass's _first_enter(), which can call enter_menu() and
 * build_frame(). follow_connection() hands go() over as the way out, so a lost connection obeys
 * the same once-only rule as a press.
 */
#include "ui/components/player_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/scene_tree.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/safe_area.h"
#include "ui/components/screen_exit.h"
#include "ui/palette.h"

PlayerScreen::PlayerScreen(const QString& name, Session* session)
    : engine::Control(name), _session_override(session) {
    set_full_rect();
}

Session* PlayerScreen::session() const {
    // A QPointer reads null once its session is destroyed, and the lookup by name then takes over.
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void PlayerScreen::_enter_tree() {
    if (_built)
        return;
    // Set before the call, so an entry nested inside _first_enter() cannot build twice.
    _built = true;
    _first_enter();
}

void PlayerScreen::go(const QString& path) {
    if (_leaving || !tree())
        return;
    _leaving = true;
    _leaving_to = path;
    ScreenExit::at_frame_end(this, session(), path);
}

bool PlayerScreen::follow_connection(bool online) {
    return ScreenExit::follow_connection(session(), online, [this](const QString& path) { go(path); });
}

void PlayerScreen::enter_menu() {
    if (auto* sound = tree() ? qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))) : nullptr)
        sound->music(QStringLiteral("menu"));
    auto* banner = new ReconnectBanner;
    add_child(banner);
}

engine::VBoxContainer* PlayerScreen::build_frame(double city_dim, int separation) {
    // Added first, the backdrop lies under the column. With the plain fill _backdrop stays null,
    // so backdrop() may return nullptr.
    if (city_dim >= 0) {
        _backdrop = new NetizenWorld;
        _backdrop->set_name(QStringLiteral("Fondo"));
        add_child(_backdrop);
        _backdrop->set_full_rect();
        _backdrop->set_dim(city_dim);
    } else {
        auto* plain = new engine::Panel(QStringLiteral("Fondo"));
        plain->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::BG_DEEP));
        plain->set_mouse_filter(MouseFilter::Ignore);
        add_child(plain);
        plain->set_full_rect();
    }

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(10, 10, 10, 10);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(separation);
    margin->add_child(column);
    return column;
}

void PlayerScreen::place_by_width(engine::Control* block, engine::Control* narrow_home,
                                  engine::Control* wide_home, double narrow_below) {
    // A width equal to narrow_below counts as wide.
    engine::Control* home = size().width() < narrow_below ? narrow_home : wide_home;
    if (block->parentItem() == home)
        return;
    // Detached first, so add_child() receives a block that has no parent.
    block->setParentItem(nullptr);
    home->add_child(block);
}
