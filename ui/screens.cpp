#include "ui/screens.h"

#include "engine/resource_loader.h"

int Screens::warm_up(const QStringList& paths) {
    int started = 0;
    for (const QString& path : paths) {
        // request() itself refuses a path already requested or cached.
        if (engine::ResourceLoader::request(path))
            ++started;
    }
    return started;
}
