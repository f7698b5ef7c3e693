/*
 * Keeps scene factories, their asset lists, the running loads and the decoded images in one
 * process-wide registry. A request queues one pool job per uncached asset; the jobs write only to
 * their own Load, and the main thread later moves the results into the image cache through
 * collect(). Because no job touches the registry, the lock lives in the Load and the registry has
 * none. Register a scene before requesting it: the asset list is read at the moment of the
 * request.
 */
#include "engine/resource_loader.h"

#include <QMutex>
#include <QThreadPool>
#include <atomic>

namespace engine {

namespace {
// Each job shares ownership, so a Load outlives its registry entry while a job still runs.
// `assets` is filled before the first job starts and not changed after, so it is read without the
// lock.
struct Load {
    QStringList assets;
    std::atomic<int> done{0};
    QMutex mutex;
    QHash<QString, QImage> decoded; // guarded by mutex
};

struct Registry {
    QHash<QString, ResourceLoader::Factory> factories;
    QHash<QString, QStringList> assets;
    QHash<QString, std::shared_ptr<Load>> loads;
    QHash<QString, QImage> images;
    int started = 0;
};

Registry& reg() {
    static Registry r;
    return r;
}

// Moves finished decodes into the image cache.
void collect(Load& load) {
    QMutexLocker lock(&load.mutex);
    for (auto it = load.decoded.begin(); it != load.decoded.end(); ++it)
        reg().images.insert(it.key(), it.value());
    load.decoded.clear();
}
} // namespace

void ResourceLoader::register_scene(const QString& path, Factory factory,
                                    const QStringList& assets) {
    reg().factories.insert(path, std::move(factory));
    reg().assets.insert(path, assets);
}

bool ResourceLoader::has_scene(const QString& path) {
    return reg().factories.contains(path);
}

bool ResourceLoader::request(const QString& path) {
    Registry& r = reg();
    // A finished load keeps its entry, so asking again returns false until reset().
    if (r.loads.contains(path))
        return false;
    auto load = std::make_shared<Load>();
    // An unknown path gives an empty list, and a load without assets counts as Loaded at once.
    for (const QString& a : r.assets.value(path)) {
        if (!r.images.contains(a))
            load->assets << a;
    }
    r.loads.insert(path, load);
    ++r.started;
    for (const QString& asset : load->assets) {
        QThreadPool::globalInstance()->start([load, asset] {
            QImage img(asset);
            // A failed decode is stored as a null image and still counted, so one bad file cannot
            // keep the load from finishing.
            if (!img.isNull())
                img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            else
                qWarning("ResourceLoader: cannot decode %s", qPrintable(asset));
            {
                QMutexLocker lock(&load->mutex);
                load->decoded.insert(asset, img);
            }
            // Counted only after the image is stored: whoever sees the full count can collect
            // every image.
            load->done.fetch_add(1);
        });
    }
    return true;
}

ResourceLoader::Status ResourceLoader::status(const QString& path) {
    auto it = reg().loads.constFind(path);
    if (it == reg().loads.constEnd())
        return Status::NotRequested;
    Load& load = **it;
    collect(load);
    return load.done.load() >= load.assets.size() ? Status::Loaded : Status::InProgress;
}

double ResourceLoader::progress(const QString& path) {
    auto it = reg().loads.constFind(path);
    if (it == reg().loads.constEnd())
        return 0.0;
    const Load& load = **it;
    // 3 of 4 jobs done gives 0.75; an empty list would divide by zero, so it reports 1.
    return load.assets.isEmpty() ? 1.0 : double(load.done.load()) / load.assets.size();
}

void ResourceLoader::wait(const QString& path) {
    auto it = reg().loads.constFind(path);
    if (it == reg().loads.constEnd())
        return;
    std::shared_ptr<Load> load = *it;
    // The pool may also run other work, so it is waited on in slices of at most 10 ms and this
    // load's own count decides when to stop.
    while (load->done.load() < load->assets.size())
        QThreadPool::globalInstance()->waitForDone(10);
    collect(*load);
}

QGraphicsObject* ResourceLoader::instantiate(const QString& path) {
    auto it = reg().factories.constFind(path);
    if (it == reg().factories.constEnd())
        return nullptr;
    if (reg().loads.contains(path))
        wait(path);
    return (*it)();
}

QImage ResourceLoader::image(const QString& asset) {
    auto it = reg().images.constFind(asset);
    if (it != reg().images.constEnd())
        return *it;
    // Jobs may have finished since the last collect, so their results are fetched before decoding
    // the file again here.
    for (const auto& load : std::as_const(reg().loads))
        collect(*load);
    it = reg().images.constFind(asset);
    if (it != reg().images.constEnd())
        return *it;
    QImage img(asset);
    if (!img.isNull())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image is cached too, so an unreadable file is tried once, not on every call.
    reg().images.insert(asset, img);
    return img;
}

int ResourceLoader::loads_started() {
    return reg().started;
}

// Factories and asset lists stay registered; only loads, images and the counter go.
void ResourceLoader::reset() {
    QThreadPool::globalInstance()->waitForDone();
    reg().loads.clear();
    reg().images.clear();
    reg().started = 0;
}

} // namespace engine
