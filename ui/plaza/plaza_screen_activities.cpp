#include "ui/plaza/plaza_screen.h"

#include "engine/sprite.h"
#include "engine/tween.h"
#include "ui/plaza/plaza_art.h"

void PlazaScreen::_throw_coin(PlazaActor& a) {
    // Someone else's coin: it flies into the water and brings no tip here.
    auto* coin = new engine::Sprite(PlazaArt::coin(), QStringLiteral("Moneda"));
    coin->setPos(a.feet + QPointF(0, -20));
    coin->setZValue(3000);
    world()->add_child(coin);
    engine::Tween* flight = coin->create_tween();
    if (!flight) {
        coin->release();
        return;
    }
    flight->tween_property(coin, "position", FOUNTAIN + QPointF(0, -4), 0.6);
    flight->tween_callback([coin] { coin->release(); });
}
