#pragma once

#include "engine/wav_sound.h"

#include <QHash>
#include <memory>

namespace engine {

// Sounds by path, each file read at most once: a file that is missing or cannot be used is
// remembered as none and never looked for again. Entries stay for the cache's life.
class WavCache {
public:
    std::shared_ptr<const WavSound> get(const QString& path);
    bool contains(const QString& path) const { return _sounds.contains(path); }
    int reads() const { return _reads; } // files looked up so far
    void clear() { _sounds.clear(); }

private:
    QHash<QString, std::shared_ptr<const WavSound>> _sounds;
    int _reads = 0;
};

} // namespace engine
