#pragma once

#include "client/session.h"

class Sound;

namespace engine {
class Audio;
class SceneTree;
class ScreenHost;
} // namespace engine

// The composition root of the client's global nodes: Session and Sound, created once before
// the first screen and kept for the whole run. Session gets the mixer's buses and the
// platform's services here; the interface layer passes the services it owns (palette, art)
// and adds its own global nodes (text floor, touch scrolling) next to these.
struct ClientGlobals {
    Session* session = nullptr;
    Sound* sound = nullptr;

    // Adds both to the tree's top level. `mixer` nullptr uses the program's mixer.
    static ClientGlobals create(engine::SceneTree* tree, engine::ScreenHost* screens,
                                SessionServices services = {}, SessionOptions options = {},
                                engine::Audio* mixer = nullptr);
};
