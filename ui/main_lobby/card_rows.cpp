/*
 * Empties a card's list and builds the name label that fills the width left in a row.
 */
#include "ui/main_lobby/card_rows.h"

#include "engine/control.h"
#include "engine/label.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/marquee_label.h"

void CardRows::clear(engine::Control* list) {
    // childItems() returns a copy, so detaching rows inside the loop is fine. Items that aren't
    // engine nodes stay in the list.
    for (QGraphicsItem* child : list->childItems()) {
        if (auto* node = engine::NodeBase::of(child)) {
            child->setParentItem(nullptr);
            node->release();
        }
    }
}

MarqueeLabel* CardRows::name_label(const QString& player_name, const QString& style, int size,
                                   const QColor& color) {
    MarqueeLabel* m = MarqueeLabel::make(player_name, size, color);
    m->set_name(QStringLiteral("Nombre"));
    CosmeticArt::player_name(m->label, style);
    m->set_h_size_flags(engine::Control::EXPAND_FILL);
    return m;
}
