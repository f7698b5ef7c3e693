#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <array>

// The showcase art of the shop and the locker, painted in code and cached for the life of the
// process: a fan of turning light rays behind an item, the oval pedestal it stands on, and heaps
// of lying coins for the currency packs. Static functions only; main thread only.
class ShopArt {
public:
    static constexpr int RAY_COUNT = 14; // sectors; every other one is lit
    static constexpr int RAY_FRAMES = 10;
    static constexpr double RAY_STEP = 0.16; // seconds each ray frame shows
    static constexpr int COIN_W = 14;
    static constexpr int COIN_H = 7;
    static constexpr int STACK_STEP = 11;
    static constexpr int PEDESTAL_HEIGHT = 11;
    static constexpr std::array<int, 10> JITTER{0, 1, 0, 0, -1, 0, 1, 1, 0, -1};
    // Coins per column of the heap for pack 0 to 3, left to right.
    static const QList<QList<int>>& PILES();

    ShopArt() = delete;

    // The ten frames of rays of that size and colour (empty for an empty size).
    static QList<QImage> rays(const QSize& size, const QColor& color);
    // The pedestal, PEDESTAL_HEIGHT px high (null for a width below 1).
    static QImage pedestal(int width, const QColor& color);
    // The coin heap of a pack; null for pack 0. The index is clamped to 0..3 for the columns.
    static QImage pile(int pack);
};
