#include "ui/main_lobby/main_lobby.h"

#include "engine/box_container.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "ui/components/safe_area.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/main_lobby/player_header.h"
#include "ui/main_lobby/private_room_entry.h"

namespace {

// `block` as the `index`-th child of `home` (its last one when index < 0), moved only when it
// lives elsewhere.
void place(engine::Control* block, engine::Control* home, int index = -1) {
    if (block->parentItem() != home) {
        block->setParentItem(nullptr);
        home->add_child(block);
    }
    if (index >= 0)
        home->move_child(block, index);
}

} // namespace

// The phone's page: the whole window, scrolling up and down only, its column inside the same
// margins as the desktop row (so the sections' markers and the cards' glow are not cut at the
// page's edge); hidden until a narrow window asks for it.
void MainLobby::_build_page() {
    _page = new engine::ScrollContainer(QStringLiteral("Pagina"));
    _page->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _page->set_full_rect();
    _page->hide();
    add_child(_page);
    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_margins(10, 8, 10, 10);
    margin->set_h_size_flags(EXPAND_FILL);
    margin->set_mouse_filter(MouseFilter::Ignore);
    _page->add_child(margin);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);
    _page_column = column;
}

void MainLobby::apply_layout(const QSizeF& viewport) {
    const double usable = SafeArea::usable_width(viewport);
    _compact = usable < COMPACT_BELOW;
    const int i = _compact ? 1 : 0;
    _right_column->set_custom_minimum_size(QSizeF(RIGHT_WIDTH[i], 0));
    _sidebar_column->set_custom_minimum_size(QSizeF(SIDEBAR_WIDTH[i], 0));
    _matchmaking->set_compact(_compact);
    _private_room->set_compact(_compact);
    _arrange(usable < PHONE_BELOW);
}

// Desktop: sidebar | header over (centre window and the two cards | ranking and friends).
// Phone: one page, top to bottom: the sidebar's logo, header, stats, the two cards, the
// sections, ranking, friends; the centre window has no place there. The logo heads the page as
// an app's name heads its first screen; left with the sections it would sit mid-page.
void MainLobby::_arrange(bool phone) {
    if (_arranged && phone == _phone)
        return;
    _arranged = true;
    _phone = phone;
    _header->set_phone(phone);
    if (phone) {
        for (engine::Control* block : QList<engine::Control*>{
                 _sidebar->logo(), _header, _header->stats(), _matchmaking, _private_room, _sidebar, _ranking,
                 _friends})
            place(block, _page_column);
        _page->set_scroll_v(0);
    } else {
        place(_header, _main, 0);
        place(_header->stats(), _header, 1);
        place(_matchmaking, _cards);
        place(_private_room, _cards);
        place(_sidebar, _sidebar_column);
        place(_sidebar->logo(), _sidebar, 0);
        place(_ranking, _right_column);
        place(_friends, _right_column);
    }
    _margin->setVisible(!phone);
    _page->setVisible(phone);
    _place_figures();
}
