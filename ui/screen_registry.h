#pragma once

#include <QStringList>

// Registers the scene of every screen of the client with the engine's scene loader, under the
// paths of `Screens`, so that any screen can change to any other by path. The program calls it
// once before the first screen. A screen that is not built yet is a stand-in showing its name,
// so a hand-over to it still lands somewhere.
class ScreenRegistry {
public:
    // The first screen, the program's start scene (it has no entry in `Screens`).
    static constexpr const char* START = "ui/intro/intro";

    static void register_all();
    // Every path the client can change to, START first.
    static QStringList paths();
};
