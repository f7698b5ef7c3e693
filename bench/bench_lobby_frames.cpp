// Frames of the main lobby and of the loading screen at 1280x720, rendered offscreen on a
// Session fed by hand (a welcome, friends on line, a ranking; a loading phase of four seats):
// each frame steps the clock (the city backdrop, the cards' figures, the poster's sway, the
// spinners, the bar's shine) and draws the whole scene into an image.
#include "bench_session.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "offscreen_frames.h"
#include "ui/loading/loading_screen.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/screens.h"

#include <QApplication>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize SIZE(1280, 720);

QJsonObject friends() {
    QJsonArray rows;
    const char* states[] = {"en_linea", "en_partida", "en_linea", "desconectado"};
    for (int i = 0; i < 4; ++i)
        rows.append(QJsonObject{{"id_jugador", QString("ZV-AAAA%1").arg(i)},
                                {"nombre", QString("Amigo con nombre largo %1").arg(i)},
                                {"estado", states[i]},
                                {"netizen", i % 2 ? "rojo" : "cian"}});
    return {{"t", "amigos"}, {"amigos", rows}};
}

QJsonObject ranking() {
    QJsonArray rows;
    for (int i = 1; i <= 3; ++i)
        rows.append(QJsonObject{{"posicion", i}, {"nombre", QString("Jugador %1").arg(i)},
                                {"pr", 2000 - 100 * i}, {"netizen", "azul"}});
    return {{"t", "ranking"}, {"ambito", "global"}, {"jugadores", rows}};
}

QJsonObject loading() {
    QJsonArray seats;
    const char* looks[] = {"azul", "rojo", "cian", "amarillo"};
    for (int i = 0; i < 4; ++i)
        seats.append(QJsonObject{{"nombre", QString("Asiento %1").arg(i + 1)},
                                 {"color", looks[i]}, {"listo", i > 0}, {"yo", i == 0}});
    return {{"t", "cargando"}, {"sala", "ABCDE"}, {"modo", "educativo"}, {"publica", true},
            {"jugadores", seats}};
}

void measure(const char* what, engine::SceneTree& tree) {
    OffscreenFrames offscreen(tree, SIZE);
    offscreen.warm(60); // entrance tweens done, caches warm
    offscreen.timed(300).print(std::string("bench_lobby_frames: ") + what + " 1280x720");
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    engine::ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] { return new MainLobby(); });
    engine::ResourceLoader::register_scene(Screens::LOADING, [] { return new LoadingScreen(); },
                                           LoadingScreen::ASSETS());
    BenchScreens bench(SIZE);
    engine::SceneTree& tree = bench.tree;
    Session* session = bench.session;
    engine::ScreenHost& host = bench.host;
    bench.welcome({{"nombre", "Viajera"}, {"netizen", "azul"}, {"victorias", 3}, {"partidas", 9}});
    host.change_to(Screens::MAIN_LOBBY);
    session->handle_message(friends());
    session->handle_message(ranking());
    measure("main lobby", tree);

    // The lobby routes to the loading screen itself.
    session->handle_message(loading());
    for (int i = 0; i < 3; ++i)
        tree.clock()->step(1.0 / 60.0);
    if (host.current_path() != QLatin1String(Screens::LOADING)) {
        std::printf("bench_lobby_frames: the lobby did not open the loading screen\n");
        return 1;
    }
    measure("loading screen", tree);
    return 0;
}
