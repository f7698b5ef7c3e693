#pragma once

#include "core/rng.h"
#include "engine/control.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace engine {
class Label;
class Node;
} // namespace engine
class Zeroroda;

// Animates a change of the player's bits on a bits badge: a gain (a fan of coins leaps from the
// middle of the screen and is drawn into the badge one by one, each landing raising the count), a
// spend (coins leave the badge and arc to what was bought while the count runs down) or, for a
// gain of JACKPOT_FROM or more, a jackpot (the screen dims, a big coin drops in bouncing and
// spinning, the amount counts up under it, and it bursts into coins that fly into the badge).
//
// A badge is any control holding a Zeroroda "Moneda" and a label "Cantidad" at any depth. Its
// meta "cantidad" is the latest amount set on it; its meta "efecto" names the effect that owns
// it: only that effect writes the label, and it removes the meta when it ends, writing the
// badge's latest "cantidad". The effect is a full-screen control in a layer of its own above
// the screen and goes away with the screen. Main thread only.
class ZerorodaFx : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(double veil READ veil WRITE set_veil)
public:
    static constexpr int LAYER = 60;
    static constexpr qint64 JACKPOT_FROM = 250;
    static constexpr double GRAVITY = 520.0;
    static constexpr int BIG_SCALE = 7;
    static constexpr const char* AMOUNT_META = "cantidad";
    static constexpr const char* EFFECT_META = "efecto";
    static const QStringList& SPARK_COLORS();

    // Plays the show of a change from `from` to `to` on the badge; coins of a spend aim at
    // `toward`. Nothing (nullptr) for a missing badge, one outside the tree, or equal amounts.
    static ZerorodaFx* play(engine::Control* badge, qint64 from, qint64 to,
                            engine::Control* toward = nullptr);
    // The badge's latest owner, or nullptr.
    static ZerorodaFx* owner_of(const engine::Control* badge);
    // An effect that goes before it finishes (its screen changed) still hands the badge back.
    ~ZerorodaFx() override;

    bool is_playing() const;
    bool is_finished() const { return _finished; }
    // "", "cae", "brilla" or "revienta".
    QString phase() const { return _phase; }
    double veil() const { return _veil; }
    void set_veil(double v);
    int coins_flying() const { return _flying; }
    int coins_landed() const { return _landed; }
    int coins_alive() const { return int(_coins.size()); }
    // Where the coins are now, and where leaving coins end their flight (for inspection).
    QList<QPointF> coin_positions() const;
    QList<QPointF> coin_goals() const;

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;
    void _gui_input(const engine::InputEvent& event) override;

private:
    enum class CoinState { Leap, Home, Leave, Done };
    struct Coin {
        QPointF pos, vel;
        double turn = 0, spin = 0;
        CoinState state = CoinState::Leap;
        double t = 0, wait = 0, dur = 0.42;
        QPointF from, ctrl, to;
    };
    struct Dust {
        QPointF pos, vel;
        double life = 0, max = 0;
        QColor color;
        int side = 1;
        double fall = 0;
    };
    struct Ring {
        QPointF center;
        double radius = 0, speed = 0, life = 0, max = 0;
        QColor color;
        int width = 1;
    };
    struct Flash {
        QPointF pos;
        int arm = 2;
        double life = 0, wait = 0;
    };

    ZerorodaFx(engine::Control* badge, qint64 from, qint64 to);

    QSizeF _screen_size() const;
    QPointF _home() const; // the badge's coin centre now
    bool _owns_badge() const;
    void _write_amount(qint64 amount);
    void _sound(const QString& name, double pitch = 1.0);
    void _burst(const QPointF& origin, int count, double a0, double a1, double float_time);
    void _start_gain();
    void _start_spend(engine::Control* toward);
    void _start_jackpot();
    void _land();
    void _explode();
    void _float_text(const QString& text, const QColor& color, bool gain);
    void _ping();
    void _arrive_home(const Coin& coin);
    void _arrive_goal(const Coin& coin, bool last);
    void _finish();

    QPointer<engine::Control> _badge;
    qint64 _from = 0, _to = 0;
    QList<Coin> _coins;
    QList<Dust> _dust;
    QList<Ring> _rings;
    QList<Flash> _flashes;
    double _veil = 0.0;
    double _glitch = 0.0;
    int _landed = 0, _flying = 0, _spend_total = 0;
    QString _phase;
    double _phase_clock = 0.0;
    QPointer<Zeroroda> _big;
    QPointer<engine::Label> _big_amount;
    bool _set_up = false;
    bool _finished = false;
    Rng _rng;
};
