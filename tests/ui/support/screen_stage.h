#pragma once

#include "engine/control.h"
#include "engine/scene_tree.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

// A screen of `view` size in a tree of its own, with the frame clock stepped by hand. A test's
// stage puts what it checks on `screen`, then calls enter(): the screen joins the tree only
// then, so everything on it enters the tree together, as on a real screen.
class ScreenStage {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit ScreenStage(const QSize& view,
                         const QString& screen_name = QStringLiteral("Pantalla"));
    virtual ~ScreenStage() = default;
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    // Sizes the screen to the view, adds it to the tree and runs `frames` frames.
    void enter(int frames = 2);
    void step(int frames = 1, double dt = FRAME);
    // A press and release at the centre of `c` (or at `at`), then `frames` frames.
    void click(engine::Control* c, int frames = 1);
    void click_at(const QPointF& at, int frames = 1);
    // The view written as <name>.png, enlarged `scale` times (see snapshot()).
    void snapshot(const QString& name, int scale = 2, const QRect& part = {});

    engine::SceneTree tree;
    engine::Control* screen;
    const QSize view;
};
