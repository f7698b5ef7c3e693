#pragma once

#include <cstdint>
#include <utility>

// The project's seeded random number generator (PCG32 with our own range reduction), so a
// seed gives the same draws on every platform and standard library. Never use std
// distributions for seeded results: they differ between implementations.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) { set_seed(seed); }

    // A generator seeded from the system's cryptographic source.
    static Rng unpredictable();
    // seed >= 0 seeds deterministically; a negative seed means unpredictable.
    static Rng from_seed(std::int64_t seed);

    void set_seed(std::uint64_t seed);
    std::uint32_t next_u32();
    // Uniform whole number in [0, bound); 0 when bound is 0. Rejection sampling keeps it unbiased.
    std::uint32_t bounded(std::uint32_t bound);
    // Uniform whole number from lo to hi inclusive (either order).
    std::int64_t randi_range(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, 1).
    double randf();
    // Uniform in [lo, hi).
    double randf_range(double lo, double hi);

    template <typename List> void shuffle(List& list) {
        // Fisher-Yates from the last index down to 1.
        for (auto i = static_cast<std::int64_t>(list.size()) - 1; i >= 1; --i) {
            auto j = randi_range(0, i);
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 1;
};
