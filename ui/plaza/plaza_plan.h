#pragma once

#include "net/plaza_geometry.h"
#include "net/plaza_rules.h"

#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

// The plaza screen's ground plan and tunings, in art pixels of the 560 x 310 picture (y down,
// positions are feet points) and seconds. PlazaScreen takes them as its own constants; the
// plain classes of the plaza (ground rules, painters, bots) read them here without a screen.
// What the server must agree on (walkable area, fountain, seats) comes from PlazaGeometry.
class PlazaPlan {
public:
    struct Game {
        const char* id;
        const char* tone;
    };
    struct Machine {
        const char* game;
        QPoint base;
    };
    struct Tree {
        QPoint base;
        const char* tone;
    };
    struct Carpet {
        QRect rect;
        const char* tone;
    };

    static constexpr QSize MAP{560, 310};
    static constexpr int FLOOR_Y = 112;
    static constexpr double SPEED = 64.0;
    static constexpr double BOT_SPEED_SHARE = 0.7;
    static inline const QString MINI_DIR = QStringLiteral("assets/arte/mascotas/mini/");
    // In display order, with the tone of their cabinet, record tab and big-screen line.
    static constexpr std::array<Game, 5> GAMES{{{"corredor", "verde"},
                                                {"desencripta", "cian"},
                                                {"atrapa", "rojo"},
                                                {"comedatos", "dorado"},
                                                {"esquiva", "magenta"}}};
    // The first six stand in the arcade hall, then two "MINI ARCADE" corners of three.
    static constexpr std::array<Machine, 12> MACHINES{{{"corredor", {24, 134}},
                                                       {"desencripta", {56, 134}},
                                                       {"atrapa", {88, 134}},
                                                       {"comedatos", {128, 134}},
                                                       {"esquiva", {160, 134}},
                                                       {"corredor", {192, 134}},
                                                       {"corredor", {40, 262}},
                                                       {"atrapa", {70, 262}},
                                                       {"esquiva", {100, 262}},
                                                       {"desencripta", {460, 262}},
                                                       {"comedatos", {490, 262}},
                                                       {"corredor", {520, 262}}}};
    static constexpr QRect SCREEN{232, 18, 96, 56};
    static constexpr QPoint PORTAL{453, 142};
    static constexpr QPointF ARRIVAL{453.0, 150.0};
    static constexpr QRect EXIT_DOOR{380, 90, 20, 22};
    static constexpr QPointF FOUNTAIN = PlazaGeometry::FOUNTAIN;
    // The drawn water; walking keeps out of the hub's larger ellipse.
    static constexpr QPointF FOUNTAIN_RADII{42.0, 15.0};
    // The basin's wall shows under the water, the same ellipse this much lower.
    static constexpr int FOUNTAIN_WALL = 4;
    static constexpr std::array<QPoint, 2> BENCHES{{{184, 226}, {376, 226}}};
    static constexpr std::array<QPoint, 4> LAMPS{{{216, 152}, {344, 152}, {150, 296}, {410, 296}}};
    // At Christmas the third and fourth are drawn as pines.
    static constexpr std::array<Tree, 6> TREES{{{{18, 206}, "magenta"},
                                                {{542, 206}, "cian"},
                                                {{206, 292}, "verde"},
                                                {{354, 292}, "magenta"},
                                                {{140, 170}, "cian"},
                                                {{420, 214}, "verde"}}};
    static constexpr QPoint KIOSK{290, 300};
    static constexpr QPoint SNOWMAN{80, 196};
    static constexpr QPoint BOOTH{503, 150};
    static constexpr QPoint GIFT{231, 289};
    static constexpr int BENCH_WIDTH = 50;
    static constexpr std::array<QPointF, 2> KIOSK_SPOTS{{{262.0, 290.0}, {318.0, 290.0}}};
    static constexpr int SIT_LIFT = 5;
    static constexpr int TIPS = 12;
    static constexpr std::array<Carpet, 3> CARPETS{{{{8, 120, 204, 28}, "magenta"},
                                                    {{20, 238, 102, 34}, "cian"},
                                                    {{440, 238, 102, 34}, "magenta"}}};
    static inline const QStringList BOT_NAMES = {
        QStringLiteral("Luna"), QStringLiteral("Max"),   QStringLiteral("Sofía"),
        QStringLiteral("Leo"),  QStringLiteral("Nico"),  QStringLiteral("Valen"),
        QStringLiteral("Toby"), QStringLiteral("Mia"),   QStringLiteral("Iker"),
        QStringLiteral("Zoe"),  QStringLiteral("Dani"),  QStringLiteral("Bruno"),
        QStringLiteral("Gabo"), QStringLiteral("Emi")};
    static inline const QStringList PETS = {
        QStringLiteral("sprout"),  QStringLiteral("monstruito"),  QStringLiteral("ajolote"),
        QStringLiteral("capibara"), QStringLiteral("gato_hacker"), QStringLiteral("chip"),
        QStringLiteral("glitch"),  QStringLiteral("peluche")};
    static constexpr int MIN_PEOPLE = 6;
    static constexpr double MOVE_SEND_EVERY = 0.1;
    static constexpr double TELEPORT = 90.0;
    static constexpr double FOUND_DELAY = 0.8;

    // Capacity shown when a snapshot lacks one.
    static constexpr int SIZE = PlazaRules::SIZE;
    static constexpr double SNACK_SECONDS = PlazaRules::SNACK_SECONDS;

    // Index of a game id in GAMES, -1 when unknown.
    static int game_index(const QString& id) {
        for (int i = 0; i < int(GAMES.size()); ++i)
            if (id == QLatin1String(GAMES[i].id))
                return i;
        return -1;
    }
    static QString game_tone(const QString& id) {
        const int i = game_index(id);
        return i < 0 ? QStringLiteral("metal") : QString::fromLatin1(GAMES[i].tone);
    }
};
