#pragma once

#include "engine/sprite_frames.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>

// Walking frames towards and away from the viewer, and a back view, made at run time from a
// look's front idle frame: the body sheets have no such frames. A static class for the main
// thread; one frame set per base look (the look before its first "|"), kept for the life of
// the process.
class NetizenWalk {
public:
    static constexpr QSize SIZE{16, 24};
    // The rows in which the face is searched and covered in the back view.
    static constexpr int FACE_FIRST_ROW = 8;
    static constexpr int FACE_LAST_ROW = 14;
    // Front details covered in the back view.
    static constexpr std::array<QPoint, 2> CHEST = {QPoint(7, 16), QPoint(8, 16)};
    // First columns of the left and right foot (3 columns each).
    static constexpr std::array<int, 2> FEET_X = {3, 10};
    static constexpr double WALK_FPS = 8.0;

    // The six body animations of the look plus "caminar_abajo", "caminar_arriba" and
    // "quieto_arriba". Looks that differ only in their style pieces share one set.
    static engine::SpriteFrames frames(const QString& look);

    // The figure seen from behind, from a 16x24 front frame of the plain colour: the face is
    // hooded in the colour's own pattern, the chest covered, a seam drawn down the head, and
    // the accessory's first overlay cell laid on it outside the face and below-the-face zone.
    static QImage back_view(const QImage& front, const QString& colour,
                            const QString& accessory = {});
    // A walking step: the figure one pixel higher, the foot that is down 2 px tall and the
    // other 1 px.
    static QImage step(const QImage& still, bool left_foot_down);

private:
    static inline QHash<QString, engine::SpriteFrames> _cache;
};
