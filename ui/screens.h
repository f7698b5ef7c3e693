#pragma once

#include "client/screen_paths.h"

#include <QStringList>

// The client's screens, one scene path each (ScreenPaths); the client changes screen by
// loading the named scene (engine::ScreenHost). warm_up() starts loading scenes in the
// background before they are needed.
class Screens : public ScreenPaths {
public:
    // Starts one background load for each path not already requested or loaded; returns at
    // once. The number of loads started.
    static int warm_up(const QStringList& paths);
};
