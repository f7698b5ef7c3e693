#pragma once

#include "ui/art_palette.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"

#include <QColor>

// A palette colour by name, for short tables of expected pixels.
inline QColor pal(const char* name) {
    return ArtPalette::c(QString::fromLatin1(name));
}

// For cleanup(): full motion and the everyday look again, whatever the test function set.
inline void restore_motion_and_season() {
    Motion::reduced = false;
    Motion::calm = false;
    NetizenArt::festive.clear();
}
