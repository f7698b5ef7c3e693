#pragma once

#include "engine/control.h"
#include "engine/input_event.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace engine {
class Label;
}

// The canvas every arcade minigame is drawn on: a 240 x 128 art-pixel world shown at
// `pixel_scale`, the life cycle "listo" -> "jugando" -> "perdi" with its restart rules, the
// score and the local best in the minigame file, the score/best/hint labels, and pointer and
// key input turned into the game's operations. A game fills in the eight virtual operations.
// It never talks to a server: its host connects `finished` and reports the score.
class MiniJuego : public engine::Control {
    Q_OBJECT
public:
    static constexpr QSize ART{240, 128};
    static constexpr double RESTART_DELAY = 0.6; // after a loss, before a press restarts
    static inline const QString BEST_KEY = QStringLiteral("mejor");

    MiniJuego();

    int pixel_scale = 2;
    QString game_id = QStringLiteral("mini");
    QColor accent;
    QString how_to;

    QString state = QStringLiteral("listo"); // "listo", "jugando" or "perdi"
    int score = 0;
    int best = 0;
    double time = 0.0;

    void reset();
    void start();
    virtual void lose();
    void add_points(int n);
    bool new_best() const { return _new_best; }

    // The minigame file shared with the runner and the help cards (MiniHelp::save_file()).
    static int load_best(const QString& section);
    static void save_best(const QString& section, int value);

    static QColor c(const QString& name);
    // The first of name_level, name_(level-1), name_(level+1), name_(level-2), name_(level+2)
    // that the art palette has, else "metal_1".
    static QColor tone(const QString& name, int level);

    engine::Label* score_label() const { return _score; }
    engine::Label* best_label() const { return _best; }
    engine::Label* hint_label() const { return _hint; }

    // The art canvas as drawn now, one pixel per art pixel (for tests and pictures).
    QImage render_art();
    // Pointer and key input as the canvas takes it; true when the event was used.
    bool take_input(const engine::InputEvent& event);

signals:
    void finished(int score);

protected:
    virtual void _reset_game() {}
    virtual void _start_game() {}
    virtual void _step(double delta) { Q_UNUSED(delta); }
    virtual void _draw_game() {}
    virtual void _tap(const QPointF& at) { Q_UNUSED(at); }
    virtual void _drag(const QPointF& at) { Q_UNUSED(at); }
    virtual void _release(const QPointF& at) { Q_UNUSED(at); }
    virtual bool _key(const engine::InputEvent& event) {
        Q_UNUSED(event);
        return false;
    }
    // The games' own label work after the base's, each frame.
    virtual void _layout_labels() {}

    // Drawing helpers for _draw_game(), in art pixels.
    void rect(double x, double y, double w, double h, const QColor& color);
    void sprite(const QString& key, const QStringList& rows, const QHash<QChar, QColor>& colors,
                double x, double y, bool flip = false);
    QPainter* art_painter() const { return _art; }
    // A label for a game's overlay texts; positions are in screen pixels of the canvas.
    engine::Label* _label(int font_size, const QColor& color);
    // The games' floating texts (points, hits): one reused label each, centred on `at` in art
    // pixels, green for good news and red for bad; labels beyond the list are hidden.
    struct FloatText {
        QPointF at;
        QString text;
        bool good;
    };
    void _place_floats(const QList<FloatText>& texts);
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }

    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;
    void _gui_input(const engine::InputEvent& event) override;
    void _on_resized() override { _place_labels(); }

    engine::Label* _hint = nullptr;

private:
    void _press(const QPointF& art_at);
    bool _on_key(const engine::InputEvent& event);
    bool _on_touch(const engine::InputEvent& event);
    QPointF _to_art(const QPointF& scene_pos) const;
    void _refresh_labels();
    void _place_labels();
    void _set_hint(const QString& text);

    engine::Label* _score = nullptr;
    engine::Label* _best = nullptr;
    bool _new_best = false;
    double _lost_at = 0.0;
    QPainter* _art = nullptr;
    QHash<QString, QImage> _sprites;
    QList<engine::Label*> _float_labels;
    QImage _canvas;
};
