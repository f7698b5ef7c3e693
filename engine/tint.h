#pragma once

#include <QColor>
#include <QMetaType>
#include <QVector4D>
#include <algorithm>

namespace engine {

// A colour multiplier applied at draw time. Components may exceed 1 (a tint of 1.6 brightens);
// the product is clamped only when it meets a real colour.
struct Tint {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Tint() = default;
    constexpr Tint(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    static Tint from_vector(const QVector4D& v) { return {v.x(), v.y(), v.z(), v.w()}; }
    static Tint from_color(const QColor& c) {
        return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
    }
    QVector4D to_vector() const { return {r, g, b, a}; }

    bool is_identity() const { return r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f; }
    bool operator==(const Tint& o) const = default;
    Tint operator*(const Tint& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // The colour multiplied by this tint, each component clamped to 0..1.
    QColor apply(const QColor& c) const {
        if (is_identity())
            return c;
        auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return QColor::fromRgbF(clamp(float(c.redF()) * r), clamp(float(c.greenF()) * g),
                                clamp(float(c.blueF()) * b), clamp(float(c.alphaF()) * a));
    }
};

} // namespace engine

Q_DECLARE_METATYPE(engine::Tint)
