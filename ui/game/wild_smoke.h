#pragma once

#include "core/rng.h"
#include "engine/control.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>

namespace engine {
class PanelContainer;
}

// The purple smoke with a pixel skull that rises from a player's vector label when a wildcard
// exposes it, ending in a short caption. It waits (at most 0.6 s) until its label can be
// located, lives TIME seconds on its own clock and frees itself; the caller keeps nothing.
class WildSmoke : public engine::Control {
    Q_OBJECT
public:
    static constexpr double TIME = 2.2;
    static constexpr double PIXEL = 3.0;
    static constexpr double RISE = 56.0;
    static constexpr double HEAD_TIME = 1.1;
    static constexpr double LOCATE_LIMIT = 0.6;
    static inline const QColor LIGHT{0xe2, 0xb6, 0xff};
    static inline const QColor MID{0xa3, 0x5c, 0xf0};
    static inline const QColor DARK{0x5d, 0x2a, 0x9e};
    static inline const QColor HOLE{0x1c, 0x0a, 0x33};
    using Locate = std::function<QRectF()>;

    struct Puff {
        QPointF at;
        double radius = 2.0;
        double age = 0.0;
        double life = 0.6;
        QPointF velocity;
        QColor color;
    };

    static WildSmoke* play(engine::Control* layer, Locate locate, const QString& title,
                           const QString& detail, const QColor& color,
                           std::optional<QPointF> toward = std::nullopt);
    // The colour of a skull cell, or an invalid colour for a cell that is not drawn.
    static QColor skull_cell(int column, int row);

    double clock() const { return _clock; }
    bool located() const { return _located; }
    QPointF head() const;
    QPointF origin() const { return _origin; }
    QPointF end_point() const { return _origin + _direction * _travel; }
    const QList<Puff>& puffs() const { return _puffs; }
    engine::PanelContainer* caption() const { return _caption; }
    double caption_opacity() const;

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    WildSmoke(Locate locate, const QString& title, const QString& detail, const QColor& color,
              std::optional<QPointF> toward);
    bool _try_locate(double delta);
    void _add_puff(const QPointF& at, double r_lo, double r_hi, double life, const QPointF& v);
    void _place_caption();

    Locate _locate;
    std::optional<QPointF> _toward;
    double _clock = 0.0;
    bool _located = false;
    double _waited = 0.0;
    QPointF _origin;
    QPointF _direction{0.0, -1.0};
    double _travel = RISE;
    double _next_puff = 0.0;
    bool _burst_done = false;
    QList<Puff> _puffs;
    engine::PanelContainer* _caption = nullptr;
    Rng _rng;
};
