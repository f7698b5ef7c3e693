#pragma once

#include "engine/panel_container.h"

#include <QList>
#include <QPointF>
#include <QPointer>

namespace engine {
class Button;
} // namespace engine
class Zeroroda;

// One zeroroda pack, "Paquete_<amount>": a showcase "Monedas" of rays, pedestal, coin heap and
// standing coins in the pack's tone, the amount and its unit, and the price button
// "ComprarPaquete" in money. Packs are not sold yet: the button is announced and sends nothing.
// Hovering or tapping the card waves its coins.
class ShopPackCard : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr QSize MIN_SIZE{136, 214};
    static constexpr QSize SHOW_SIZE{128, 124};
    static constexpr int PEDESTAL_WIDTH = 96;
    static constexpr QPointF FOOT{64, 115};
    static constexpr double WAVE_STEP = 0.08;
    struct Standing {
        QPointF offset;
        int scale;
    };
    // The coins standing in each pack's showcase, by pack index.
    static const QList<QList<Standing>>& STANDING();

    // `index` in the pack table; `seed` makes the coins' own rhythm repeatable.
    ShopPackCard(int index, quint64 seed);

    // "$2.49" in English, "$2,49" in Spanish.
    static QString price_text(int cents, const QString& language);
    // At least PEDESTAL_WIDTH, and wide enough for the pile and the coins standing on it.
    static int pedestal_width(int index);

    engine::Button* buy_button() const { return _buy; }
    QList<Zeroroda*> coins() const;
    // Each coin flips once, one after another.
    void wave();

signals:
    void buy_pressed();

private:
    engine::Control* _build_showcase(int index, const QColor& tone, quint64 seed);

    engine::Button* _buy = nullptr;
    QList<QPointer<Zeroroda>> _coins;
};
