#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QString>

namespace engine {
class Button;
} // namespace engine

// One cosmetic on sale, "Cosmetico_<id>": its rarity ribbon, its showcase, its kind and name,
// and either the price button "Comprar" or, when the player owns it, "LoTienes" over a greyed
// card. Pressing the price asks for the purchase; the card itself sends nothing.
class ShopItemCard : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr QSize MIN_SIZE{94, 214};

    ShopItemCard(const QString& id, int price, bool owned, bool online);

    static QString node_name(const QString& id);
    // A filled neon button "Comprar"-like in `tone` showing `text`, with a coin before it for
    // prices in bits.
    static engine::Button* price_button(const QString& name, const QString& text,
                                        const QColor& tone, bool coin);
    // The card's frame and fill for an accent.
    static void style(engine::PanelContainer* card, const QColor& accent);

    QString id() const { return _id; }
    int price() const { return _price; }
    engine::Button* buy_button() const { return _buy; }

signals:
    void buy_requested(const QString& id, int price);

private:
    void _build(const QColor& accent, bool owned, bool online);

    QString _id;
    int _price;
    engine::Button* _buy = nullptr;
};
