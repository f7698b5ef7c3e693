#pragma once

namespace engine {

// How a node behaves while its tree is paused. Inherit takes the parent's mode (the root counts
// as Pausable); Disabled freezes the node's processing, timers and tweens even when running.
enum class ProcessMode { Inherit, Pausable, Always, Disabled };

} // namespace engine
