#pragma once

#include "engine/sprite_frames.h"
#include "ui/arte/frame_decor.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>

namespace engine {
class Control;
}

// Pictures and texts of cosmetic items on the client. A static class, main thread only: every
// picture it builds is cached for the life of the process and never written anywhere.
//
// Skins: the netizen colours beyond the base ones have no packaged pictures; they are painted
// over the white netizen's sheets (body drawn in four grey levels) by one rule per skin.
class CosmeticArt {
public:
    // ---- Skins ---------------------------------------------------------------------------
    // The four grey levels of the white sheets, darkest first.
    static constexpr std::array<unsigned, 4> LEVELS = {0x7c7a9c, 0xaeadc8, 0xdcdcec, 0xffffff};
    static constexpr unsigned EYES = 0x2ac3de;
    static const QHash<QString, QColor>& SKIN_EYES();
    static const QList<QString>& TOP_ANCHORED();
    static inline const QString NETIZENS = QStringLiteral("assets/arte/netizens/");

    // The white portrait (flag true, 28x30 cells) or body sheet (16x24 cells) recoloured for a
    // skin, cached per skin and kind. A missing white sheet gives an empty image.
    static QImage skin_sheet(const QString& skin, bool portrait);
    // The colour of one pixel of a skin at (x, y) of the 28x30 pattern space and a level 0..3;
    // a name that is no skin gets the tones of 2a78e6.
    static QColor skin_color(const QString& skin, int x, int y, int level);
    // [c darkened by 0.5, c darkened by 0.25, c, c lightened by 0.35].
    static std::array<QColor, 4> tones(const QColor& c);
    static QColor hls(double h, double l, double s);
    // Recolours one sheet with cells of `cell` size; the work behind skin_sheet, for any image.
    static QImage recolor(const QImage& sheet, const QString& skin, QSize cell, bool portrait);

    // ---- Portrait backgrounds and frames ----------------------------------------------------
    static inline const QString BACKGROUNDS = QStringLiteral("assets/arte/fondos/fondo_");
    static constexpr int BACKGROUND_FRAMES = 4;
    static constexpr QSize BACKGROUND_SIZE{30, 33};
    static constexpr double BACKGROUND_FPS = 4.0;
    static constexpr QPoint BACKGROUND_OFFSET{1, 2};
    // The animation of a background's frame set.
    static inline const QString BACKGROUND_ANIMATION = QStringLiteral("default");
    using FrameDecor = ::FrameDecor;

    // One looping animation at 4 fps of the style's packaged strip; no frames when the style
    // has no picture. Cached either way.
    static engine::SpriteFrames background_frames(const QString& style);
    // Adds the animated background of a catalogued "fondo" style behind whatever the box gets
    // afterwards, kept inside the box's 1-px border; `portrait_at` is where the bust lies in
    // the box. Returns whether anything was added.
    static bool add_background(engine::Control* box, const QString& style, int k,
                               QPointF portrait_at);
    // Adds a catalogued "marco" style over the box; the box stops clipping. Returns whether a
    // frame was added.
    static bool add_frame(engine::Control* box, const QString& style, int k);

private:
    static inline QHash<QString, QImage> _sheets;
    static inline QHash<QString, engine::SpriteFrames> _background_frames;
};
