/*
 * Fills one popup column twice over its life: the constructor gives it a title, a loading line and
 * a close button, and fill later empties that same column and builds the list in it. Each JSON
 * entry becomes a row whose button press leaves the panel as a signal carrying the plaza's number.
 * The row and button names set while building are what go_button searches by later, so both sides
 * have to change together.
 */
#include "ui/plaza/plaza_list_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_popups.h"

#include <QJsonObject>

using engine::Label;
using engine::Tr;

PlazaListPanel::PlazaListPanel() : engine::PanelContainer(QStringLiteral("ListaPlazas")) {
    _column = PlazaPopups::frame(this, Palette::GREEN);
    _add_title();
    _column->add_child(LobbyUi::label(QStringLiteral("PLAZA_LIST_LOADING"), 9, Palette::TEXT_DIM,
                                      Label::HAlign::Center));
    // The close button is there from the start, so the player can leave while the list is still on
    // its way.
    _add_close();
}

void PlazaListPanel::_add_title() {
    _column->add_child(LobbyUi::label(QStringLiteral("PLAZA_LIST_TITLE"), 12, Palette::GREEN,
                                      Label::HAlign::Center));
}

void PlazaListPanel::_add_close() {
    engine::Button* close = PlazaPopups::close_button();
    connect(close, &engine::Button::pressed, this, &PlazaListPanel::close_asked);
    _column->add_child(close);
}

void PlazaListPanel::_clear() {
    // childItems returns a list of its own, so detaching children inside the loop does not disturb
    // the walk. A detached row can no longer be found by name under the panel, which matters
    // because fill builds new rows with the same names.
    for (QGraphicsItem* child : _column->childItems())
        if (auto* node = engine::NodeBase::of(child)) {
            child->setVisible(false);
            child->setParentItem(nullptr);
            node->release();
        }
}

void PlazaListPanel::fill(const QJsonArray& list) {
    _clear();
    _add_title();
    _column->add_child(LobbyUi::label(QStringLiteral("PLAZA_LIST_HINT"), 8, Palette::TEXT_DIM,
                                      Label::HAlign::Center));
    _scroll = new engine::ScrollContainer(QStringLiteral("Lista"));
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    // The height follows the list up to ROWS_SHOWN and the rest scrolls: 2 plazas give 60, 4 or
    // more give 120, and an empty list gives 0.
    _scroll->set_custom_minimum_size(
        QSizeF(WIDTH, ROW_HEIGHT * std::min<int>(ROWS_SHOWN, int(list.size()))));
    // The scroll bar gets a lane of its own beside the rows' buttons.
    auto* lane = new engine::MarginContainer(QStringLiteral("Carril"));
    lane->set_margins(0, 0, SCROLL_LANE, 0);
    lane->set_h_size_flags(EXPAND_FILL);
    _scroll->add_child(lane);
    auto* rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    rows->set_separation(0);
    rows->set_h_size_flags(EXPAND_FILL);
    lane->add_child(rows);
    for (const QJsonValue& v : list)
        rows->add_child(_row(v.toObject()));
    _column->add_child(_scroll);
    _add_close();
}

engine::Control* PlazaListPanel::_row(const QJsonObject& entry) {
    const int number = entry.value(wire::key::NUMBER).toInt();
    const int people = entry.value(wire::key::PLAYERS).toInt();
    // A missing or non-numeric capacity falls back to PlazaPlan::SIZE, while the other numbers
    // fall back to 0 and the own flag to false.
    const int capacity = entry.value(wire::key::CAPACITY).toInt(PlazaPlan::SIZE);
    const int friends = entry.value(wire::key::FRIENDS).toInt();
    const bool own = entry.value(wire::key::YOURS).toBool();
    auto* row = new engine::HBoxContainer(QStringLiteral("Plaza%1").arg(number));
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, ROW_HEIGHT));
    Label* title = LobbyUi::plain_label(Tr::t(QStringLiteral("PLAZA_TITLE"), {{"numero", number}}),
                                        10, own ? Palette::GREEN : Palette::TEXT);
    title->set_name(QStringLiteral("Titulo"));
    title->set_custom_minimum_size(QSizeF(80, 0));
    row->add_child(title);
    Label* count = LobbyUi::plain_label(QStringLiteral("%1/%2").arg(people).arg(capacity), 9);
    count->set_name(QStringLiteral("Gente"));
    row->add_child(count);
    Label* with = LobbyUi::plain_label(
        friends > 0 ? Tr::t(QStringLiteral("PLAZA_LIST_FRIENDS"), {{"amigos", friends}}) : QString(),
        8, Palette::NEON_MAGENTA);
    with->set_name(QStringLiteral("Amigos"));
    // This label stays in the row even when its text is empty, because its expanding width is what
    // pushes the button to the right end.
    with->set_h_size_flags(EXPAND_FILL);
    row->add_child(with);
    const bool full = people >= capacity;
    // The own plaza is tested before fullness, so a player inside a 20/20 plaza reads the "here"
    // text and not the "full" one.
    const QString key = own ? QStringLiteral("PLAZA_LIST_HERE")
                            : (full ? QStringLiteral("PLAZA_LIST_FULL") : QStringLiteral("PLAZA_LIST_GO"));
    const bool open = !own && !full;
    engine::Button* go_to = PlazaPopups::button(Tr::t(key), Palette::GREEN, QSizeF(80, 24), 8, open);
    go_to->set_name(QStringLiteral("Ir"));
    go_to->set_disabled(!open);
    // The number is captured by value because entry is gone by the time of a press.
    connect(go_to, &engine::Button::pressed, this, [this, number] { emit go(number); });
    row->add_child(go_to);
    return row;
}

// Gives null while the list is loading or when no row has this number.
engine::Button* PlazaListPanel::go_button(int number) const {
    auto* row = find<engine::Control>(QStringLiteral("Plaza%1").arg(number));
    return row ? row->find<engine::Button>(QStringLiteral("Ir")) : nullptr;
}
