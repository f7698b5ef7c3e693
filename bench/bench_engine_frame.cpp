// One frame of the engine's gallery scene at 1280x720, rendered offscreen: layout settled,
// then each frame steps the clock (tweens running) and draws the whole scene into an image.
#include "engine/control.h"
#include "engine/gallery_scene.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/tween.h"
#include "offscreen_frames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    engine::SceneTree tree;
    engine::Control* root = engine::gallery::build(tree);
    // Things moving every frame, as on a real screen: a button sliding back and forth, a box
    // pulsing brighter and the list scrolling.
    QObject* slide = root->find_node("BotonPrincipal");
    QObject* glow = root->find_node("SeccionCajas");
    const QPointF home = slide->property("position").toPointF();
    engine::Tween* slide_tw = root->create_tween();
    slide_tw->set_loops();
    slide_tw->tween_property(slide, "position", home + QPointF(0, 6), 0.5);
    slide_tw->tween_property(slide, "position", home, 0.5);
    engine::Tween* glow_tw = root->create_tween();
    glow_tw->set_loops();
    glow_tw->tween_property(glow, "tint", QVector4D(1.3f, 1.3f, 1.3f, 1), 0.5);
    glow_tw->tween_property(glow, "tint", QVector4D(1, 1, 1, 1), 0.5);
    engine::Tween* scroll_tw = root->create_tween();
    scroll_tw->set_loops();
    auto set_scroll = [root](const QVariant& v) {
        if (auto* s = root->find<engine::ScrollContainer>("Desplazable"))
            s->set_scroll_v(v.toDouble());
    };
    scroll_tw->tween_method(set_scroll, 0.0, 200.0, 1.0);
    scroll_tw->tween_method(set_scroll, 200.0, 0.0, 1.0);

    OffscreenFrames offscreen(tree, engine::gallery::SIZE);
    offscreen.warm(30);
    print_frame_stats("bench_engine_frame: gallery 1280x720", offscreen.timed(300).wall());

    // The same scene standing still: only what changed is re-rendered from caches.
    for (engine::Tween* t : {slide_tw, glow_tw, scroll_tw})
        t->kill();
    tree.clock()->step(OffscreenFrames::FRAME);
    print_frame_stats("bench_engine_frame: still scene", offscreen.timed(300).wall());
    return 0;
}
