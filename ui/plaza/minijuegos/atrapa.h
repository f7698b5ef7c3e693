#pragma once

#include "core/rng.h"
#include "ui/plaza/minijuegos/mini_juego.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

// The whack-a-mole "atrapa": viruses pop out of a 3 x 3 grid of network ports and must be hit
// before they sink back; netizens pop up too and must be left alone. Three lives; catches in a
// row score more.
class Atrapa : public MiniJuego {
    Q_OBJECT
public:
    static constexpr int COLS = 3;
    static constexpr int ROWS = 3;
    static constexpr QSizeF PORT{40, 26};
    static constexpr QPointF ORIGIN{54, 16};
    static constexpr QPointF GAP{46, 36};
    static constexpr int LIVES = 3;
    static constexpr double HURT_TIME = 0.35;

    struct Occupant {
        QString kind; // "virus" or "netizen"
        QString art;  // a critter key, or a netizen colour
        double left = 0.0;
        double total = 0.0;
    };
    struct Floating {
        int port;
        QString text;
        double left;
        bool good;
    };

    Atrapa();

    int lives = LIVES;
    QMap<int, Occupant> port_slots;

    static QRectF port_rect(int p);
    double level() const;
    int streak() const { return _streak; }
    double spawn_left() const { return _spawn; }
    double hurt_left() const { return _hurt; }
    const QList<Floating>& floating() const { return _floating; }
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }
    void hit(int port);
    void lose() override;

protected:
    void _reset_game() override;
    void _start_game() override { _reset_game(); }
    void _step(double delta) override;
    void _draw_game() override;
    void _tap(const QPointF& at) override;
    bool _key(const engine::InputEvent& event) override;
    void _layout_labels() override;

private:
    void _spawn_one();
    void _lose_life(int port, const QString& reason_key);
    void _draw_port(int p);
    void _draw_occupant(int p, const Occupant& o);
    QImage _netizen(const QString& color);

    Rng _rng;
    int _streak = 0;
    double _spawn = 0.6;
    double _hurt = 0.0;
    QList<Floating> _floating;
    QHash<QString, QImage> _netizens;
};
