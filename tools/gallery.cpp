// Writes the engine's gallery scene to a PNG: tools/gallery [out.png] (default /tmp/gallery.png).
#include "engine/gallery_scene.h"
#include "engine/scene_tree.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Has to happen before QApplication is constructed, which is when Qt picks its platform. An
    // unset or empty variable becomes "offscreen", so no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/gallery.png");
    engine::SceneTree tree;
    engine::gallery::build(tree);
    // Advances the scene by one frame before the picture is taken.
    tree.clock()->step(1.0 / 60.0);
    if (!tree.grab(engine::gallery::SIZE).save(out)) {
        std::fprintf(stderr, "gallery: no se pudo escribir %s\n", qPrintable(out));
        return 1;
    }
    std::printf("gallery: %s\n", qPrintable(out));
    return 0;
}
