#pragma once

#include "ui/game/card_fx.h"
#include "engine/control.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace engine {
class Label;
class Tween;
enum class Trans;
enum class Ease;
} // namespace engine

// What the duel's stoppable shows share: one driving tween, the nodes the running show owns
// (freed together by skip()), a veil that ends the show when pressed, and drawing helpers that
// move in whole pixels. playing() is true exactly while the driving tween runs.
class PvpShow : public CardFx {
    Q_OBJECT
    Q_PROPERTY(bool playing READ playing) // read by name by the practice coach
public:
    explicit PvpShow(engine::Control* layer);
    ~PvpShow() override;

    bool playing() const;
    // Ends the running show at once: kills its tweens and frees every node it owns.
    virtual void skip();
    // The nodes the running show owns (for tests and the practice coach's checks).
    QList<QGraphicsObject*> owned() const;

protected:
    // A new driving tween (bound to the show) after killing the previous one.
    engine::Tween* _start();
    // A tween on its own clock that skip() kills with the show.
    engine::Tween* _side_tween();
    template <class T> T* _own(T* node) {
        _own_node(node);
        return node;
    }
    void _own_node(QGraphicsObject* node);
    // A full-layer veil in `color` at opacity 0 that catches presses and skips the show.
    engine::Control* _veil(const QString& name, const QColor& color);
    // A frame (border only) around a layer-local rectangle.
    engine::Control* _frame(const QString& name, const QRectF& local, const QColor& color,
                            int border, int radius, bool owned = true);
    // A title-style label whose middle is at `centre_x` and top at `top` (layer coordinates).
    engine::Label* _label(const QString& name, const QString& text, int size, const QColor& color,
                          int outline, bool title = true);
    static void _place_label(engine::Label* label, double centre_x, double top);
    static void _centre_on(engine::Control* node, const QPointF& local_centre);
    // Moves `node` from `from` to `to` in whole-pixel steps.
    static void _move(engine::Tween* tw, engine::Control* node, const QPointF& from,
                      const QPointF& to, double seconds, engine::Trans trans, engine::Ease ease,
                      bool parallel = false);
    // Opacity steps, each held `hold` seconds.
    static void _alpha_steps(engine::Tween* tw, engine::NodeBase* node,
                             const QList<double>& steps, double hold);
    // Shown/hidden in turn, `count` steps of `hold` (shown first when `show_first`), ending in
    // `end_visible`.
    static void _blink(engine::Tween* tw, QGraphicsObject* node, int count, double hold,
                       bool show_first, bool end_visible);
    // Calls `step(node, i)` for i = 0 .. count - 1, each held `hold` seconds; a node gone
    // meanwhile is skipped.
    static void _steps(engine::Tween* tw, engine::Control* node, int count, double hold,
                       const std::function<void(engine::Control*, int)>& step);
    // Releases `node` at this point of the tween, unless it is gone already.
    static void _release(engine::Tween* tw, engine::Control* node);
    // The last steps of a show: every owned node but the veil hides, the veil's opacity steps
    // down, and skip() ends the show.
    void _wind_up(engine::Tween* tw, engine::Control* veil, const QList<double>& steps);
    double _elapsed = 0.0; // seconds the driving tween has run

protected:
    void _process(double delta) override;

private:
    QPointer<engine::Tween> _tween;
    QList<QPointer<engine::Tween>> _sides;
    QList<QPointer<QGraphicsObject>> _nodes;
};

// An end show of the duel: announces its end with `finished`, exactly once per play(), also
// when skipped or when it has nothing to show. With nothing to show (reduced motion, no data)
// `finished` comes in the next frame, after play() has returned and the caller has connected.
class PvpEndShow : public PvpShow {
    Q_OBJECT
public:
    explicit PvpEndShow(engine::Control* layer);
    void skip() override;
    bool owes_finished() const { return !_done; }

signals:
    void finished();

protected:
    // skip(), then owes a new `finished`.
    void _begin();
    // Nothing to show: `finished` in the next frame.
    void _finish_later();

private:
    bool _done = true;
    int _generation = 0;
};
