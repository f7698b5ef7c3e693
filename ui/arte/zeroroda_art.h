#pragma once

#include <QImage>
#include <QString>

// Every picture of the zeroroda, the coin the bits are drawn as, made in code from one packaged
// icon (its front face): sixteen frames of the coin turning about its vertical axis, with a back
// face and a milled edge made here, nine frames of a diagonal glint across the face, and
// plus-shaped sparkles. Pictures are built on first use and shared for the life of the process.
// Main thread only.
class ZerorodaArt {
public:
    static constexpr int SIZE = 14;
    static constexpr int SPIN_FRAMES = 16;
    static constexpr int SHINE_FRAMES = 9;
    static inline const QString ICON = QStringLiteral(":/assets/arte/ui/menu/bits.png");

    ZerorodaArt() = delete;

    // The turning frame for a rotation in turns (whole numbers face the front).
    static const QImage& frame(double turn);
    // Which of the turning frames a rotation shows: posmod(round(turn * 16), 16).
    static int frame_index(double turn);
    // The glint frame of a step, clamped to 0..8.
    static const QImage& shine(int step);
    // A plus of side 2 * arm + 1: white centre, arms in cian_2 ending in cian_1.
    static const QImage& sparkle(int arm);
    // The 14 x 14 faces. A missing icon gives a transparent front (and a back without rim).
    static const QImage& front_image();
    static const QImage& back_image();

private:
    static void _build_frames();
};
