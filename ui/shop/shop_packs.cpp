/*
 * Builds one card per entry of the pack table in a grid, with a centred note under it, and joins
 * the buy signals of the cards into one pack_pressed, which does not say which pack it was. The
 * host calls fit() with its inner width to choose the column count.
 */
#include "ui/shop/shop_packs.h"

#include "core/cosmetics.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/shop/shop_pack_card.h"
#include "ui/shop/shop_week.h"

ShopPacks::ShopPacks() : engine::VBoxContainer(QStringLiteral("Zerorodas")) {
    set_separation(10);
    set_mouse_filter(MouseFilter::Pass);
    const int count = int(Cosmetics::ZERORODA_PACKS.size());
    auto* row = new engine::GridContainer(count, QStringLiteral("Paquetes"));
    row->add_constant_override(QStringLiteral("h_separation"), ShopWeek::GAP);
    row->add_constant_override(QStringLiteral("v_separation"), ShopWeek::GAP);
    row->set_h_size_flags(SHRINK_CENTER);
    row->set_mouse_filter(MouseFilter::Pass);
    _row = row;
    for (int i = 0; i < count; ++i) {
        auto* card = new ShopPackCard(i, quint64(i + 1));
        connect(card, &ShopPackCard::buy_pressed, this, &ShopPacks::pack_pressed);
        row->add_child(card);
        _cards.append(card);
    }
    add_child(row);
    engine::Label* note = LobbyUi::label(QStringLiteral("COINS_NOTE"), 10, Palette::TEXT_DIM,
                                         engine::Label::HAlign::Center);
    note->setObjectName(QStringLiteral("Nota"));
    note->set_autowrap(true);
    add_child(note);
}

int ShopPacks::columns_for(double room) {
    const int count = int(Cosmetics::ZERORODA_PACKS.size());
    // A row takes the cards' minimum widths and the gaps between them: for four cards, 4 * 136 =
    // 544 plus three gaps. A room of 0 or less keeps one row.
    const double row = count * ShopPackCard::MIN_SIZE.width() + (count - 1) * ShopWeek::GAP;
    return room <= 0 || room >= row ? count : 2;
}

void ShopPacks::fit(double room) {
    _row->set_columns(columns_for(room));
}
