/*
 * Holds a bare screen until enter() puts it in the tree; after that time moves only through
 * step(), which the clicks use too.
 */
#include "support/screen_stage.h"

#include "support/snapshot.h"

ScreenStage::ScreenStage(const QSize& view, const QString& screen_name)
    : screen(new engine::Control(screen_name)), view(view) {}

void ScreenStage::enter(int frames) {
    screen->set_size(QSizeF(view));
    tree.add_child(screen);
    tree.setSceneRect(0, 0, view.width(), view.height());
    step(frames);
}

void ScreenStage::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        tree.clock()->step(dt);
}

void ScreenStage::click(engine::Control* c, int frames) {
    click_at(c->mapToScene(c->local_rect().center()), frames);
}

void ScreenStage::click_at(const QPointF& at, int frames) {
    tree.feed_mouse(Qt::LeftButton, true, at);
    // Press and release are both fed before any frame runs, so with `frames` at 0 the clock does
    // not move at all.
    tree.feed_mouse(Qt::LeftButton, false, at);
    step(frames);
}

void ScreenStage::snapshot(const QString& name, int scale, const QRect& part) {
    ::snapshot(name, tree, view, scale, part);
}
