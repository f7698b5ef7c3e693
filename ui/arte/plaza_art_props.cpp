#include "ui/arte/plaza_art.h"

// Street furniture: arcade cabinets, the lamp, benches, the kiosk, the drone, sign boards and the
// gift box. Outlined props keep a one-pixel clear margin so that their outline shows.

QImage PlazaArt::cabinet(const QString& game, const QString& family, bool lit) {
    QImage image = _blank(24, 40);
    const QColor t1 = tone(family, 1), t2 = tone(family, 2), t3 = tone(family, 3),
                 t4 = tone(family, 4);
    const QColor ink = c("noche");

    // Body: the front, lit on the left and shaded on the right, and the side panel.
    box(image, 2, 8, 17, 37, t2);
    box(image, 2, 8, 2, 37, t3);
    box(image, 17, 8, 17, 37, t1);
    box(image, 18, 8, 21, 37, _darkened(t1, 0.35));

    // Marquee in a dark frame, with a diagonal pattern of dots on its panel.
    box(image, 1, 1, 22, 7, ink);
    box(image, 2, 2, 21, 6, lit ? t4 : t3);
    box(image, 5, 3, 17, 5, lit ? c("luna") : t4);
    for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 20; ++x)
            if ((x + 2 * y) % 4 == 0 && (x < 5 || x > 17 || y < 3 || y > 5))
                px(image, x, y, t3);
    box(image, 21, 2, 21, 6, t1);

    // Screen with scan lines, the game's icon and a glare pixel.
    box(image, 4, 10, 16, 21, ink);
    box(image, 5, 11, 15, 20, c("morado_0"));
    QColor scan = lit ? t3 : t2;
    scan.setAlphaF(0.18f);
    for (int y = 11; y <= 20; y += 2)
        for (int x = 5; x <= 15; ++x)
            tint(image, x, y, scan);
    const QStringList icon = ICONS.value(game, ICONS.value("corredor"));
    _mask(image, icon, lit ? 8 : 7, 13, QLatin1Char('#'), lit ? t4 : t3);
    px(image, 5, 11, c("luna"));

    // Control panel: joystick and three buttons.
    box(image, 2, 23, 17, 27, c("metal_1"));
    box(image, 2, 23, 17, 23, c("metal_2"));
    box(image, 17, 23, 17, 27, c("metal_0"));
    box(image, 5, 24, 5, 25, ink);
    box(image, 4, 22, 6, 23, c("rojo_3"));
    px(image, 4, 23, c("rojo_2"));
    px(image, 6, 23, c("rojo_2"));
    box(image, 9, 25, 10, 25, c("rojo_3"));
    box(image, 12, 25, 13, 25, c("dorado_3"));
    box(image, 15, 24, 15, 25, c("cian_2"));

    // A two-pixel diagonal highlight across the lower body, then the coin door over it.
    for (int i = 0; i < 9; ++i) {
        px(image, 3 + i, 36 - i, t3);
        px(image, 4 + i, 36 - i, t3);
    }
    box(image, 7, 29, 12, 35, ink);
    box(image, 8, 30, 11, 34, _darkened(t1, 0.3));
    box(image, 9, 31, 10, 31, c("naranja_3"));
    box(image, 9, 33, 10, 33, c("naranja_3"));

    // Base.
    box(image, 1, 37, 22, 38, c("metal_0"));
    box(image, 1, 38, 22, 38, ink);
    return outline(image);
}

QImage PlazaArt::lamp() {
    QImage image = _blank(11, 46);
    box(image, 2, 1, 8, 2, c("metal_1"));  // cap
    box(image, 3, 3, 7, 8, c("dorado_3")); // lantern
    box(image, 4, 4, 6, 7, c("luna"));
    box(image, 4, 9, 6, 9, c("metal_1"));
    box(image, 4, 10, 6, 41, c("metal_1")); // post
    box(image, 4, 10, 4, 41, c("metal_2"));
    box(image, 2, 42, 8, 44, c("metal_0")); // base
    box(image, 3, 42, 7, 42, c("metal_1"));
    return outline(image);
}

QImage PlazaArt::bench(int w) {
    QImage image = _blank(w, 13);
    const QColor leg = c("metal_1");
    QList<int> legs = {3, w - 5};
    if (w > 40)
        legs.append(w / 2 - 1);
    for (int x : legs) {
        box(image, x, 5, x + 1, 5, leg); // bracket between the slats
        box(image, x, 10, x + 1, 11, leg);
    }
    for (int top : {1, 6}) {
        box(image, 1, top, w - 2, top + 3, c("cobre"));
        box(image, 1, top, w - 2, top, c("ambar"));
    }
    return outline(image);
}

QImage PlazaArt::kiosk() {
    QImage image = _blank(44, 36);
    const QColor ink = c("noche");
    // Posts, counter with a dark window, feet.
    box(image, 4, 15, 5, 22, c("metal_1"));
    box(image, 38, 15, 39, 22, c("metal_1"));
    box(image, 2, 22, 41, 32, c("rojo_2"));
    box(image, 2, 22, 41, 23, c("rojo_3"));
    box(image, 13, 25, 30, 30, ink);
    box(image, 14, 26, 29, 29, c("morado_0"));
    box(image, 3, 33, 5, 34, ink);
    box(image, 38, 33, 40, 34, ink);
    // Awning of five-pixel stripes, scalloped under the middle two columns of each stripe.
    for (int x = 1; x <= 42; ++x) {
        const int stripe = (x - 1) / 5, column = (x - 1) % 5;
        const QColor color = stripe % 2 == 0 ? c("dorado_3") : c("luna");
        box(image, x, 8, x, 14, color);
        if (column == 2 || column == 3)
            px(image, x, 15, _darkened(color, 0.2));
    }
    // Sign panel over the awning, left blank for the host's text.
    box(image, 7, 1, 36, 7, ink);
    box(image, 8, 2, 35, 6, c("dorado_1"));
    box(image, 9, 3, 34, 5, c("morado_0"));
    return outline(image);
}

QImage PlazaArt::drone(bool light) {
    QImage image = _blank(17, 12);
    box(image, 1, 1, 5, 1, c("luna"));   // rotor blades
    box(image, 11, 1, 15, 1, c("luna"));
    box(image, 3, 2, 3, 3, c("metal_2")); // masts and bar
    box(image, 13, 2, 13, 3, c("metal_2"));
    box(image, 3, 3, 13, 3, c("metal_2"));
    box(image, 4, 4, 12, 6, c("metal_1")); // body
    box(image, 4, 4, 12, 4, c("metal_2"));
    box(image, 6, 5, 8, 5, c("cian_1"));
    px(image, 7, 5, c("cian_2"));
    px(image, 12, 5, c(light ? "rojo_3" : "rojo_1"));
    px(image, 8, 7, c("dorado_3")); // string and parcel
    box(image, 6, 8, 10, 10, c("cobre"));
    box(image, 6, 8, 10, 8, c("ambar"));
    px(image, 8, 9, c("dorado_3"));
    return outline(image);
}

QImage PlazaArt::sign_board(int w, const QString& family) {
    QImage image = _blank(w, 30);
    box(image, 4, 10, 5, 29, c("metal_1"));
    box(image, w - 6, 10, w - 5, 29, c("metal_1"));
    box(image, 0, 0, w - 1, 11, c("noche"));
    box(image, 1, 1, w - 2, 10, tone(family, 2));
    box(image, 2, 2, w - 3, 9, _darkened(c("morado_0"), 0.3));
    return image;
}

QImage PlazaArt::gift(bool open) {
    QImage image = _blank(16, 15);
    box(image, 2, 6, 13, 14, c("magenta_1"));
    box(image, 2, 6, 2, 14, c("magenta_2"));
    box(image, 13, 6, 13, 14, c("magenta_0"));
    box(image, 7, 6, 8, 14, c("cian_1"));
    if (!open) {
        box(image, 1, 4, 14, 6, c("magenta_2"));
        box(image, 7, 4, 8, 6, c("cian_2"));
        // Bow: two solid loops round a knot.
        for (const QPoint& p : {QPoint(4, 1), QPoint(5, 1), QPoint(3, 2), QPoint(4, 2),
                                QPoint(5, 2), QPoint(6, 2), QPoint(5, 3), QPoint(6, 3)}) {
            px(image, p.x(), p.y(), c("cian_1"));
            px(image, 15 - p.x(), p.y(), c("cian_1"));
        }
        box(image, 7, 2, 8, 3, c("cian_2"));
    }
    return outline(image);
}
