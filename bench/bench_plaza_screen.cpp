// Frames of the plaza at 1280x720, rendered offscreen on a Session fed by hand, at Christmas
// (snow, pines, garlands) with the big screen turning its pages: sixteen players (the own one
// walking on the stick, the others' positions arriving ten times a second, so no client bots),
// the own player alone with its five client bots, and the waiting room with its window open
// onto the plaza's preview (its six bots). Each frame steps the clock and draws the whole scene
// into an image.
#include "bench_session.h"
#include "client/session.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "offscreen_frames.h"
#include "ui/arte/netizen_art.h"
#include "ui/lobby/waiting_room.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr QSize SIZE(1280, 720);
constexpr double FRAME = 1.0 / 60.0;

QJsonObject plaza(int people) {
    QJsonArray list;
    for (int i = 0; i < people; ++i)
        list.append(QJsonObject{{"nombre", i == 0 ? QStringLiteral("Viajera") : QStringLiteral("Gente_%1").arg(i)},
                                {"x", 40 + 31 * i},
                                {"y", 170 + (i * 37) % 110},
                                {"color", NetizenArt::COLORS[i % NetizenArt::COLORS.size()]},
                                {"mascota", i % 3 == 0 ? "sprout" : ""},
                                {"asiento", -1}});
    return {{"t", "plaza"}, {"numero", 1}, {"capacidad", 16}, {"tu_nombre", "Viajera"},
            {"jugadores", list}, {"conectados", people}};
}

struct Stage : BenchScreens {
    Stage() : BenchScreens(SIZE) {
        tree.setSceneRect(QRectF(QPointF(), QSizeF(SIZE)));
        welcome({{"nombre", "Viajera"}, {"netizen", "azul"}, {"bits", 100}}, "ZV-BENCH3");
    }
};

// 60 warm-up frames, then 600 measured: `step` runs before each frame is stepped and drawn.
void measure(const std::string& label, engine::SceneTree& tree, const std::function<void(double)>& step) {
    OffscreenFrames offscreen(tree, SIZE);
    offscreen.before = step;
    offscreen.warm(60);
    print_frame_stats(label, offscreen.timed(600).wall());
}

void the_plaza(int people, const std::string& label) {
    Stage s;
    engine::ResourceLoader::register_scene(Screens::PLAZA, [] { return new PlazaScreen(9); });
    s.session->handle_message(plaza(people));
    s.host.change_to(Screens::PLAZA);
    auto* p = qobject_cast<PlazaScreen*>(s.host.current());
    measure(label, s.tree, [&](double t) {
        if (!p)
            return;
        p->stick_dir = QPointF(std::cos(t / 2), std::sin(t / 2));
        // The others report ten times a second, each circling its own spot.
        if (int(std::round(t * 60)) % 6 == 0)
            for (int i = 1; i < people; ++i)
                s.session->handle_message(
                    {{"t", "plaza_mover"},
                     {"nombre", QStringLiteral("Gente_%1").arg(i)},
                     {"x", 40 + 31 * i + 20 * std::cos(t + i)},
                     {"y", 200 + 60 * std::sin(t / 3 + i)}});
    });
}

void the_waiting_rooms_window() {
    Stage s;
    auto* room = fill_screen(s.tree, new WaitingRoom(s.session, 21), SIZE);
    room->show_room({{"codigo", "BENCH"}, {"tamano", 4}, {"minimo", 3}, {"modo", "educativo"},
                     {"tu_nombre", "Viajera"}, {"anfitrion", "Viajera"}, {"eres_anfitrion", true},
                     {"jugadores", QJsonArray{QJsonObject{{"nombre", "Viajera"}, {"x", 100}, {"y", 120},
                                                          {"color", "azul"}}}}});
    s.tree.clock()->step(FRAME);
    room->open_window();
    measure("bench_plaza_screen: waiting room with the plaza's preview in its window 1280x720",
            s.tree, [](double) {});
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    engine::Tr::instance().set_language(QStringLiteral("es"));
    // The heaviest variant: Christmas snow, pines and garlands.
    NetizenArt::festive = QStringLiteral("navidad");
    the_plaza(16, "bench_plaza_screen: 16 players, big screen, Christmas snow 1280x720");
    the_plaza(1, "bench_plaza_screen: 1 player and 5 client bots, Christmas snow 1280x720");
    the_waiting_rooms_window();
    return 0;
}
