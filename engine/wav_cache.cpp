/*
 * Loads a sound on its first request, then answers from the table, where a stored null counts as a
 * hit.
 */
#include "engine/wav_cache.h"

namespace engine {

std::shared_ptr<const WavSound> WavCache::get(const QString& path) {
    auto it = _sounds.constFind(path);
    if (it != _sounds.constEnd())
        return *it;
    ++_reads;
    std::shared_ptr<const WavSound> sound = WavSound::load(path);
    _sounds.insert(path, sound);
    return sound;
}

} // namespace engine
