// One frame of the waiting room at 1280x720 with four walkers, rendered offscreen: the own
// figure walking on the joystick, another player whose reported positions arrive ten times a
// second, and two wait bots deciding for themselves; each frame steps the clock and draws the
// whole screen into an image.
#include "engine/scene_tree.h"
#include "offscreen_frames.h"
#include "ui/lobby/waiting_room.h"
#include "ui/lobby/walk_room.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QJsonObject walker(const QString& name, double x, double y, const QString& look, bool bot) {
    return {{"nombre", name}, {"x", x}, {"y", y}, {"color", look}, {"bot", bot}, {"listo", bot}};
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    const QSize size(1280, 720);
    engine::SceneTree tree;
    auto* room = fill_screen(tree, new WaitingRoom(nullptr, 21), size);
    room->show_room({{"codigo", "BENCH"},
                     {"publica", true},
                     {"tamano", 4},
                     {"minimo", 3},
                     {"modo", "educativo"},
                     {"tu_nombre", "Yo"},
                     {"cuenta", 30.0},
                     {"jugadores", QJsonArray{walker("Yo", 100, 120, "verde", false),
                                              walker("Otro", 200, 130, "rojo", false),
                                              walker("Bot Ada", 80, 150, "azul", true),
                                              walker("Bot Turing", 250, 100, "amarillo", true)}}});

    OffscreenFrames offscreen(tree, size);
    offscreen.before = [&](double t) {
        // The own figure circles on the stick; the other player reports ten times a second.
        room->walk_room()->set_stick_dir(QPointF(std::cos(t), std::sin(t)));
        if (int(t * 60) % 6 == 0)
            room->walk_room()->move_actor("Otro",
                                          {160 + 80 * std::sin(t / 2), 125 + 20 * std::cos(t)});
    };
    offscreen.warm(60);
    print_frame_stats("bench_ui_waiting_room: 1280x720, 4 walkers", offscreen.timed(600).wall());
    return 0;
}
