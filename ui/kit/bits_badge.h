#pragma once

#include "engine/panel_container.h"

namespace engine {
class Label;
}
class Zeroroda;

// The player's bits: a neon panel holding a coin "Moneda" and the amount label "Cantidad".
// Its meta "cantidad" is the amount it stands for (the last one given, even while a coin effect
// still counts toward it), "desde" the monotonic milliseconds when it was built, and "efecto" the
// coin effect that runs on it, while one does. Built by CosmeticUi::bits_badge, which also keeps
// it up to date (CosmeticUi::set_bits). It ignores the mouse.
class BitsBadge : public engine::PanelContainer {
    Q_OBJECT
public:
    BitsBadge(qint64 amount, int font_size);

    Zeroroda* coin() const { return _coin; }
    engine::Label* amount_label() const { return _label; }

private:
    Zeroroda* _coin;
    engine::Label* _label;
};
