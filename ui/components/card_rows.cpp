/*
 * Builds and empties the parts of a list row: the add functions create a node, set it up, put it
 * in the row and return it for further changes, while the name label is returned without being
 * added to a row, so the caller has to place it.
 */
#include "ui/components/card_rows.h"

#include "engine/box_container.h"
#include "engine/control.h"
#include "engine/label.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/marquee_label.h"

void CardRows::clear(engine::Control* list) {
    // childItems() returns a copy, so detaching children does not disturb the loop. A node leaves
    // the list before its release; items that are not engine nodes stay.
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

Avatar* CardRows::add_avatar(engine::HBoxContainer* row, const QString& player_name,
                             const QString& look, int side, const QColor& ring) {
    auto* avatar = new Avatar(QStringLiteral("Retrato"));
    avatar->set_custom_minimum_size(QSizeF(side, side));
    avatar->set_v_size_flags(engine::Control::SHRINK_CENTER);
    avatar->set_player_name(player_name);
    avatar->set_netizen(look);
    avatar->set_ring_color(ring);
    row->add_child(avatar);
    return avatar;
}

engine::VBoxContainer* CardRows::add_texts(engine::HBoxContainer* row) {
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    // A negative separation pulls neighbouring texts 3 px into each other.
    texts->set_separation(-3);
    texts->set_h_size_flags(engine::Control::EXPAND_FILL);
    texts->set_alignment(engine::BoxContainer::Align::Center);
    row->add_child(texts);
    return texts;
}
