#pragma once

#include "engine/box_container.h"

#include <QString>

namespace engine {
class Button;
}

// The row "Pareja" of a figure's card: one filled button per pair action ("Pareja_cinco",
// "Pareja_baile", "Pareja_foto"). A press reports `chosen` with the kind; the card closes
// itself and the screen invites.
class PairOffer : public engine::HBoxContainer {
    Q_OBJECT
public:
    PairOffer();

    engine::Button* button(const QString& kind) const;

signals:
    void chosen(const QString& kind);
};
