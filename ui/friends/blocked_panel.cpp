/*
 * Builds its frame, title and scrolling list once in the constructor, then refills them from a
 * JSON array. show_blocked empties the row box, writes the count into the title, asks _row for one
 * row per entry and fits the scroll view to the count. A press on a row's button changes nothing
 * here: the row stays until show_blocked runs again with a new array.
 */
#include "ui/friends/blocked_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_container.h"
#include "net/wire.h"
#include "ui/components/card_rows.h"
#include "ui/friends/friends_look.h"
#include "ui/kit/marquee_label.h"
#include "ui/palette.h"

#include <QJsonObject>

#include <algorithm>

BlockedPanel::BlockedPanel(const QString& name) : engine::PanelContainer(name) {
    FriendsLook::style_panel(this, Palette::TEXT_DIM);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);
    _title = FriendsLook::title(Palette::TEXT_DIM);
    column->add_child(_title);
    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazar"));
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    column->add_child(_scroll);
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(2);
    FriendsLook::scroll_lane(_scroll, _rows);
    // Comes last because it uses _title, _scroll and _rows; the empty array gives the title a
    // count of 0 and hides the panel until entries arrive.
    show_blocked({});
}

void BlockedPanel::show_blocked(const QJsonArray& blocked) {
    CardRows::clear(_rows);
    const int count = int(blocked.size());
    _title->set_text_key(QStringLiteral("FRIENDS_BLOCKED_TITLE"), {{"n", count}});
    for (const QJsonValue& v : blocked)
        _rows->add_child(_row(v.toObject()));
    // The height follows the rows up to the cap: 2 entries give 2 * 26 = 52 px, 5 entries give 3 *
    // 26 = 78 px and the other two are reached by scrolling.
    _scroll->set_custom_minimum_size(QSizeF(0, std::min(count, BLOCKED_ROWS) * ROW_HEIGHT));
    setVisible(count > 0);
}

engine::Control* BlockedPanel::_row(const QJsonObject& entry) {
    const QString id = entry.value(wire::key::PLAYER_ID).toString();
    auto* row = new engine::HBoxContainer(QStringLiteral("Bloqueado_") + id);
    row->set_separation(4);
    // Two pixels under ROW_HEIGHT, since the list puts a separation of 2 between rows: 24 + 2 is
    // the 26 that show_blocked counts per row.
    row->set_custom_minimum_size(QSizeF(0, ROW_HEIGHT - 2));
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(-2);
    texts->set_h_size_flags(EXPAND_FILL);
    texts->set_alignment(engine::BoxContainer::Align::Center);
    row->add_child(texts);
    texts->add_child(CardRows::name_label(entry.value(wire::key::NAME).toString(),
                                          entry.value(wire::key::STYLE).toString(), 10, Palette::TEXT));
    engine::Label* id_line = FriendsLook::dim_text(id, 10);
    id_line->set_name(QStringLiteral("Id"));
    texts->add_child(id_line);
    engine::Button* unblock = FriendsLook::small_button(
        QStringLiteral("Desbloquear"), QStringLiteral("FRIENDS_UNBLOCK"), Palette::TEXT_DIM);
    unblock->set_custom_minimum_size(QSizeF(64, 20));
    // The id is captured by value, since `entry` and the local are gone by the time of a press.
    connect(unblock, &engine::Button::pressed, this, [this, id] { emit unblock_requested(id); });
    row->add_child(unblock);
    return row;
}
