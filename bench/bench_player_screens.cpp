// Frames of the player screens at 1280x720, rendered offscreen on a Session fed by hand: each
// case opens its screen through the screen host after giving the session what the server would
// have sent, then each frame steps the clock and draws the whole scene into an image. A screen
// joins by adding its case to CASES. Each case prints its wall-clock and thread CPU figures.
#include "bench_session.h"
#include "core/cosmetics.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "offscreen_frames.h"
#include "ui/career/career_screen.h"
#include "ui/friends/friends_screen.h"
#include "ui/pass/pass_screen.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/salas/salas_screen.h"
#include "ui/screens.h"
#include "ui/shop/shop_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr QSize SIZE(1280, 720);
constexpr double SHOP_DAY = 1'797'660'000.0; // a Christmas week: event items beside the week's

struct Case {
    const char* name;
    const char* path;
    std::function<QGraphicsObject*()> make;
    // The server's messages before the screen opens (the welcome comes first for every case).
    std::function<QList<QJsonObject>()> messages;
};

QJsonObject shop_listing() {
    QJsonArray items;
    const QStringList ids = Cosmetics::shop(SHOP_DAY);
    const QStringList event = Cosmetics::event_items(QStringLiteral("navidad"));
    for (const QString& id : ids)
        items.append(QJsonObject{{"id", id},
                                 {"precio", Cosmetics::price(id)},
                                 {"seccion", event.contains(id) ? "evento" : "semana"}});
    return {{"t", "tienda"}, {"items", items}, {"cambia_en", 3 * 86400}, {"evento", "navidad"}};
}

QJsonObject pass_info() {
    return {{"t", "pase"},        {"temporada", 1},   {"niveles", Cosmetics::LEVELS},
            {"precio", 1000},     {"termina_en", 40 * 86400},
            {"premios", Cosmetics::rewards_message(1)}};
}

// The global ranking's fifty rows under the podium, the player's own row among them.
QJsonObject ranking_page() {
    static const char* leagues[] = {"diamante", "platino", "oro", "plata", "bronce"};
    QJsonArray rows;
    for (int i = 1; i <= 50; ++i)
        rows.append(QJsonObject{{"posicion", i},       {"nombre", QString("Jugadora_%1").arg(i)},
                                {"pr", 2500 - 40 * i}, {"liga", leagues[std::min(i / 10, 4)]},
                                {"netizen", i % 2 ? "azul" : "rojo:gorra"}, {"eres_tu", i == 17}});
    return {{"t", "ranking"}, {"alcance", "global"}, {"jugadores", rows},   {"total", 1200},
            {"tu_posicion", 17}, {"tu_pr", 1820},    {"tu_liga", "diamante"}};
}

// A career with every block filled: twenty matches in the history, cards and vectors.
QJsonObject career_record() {
    QJsonArray history;
    for (int i = 0; i < 20; ++i)
        history.append(QJsonObject{{"fecha", 1780000000 - 3600 * i}, {"modo", i % 3 ? "4" : "1vs1"},
                                   {"privada", i % 4 == 0}, {"resultado", i % 2 ? "derrota" : "victoria"},
                                   {"puesto", 1 + i % 4}, {"jugadores", 4}, {"puntos", 900 + 10 * i},
                                   {"cambio_pr", 6 - i}});
    const QJsonObject record{
        {"partidas", 120}, {"victorias", 48}, {"precision", 71}, {"mejor_racha", 6},
        {"mejor_puntaje", 2100}, {"clasificadas", 90}, {"liga", "plata"}, {"liga_max", "oro"},
        {"pr", 520}, {"historial", history},
        {"cartas", QJsonObject{{"WannaCry", QJsonArray{9, 10}}, {"Zeus", QJsonArray{1, 4}}}},
        {"vectores", QJsonObject{{"USB", QJsonArray{8, 12}}}}};
    return {{"t", "carrera"}, {"carrera", record}};
}

// Two active event rooms and a scheduled one.
QJsonObject event_rooms() {
    QJsonArray rooms;
    for (int i = 0; i < 3; ++i)
        rooms.append(QJsonObject{{"id", QString("sala_%1").arg(i)},
                                 {"nombre", QJsonObject{{"es", "Semana del phishing"}}},
                                 {"descripcion", QJsonObject{{"es", "Correos trampa y enlaces raros."}}},
                                 {"estado", i < 2 ? "activa" : "programada"},
                                 {"inicio", "2026-05-01T00:00:00Z"}, {"fin", "2026-06-30T00:00:00Z"},
                                 {"modo", i == 1 ? "pvp" : "educativo"}, {"jugadores", i == 1 ? 2 : 4},
                                 {"reglas", QJsonObject{{"duracion_minutos", 6}}}});
    return {{"t", "salas"}, {"salas", rooms}};
}

QJsonObject friend_entry(int i, const char* state, const char* look) {
    return {{"id_jugador", QString("ZV-AMG%1").arg(i)},
            {"nombre", QString("Amiga_%1").arg(i)},
            {"estado", state},
            {"netizen", look},
            {"estilo", ""}};
}

// Four friends over the night plaza, one asleep so that its letters redraw every frame, with
// a request and blocked players in the side column.
QJsonObject friends_record() {
    QJsonArray blocked;
    for (int i = 0; i < 4; ++i)
        blocked.append(QJsonObject{{"id_jugador", QString("ZV-BLQ%1").arg(i)}, {"nombre", "Troll"}});
    return {{"t", "amigos"},
            {"amigos", QJsonArray{friend_entry(1, "en_linea", "rojo:gorra"),
                                  friend_entry(2, "en_partida", "amarillo"),
                                  friend_entry(3, "desconectado", "morado"),
                                  friend_entry(4, "en_linea", "")}},
            {"solicitudes", QJsonArray{QJsonObject{{"id_jugador", "ZV-SOL1"}, {"nombre", "Pide"}}}},
            {"bloqueados", blocked}};
}

const std::vector<Case>& CASES() {
    static const std::vector<Case> cases = {
        {"shop, this week", Screens::SHOP, [] { return new ShopScreen(); },
         [] { return QList<QJsonObject>{shop_listing()}; }},
        {"season pass, level 30", Screens::PASS, [] { return new PassScreen(); },
         [] { return QList<QJsonObject>{pass_info()}; }},
        {"ranking, global, 50 rows", Screens::RANKING, [] { return new RankingScreen(); },
         [] { return QList<QJsonObject>{ranking_page()}; }},
        {"career, every block, 20 matches", Screens::CAREER, [] { return new CareerScreen(); },
         [] { return QList<QJsonObject>{career_record()}; }},
        {"event rooms, 3 rooms", Screens::SALAS, [] { return new SalasScreen(); },
         [] { return QList<QJsonObject>{event_rooms()}; }},
        {"friends, night plaza with one asleep", Screens::FRIENDS, [] { return new FriendsScreen(); },
         [] { return QList<QJsonObject>{friends_record()}; }},
    };
    return cases;
}

QJsonObject profile() {
    return {
        {"nombre", "Viajera"},
        {"netizen", "azul"},
        {"bits", 2500},
        {"inventario", QJsonArray{"marco:oro"}},
        {"pase",
         QJsonObject{{"pts", 30 * 40 + 12}, {"nivel", 30}, {"pagado", false}, {"temporada", 1}}}};
}

void measure(const Case& c) {
    engine::ResourceLoader::register_scene(c.path, c.make);
    BenchScreens bench(SIZE);
    bench.welcome(profile());
    for (const QJsonObject& m : c.messages())
        bench.session->handle_message(m);
    bench.host.change_to(c.path);

    OffscreenFrames offscreen(bench.tree, SIZE);
    offscreen.warm(60); // entry done, caches warm
    offscreen.timed(300).print(std::string("bench_player_screens: ") + c.name + " 1280x720");
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    // An argument keeps the cases whose name holds it (e.g. "career"), for a profiler's run.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Case& c : CASES()) {
        if (only.isEmpty() || QString::fromLatin1(c.name).contains(only))
            measure(c);
    }
    return 0;
}
