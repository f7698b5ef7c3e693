/*
 * Advances a 64-bit state and turns it into 32-bit numbers, ranges and fractions. The ranges and
 * fractions are all built on next_u32, so adding or removing one draw shifts the results that
 * follow.
 */
#include "core/rng.h"

#include <QRandomGenerator>

namespace {
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t STREAM = 1442695040888963407ULL;
} // namespace

Rng Rng::unpredictable() {
    return Rng(QRandomGenerator::system()->generate64());
}

Rng Rng::from_seed(std::int64_t seed) {
    return seed >= 0 ? Rng(static_cast<std::uint64_t>(seed)) : unpredictable();
}

void Rng::set_seed(std::uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to run through all 2^64 values.
    _inc = STREAM | 1u;
    next_u32();
    _state += seed;
    next_u32();
}

std::uint32_t Rng::next_u32() {
    std::uint64_t old = _state;
    _state = old * MULTIPLIER + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32; with rot 0 a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t Rng::bounded(std::uint32_t bound) {
    if (bound == 0)
        return 0;
    // This equals 2^32 mod bound. For bound 10 it is 6: draws 0 to 5 are rejected, leaving a
    // multiple of ten.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = next_u32();
        if (r >= threshold)
            return r % bound;
    }
}

std::int64_t Rng::randi_range(std::int64_t lo, std::int64_t hi) {
    if (hi < lo)
        std::swap(lo, hi);
    auto span = static_cast<std::uint64_t>(hi - lo) + 1u;
    if (span > 0xFFFFFFFFull) {
        // Wide ranges: combine two draws; never needed by the game rules, kept correct anyway.
        std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
        return span == 0 ? lo + static_cast<std::int64_t>(r)
                         : lo + static_cast<std::int64_t>(r % span);
    }
    return lo + static_cast<std::int64_t>(bounded(static_cast<std::uint32_t>(span)));
}

double Rng::randf() {
    // The largest draw, 4294967295, still gives less than 1.
    return next_u32() / 4294967296.0;
}

double Rng::randf_range(double lo, double hi) {
    return lo + (hi - lo) * randf();
}
