#pragma once

#include "ui/game/pvp_show.h"

#include <QJsonArray>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <optional>

class DamageFx;

// The collection finale: the winner's cards gather around the icon of their vector, circuit
// traces light up and a beam breaks the loser's resistance bar. `locate_target` gives the scene
// rectangle of the loser's bar (empty when there is none).
class PvpFinale : public PvpEndShow {
    Q_OBJECT
public:
    static inline const QSizeF CARD{52, 72};
    static inline const QSizeF SPREAD{104, 70};
    static constexpr int ICON = 36;

    explicit PvpFinale(engine::Control* layer);
    void play(const QJsonArray& cards, const QString& vector, const QRectF& from,
              std::function<QRectF()> locate_target, const QString& title,
              const QString& subtitle, engine::Control* shake_target);

private:
    void _blink_border(const QRectF& local, const QColor& color, int times);
    void _title(const QString& title, const QString& subtitle, const QColor& color,
                const QPointF& centre);
    DamageFx* _blocks = nullptr;
};

// The traces from the cards to the icon, and the beam to the loser's bar.
class FinaleCircuit : public engine::Control {
    Q_OBJECT
public:
    static constexpr double BEAM_STEP = 4.0;
    FinaleCircuit(const QColor& color, const QPointF& centre, double icon_half);

    QList<QPointF> ends;
    void set_progress(double p) { _progress = p, update(); }
    void set_beam(double b);
    void set_flicker(bool f) { _flicker = f, update(); }
    void set_pulsing(bool on) { _pulsing = on, update(); }
    void set_beam_to(std::optional<QPointF> to) { _beam_to = to, _points.clear(); }
    double progress() const { return _progress; }
    const QList<QPointF>& beam_points() const { return _points; }

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    QColor _color;
    QColor _light;
    QPointF _centre;
    double _icon_half;
    double _progress = 0.0;
    double _beam = 0.0;
    bool _flicker = false;
    bool _pulsing = false;
    std::optional<QPointF> _beam_to;
    QList<QPointF> _points;
    double _clock = 0.0;
};
