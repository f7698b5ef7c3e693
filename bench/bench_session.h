#pragma once

#include "client/session.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "offscreen_frames.h"

#include <QJsonObject>

#include <QTemporaryDir>

// A desktop Session for a benchmark, alone in a tree with a temporary data folder. With
// `own_clock` its clock is `now`, which the bench moves with its frames; otherwise it runs on
// real time.
struct BenchSession {
    QTemporaryDir dir;
    double now = 0.0;
    engine::SceneTree tree;
    Session* session = nullptr;

    explicit BenchSession(bool own_clock) {
        SessionOptions options;
        options.data_dir = dir.path();
        options.phone = false;
        options.ios = false;
        if (own_clock)
            options.clock = [this] { return now; };
        session = new Session(options);
        tree.addItem(session);
        tree.flush();
    }

    // Frames of the tree drawn at `size`; an own clock moves with them.
    OffscreenFrames offscreen(QSize size) {
        OffscreenFrames frames(tree, size);
        frames.before = [this](double) { now += OffscreenFrames::FRAME; };
        return frames;
    }
};

// A BenchSession whose screens open through a host of `size`, welcomed as the player "Viajera".
struct BenchScreens : BenchSession {
    engine::ScreenHost host{&tree};

    explicit BenchScreens(QSize size, bool own_clock = false) : BenchSession(own_clock) {
        host.set_viewport_size(QSizeF(size));
        session->set_screen_host(&host);
    }
    ~BenchScreens() { session->set_screen_host(nullptr); }

    void welcome(const QJsonObject& profile, const QString& player_id = "ZV-BENCH2") {
        session->handle_message({{"t", "bienvenida"},
                                 {"token", "0123456789abcdef0123456789abcdef"},
                                 {"nombre", "Viajera"},
                                 {"id_jugador", player_id},
                                 {"perfil", profile}});
    }
};
