#pragma once

#include "core/rng.h"
#include "ui/plaza/minijuegos/mini_juego.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>

// The memory game "desencripta": four coloured nodes are wired to a padlock; each round adds a
// random node to a sequence that flashes once, and the player repeats it. The first wrong node
// ends the game. No lives, no time limit; a solved round of length n scores n.
class Desencripta : public MiniJuego {
    Q_OBJECT
public:
    struct Node {
        QPointF centre;
        QString tone;
        int arrow_key;
    };
    static const std::array<Node, 4>& NODES();
    static constexpr QSizeF NODE_SIZE{30, 18};
    static constexpr QPointF LOCK{120, 66};
    static constexpr double START_PAUSE = 0.5; // before the show begins
    static constexpr double SLOT_GAP = 0.14;   // dark time between two flashes
    static constexpr double ECHO_TIME = 0.18;  // a pressed node's light
    static constexpr double SOLVED_PAUSE = 0.8;

    Desencripta();

    // How long a flash lasts for a sequence of length n.
    static double on_time(int n);
    static double slot(int n) { return on_time(n) + SLOT_GAP; }

    QList<int> sequence;
    QString phase = QStringLiteral("mirar"); // "mirar", "repetir" or "bien"

    void press_node(int i);
    int lit() const { return _lit; }
    int wrong() const { return _wrong; }
    int input_index() const { return _input; }
    double phase_time() const { return _phase_time; }
    engine::Label* info_label() const { return _info; }
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }
    // The rectangle of node i, in art pixels.
    static QRectF node_rect(int i);

protected:
    void _reset_game() override;
    void _start_game() override;
    void _step(double delta) override;
    void _draw_game() override;
    void _tap(const QPointF& at) override;
    bool _key(const engine::InputEvent& event) override;
    void _layout_labels() override;

private:
    void _new_round();
    void _light(int node, double seconds);
    void _set_info(const QString& key, const QVariant& arg, const QColor& color);
    void _draw_wires();
    void _draw_node(int i);
    void _draw_lock();
    void _draw_progress();
    void _draw_digit(int digit, int x, int y, const QColor& color);

    Rng _rng;
    int _input = 0;
    int _shown = 0;
    double _phase_time = 0.0;
    int _lit = -1;
    double _lit_left = 0.0;
    int _wrong = -1;
    engine::Label* _info = nullptr;
};
