/*
 * Makes node tweens, reading the reduced flag once, when each is created.
 */
#include "ui/motion.h"

#include "engine/node_base.h"
#include "engine/tween.h"

engine::Tween* Motion::tween(engine::NodeBase* node) {
    engine::Tween* t = node->create_tween();
    if (reduced)
        t->set_speed_scale(REDUCED_SPEED);
    return t;
}
