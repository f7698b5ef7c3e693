#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The pixel art of the walk room, painted in code from the art palette: the static room
// picture (wall, window onto the plaza, stamp board, door, floor, rug, ready pad, sofa, puffs
// and the darkened sides), and the small pictures of the ball, the pad glow, a figure's shadow
// and its laptop. Plain images, made once by the walk room; nothing here is a node.
class WalkRoomArt {
public:
    WalkRoomArt() = delete;

    // The room picture: 480 x 300, the room point (x, y) at pixel (x + 80, y + 60).
    static constexpr QSize PICTURE_SIZE{480, 300};
    static const QHash<QChar, QStringList>& CHALK_FONT();

    // At Christmas the board carries `greeting`, two chalk lines (see chalk_line).
    static QImage room(bool navidad, const QStringList& greeting = {});
    static QImage ball();
    static QImage pad_glow();
    static QImage shadow();
    static QImage laptop();

    // A small painter over an image in some coordinates: `origin` is the image pixel of the
    // point (0, 0), and nothing is painted outside `clip` (image pixels).
    struct Canvas {
        QImage* image;
        QPoint origin;
        QRect clip;
        // One pixel; a colour with opacity below 1 is blended over, an opaque one replaces.
        void px(int x, int y, const QColor& color) const;
        // Both corners included.
        void box(int x0, int y0, int x1, int y1, const QColor& color) const;
        // The pixels whose centres lie in the ellipse.
        void oval(double cx, double cy, double rx, double ry, const QColor& color) const;
    };

    // The window's view of the plaza, in pane coordinates (0..87, 0..41).
    static void paint_plaza_view(const Canvas& pane, bool navidad);
    // The width of a word in the chalk font, one pixel between letters.
    static int chalk_width(const QString& text);
    // Writes a word of the chalk font centred on center_x with its top at y.
    static void chalk(const Canvas& canvas, const QString& text, int center_x, int y,
                      const QColor& color);
    // A greeting line: the word in white chalk, a leading "¡" and a trailing "!" in red chalk
    // beside it (4 px before its first column, 3 px after its last).
    static void chalk_line(const Canvas& canvas, QString text, int center_x, int y);

    static QColor c(const QString& name, double alpha = 1.0);

private:
    static void _wall(const Canvas& room);
    static void _floor(const Canvas& room);
    static void _window(const Canvas& room, bool navidad);
    static void _board(const Canvas& room, const QStringList& greeting);
    static void _door(const Canvas& room);
    static void _rug(const Canvas& room);
    static void _pad(const Canvas& room);
    static void _sofa(const Canvas& room);
    static void _puffs(const Canvas& room);
    static void _sides(const Canvas& room);
    static void _sky_and_towers(const Canvas& pane);
    static void _ground(const Canvas& pane);
    static void _square(const Canvas& pane, bool navidad);
};
