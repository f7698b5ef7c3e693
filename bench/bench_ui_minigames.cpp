// Frames of each arcade game in its cabinet at 1280x720, rendered offscreen while the game runs
// at its busiest: the memory game mid-show at a long sequence, the whack-a-mole with every port
// taken, the maze chase on a boss level with a shield running, the dodging game with a screen
// full of falling things. Each frame steps the clock and draws the whole screen into an image.
#include "engine/scene_tree.h"
#include "offscreen_frames.h"
#include "ui/components/mini_help.h"
#include "ui/plaza/minijuegos/arcade_overlay.h"
#include "ui/plaza/minijuegos/atrapa.h"
#include "ui/plaza/minijuegos/come_datos.h"
#include "ui/plaza/minijuegos/desencripta.h"
#include "ui/plaza/minijuegos/esquiva.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Keeps the game busy before every frame.
void crowd(MiniJuego* game) {
    if (auto* g = qobject_cast<Atrapa*>(game)) {
        for (int p = 0; p < 9; ++p)
            if (!g->port_slots.contains(p))
                g->port_slots.insert(p, {p % 3 ? "virus" : "netizen", p % 2 ? "malware" : "azul",
                                         1.0, 1.2});
        g->lives = Atrapa::LIVES;
    } else if (auto* g = qobject_cast<ComeDatos*>(game)) {
        g->lives = ComeDatos::LIVES;
        g->time_left = 50;
    } else if (auto* g = qobject_cast<Esquiva*>(game)) {
        while (g->packets.size() < 40)
            g->packets.append({double(g->packets.size() * 5 % 220), double(g->packets.size() * 3 % 100),
                               g->packets.size() % 3 ? "bichito" : "candado", 0.0});
        g->lives = Esquiva::LIVES;
    }
}

void prepare(MiniJuego* game) {
    game->start();
    if (auto* g = qobject_cast<ComeDatos*>(game)) {
        g->level = 3; // a boss level
        g->start_level();
    } else if (auto* g = qobject_cast<Desencripta*>(game)) {
        for (int i = 0; i < 20; ++i)
            g->sequence.append(i % 4);
    }
}

} // namespace

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    MiniHelp::save_path = dir.filePath("minijuegos.cfg");
    const QSize size(1280, 720);
    for (const QString& id : ArcadeOverlay::GAMES()) {
        MiniHelp::mark_seen(id);
        engine::SceneTree tree;
        auto* cabinet = fill_screen(tree, new ArcadeOverlay(id), size);
        tree.clock()->step(OffscreenFrames::FRAME);
        prepare(cabinet->game());
        OffscreenFrames offscreen(tree, size);
        offscreen.before = [&](double) { crowd(cabinet->game()); };
        offscreen.warm(60);
        print_frame_stats("bench_ui_minigames " + id.toStdString() + " 1280x720",
                          offscreen.timed(600).wall());
    }
    return 0;
}
