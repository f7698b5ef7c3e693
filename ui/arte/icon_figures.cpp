// The vector figures of IconGlyph: every measure is a fraction of the side s around the centre.
#include "ui/arte/icon_glyph.h"

#include "ui/palette.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

// What a figure needs to draw itself: the painter, the centre, the side and the colours. Figures
// give positions as fractions of the side from the centre, with y growing downwards. The helpers
// leave their pen and brush set on the painter, so a raw g.p call draws with whatever the last
// helper chose.
struct Pen {
    QPainter* p;
    QPointF c;
    double s;
    QColor color;
    QColor dark;
    double line;

    // With the centre at (50, 50) and a side of 100, at(-0.38, -0.26) is (12, 24).
    QPointF at(double x, double y) const { return c + QPointF(x * s, y * s); }
    // Here x and y are the top left corner, not the centre, of the rectangle.
    QRectF box(double x, double y, double w, double h) const {
        return QRectF(at(x, y), QSizeF(w * s, h * s));
    }
    // Multiplies the opacity the base already has, so a half-transparent colour with a = 0.5 ends
    // at a quarter.
    QColor alpha(double a, const QColor& base) const {
        QColor out = base;
        out.setAlphaF(float(base.alphaF() * a));
        return out;
    }
    // The width is in painter units, not a fraction of the side. Clearing the brush keeps the
    // shapes that follow hollow.
    void stroke(const QColor& col, double width) const {
        QPen pen(col, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
    }
    void outline(double width_factor = 1.0) const { stroke(color, line * width_factor); }
    // Without a pen the shape keeps its exact size; a stroke would add half its width all round.
    void fill(const QColor& col) const {
        p->setPen(Qt::NoPen);
        p->setBrush(col);
    }
    void fill() const { fill(color); }
    // Leaves the painter filling with `col`, so a figure that draws an outline after a disc has to
    // call outline() or stroke() again.
    void disc(double x, double y, double r, const QColor& col) const {
        fill(col);
        p->drawEllipse(at(x, y), r * s, r * s);
    }
    void circle(double x, double y, double r) const {
        outline();
        p->drawEllipse(at(x, y), r * s, r * s);
    }
    // The width factor stays in force for later raw calls, until the next helper sets a pen.
    void line_to(double x0, double y0, double x1, double y1, double width_factor = 1.0) const {
        outline(width_factor);
        p->drawLine(at(x0, y0), at(x1, y1));
    }
    QPolygonF poly(std::initializer_list<QPointF> pts) const {
        QPolygonF out;
        for (const QPointF& q : pts)
            out << at(q.x(), q.y());
        return out;
    }
    void polyline(std::initializer_list<QPointF> pts, double width_factor = 1.0) const {
        outline(width_factor);
        p->drawPolyline(poly(pts));
    }
    void polygon(const QPolygonF& pg, const QColor& col) const {
        fill(col);
        p->drawPolygon(pg);
    }
    // A rectangle of w × h turned by `degrees` about its centre (x, y).
    void turned_rect(double x, double y, double w, double h, double degrees,
                     double fill_alpha) const {
        // The save and restore undo the moved and turned axes as well as the pen and brush, so the
        // next shape starts upright.
        p->save();
        // The translation comes first, so the rotation turns about the rectangle's own centre; the
        // rectangle is then laid out around the origin.
        p->translate(at(x, y));
        p->rotate(degrees);
        const QRectF r(-w * s / 2, -h * s / 2, w * s, h * s);
        fill(alpha(fill_alpha, color));
        p->drawRect(r);
        // The outline follows the fill, so its inner half is not tinted over.
        outline();
        p->drawRect(r);
        p->restore();
    }
    // (x, y) is the middle of the shoulders and k the scale. At k = 1 the head is centred 0.2
    // above and the body widens from 0.28 to 0.6 over a height of 0.36.
    void person(double x, double y, double k, const QColor& col) const {
        disc(x, y - 0.2 * k, 0.14 * k, col);
        polygon(poly({{x - 0.14 * k, y},
                      {x + 0.14 * k, y},
                      {x + 0.3 * k, y + 0.36 * k},
                      {x - 0.3 * k, y + 0.36 * k}}),
                col);
    }
};

using Figure = std::function<void(const Pen&)>;

void hood(const Pen& g) {
    QPainterPath path;
    const QRectF oval = g.box(-0.3, -0.38, 0.6, 0.76);
    path.moveTo(g.at(-0.38, 0.38));
    path.lineTo(g.at(-0.3, 0.0));
    // Qt counts angles anticlockwise from the right, so 180 with a sweep of -180 goes from the
    // left end over the top to the right end. The arc starts at (-0.3, 0), where the line before
    // it stopped, so the path has no jog.
    path.arcTo(oval, 180.0, -180.0);
    path.lineTo(g.at(0.38, 0.38));
    path.closeSubpath();
    g.fill(g.alpha(0.85, g.color));
    g.p->drawPath(path);
    g.disc(0.0, 0.06, 0.17, g.dark);
    // The eyes keep this palette colour whatever colours the caller passes.
    const QColor eyes = Palette::NEON_MAGENTA;
    g.disc(-0.07, 0.03, 0.035, eyes);
    g.disc(0.07, 0.03, 0.035, eyes);
}

// Built on the first call and kept for the life of the process. The key is the icon name given to
// draw_figure(); a new figure needs only an entry here.
const QHash<QString, Figure>& figures() {
    static const QHash<QString, Figure> table{
        {"ayuda",
         [](const Pen& g) {
             g.disc(0, -0.1, 0.22, g.color);
             g.fill();
             g.p->drawRect(g.box(-0.11, 0.12, 0.22, 0.12));
             g.line_to(-0.08, 0.31, 0.08, 0.31);
             // Negative angles point upwards because y grows downwards. The rays run from 0.31 to
             // 0.42 around the disc's centre, which is at y = -0.1, hence that offset in both
             // ends. Straight up is left out.
             for (double deg : {-150.0, -115.0, -65.0, -30.0}) {
                 const double a = qDegreesToRadians(deg);
                 g.line_to(std::cos(a) * 0.31, -0.1 + std::sin(a) * 0.31, std::cos(a) * 0.42,
                           -0.1 + std::sin(a) * 0.42);
             }
         }},
        {"alto",
         [](const Pen& g) {
             QPolygonF oct;
             for (int i = 0; i < 8; ++i) {
                 // The 22.5 degree offset puts flat sides at the top, bottom, left and right
                 // instead of corners.
                 const double a = qDegreesToRadians(22.5 + 45.0 * i);
                 oct << g.at(std::cos(a) * 0.42, std::sin(a) * 0.42);
             }
             g.polygon(oct, g.alpha(0.25, g.color));
             g.outline();
             g.p->drawPolygon(oct);
             g.fill();
             g.p->drawRect(g.box(-0.23, -0.07, 0.46, 0.14));
         }},
        {"roba",
         [](const Pen& g) {
             g.turned_rect(-0.08, 0.02, 0.38, 0.54, -12.0, 0.3);
             // Drawn second and with a denser fill, so it reads as lying in front of the first.
             g.turned_rect(0.1, -0.02, 0.38, 0.54, 14.0, 0.5);
         }},
        {"mazo",
         [](const Pen& g) {
             g.disc(0, -0.08, 0.3, g.color);
             g.fill();
             g.p->drawRect(g.box(-0.17, 0.1, 0.34, 0.26));
             // The dark marks must come after the disc and the block, which together form one
             // silhouette.
             g.disc(-0.12, -0.08, 0.08, g.dark);
             g.disc(0.12, -0.08, 0.08, g.dark);
             g.stroke(g.dark, std::max(1.0, g.line * 0.6));
             for (double x : {-0.08, 0.0, 0.08})
                 g.p->drawLine(g.at(x, 0.22), g.at(x, 0.34));
         }},
        {"correo",
         [](const Pen& g) {
             g.outline();
             g.p->drawRect(g.box(-0.38, -0.26, 0.76, 0.52));
             // The fold starts and ends on the top corners of the rectangle and dips just below
             // the centre.
             g.polyline({{-0.38, -0.26}, {0, 0.06}, {0.38, -0.26}});
         }},
        {"app",
         [](const Pen& g) {
             g.outline();
             // The corner radii are absolute lengths, so they are multiplied by the side to scale
             // with the icon.
             g.p->drawRoundedRect(g.box(-0.21, -0.38, 0.42, 0.76), 0.06 * g.s, 0.06 * g.s);
             g.disc(0, 0.26, 0.045, g.color);
         }},
        {"web",
         [](const Pen& g) {
             g.circle(0, 0, 0.38);
             g.line_to(-0.38, 0, 0.38, 0);
             g.outline();
             // Same height as the circle but 0.45 of its width, so it touches the circle at top
             // and bottom.
             g.p->drawEllipse(g.at(0, 0), 0.38 * 0.45 * g.s, 0.38 * g.s);
         }},
        {"so",
         [](const Pen& g) {
             g.outline();
             g.p->drawRect(g.box(-0.38, -0.3, 0.76, 0.6));
             g.line_to(-0.38, -0.14, 0.38, -0.14);
             // line_to() left an empty brush and a wide pen, so the fill has to be set again for
             // the squares.
             g.fill();
             g.p->drawRect(g.box(-0.24, 0.0, 0.14, 0.14));
             g.p->drawRect(g.box(0.0, 0.0, 0.14, 0.14));
         }},
        {"red",
         [](const Pen& g) {
             g.outline();
             g.p->drawRect(g.box(-0.38, 0.02, 0.76, 0.28));
             g.line_to(-0.22, 0.02, -0.32, -0.34);
             g.line_to(0.22, 0.02, 0.32, -0.34);
             for (double x : {-0.18, 0.0, 0.18})
                 g.disc(x, 0.16, 0.045, g.color);
         }},
        {"usb",
         [](const Pen& g) {
             g.outline();
             g.p->drawRect(g.box(-0.13, -0.42, 0.26, 0.17));
             g.fill();
             g.p->drawRect(g.box(-0.2, -0.25, 0.4, 0.38));
             g.line_to(0, 0.13, 0, 0.42);
         }},
        {"navegador",
         [](const Pen& g) {
             g.outline();
             g.p->drawRect(g.box(-0.38, -0.22, 0.76, 0.56));
             g.fill();
             g.p->drawRect(g.box(-0.38, -0.36, 0.3, 0.14));
             g.line_to(-0.38, -0.08, 0.38, -0.08);
         }},
        {"redes",
         [](const Pen& g) {
             g.outline();
             g.p->drawRoundedRect(g.box(-0.38, -0.34, 0.76, 0.52), 0.1 * g.s, 0.1 * g.s);
             // The tail starts at 0.17, just inside the bubble's lower edge at 0.18, so no gap
             // shows between them.
             g.polygon(g.poly({{-0.2, 0.17}, {-0.02, 0.17}, {-0.26, 0.38}}), g.color);
             QPainterPath heart;
             // Two mirrored curves: from the lower tip up the left side to the notch at y = -0.14,
             // then down the right side back to the tip.
             heart.moveTo(g.at(0, 0.06));
             heart.cubicTo(g.at(-0.22, -0.06), g.at(-0.12, -0.26), g.at(0, -0.14));
             heart.cubicTo(g.at(0.12, -0.26), g.at(0.22, -0.06), g.at(0, 0.06));
             g.fill();
             g.p->drawPath(heart);
         }},
        {"casi",
         [](const Pen& g) {
             g.outline();
             // drawPolygon() joins the last point to the first, which closes the triangle;
             // polyline() would leave that side open.
             g.p->drawPolygon(g.poly({{0, -0.38}, {0.41, 0.32}, {-0.41, 0.32}}));
             g.line_to(0, -0.14, 0, 0.08);
             g.disc(0, 0.2, 0.045, g.color);
         }},
        {"check",
         [](const Pen& g) {
             // Double width, because this mark is nothing but strokes.
             g.polyline({{-0.32, 0.02}, {-0.1, 0.24}, {0.32, -0.24}}, 2.0);
         }},
        {"cruz",
         [](const Pen& g) {
             g.line_to(-0.28, -0.28, 0.28, 0.28, 2.0);
             g.line_to(0.28, -0.28, -0.28, 0.28, 2.0);
         }},
        {"corona",
         [](const Pen& g) {
             g.polygon(g.poly({{-0.38, 0.26},
                               {-0.38, -0.22},
                               {-0.19, 0.02},
                               {0, -0.32},
                               {0.19, 0.02},
                               {0.38, -0.22},
                               {0.38, 0.26}}),
                       g.color);
         }},
        {"libro",
         [](const Pen& g) {
             g.outline();
             g.p->drawPolygon(g.poly({{0, -0.22}, {-0.4, -0.3}, {-0.4, 0.24}, {0, 0.32}}));
             g.p->drawPolygon(g.poly({{0, -0.22}, {0.4, -0.3}, {0.4, 0.24}, {0, 0.32}}));
             // Both pages share this edge; it is drawn once more as the spine.
             g.line_to(0, -0.22, 0, 0.32);
         }},
        {"engranaje",
         [](const Pen& g) {
             // The teeth use a width in proportion to the side, not `line` with its lower limit,
             // so they keep their shape at small sizes. Round caps add 0.075 to the outer ends,
             // taking them from 0.4 to 0.475.
             g.stroke(g.color, 0.15 * g.s);
             for (int i = 0; i < 8; ++i) {
                 const double a = qDegreesToRadians(45.0 * i);
                 g.p->drawLine(g.at(std::cos(a) * 0.2, std::sin(a) * 0.2),
                               g.at(std::cos(a) * 0.4, std::sin(a) * 0.4));
             }
             // The disc covers the inner ends of the teeth, and the dark hub has to come after it.
             g.disc(0, 0, 0.29, g.color);
             g.disc(0, 0, 0.11, g.dark);
         }},
        {"salir",
         [](const Pen& g) {
             // The frame is open on the right, where the arrow passes through.
             g.polyline({{0.02, -0.36}, {-0.3, -0.36}, {-0.3, 0.36}, {0.02, 0.36}});
             g.line_to(-0.1, 0, 0.34, 0);
             g.polyline({{0.18, -0.15}, {0.36, 0}, {0.18, 0.15}});
         }},
        {"persona", [](const Pen& g) { g.person(0, 0, 1.0, g.color); }},
        {"mas",
         [](const Pen& g) {
             g.circle(0, 0, 0.38);
             g.line_to(-0.2, 0, 0.2, 0);
             g.line_to(0, -0.2, 0, 0.2);
         }},
        {"mundo",
         [](const Pen& g) {
             g.circle(0, 0, 0.38);
             g.fill();
             g.p->drawEllipse(g.at(-0.12, -0.1), 0.16 * g.s, 0.11 * g.s);
             g.p->drawEllipse(g.at(0.14, 0.15), 0.12 * g.s, 0.09 * g.s);
         }},
        {"bandera",
         [](const Pen& g) {
             g.line_to(-0.28, -0.38, -0.28, 0.4);
             g.fill();
             // The cloth begins at the pole's x, so half the pole's width lies beneath it.
             g.p->drawRect(g.box(-0.28, -0.37, 0.6, 0.34));
         }},
        {"casa",
         [](const Pen& g) {
             g.polygon(g.poly({{-0.42, -0.02}, {0, -0.38}, {0.42, -0.02}}), g.color);
             g.fill();
             // The wall starts at -0.03, slightly above the roof's base at -0.02, so no seam
             // shows. The door below ends at 0.36, level with the wall.
             g.p->drawRect(g.box(-0.28, -0.03, 0.56, 0.39));
             g.fill(g.dark);
             g.p->drawRect(g.box(-0.08, 0.14, 0.16, 0.22));
         }},
        {"grupo",
         [](const Pen& g) {
             // The two people behind are fainter and drawn first, so the one in front covers them.
             const QColor back = g.alpha(0.75, g.color);
             g.person(-0.2, -0.06, 0.75, back);
             g.person(0.2, -0.06, 0.75, back);
             g.person(0, 0.06, 0.85, g.color);
         }},
        {"candado",
         [](const Pen& g) {
             QPainterPath shackle;
             shackle.moveTo(g.at(-0.18, -0.02));
             shackle.lineTo(g.at(-0.18, -0.16));
             // The arc's box is centred on y = -0.16, the height where the left side ends, so
             // straight and curved parts meet.
             shackle.arcTo(g.box(-0.18, -0.34, 0.36, 0.36), 180.0, -180.0);
             shackle.lineTo(g.at(0.18, -0.02));
             g.outline(1.2);
             g.p->drawPath(shackle);
             g.fill();
             // The body starts at -0.04 and is painted after the shackle, hiding its ends at
             // -0.02.
             g.p->drawRect(g.box(-0.29, -0.04, 0.58, 0.42));
             g.disc(0, 0.12, 0.065, g.dark);
             g.stroke(g.dark, std::max(1.0, g.line * 0.8));
             g.p->drawLine(g.at(0, 0.12), g.at(0, 0.27));
         }},
        {"trofeo",
         [](const Pen& g) {
             g.polygon(
                 g.poly({{-0.24, -0.34}, {0.24, -0.34}, {0.19, -0.04}, {0, 0.08}, {-0.19, -0.04}}),
                 g.color);
             g.outline();
             // drawArc() takes sixteenths of a degree. Both arcs start at the top; the positive
             // sweep bulges left and the negative one right, giving two mirrored handles.
             g.p->drawArc(g.box(-0.38, -0.3, 0.22, 0.2), 90 * 16, 180 * 16);
             g.p->drawArc(g.box(0.16, -0.3, 0.22, 0.2), 90 * 16, -180 * 16);
             g.line_to(0, 0.08, 0, 0.24);
             g.fill();
             g.p->drawRect(g.box(-0.19, 0.24, 0.38, 0.11));
         }},
        {"campana",
         [](const Pen& g) {
             g.polygon(g.poly({{-0.36, 0.22},
                               {-0.25, 0.1},
                               {-0.23, -0.14},
                               {-0.12, -0.3},
                               {0, -0.35},
                               {0.12, -0.3},
                               {0.23, -0.14},
                               {0.25, 0.1},
                               {0.36, 0.22}}),
                       g.color);
             // The top of this disc is at 0.245, a little below the bell's edge at 0.22, so it
             // hangs free.
             g.disc(0, 0.32, 0.075, g.color);
         }},
        {"objetivo",
         [](const Pen& g) {
             g.circle(0, 0, 0.32);
             g.circle(0, 0, 0.16);
             g.disc(0, 0, 0.05, g.color);
             // The four marks start at 0.34, just outside the circle of radius 0.32.
             g.line_to(0, -0.46, 0, -0.34);
             g.line_to(0, 0.34, 0, 0.46);
             g.line_to(-0.46, 0, -0.34, 0);
             g.line_to(0.34, 0, 0.46, 0);
         }},
        {"barras",
         [](const Pen& g) {
             g.fill();
             // The bars stand on a common base at y = 0.35, so each top is 0.35 minus its height.
             // They start at -0.36, -0.09 and 0.18, with gaps of 0.09.
             const double heights[] = {0.3, 0.5, 0.7};
             for (int i = 0; i < 3; ++i)
                 g.p->drawRect(g.box(-0.36 + 0.27 * i, 0.35 - heights[i], 0.18, heights[i]));
         }},
        {"reloj",
         [](const Pen& g) {
             g.circle(0, 0, 0.38);
             g.line_to(0, -0.36, 0, -0.28);
             g.line_to(0, 0.28, 0, 0.36);
             g.line_to(-0.36, 0, -0.28, 0);
             g.line_to(0.28, 0, 0.36, 0);
             // The long hand points up and the short one right, which reads as three o'clock.
             g.line_to(0, 0, 0, -0.23);
             g.line_to(0, 0, 0.16, 0);
             g.disc(0, 0, 0.045, g.color);
         }},
        {"flechas",
         [](const Pen& g) {
             g.polyline({{-0.3, -0.26}, {-0.06, 0}, {-0.3, 0.26}}, 1.4);
             // The same arrowhead moved 0.34 to the right.
             g.polyline({{0.04, -0.26}, {0.28, 0}, {0.04, 0.26}}, 1.4);
         }},
    };
    return table;
}

} // namespace

void IconGlyph::draw_figure(QPainter* painter, const QString& icon, const QPointF& centre,
                            double side, const QColor& color, const QColor& dark) {
    // An empty or negative side draws nothing and leaves the painter untouched.
    if (side <= 0)
        return;
    // Figures change the pen, the brush and the antialiasing hint; the matching restore keeps that
    // from reaching the caller's later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The line is 7% of the side but at least 1.5, a limit that applies below a side of about
    // 21.4.
    const Pen g{painter, centre, side, color, dark, std::max(1.5, 0.07 * side)};
    // An unknown or empty name is no error: it gets the hooded figure.
    const auto it = figures().constFind(icon);
    if (it != figures().constEnd())
        (*it)(g);
    else
        hood(g);
    painter->restore();
}
