#pragma once

#include <QChar>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

// The plaza's props, painted pixel by pixel into new RGBA images (transparent where nothing is
// painted). Static functions and constant tables only, no state and no cache: every call paints
// a fresh image, and the hosts turn images into textures and keep them. Animated props are
// painted once per frame number or state and the host alternates them. Colours are art palette
// names; a "tone family" such as "cian" stands for cian_1, cian_2, ... looked up with `tone`.
class PlazaArt {
public:
    // 6 x 5 icon of each minigame: five rows of six cells, "#" lit.
    static const QHash<QString, QStringList> ICONS;
    // 8 x 8 snack pictures (the coffee's handle reaches a ninth column); letters of SNACK_COLORS.
    static const QHash<QString, QStringList> SNACKS;
    static const QHash<QChar, QString> SNACK_COLORS;
    // 11 x 7 coat hanger mask, "#" set.
    static const QStringList HANGER;
    // Hosts anchor the booth at its bottom centre (15, 61).
    static constexpr QSize BOOTH_SIZE{30, 62};

    // Helpers.
    static QColor c(const QString& name);
    // The first palette entry among name_level, level - 1, level + 1, level - 2, level + 2;
    // metal_1 when none exists.
    static QColor tone(const QString& name, int level);
    // Fills x0..x1, y0..y1, both ends included, clipped to the image.
    static void box(QImage& image, int x0, int y0, int x1, int y1, const QColor& color);
    static void px(QImage& image, int x, int y, const QColor& color);
    // Composites the colour, with its alpha, over one pixel.
    static void tint(QImage& image, int x, int y, const QColor& color);
    // Three concentric steps of light (alpha 0.2, 0.13, 0.07 times strength) in an ellipse.
    static void light_pool(QImage& image, const QPointF& centre, double rx, double ry,
                           const QColor& color, double strength = 1.0);
    static QImage oval(int w, int h, const QColor& color);
    // A copy with a noche pixel on every clear pixel beside an opaque one (inside the image).
    static QImage outline(const QImage& image);

    // Painters; each returns a new image (carpet paints into the host's).
    static QImage cabinet(const QString& game, const QString& family, bool lit);
    static QImage lamp();
    static QImage bench(int w = 34);
    static QImage kiosk();
    static QImage fountain(int frame);
    static QImage portal(int frame);
    static QImage bulbs(int width, int height, bool on);
    // A rug over position..end, both corners included.
    static void carpet(QImage& image, const QPoint& position, const QPoint& end,
                       const QString& family);
    static QImage tree(const QString& family);
    static QImage garland(int length, int sag, int frame);
    static QImage drone(bool light);
    static QImage sign_board(int w, const QString& family);
    static QImage pine(int frame);
    static QImage snack(const QString& id);
    static QImage coin();
    static QImage snowman();
    static QImage booth(bool navidad, bool lit = true);
    static QImage gift(bool open = false);

private:
    static QImage _blank(int w, int h);
    // Each channel times 1 - f; each channel moved f of the way to 1.
    static QColor _darkened(const QColor& color, double f);
    static QColor _lightened(const QColor& color, double f);
    // Sets the pixels of a character map whose cell is `mark`.
    static void _mask(QImage& image, const QStringList& rows, int x, int y, QChar mark,
                      const QColor& color);
};
