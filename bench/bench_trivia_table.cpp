// Frames of the trivia table at 1280x720 rendered offscreen, in its two busiest moments: the
// show that opens the player's own turn (splash, tag and seat pulses, the card dealt from the
// deck), new turns following each other, and the results with the confetti backdrop.
#include "bench_session.h"
#include "engine/scene_tree.h"
#include "offscreen_frames.h"
#include "ui/game/game_table.h"
#include "ui/motion.h"

#include <QApplication>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Drives a real GameTable with handmade server messages and times how long each frame takes to
// draw offscreen. The session's clock advances with the drawn frames instead of real time, so the
// animations go through the same moments on a slow machine as on a fast one. The messages follow
// the order of a match: another player's turn, a run of own turns, then the final scores and the
// finished state.
const QSize SIZE(1280, 720);

// Builds a full table state as seen from seat 0. Turn 0 is therefore the player's own, and just
// that turn carries the answer options. The malware alternates with the round, so consecutive
// turns bring a different question: round 2 asks about Ransomware, round 3 about Troyano.
QJsonObject snapshot(int turn, int round, const QString& phase = QStringLiteral("pregunta")) {
    static const QStringList names{"Ana", "Beto", "Caro"};
    static const QStringList vectors{"Web", "Correo", "USB"};
    QJsonArray players;
    for (int i = 0; i < 3; ++i)
        players.append(QJsonObject{{"nombre", names[i]}, {"vector", vectors[i]}, {"ayuda", 2},
                                   {"alto", 2}, {"roba", 1},
                                   {"cartas", QJsonArray{QJsonObject{{"malware", "Gusano"},
                                                                     {"vector", "USB"},
                                                                     {"valor", 2}}}},
                                   {"legendarias", QJsonArray()}, {"conectado", true},
                                   {"color", "azul"}});
    QJsonObject question{{"malware", round % 2 ? "Troyano" : "Ransomware"}, {"vector", "Web"},
                         {"valor", 3}, {"legendaria", ""}};
    if (turn == 0)
        question.insert("opciones", QJsonArray{"Roba datos", "Cifra archivos", "Muestra anuncios",
                                               "Se replica solo"});
    // A finished match has no open question, so the object is emptied after being filled.
    if (phase == QLatin1String("terminada"))
        question = {};
    return QJsonObject{{"t", "estado"},    {"sala", "BENCH"},     {"publica", true},
                       {"fase", phase},    {"ronda", round},      {"ronda_final", false},
                       {"turno", turn},    {"tiempo_turno", 30.0}, {"tiempo_general", 200.0},
                       {"mazo", 20},       {"pregunta", question}, {"ayuda_usada", false},
                       {"accion", QJsonObject()}, {"puede_alto", true}, {"puede_roba", true},
                       {"jugadores", players}, {"tu_asiento", 0}, {"mesa_mascota", false}};
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    BenchSession bench(true);
    Session* session = bench.session;
    fill_screen(bench.tree, new GameTable(session), SIZE);
    // Set explicitly because the animations are the load being measured.
    Motion::reduced = false;

    OffscreenFrames offscreen = bench.offscreen(SIZE);
    auto draw = [&] { offscreen.draw(); };
    // Each call collects its own FrameTimes, so the two moments don't mix. The before callback
    // runs outside the timed part: handling a message there isn't counted, but the drawing it
    // leads to is.
    auto measure = [&](const char* what, int frames, const std::function<void(int)>& before) {
        FrameTimes f;
        for (int i = 0; i < frames; ++i) {
            before(i);
            f.time(draw);
        }
        f.print(std::string("bench_trivia_table: ") + what + " 1280x720");
    };

    // Starts on seat 1, so the first measured message is a real change to the own turn.
    session->handle_message(snapshot(1, 1));
    for (int i = 0; i < 30; ++i)
        draw(); // warm caches
    // A new own turn every 1.5 s: each opens with the splash, the pulses and the dealt card.
    int round = 1;
    // Messages go in at frames 0, 90, 180 and 270, which gives four own turns, rounds 2 to 5.
    measure("turn show", 360, [&](int i) {
        if (i % 90 == 0)
            session->handle_message(snapshot(0, ++round));
    });

    // The totals add up and fall by seat: 10 + 1 = 11, then 10 and 9, which agrees with seat 0 as
    // the winner.
    QJsonArray scores;
    for (int i = 0; i < 3; ++i)
        scores.append(QJsonObject{{"jugador", i}, {"nombre", "x"}, {"malware", 10 - i},
                                  {"ayuda", 1}, {"legendarias", 0}, {"alto", 0}, {"alto_de", ""},
                                  {"total", 11 - i}, {"aciertos", 3}});
    session->handle_message(QJsonObject{{"t", "evento"}, {"tipo", "fin"}, {"motivo", "tiempo"},
                                        {"puntajes", scores}, {"ganadores", QJsonArray{0}}});
    // Keeps the last round number, so only the phase and the turn move on.
    session->handle_message(snapshot(1, round, "terminada"));
    for (int i = 0; i < 60; ++i)
        draw(); // the panel and rows fade in
    // Nothing is fed during these frames; the results already on screen animate by the clock
    // alone.
    measure("results confetti", 300, [](int) {});
    return 0;
}
