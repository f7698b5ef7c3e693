#pragma once

#include "engine/box_container.h"

#include <QList>

namespace engine {
class GridContainer;
}
class ShopPackCard;

// The packs tab's content "Zerorodas": the row "Paquetes" with a card per zeroroda pack, in the
// catalogue's order (two rows of two where one row does not fit), and the note "Nota" under it.
// Built once.
class ShopPacks : public engine::VBoxContainer {
    Q_OBJECT
public:
    ShopPacks();

    QList<ShopPackCard*> cards() const { return _cards; }
    // Columns for the room inside the panel.
    static int columns_for(double room);
    void fit(double room);

signals:
    // A pack's price button: packs are not on sale yet.
    void pack_pressed();

private:
    engine::GridContainer* _row = nullptr;
    QList<ShopPackCard*> _cards;
};
