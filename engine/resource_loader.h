#pragma once

#include <QGraphicsObject>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

namespace engine {

// Packaged scenes and the background warm-up of their assets. A scene is a factory registered
// under a path, with the images it will need; request() decodes those images on the thread
// pool while the player is elsewhere, so that building the scene later finds them decoded.
// Main thread only; results move into the cache when status() or image() is asked.
class ResourceLoader {
public:
    using Factory = std::function<QGraphicsObject*()>;
    enum class Status { NotRequested, InProgress, Loaded };

    static void register_scene(const QString& path, Factory factory,
                               const QStringList& assets = {});
    static bool has_scene(const QString& path);
    // Starts the background load of a scene's assets; false when it was already requested or
    // is cached (nothing new is started then).
    static bool request(const QString& path);
    static Status status(const QString& path);
    static double progress(const QString& path); // 0..1
    // Blocks until a requested load is done (a screen change that cannot wait any more).
    static void wait(const QString& path);
    // A new instance of the scene, or nullptr for an unknown path.
    static QGraphicsObject* instantiate(const QString& path);
    // A decoded image from the cache, decoding it now when it was never warmed up.
    static QImage image(const QString& asset);
    // How many loads have been started in total (for tests and the loading screen).
    static int loads_started();
    static void reset(); // forgets every request and cached image (tests)
};

} // namespace engine
