#include "ui/game/burst_backdrop.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double TAU = 6.283185307179586;
constexpr double FAR = std::numeric_limits<double>::infinity();

// `top` laid over `bottom`, both premultiplied.
quint32 over(quint32 top, quint32 bottom) {
    const quint32 keep = 255 - qAlpha(top);
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 t = (top >> shift) & 0xff, b = (bottom >> shift) & 0xff;
        out |= std::min<quint32>(255, t + (b * keep + 127) / 255) << shift;
    }
    return out;
}

// Narrows [lo, hi] to the offsets dx for which a + b * dx >= 0.
void narrow(double a, double b, double& lo, double& hi) {
    if (b > 0)
        lo = std::max(lo, -a / b);
    else if (b < 0)
        hi = std::min(hi, -a / b);
    else if (a < 0)
        lo = FAR, hi = -FAR;
}
} // namespace

void BurstBackdrop::paint(QImage& cells) const {
    const int w = cells.width(), h = cells.height();
    // A cell's level: bit 0 for a ray, the rest counts the rings around it.
    const int levels = 2 * (int(rings.size()) + 1);
    std::vector<quint32> shade(static_cast<size_t>(levels));
    for (int on_ray = 0; on_ray < 2; ++on_ray) {
        quint32 c = qPremultiply(veil.rgba());
        if (on_ray)
            c = over(qPremultiply(ray.rgba()), c);
        for (int k = 0; 2 * k + on_ray < levels; ++k) {
            shade[size_t(2 * k + on_ray)] = c;
            c = over(qPremultiply(ring.rgba()), c);
        }
    }
    std::vector<QPointF> sides; // the two edges of each ray
    for (int i = 0; i < rays; ++i) {
        const double a = turn + TAU * i / rays;
        sides.emplace_back(std::cos(a - half_width), std::sin(a - half_width));
        sides.emplace_back(std::cos(a + half_width), std::sin(a + half_width));
    }
    std::vector<quint8> level(static_cast<size_t>(std::max(w, 0)));
    for (int y = 0; y < h; ++y) {
        std::fill(level.begin(), level.end(), quint8(0));
        const double dy = y + 0.5 - centre.y();
        // Cells whose centre lies at an offset in [lo, hi] from the centre's column.
        auto mark = [&](double lo, double hi, quint8 bit, bool add) {
            const int x0 = int(std::max(0.0, std::ceil(centre.x() + lo - 0.5)));
            const int x1 = int(std::min(double(w - 1), std::floor(centre.x() + hi - 0.5)));
            for (int x = x0; x <= x1; ++x)
                level[size_t(x)] =
                    add ? quint8(level[size_t(x)] + bit) : quint8(level[size_t(x)] | bit);
        };
        for (size_t i = 0; i + 1 < sides.size(); i += 2) {
            // Inside a ray: on the turning side of its first edge and before its second.
            const QPointF from = sides[i], to = sides[i + 1];
            double lo = -FAR, hi = FAR;
            narrow(from.x() * dy, -from.y(), lo, hi);
            narrow(-to.x() * dy, to.y(), lo, hi);
            if (lo <= hi)
                mark(lo, hi, 1, false);
        }
        for (double r : rings) {
            if (std::abs(dy) > r)
                continue;
            const double reach = std::sqrt(r * r - dy * dy);
            mark(-reach, reach, 2, true);
        }
        auto* row = reinterpret_cast<quint32*>(cells.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = shade[level[size_t(x)]];
    }
}
