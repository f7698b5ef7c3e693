// The walk room's pictures. Coordinates are room pixels (the picture spans x -80..399 and
// y -60..239) or, for the window's view, pane pixels; ranges include both ends.
#include "ui/lobby/walk_room_art.h"

#include "ui/art_palette.h"
#include "ui/lobby/walk_geometry.h"

#include <algorithm>
#include <cmath>

using G = WalkGeometry;

namespace {

QColor lighter(const QColor& c, double amount) {
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * amount),
                            float(c.greenF() + (1 - c.greenF()) * amount),
                            float(c.blueF() + (1 - c.blueF()) * amount), c.alphaF());
}

// Scales the channels towards black and keeps the opacity: an amount of 0.25 leaves three quarters
// of each.
QColor darker(const QColor& c, double amount) {
    return QColor::fromRgbF(float(c.redF() * (1 - amount)), float(c.greenF() * (1 - amount)),
                            float(c.blueF() * (1 - amount)), c.alphaF());
}

// The fill is needed because a new QImage's pixels are uninitialised, and a blend would mix that
// garbage in. ARGB32 stores colours unmultiplied by their opacity, as the arithmetic in Canvas::px
// expects.
QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The canvas keeps a pointer to `img`, so the image has to outlive it.
WalkRoomArt::Canvas whole(QImage& img) { return {&img, QPoint(0, 0), img.rect()}; }

} // namespace

// `alpha` scales the opacity the palette colour already has; it does not replace it.
QColor WalkRoomArt::c(const QString& name, double alpha) {
    QColor color = ArtPalette::c(name);
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// ---- primitives ----

void WalkRoomArt::Canvas::px(int x, int y, const QColor& color) const {
    const QPoint at = origin + QPoint(x, y);
    // The clip is in image pixels, so it is tested after the origin is added. The second test
    // keeps a clip larger than the image from reaching outside it. Painters can therefore let
    // shapes run over an edge and have them cut off.
    if (!clip.contains(at) || !image->rect().contains(at))
        return;
    if (color.alphaF() >= 1.0) {
        image->setPixelColor(at, color);
        return;
    }
    // Source-over blending with unmultiplied colours. Half opacity over an opaque pixel gives keep
    // 0.5 and out 1, the plain average. Over an empty pixel keep is 0 and out 0.5, so the division
    // by `out` gives the new colour back undimmed. When both are fully transparent, out is 0 and
    // the early return avoids dividing by it.
    const QColor under = image->pixelColor(at);
    const double a = color.alphaF();
    const double keep = under.alphaF() * (1 - a);
    const double out = a + keep;
    if (out <= 0.0)
        return;
    const auto mix = [&](double s, double d) { return (s * a + d * keep) / out; };
    image->setPixelColor(at, QColor::fromRgbF(float(mix(color.redF(), under.redF())),
                                              float(mix(color.greenF(), under.greenF())),
                                              float(mix(color.blueF(), under.blueF())),
                                              float(out)));
}

void WalkRoomArt::Canvas::box(int x0, int y0, int x1, int y1, const QColor& color) const {
    // The clip is brought into canvas coordinates, so the loops skip what px would reject anyway.
    // Swapped corners paint nothing. Each pixel is visited once, which keeps a translucent box
    // even.
    const QRect limit = clip.translated(-origin);
    for (int y = std::max(y0, limit.top()); y <= std::min(y1, limit.bottom()); ++y)
        for (int x = std::max(x0, limit.left()); x <= std::min(x1, limit.right()); ++x)
            px(x, y, color);
}

void WalkRoomArt::Canvas::oval(double cx, double cy, double rx, double ry,
                               const QColor& color) const {
    // The loops cover the rounded-out bounds and the test decides by pixel centre. Both radii must
    // be above zero, as they are divisors. For the 14 x 4 shadow (centre 7, 2, radii 7, 2), row 0
    // gets columns 2 to 11 and row 1 all 14.
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                px(x, y, color);
        }
}

// ---- the room picture ----

QImage WalkRoomArt::room(bool navidad, const QStringList& greeting) {
    QImage img = blank(PICTURE_SIZE.width(), PICTURE_SIZE.height());
    // The layers go from back to front, each painting over the last: the wall before what hangs on
    // it, the floor before what stands on it. _sides has to come last because it darkens whatever
    // is already there.
    const Canvas room{&img, G::MARGIN, img.rect()};
    _wall(room);
    _floor(room);
    _window(room, navidad);
    _board(room, navidad ? greeting : QStringList());
    _door(room);
    _rug(room);
    _pad(room);
    _sofa(room);
    _puffs(room);
    _sides(room);
    return img;
}

void WalkRoomArt::_wall(const Canvas& r) {
    r.box(-80, -60, 399, 84, c("morado_1"));
    // One panel seam every 40 pixels, a dark column with a lighter one to its right. The trims
    // below are painted afterwards so that they run across the seams.
    for (int x = -80; x <= 360; x += 40) {
        r.box(x, -60, x, 84, c("morado_0"));
        r.box(x + 1, -60, x + 1, 84, c("morado_2", 0.7));
    }
    r.box(-80, 56, 399, 56, c("morado_0"));
    r.box(-80, 57, 399, 57, c("morado_2", 0.6));
    r.box(-80, 22, 399, 23, c("cian_0"));
    r.box(-80, 24, 399, 24, c("cian_1", 0.8));
    r.box(-80, 25, 399, 27, c("cian_1", 0.12));
    // The skirting is filled as one band first; its top edge and its stripe then overwrite single
    // rows of it.
    r.box(-80, 79, 399, 83, c("morado_3"));
    r.box(-80, 79, 399, 79, c("lavanda"));
    r.box(-80, 82, 399, 82, c("magenta_0", 0.9));
    r.box(-80, 84, 399, 84, c("noche"));
}

void WalkRoomArt::_floor(const Canvas& r) {
    const QColor light = c("caja_damero"), dark = c("morado_0");
    for (int y = 85; y <= 239; ++y)
        for (int x = -80; x <= 399; ++x) {
            // The floor call matters left of zero: x from -20 to -1 falls in column -1, while
            // integer division would put -19 to 19 together in one column 39 pixels wide. An odd
            // negative sum has remainder -1, which still picks the dark tile.
            const int column = int(std::floor(x / 20.0));
            const int row = (y - 85) / 12;
            QColor tile = (column + row) % 2 == 0 ? light : dark;
            // The first row and first column of each 20 x 12 tile are lightened as its joint.
            if ((y - 85) % 12 == 0 || ((x % 20) + 20) % 20 == 0)
                tile = lighter(tile, 0.08);
            r.px(x, y, tile);
        }
    // The wall's shadow on the floor, fading from opacity 0.43 at row 85 to 0.08 at row 90.
    for (int y = 85; y <= 90; ++y)
        r.box(-80, y, 399, y, c("noche", 0.5 - 0.07 * (y - 84)));
}

void WalkRoomArt::_window(const Canvas& r, bool navidad) {
    const QRect pane = G::WINDOW.toRect().adjusted(0, 0, -1, -1); // 116..203, 30..71
    r.box(pane.left() - 4, pane.top() - 4, pane.right() + 4, pane.bottom() + 4, c("noche"));
    r.box(pane.left() - 3, pane.top() - 3, pane.right() + 3, pane.bottom() + 3, c("morado_3"));
    r.box(pane.left() - 3, pane.top() - 3, pane.right() + 3, pane.top() - 3, c("lavanda"));
    r.box(pane.left() - 3, pane.top() - 3, pane.left() - 3, pane.bottom() + 3, c("lavanda"));
    // The view gets its own origin, so its (0, 0) is the pane's top left corner, and a clip that
    // stops it from painting over the frame. The middle bar and the glints follow because the view
    // covers the whole pane.
    const Canvas view{r.image, r.origin + pane.topLeft(),
                      pane.translated(r.origin).intersected(r.clip)};
    paint_plaza_view(view, navidad);
    r.box(159, pane.top(), 160, pane.bottom(), c("morado_3"));
    r.box(159, pane.top(), 159, pane.bottom(), c("lavanda"));
    const struct {
        int x, y;
        double alpha;
    } glints[] = {{121, 62, 0.18}, {136, 66, 0.12}, {168, 64, 0.14}};
    // Each glint climbs one pixel per column for ten columns: the first goes from (121, 62) to
    // (130, 53).
    for (const auto& g : glints)
        for (int i = 0; i < 10; ++i)
            r.px(g.x + i, g.y - i, QColor::fromRgbF(1, 1, 1, float(g.alpha)));
    r.box(110, 75, 209, 77, c("morado_3"));
    r.box(110, 75, 209, 75, c("lavanda"));
    r.box(110, 78, 209, 78, c("noche"));
    if (!navidad)
        return;
    // Snow on the sill: an even layer, then clumps five pixels wide with gaps of four. The loop's
    // limit keeps a clump from overhanging; the last covers 202 to 206.
    r.box(110, 74, 209, 75, c("blanco_4"));
    for (int x = 112; x + 4 <= 209; x += 9)
        r.box(x, 73, x + 4, 73, c("blanco_3"));
    r.box(136, 76, 136, 78, c("blanco_3"));
    r.box(177, 76, 177, 77, c("blanco_3"));
}

void WalkRoomArt::_board(const Canvas& r, const QStringList& greeting) {
    r.box(23, 29, 92, 70, c("noche"));
    r.box(24, 30, 91, 69, c("cobre"));
    r.box(24, 30, 91, 30, c("ambar"));
    r.box(26, 32, 89, 67, c("verde_0"));
    r.box(24, 70, 91, 72, c("cobre"));
    r.box(24, 70, 91, 70, c("ambar"));
    r.box(32, 69, 35, 69, Qt::white);
    r.box(40, 69, 42, 69, c("amarillo"));
    r.box(47, 69, 49, 69, c("rojo_4"));
    if (greeting.isEmpty())
        return;
    // Letters are five rows high, so the lines fill rows 41 to 45 and 51 to 55 and leave the rows
    // from 59 for the small tree. value() gives an empty string for a missing second line, which
    // draws nothing.
    chalk_line(r, greeting.value(0), 58, 41);
    chalk_line(r, greeting.value(1), 58, 51);
    r.box(57, 59, 58, 59, c("amarillo"));
    r.box(56, 60, 59, 61, c("verde_3"));
    r.box(55, 62, 60, 63, c("verde_3"));
    r.box(57, 64, 58, 65, c("cobre"));
}

void WalkRoomArt::_door(const Canvas& r) {
    r.box(275, 34, 308, 84, c("noche"));
    r.box(276, 35, 307, 84, c("morado_3"));
    r.box(278, 37, 305, 84, c("morado_2"));
    r.box(291, 37, 292, 84, c("morado_0"));
    r.box(283, 58, 286, 59, c("cian_1"));
    r.box(297, 58, 300, 59, c("cian_1"));
    r.box(285, 28, 298, 32, c("noche"));
    r.box(286, 29, 297, 31, c("rojo_3"));
    r.box(286, 29, 297, 29, c("rojo_4"));
}

void WalkRoomArt::_rug(const Canvas& r) {
    const double cx = 161, cy = 138, rx = 65, ry = 20;
    const QColor dots = darker(c("caja_lila"), 0.15);
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // The distance is scaled by the radii, so it is 1 along the whole edge and the bands
            // follow the ellipse. The tests run from the outside in; with 0.7 tested before 0.78
            // the border would vanish. The dots lie on every sixth diagonal of the inner half.
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0)
                continue;
            QColor tone = c("caja_morado");
            if (d > 0.78)
                tone = c("caja_lila");
            else if (d > 0.7)
                tone = c("morado_2");
            else if ((x + y) % 6 == 0 && d < 0.5)
                tone = dots;
            r.px(x, y, tone);
        }
}

void WalkRoomArt::_pad(const Canvas& r) {
    const QPointF p = G::PAD;
    // The dark oval and the first green one both reach 12 above the pad's point, but below it they
    // reach 12 and 10. The dark strip left at the bottom gives the pad its thickness.
    r.oval(p.x(), p.y(), 41, 12, c("noche"));
    r.oval(p.x(), p.y() - 1, 40, 11, c("verde_2"));
    r.oval(p.x(), p.y() - 1, 35, 9, c("verde_1"));
    r.oval(p.x(), p.y() - 1, 30, 7, c("verde_3", 0.5));
}

void WalkRoomArt::_sofa(const Canvas& r) {
    r.box(8, 98, 44, 124, c("noche"));
    r.box(9, 99, 43, 110, darker(c("caja_morado"), 0.2));
    r.box(9, 99, 43, 99, c("caja_lila"));
    r.box(9, 110, 43, 120, c("caja_morado"));
    r.box(9, 110, 43, 110, c("caja_lila"));
    // The arms come after the back and the seat because they cover the ends of both.
    for (int x0 : {6, 39}) {
        r.box(x0, 104, x0 + 7, 121, c("noche"));
        r.box(x0 + 1, 105, x0 + 6, 120, c("cobre"));
        r.box(x0 + 1, 105, x0 + 6, 105, c("ambar"));
    }
    r.box(10, 121, 12, 124, c("noche"));
    r.box(40, 121, 42, 124, c("noche"));
}

void WalkRoomArt::_puffs(const Canvas& r) {
    const struct {
        QPointF at;
        const char* main;
        const char* light;
    } puffs[] = {{G::SEATS[2], "magenta_1", "magenta_2"}, {G::SEATS[3], "cian_0", "cian_1"}};
    for (const auto& p : puffs) {
        const double x = p.at.x(), y = p.at.y();
        // Each oval is smaller and higher than the one before: outline, shaded side, top,
        // highlight. The outline ends half a pixel below the seat's point, so that point marks the
        // foot of the puff.
        r.oval(x, y - 3, 6, 3.5, c("noche"));
        r.oval(x, y - 3.5, 5.5, 3, darker(c(p.main), 0.25));
        r.oval(x, y - 4.5, 5, 2.5, c(p.main));
        r.oval(x - 2, y - 6.5, 3, 1.25, c(p.light));
    }
}

void WalkRoomArt::_sides(const Canvas& r) {
    for (int x = -80; x <= 399; ++x) {
        if (x >= 0 && x <= G::W - 1)
            continue;
        // Counted from the nearest room edge, so both sides start at distance 1 with opacity
        // 0.262. The cap of 0.75 is reached at distance 42.
        const int distance = x < 0 ? -x : x - (G::W - 1);
        r.box(x, -60, x, 239, c("noche", std::min(0.25 + 0.012 * distance, 0.75)));
    }
}

// ---- chalk ----

const QHash<QChar, QStringList>& WalkRoomArt::CHALK_FONT() {
    // Built on the first call and then shared. Every glyph needs five rows of equal length, since
    // the width is read from its first row alone; N is four wide and M five.
    static const QHash<QChar, QStringList> font = {
        {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'C', {".##", "#..", "#..", "#..", ".##"}},
        {'S', {".##", "#..", ".#.", "..#", "##."}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
        {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
        {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    };
    return font;
}

int WalkRoomArt::chalk_width(const QString& text) {
    const auto& font = CHALK_FONT();
    int width = 0;
    // A character without a glyph, such as a space, adds only its gap. "FELIZ" is five threes and
    // four gaps, 19.
    for (int i = 0; i < text.size(); ++i)
        width += int(font.value(text.at(i)).value(0).size()) + (i > 0 ? 1 : 0);
    return width;
}

void WalkRoomArt::chalk(const Canvas& canvas, const QString& text, int center_x, int y,
                        const QColor& color) {
    const auto& font = CHALK_FONT();
    int x = center_x - chalk_width(text) / 2;
    for (const QChar letter : text) {
        const QStringList rows = font.value(letter);
        for (int row = 0; row < rows.size(); ++row)
            for (int col = 0; col < rows.at(row).size(); ++col)
                if (rows.at(row).at(col) == '#')
                    canvas.px(x + col, y + row, color);
        // The advance has to follow the same rule as chalk_width, or the word would drift off
        // centre.
        x += int(rows.value(0).size()) + 1;
    }
}

void WalkRoomArt::chalk_line(const Canvas& canvas, QString text, int center_x, int y) {
    const QColor red = c("rojo_3");
    const bool opens = text.startsWith(QChar(0x00A1));
    const bool closes = text.endsWith(QLatin1Char('!'));
    if (opens)
        text.remove(0, 1);
    if (closes)
        text.chop(1);
    // Measured after the marks are cut off, so the word alone is centred. "FELIZ" around 58 covers
    // 49 to 67, with its marks in columns 45 and 70.
    const int width = chalk_width(text);
    const int left = center_x - width / 2;
    chalk(canvas, text, center_x, y, c("blanco_3"));
    if (opens) {
        canvas.px(left - 4, y, red);
        canvas.box(left - 4, y + 2, left - 4, y + 4, red);
    }
    if (closes) {
        const int x = left + width - 1 + 3;
        canvas.box(x, y, x, y + 2, red);
        canvas.px(x, y + 4, red);
    }
}

// ---- small pictures ----

QImage WalkRoomArt::ball() {
    QImage img = blank(12, 12);
    const Canvas b = whole(img);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Distances run from pixel centres to the middle of the image. The bright disc is
            // centred one pixel up and left, which leaves a darker crescent at the lower right:
            // pixel (8, 8) is 3.5 from the middle but 4.9 from the bright centre.
            const double d = std::hypot(x + 0.5 - 6, y + 0.5 - 6);
            if (d <= 4.5)
                b.px(x, y, std::hypot(x + 0.5 - 5, y + 0.5 - 5) <= 3.4 ? c("amarillo") : c("ambar"));
            else if (d <= 5.5)
                b.px(x, y, c("noche"));
        }
    b.px(4, 3, Qt::white);
    b.px(5, 3, c("amarillo_claro"));
    return img;
}

QImage WalkRoomArt::pad_glow() {
    QImage img = blank(82, 24);
    const Canvas g = whole(img);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 82; ++x) {
            const double dx = (x + 0.5 - 41) / 40, dy = (y + 0.5 - 12) / 11;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Only the outer ring is tinted, leaving the middle of the pad clear. Its radii, 40
            // and 11, equal those of the pad's largest green oval.
            if (d > 0.55 && d <= 1.0)
                g.px(x, y, c("verde_4", 0.55));
        }
    return img;
}

QImage WalkRoomArt::shadow() {
    QImage img = blank(14, 4);
    whole(img).oval(7, 2, 7, 2, c("noche", 0.45));
    return img;
}

QImage WalkRoomArt::laptop() {
    QImage img = blank(12, 8);
    const Canvas l = whole(img);
    // The whole picture is filled dark first; what the later boxes leave uncovered becomes the
    // outline.
    l.box(0, 0, 11, 7, c("noche"));
    l.box(1, 1, 10, 5, c("metal_1"));
    l.box(1, 1, 10, 1, c("metal_2"));
    l.box(1, 1, 1, 5, c("metal_2"));
    l.px(5, 3, c("verde_3"));
    l.px(6, 3, c("verde_4"));
    l.box(0, 6, 11, 6, c("metal_2"));
    l.box(0, 7, 11, 7, c("noche"));
    return img;
}
