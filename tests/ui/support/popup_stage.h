#pragma once

#include "client/session.h"
#include "client/support/session_harness.h"
#include "engine/control.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "support/snapshot.h"
#include "ui/palette.h"

#include <QDir>
#include <QImage>
#include <QJsonObject>

// A 480 x 300 screen in the tree's screen root, with a "Session" node whose sends are
// recorded; the frame clock and the session's clock move together.
struct PopupStage {
    SessionHarness h;
    engine::SceneTree& tree = h.tree;
    Session* session = nullptr;
    engine::Control* screen = new engine::Control(QStringLiteral("Pantalla"));

    explicit PopupStage(bool with_session = true) : h(setup(with_session)) {
        if (with_session)
            session = h.session;
        auto* backdrop = new engine::Panel(QStringLiteral("Fondo"));
        backdrop->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::BACKGROUND));
        backdrop->set_full_rect();
        backdrop->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        screen->add_child(backdrop);
        tree.screen_root()->add_child(screen);
        screen->set_size(QSizeF(480, 300));
        tree.setSceneRect(0, 0, 480, 300);
        if (session) {
            session->go_online();
            frames(3);
        }
        frames(2);
    }
    static SessionHarness::Setup setup(bool with_session) {
        SessionHarness::Setup s;
        s.open_at_once = true;
        s.enter = with_session;
        return s;
    }
    double now() const { return h.now(); }
    void frame(double dt = 1.0 / 60) { h.step(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void advance(double seconds) {
        const int n = int(seconds * 60.0 + 0.5);
        frames(n);
    }
    // Every message sent of this type, oldest first.
    QList<QJsonObject> sent(const QString& type) const { return h.sent_of(type); }
    void click(engine::Control* c) { click_at(c->mapToScene(c->local_rect().center())); }
    void click_at(const QPointF& at) {
        tree.feed_mouse(Qt::LeftButton, true, at);
        tree.feed_mouse(Qt::LeftButton, false, at);
        frames(2);
    }
    // Writes the view, enlarged, when ZV_SNAPSHOT_DIR is set.
    void snapshot(const QString& name, int scale = 2) {
        ::snapshot(name, tree, QSize(480, 300), scale);
    }
};
