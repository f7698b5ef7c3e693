/*
 * Paints pixel borders around a control's box out of small filled rectangles. _draw() measures the
 * box in art pixels, wraps the painter in a Pen and hands it to the one free function that the
 * style name selects. Those functions keep no state: they work from the Pen and, where needed, a
 * step counter and colours, so equal inputs give an equal picture. Movement comes from
 * _enter_tree(), which starts a chain of timed _tick() calls; each raises the counter through
 * set_step(), which asks for a repaint.
 */
#include "ui/arte/frame_decor.h"

#include "ui/motion.h"

#include <QPainter>
#include <cmath>

namespace {

QColor C(int r, int g, int b, double a = 1.0) {
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}
// The colour is 0xRRGGBB. QColor ignores the alpha byte of a QRgb, so the opacity comes from `a`
// alone.
QColor H(unsigned rgb, double a = 1.0) {
    QColor c{QRgb(rgb)};
    c.setAlphaF(float(a));
    return c;
}
const QColor WHITE(255, 255, 255);

// Drawing in art pixels of a box of w x h art pixels (real numbers), k screen pixels each.
class Pen {
public:
    Pen(QPainter* p, double w, double h, int k, const engine::Tint& tint)
        : w(w), h(h), _p(p), _k(k), _tint(tint) {}

    const double w, h;
    // Whole art pixels for loops and remainders: 100 screen pixels at k = 3 give w = 33.33 but
    // iw() = 33.
    int iw() const { return int(w); }
    int ih() const { return int(h); }

    // Positions count from the box's top left corner, so negative ones lie outside it. The tint is
    // applied here, which lets the shapes pass plain colours.
    void px(double x, double y, const QColor& c, double a = 1, double b = 1) {
        _p->fillRect(QRectF(x * _k, y * _k, a * _k, b * _k), _tint.apply(c));
    }

    // A one-pixel frame at distance d: d = 1 touches the box from outside (rows -1 and h, columns
    // -1 and w), d = 0 covers the box's own outermost pixels. `shift` moves the whole frame.
    void ring(int d, const QColor& c, QPointF shift = {}) {
        const double sx = shift.x(), sy = shift.y();
        px(-d + sx, -d + sy, c, w + 2 * d, 1);
        px(-d + sx, h + d - 1 + sy, c, w + 2 * d, 1);
        // Columns leave out the corner pixels the rows already hold, so alphas do not stack.
        px(-d + sx, -d + 1 + sy, c, 1, h + 2 * d - 2);
        px(w + d - 1 + sx, -d + 1 + sy, c, 1, h + 2 * d - 2);
    }

    // Walks the ring at distance d clockwise from its top left corner; the double remainder wraps
    // any i, negative ones too. Each side counts both its ends, so a corner answers to two
    // neighbouring indices: with w = 20, h = 10, d = 2 the turn has 76 places, and 23 and 24 are
    // both (21, -2).
    QPointF around(int i, int d) const {
        const int top = iw() + 2 * d, right = ih() + 2 * d;
        const int n = 2 * (top + right);
        i = ((i % n) + n) % n;
        if (i < top)
            return {double(i - d), double(-d)};
        if (i < top + right)
            return {w + d - 1, double(i - top - d)};
        if (i < 2 * top + right)
            return {w + d - 1 - (i - top - right), h + d - 1};
        return {double(-d), h + d - 1 - (i - 2 * top - right)};
    }

    // Seven wide and six high from its top left corner; taking 3 from x puts its middle column on
    // a chosen point.
    void star(double x, double y, const QColor& c, const QColor& shade) {
        px(x + 3, y, c);
        px(x + 2, y + 1, c, 3);
        px(x, y + 2, c, 7);
        px(x + 1, y + 3, c, 5);
        px(x + 1, y + 4, shade, 2);
        px(x + 4, y + 4, shade, 2);
        px(x + 1, y + 5, shade);
        px(x + 5, y + 5, shade);
    }

    void bolt(double x, double y, const QColor& c) {
        px(x + 2, y, c, 2);
        px(x + 1, y + 1, c, 2);
        px(x, y + 2, c);
        px(x + 1, y + 2, WHITE, 2);
        px(x + 3, y + 2, c);
        px(x + 1, y + 3, c, 2);
        px(x, y + 4, c, 2);
    }

    // The second row starts one pixel left of x, so the heart spans x - 1 to x + 5 and its tip is
    // at x + 2. The shine goes last because it sits on a pixel already filled.
    void heart(double x, double y, const QColor& c, const QColor& shine) {
        px(x, y, c, 2);
        px(x + 3, y, c, 2);
        px(x - 1, y + 1, c, 7, 2);
        px(x, y + 3, c, 5);
        px(x + 1, y + 4, c, 3);
        px(x + 2, y + 5, c);
        px(x, y + 1, shine);
    }

    // Centred on (cx, cy): two crossed bars make a 5 x 5 square without its corners, then the
    // middle and centre are painted over it. The layers overlap, so the order matters.
    void gem(double cx, double cy, const QColor& edge, const QColor& middle, const QColor& centre) {
        px(cx - 1, cy - 2, edge, 3, 5);
        px(cx - 2, cy - 1, edge, 5, 3);
        px(cx - 1, cy - 1, middle, 3, 3);
        px(cx, cy, centre);
    }

    // Corners of ring 1, row by row and not clockwise: 0 top left, 1 top right, 2 bottom left, 3
    // bottom right.
    QPointF corner(int i) const { return {i % 2 == 0 ? -1.0 : w, i < 2 ? -1.0 : h}; }

private:
    QPainter* _p;
    int _k;
    engine::Tint _tint;
};

void neon(Pen& p) {
    p.ring(1, H(0xe0369e));
    p.ring(2, H(0xe0369e, 0.35));
    p.ring(3, H(0x2ac3de));
    p.ring(4, H(0x2ac3de, 0.3));
    for (const QPointF c :
         {QPointF(-3, -3), QPointF(p.w + 2, -3), QPointF(-3, p.h + 2), QPointF(p.w + 2, p.h + 2)}) {
        // The four arms leave the centre free, so the translucent glow does not build up there.
        // The points are the corners of ring 3.
        const QColor glow = H(0x9ff6ff, 0.85);
        p.px(c.x() - 2, c.y(), glow, 2);
        p.px(c.x() + 1, c.y(), glow, 2);
        p.px(c.x(), c.y() - 2, glow, 1, 2);
        p.px(c.x(), c.y() + 1, glow, 1, 2);
        p.px(c.x(), c.y(), WHITE);
    }
}

void gold(Pen& p) {
    p.ring(2, C(150, 90, 10));
    p.ring(1, C(230, 170, 40));
    p.ring(0, C(255, 235, 140));
    for (int i = 0; i < 4; ++i)
        p.gem(p.corner(i).x(), p.corner(i).y(), C(230, 170, 40), C(255, 235, 140), WHITE);
    // The floor keeps the middle jewel on whole art pixels when the width is odd.
    p.gem(std::floor(p.w / 2), -2, C(180, 20, 90), H(0xe0369e), C(255, 200, 230));
}

void circuit(Pen& p) {
    const QColor teal(42, 230, 200);
    p.ring(1, teal);
    struct Trace {
        QPointF from;
        int dx, dy;
    };
    // Each trace starts on ring 1 and runs outwards. The first goes from (-1, 8) through x = -2
    // and -3 to a white pad at x = -4, two pixels long across the trace. Offsets from p.w and p.h
    // follow the far edges.
    const Trace traces[] = {{{-1, 8}, -1, 0},
                            {{p.w, 14}, 1, 0},
                            {{10, -1}, 0, -1},
                            {{p.w - 12, p.h}, 0, 1},
                            {{-1, p.h - 10}, -1, 0}};
    for (const Trace& t : traces) {
        for (int s = 1; s <= 2; ++s)
            p.px(t.from.x() + t.dx * s, t.from.y() + t.dy * s, teal);
        const double x = t.from.x() + t.dx * 3, y = t.from.y() + t.dy * 3;
        if (t.dx != 0)
            p.px(x, y - 1, WHITE, 1, 2);
        else
            p.px(x - 1, y, WHITE, 2, 1);
    }
}

// The two rings are shifted apart, and the second covers the first where they cross. The white
// dashes start at x = -4 on the left and at w on the right.
void glitch(Pen& p, const QColor& a, const QColor& b) {
    p.ring(1, a, {-1, 0});
    p.ring(1, b, {1, -1});
    for (int row : {9, 10, p.ih() - 8})
        p.px(-4, row, WHITE, 4);
    for (int row : {13, 14, p.ih() - 4})
        p.px(p.w, row, WHITE, 4);
}

void flames(Pen& p, int step, const QColor& ring, const QColor& hot, const QColor& warm,
            const QColor& deep) {
    p.ring(1, ring);
    // Bottom tongues grow upwards from row h + 1, over the ring and into the box. At x = 0, step =
    // 0 the height is 1 + int(1.5) + 0 = 2, so rows h + 1 and h are filled. The sine moves the
    // wave with the step, and the last term flips between neighbouring columns and at every step.
    for (int x = -1; x <= p.iw(); ++x) {
        // C++ remainders keep the sign, so column -1 may lose a pixel; that is the look.
        const int height = 1 + int(1.5 * (1 + std::sin(0.9 * x + 1.3 * step))) + (7 * x + step) % 2;
        for (int i = 0; i < height; ++i)
            p.px(x, p.h + 1 - i, i == 0 ? hot : i == 1 ? warm : deep);
        // Every third column also gets a shorter tongue above the box, going up from row -2.
        if (x % 3 == 0)
            for (int i = 0; i < height / 2 + 1; ++i)
                p.px(x, -2 - i, i == 0 ? warm : deep);
    }
    for (int y = 0; y < p.ih(); y += 2) {
        p.px(-2, y, warm);
        p.px(p.w + 1, y, warm);
    }
}

void hearts(Pen& p) {
    p.ring(1, C(240, 110, 180));
    p.ring(2, C(240, 110, 180, 0.35));
    QList<QPointF> at = {
        p.corner(0), p.corner(1), p.corner(2), p.corner(3), {std::floor(p.w / 2), -1}};
    // Taking 2 from both coordinates puts the heart's middle column on the point.
    for (const QPointF& c : at)
        p.heart(c.x() - 2, c.y() - 2, C(255, 70, 130), C(255, 190, 220));
}

void stars(Pen& p, int step) {
    p.ring(1, C(200, 150, 40));
    p.ring(2, C(255, 215, 80, 0.3));
    const QPointF at[6] = {p.corner(0),
                           p.corner(1),
                           p.corner(2),
                           p.corner(3),
                           {std::floor(p.w / 2), -1},
                           {std::floor(p.w / 2), p.h}};
    for (int i = 0; i < 6; ++i) {
        // One star in six is lit, moving backwards through the list: star 0 at step 0, star 5 at
        // step 1, star 4 at step 2.
        const bool lit = (i + step) % 6 == 0;
        p.star(at[i].x() - 3, at[i].y() - 3, lit ? C(255, 250, 220) : C(255, 210, 60),
               C(200, 130, 30));
    }
}

void bolts(Pen& p) {
    const QColor blue(80, 220, 255);
    p.ring(1, blue);
    p.ring(2, C(80, 220, 255, 0.3));
    const double mid = std::floor(p.h / 2);
    const QColor yellow(255, 230, 70);
    // The side bolts are staggered, the right one two pixels lower than the left.
    p.bolt(-5, mid - 3, yellow);
    p.bolt(p.w + 1, mid - 1, yellow);
    p.bolt(-4, -5, yellow);
    p.bolt(p.w, -5, yellow);
}

void ice(Pen& p) {
    p.ring(1, C(230, 245, 255));
    p.ring(2, C(150, 210, 255, 0.6));
    for (int x = 0; x <= p.iw(); x += 2)
        p.px(x, -2, WHITE);
    for (int x = 1; x <= p.iw(); x += 4) {
        // The lengths repeat as 4, 3, 2: x = 1 gives 2 + 5 % 3 = 4, x = 5 gives 3, x = 9 gives 2.
        // The body takes length - 1 pixels and the white tip the last one.
        const int length = 2 + (5 * x) % 3;
        p.px(x, p.h + 1, C(150, 210, 255), 1, length - 1);
        p.px(x, p.h + length, WHITE);
    }
}

void arcade(Pen& p, int step) {
    p.ring(2, C(120, 40, 160));
    // The lamps are gathered clockwise, top, right, bottom, left, because their place in the list
    // sets the chase. A new side must be added in that order.
    QList<QPointF> lights;
    for (int x = 0; x <= p.iw(); x += 3)
        lights << QPointF(x - 1, -2);
    for (int y = 2; y <= p.ih(); y += 3)
        lights << QPointF(p.w, y - 1);
    for (int x = p.iw() - 1; x >= -1; x -= 3)
        lights << QPointF(x, p.h + 1);
    for (int y = p.ih() - 2; y >= 1; y -= 3)
        lights << QPointF(-2, y);
    // Every third lamp is bright, and each step moves the pattern one lamp back, so the light runs
    // anticlockwise.
    for (int i = 0; i < lights.size(); ++i)
        p.px(lights[i].x(), lights[i].y(), (i + step) % 3 == 0 ? C(255, 240, 120) : C(230, 60, 90));
}

void vine(Pen& p) {
    p.ring(1, C(60, 160, 70));
    const int n = 2 * int(p.w + p.h);
    for (int i = 0; i < n; i += 5) {
        const QPointF at = p.around(i, 2);
        // Since i advances by 5, every third place is a flower with a paler pixel above it; the
        // others are leaves.
        if (i % 15 == 0) {
            p.px(at.x(), at.y(), C(255, 140, 190));
            p.px(at.x(), at.y() - 1, C(255, 220, 240));
        } else {
            p.px(at.x(), at.y(), C(110, 210, 90));
        }
    }
}

void pura_vida(Pen& p) {
    const QColor red(225, 30, 55), blue(40, 80, 210);
    p.ring(1, red);
    p.ring(2, WHITE);
    p.ring(3, blue);
    const double fx = std::floor(p.w / 2) - 4;
    // The pole is seven high and the flag six, so the pole alone reaches down to row -3, where the
    // outer ring runs.
    p.px(fx - 1, -9, C(200, 200, 220), 1, 7);
    // Red is listed twice to make the middle stripe double height.
    const QColor stripes[6] = {blue, WHITE, red, red, WHITE, blue};
    for (int i = 0; i < 6; ++i)
        p.px(fx, -9 + i, stripes[i], 8);
    for (int i = 0; i < 4; ++i) {
        const QPointF c = p.corner(i);
        p.px(c.x() - 1, c.y() - 1, WHITE, 3, 3);
        p.px(c.x(), c.y(), red);
    }
}

void jungle(Pen& p) {
    const QColor dark(25, 110, 55), leaf(50, 170, 80), light(130, 230, 110);
    p.ring(1, dark);
    p.ring(2, C(50, 170, 80, 0.45));
    const int n = 2 * int(p.w + p.h);
    for (int i = 0; i < n; i += 4) {
        const QPointF at = p.around(i, 2);
        p.px(at.x(), at.y(), leaf);
    }
    for (int c = 0; c < 4; ++c) {
        const QPointF at = p.corner(c);
        // sx and sy point away from the box. j / 2 is a whole division (0, 0, 1, 1, 2), so each
        // arm goes out four pixels while bending by two. Only the reach is mirrored; the thickness
        // always extends right and down.
        const int sx = c % 2 == 0 ? -1 : 1, sy = c < 2 ? -1 : 1;
        for (int j = 0; j <= 4; ++j) {
            p.px(at.x() + sx * j, at.y() + sy * (j / 2), leaf, 1, 3);
            p.px(at.x() + sx * (j / 2), at.y() + sy * j, leaf, 3, 1);
        }
        p.px(at.x() + sx, at.y() + sy, light);
        p.px(at.x() + sx * 3, at.y() + sy, dark);
        p.px(at.x() + sx, at.y() + sy * 3, dark);
    }
    const double mid = std::floor(p.h / 2) - 2;
    const QColor red(230, 40, 60), yellow(255, 215, 60);
    for (const QPointF at : {QPointF(-4, mid), QPointF(p.w + 1, mid)}) {
        p.px(at.x() + 1, at.y(), yellow);
        p.px(at.x(), at.y() + 1, red, 3);
        p.px(at.x() + 1, at.y() + 2, red, 2);
        p.px(at.x(), at.y() + 3, red, 2);
        p.px(at.x() + 1, at.y() + 4, leaf, 1, 2);
    }
}

} // namespace

// These names must match the comparisons in _draw(), and a new style that uses the step also
// belongs in is_animated(), or its timer never starts.
const QStringList& FrameDecor::STYLES() {
    static const QStringList s{"neon",   "oro",         "circuito",   "glitch",    "glitch_verde",
                               "llamas", "llamas_azul", "corazones",  "estrellas", "rayos",
                               "hielo",  "arcade",      "enredadera", "pura_vida", "selva"};
    return s;
}

bool FrameDecor::is_animated(const QString& style) {
    return style == "llamas" || style == "llamas_azul" || style == "estrellas" || style == "arcade";
}

FrameDecor::FrameDecor(const QString& style_, int k_, const QString& name)
    : Control(name), style(style_), k(std::max(1, k_)) {}

void FrameDecor::set_step(int step) {
    _step = step;
    update();
}

QRectF FrameDecor::boundingRect() const {
    // The decoration reaches up to 10 art pixels outside the box (the flag of pura_vida).
    const double m = 12.0 * k;
    return local_rect().adjusted(-m, -m, m, m);
}

// The style is read on entry, so assigning another one later neither starts nor stops the timer.
// _ticking keeps a second entry from starting a second chain, which would double the speed.
void FrameDecor::_enter_tree() {
    if (is_animated(style) && !Motion::reduced && !_ticking) {
        _ticking = true;
        after(STEP_SECONDS, [this] { _tick(); });
    }
}

// Each call books the next. Under reduced motion the chain ends and the flag is cleared, so a
// later _enter_tree() can start it again.
void FrameDecor::_tick() {
    if (Motion::reduced) {
        _ticking = false;
        return;
    }
    set_step(_step + 1);
    after(STEP_SECONDS, [this] { _tick(); });
}

void FrameDecor::_draw(QPainter* painter) {
    // `k` is a public field and may have changed since the constructor limited it, so it is
    // limited again before dividing.
    const int kk = std::max(1, k);
    Pen p(painter, size().width() / kk, size().height() / kk, kk, effective_tint());
    // Reduced motion always shows the picture of step 0, whatever the counter holds.
    const int step = Motion::reduced ? 0 : _step;
    if (style == "neon")
        neon(p);
    else if (style == "oro")
        gold(p);
    else if (style == "circuito")
        circuit(p);
    else if (style == "glitch")
        glitch(p, H(0xe0369e), H(0x2ac3de));
    else if (style == "glitch_verde")
        glitch(p, C(60, 220, 110), C(200, 255, 80));
    else if (style == "llamas")
        flames(p, step, C(240, 90, 30), C(255, 230, 90), C(255, 150, 40), C(220, 60, 30));
    else if (style == "llamas_azul")
        flames(p, step, C(60, 120, 240), C(140, 230, 255), C(60, 150, 255), C(40, 60, 220));
    else if (style == "corazones")
        hearts(p);
    else if (style == "estrellas")
        stars(p, step);
    else if (style == "rayos")
        bolts(p);
    else if (style == "hielo")
        ice(p);
    else if (style == "arcade")
        arcade(p, step);
    else if (style == "enredadera")
        vine(p);
    else if (style == "pura_vida")
        pura_vida(p);
    else if (style == "selva")
        jungle(p);
}
