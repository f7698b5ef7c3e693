#pragma once

namespace engine {
class NodeBase;
class Tween;
} // namespace engine

// The process-wide animation switches, and the helpers through which interface code makes its
// tweens and waits so that reduced motion applies everywhere at once.
class Motion {
public:
    static constexpr double REDUCED_SPEED = 1000.0;

    static inline bool reduced = false; // animations end at once; timed pauses vanish
    static inline bool calm = false;    // lighter animation (phones)

    // A tween bound to the node; under reduced motion it runs 1000 times faster, so it reaches
    // its end state (and runs its callbacks) within a frame.
    static engine::Tween* tween(engine::NodeBase* node);
    static double time(double seconds) { return reduced ? 0.0 : seconds; }
};
