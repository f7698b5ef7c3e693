/*
 * Turns a shop listing into item cards in two grids, the event's above the week's. show() throws
 * away the old cards and builds new ones, so ownership and the online state passed to them are
 * those at the moment of the call. The cards' buy signals are passed on as the widget's own. The
 * host calls fit() to set the same column count on both grids.
 */
#include "ui/shop/shop_week.h"

#include "engine/grid_container.h"
#include "engine/label.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/shop/shop_item_card.h"

#include <QJsonArray>

namespace {

engine::GridContainer* grid(const QString& name) {
    auto* g = new engine::GridContainer(ShopWeek::WIDE_COLUMNS, name);
    g->add_constant_override(QStringLiteral("h_separation"), ShopWeek::GAP);
    g->add_constant_override(QStringLiteral("v_separation"), ShopWeek::GAP);
    g->set_h_size_flags(engine::Control::SHRINK_CENTER);
    return g;
}

void free_children(engine::Control* parent) {
    // childItems() returns a list of its own, so removing children inside the loop does not
    // disturb it.
    for (QGraphicsItem* child : parent->childItems())
        if (auto* c = dynamic_cast<engine::Control*>(child)) {
            // Out of the layout at once; freed at the end of the frame.
            c->hide();
            // Without a parent the item becomes a top-level one in its scene, which is why it is
            // hidden first.
            c->setParentItem(nullptr);
            c->release();
        }
}

} // namespace

ShopWeek::ShopWeek() : engine::VBoxContainer(QStringLiteral("Secciones")) {
    set_separation(GAP);
    set_mouse_filter(MouseFilter::Pass);
    _event_title = LobbyUi::label(QString(), 13, Palette::YELLOW, engine::Label::HAlign::Center);
    _event_title->setObjectName(QStringLiteral("TituloEvento"));
    add_child(_event_title);
    _event_grid = grid(QStringLiteral("CosasEvento"));
    add_child(_event_grid);
    _week_title = LobbyUi::label(QStringLiteral("SHOP_SECTION_WEEK"), 13, Palette::NEON_CYAN,
                                 engine::Label::HAlign::Center);
    _week_title->setObjectName(QStringLiteral("TituloSemana"));
    add_child(_week_title);
    _week_grid = grid(QStringLiteral("Cosas"));
    add_child(_week_grid);
    clear();
}

int ShopWeek::columns_for(double room) {
    // Counts 94 per column plus the gaps between columns. A room of exactly this width still gets
    // WIDE_COLUMNS, and so does 0 or less.
    const double wide = WIDE_COLUMNS * 94 + (WIDE_COLUMNS - 1) * GAP;
    return room <= 0 || room >= wide ? WIDE_COLUMNS : NARROW_COLUMNS;
}

void ShopWeek::clear() {
    free_children(_event_grid);
    free_children(_week_grid);
    _event_title->set_text(QString());
    // The week's grid is left out, since it shows its cards with or without an event.
    for (engine::Control* c : {static_cast<engine::Control*>(_event_title),
                               static_cast<engine::Control*>(_event_grid),
                               static_cast<engine::Control*>(_week_title)})
        c->setVisible(false);
}

void ShopWeek::show(const QJsonObject& listing, const std::function<bool(const QString&)>& owns,
                    bool online) {
    clear();
    int event_cards = 0;
    for (const QJsonValue& v : listing.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const QString id = item.value(wire::key::ID).toString();
        if (id.isEmpty())
            continue;
        // `owns` may be empty, in which case no item counts as owned. A missing price reads as 0.
        auto* card = new ShopItemCard(id, item.value(wire::key::PRICE).toInt(),
                                      owns && owns(id), online);
        connect(card, &ShopItemCard::buy_requested, this, &ShopWeek::buy_requested);
        const bool event = item.value(wire::key::SECTION).toString() == QLatin1String("evento");
        (event ? _event_grid : _week_grid)->add_child(card);
        event_cards += event;
    }
    const QString event = listing.value(wire::key::EVENT).toString();
    // An event "navidad" gives the key SHOP_SECTION_EVENT_NAVIDAD.
    if (!event.isEmpty())
        _event_title->set_text_key(QStringLiteral("SHOP_SECTION_EVENT_") + event.toUpper());
    // Decided by the cards and not by the event's name: an event without items in section "evento"
    // shows no headings, and the week's cards stand alone.
    const bool sections = event_cards > 0;
    _event_title->setVisible(sections);
    _event_grid->setVisible(sections);
    _week_title->setVisible(sections);
}

void ShopWeek::fit(double room) {
    const int columns = columns_for(room);
    _event_grid->set_columns(columns);
    _week_grid->set_columns(columns);
}

ShopItemCard* ShopWeek::card(const QString& id) const {
    const QString name = ShopItemCard::node_name(id);
    // The event grid is searched first, so its card wins if an id is in both.
    for (engine::GridContainer* g : {_event_grid, _week_grid})
        for (QGraphicsItem* child : g->childItems())
            if (auto* c = dynamic_cast<ShopItemCard*>(child); c && !c->is_releasing() && c->objectName() == name)
                return c;
    return nullptr;
}
