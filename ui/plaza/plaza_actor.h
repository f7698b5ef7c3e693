#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>

namespace engine {
class AnimatedSprite;
class Control;
class Label;
class Node;
class Sprite;
} // namespace engine

// One figure of the plaza screen, a player or a client-only bot, kept in the screen's `actors`
// under its name. Positions are art pixels (the feet point), times are screen time. The nodes
// belong to the screen's world and labels layers; PlazaScreen::_remove_actor frees them.
struct PlazaActor {
    QString name; // shown as typed; for players the hub's unique name in this plaza
    QPointF feet;
    std::optional<QPointF> target;
    bool bot = false;
    int facing = -1;                       // -1 left, +1 right
    QString heading = QStringLiteral("abajo"); // "lado", "arriba" or "abajo"
    double think = 1.0;                    // a bot's seconds until it decides again
    QString plan;                          // a bot's errand: "", "arcade", "portal", ...
    double away = 0.0;                     // seconds a bot stays gone through the portal
    QPointF pet_pos;
    QString look;
    QString pet_name;
    QPointer<engine::Control> bubble;
    double bubble_until = 0.0;
    int seat = -1; // index into the hub's seats, -1 standing
    QPointF stand_at;
    QPointer<engine::Sprite> snack;
    double snack_until = 0.0;
    QString pose; // "", "cinco", "baile", "foto"
    double pose_until = 0.0;
    bool paired = false;
    int dance_lift = 0; // px the dance lifts the body this frame

    engine::Node* holder = nullptr; // at the feet; its y orders the drawing
    engine::Sprite* shadow = nullptr;
    engine::AnimatedSprite* sprite = nullptr;
    engine::Node* pet_holder = nullptr; // a sibling of holder, sorted by the pet's own y
    engine::Sprite* pet = nullptr;
    engine::Label* tag = nullptr;

    bool seated() const { return seat >= 0; }
};
