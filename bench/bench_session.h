#pragma once

#include "client/session.h"
#include "engine/scene_tree.h"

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
};
