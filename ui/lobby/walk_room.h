#pragma once

#include "engine/control.h"
#include "ui/lobby/walk_model.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace engine {
class AnimatedSprite;
class HBoxContainer;
class Label;
class Node;
class Sprite;
} // namespace engine
class Garland;
class IconGlyph;
class PlazaWalkers;
class WindowSnow;

// The small walkable room under the waiting room: the room picture at twice its size, and a
// stage in which every member (players and a public room's wait bots) walks as a netizen with
// a name tag. It never sends anything: the own figure's moves, the ready pad, the near things
// and presses on other figures come out as signals, which its owner turns into messages. The
// rules live in WalkModel; this control draws them and feeds them input.
//
// Per-frame work (input, figures, bots, the ball, reports) runs only while set_active(true);
// the window's passers-by, the Christmas decoration and the terminal's screen run regardless.
class WalkRoom : public engine::Control {
    Q_OBJECT
public:
    static constexpr double BUBBLE_SECONDS = 3.5;
    static constexpr double EMOTE_SECONDS = 2.5;
    static constexpr double BUBBLE_WIDTH = 150.0;
    static constexpr double DECOR_EVERY = 0.5;
    static constexpr double TERMINAL_FPS = 4.0;
    static inline const QString MINI_DIR = QStringLiteral("assets/arte/mascotas/mini/");
    static inline const QString TERMINAL_SHEET = QStringLiteral("assets/arte/props/terminal.png");
    static constexpr QPoint TERMINAL_AT{234, 63};
    static constexpr int STAMP_SLOTS = 8;
    // Art pixels above the feet that a following view keeps in its middle.
    static constexpr double FOLLOW_RISE = 20.0;

    // A negative seed draws an unpredictable one (tests fix it).
    explicit WalkRoom(qint64 seed = -1, const QString& name = QStringLiteral("Cuarto"));

    void set_players(const QJsonArray& players, const QString& me, const QString& host);
    void move_actor(const QString& player_name, const QPointF& at);
    void say(const QString& player_name, const QString& text);
    void emote(const QString& player_name, const QString& emote_value);
    void set_stamps(const QJsonArray& stamps);
    void add_stamp(const QJsonObject& stamp);
    QPair<int, int> ready_count() const { return _model.ready_count(); }
    bool sit();
    void stand();
    QString near() const { return _model.near(); }

    void set_stick_dir(const QPointF& dir) { _model.stick_dir = dir; }
    QPointF stick_dir() const { return _model.stick_dir; }
    bool pad_hint = true;
    void set_active(bool on);
    bool is_active() const { return _active; }

    // For the owner and for tests.
    WalkModel& model() { return _model; }
    const WalkModel& model() const { return _model; }
    engine::Control* stage() const { return _stage; }
    engine::Node* world() const { return _world; }
    engine::Control* tag(const QString& player_name) const;
    engine::Control* bubble(const QString& player_name) const;
    // The figure's body, name tag and bubble together, in scene coordinates (empty when the
    // player has no figure).
    QRectF marks_rect(const QString& player_name) const;
    engine::AnimatedSprite* body(const QString& player_name) const;
    engine::Sprite* laptop(const QString& player_name) const;
    QList<engine::Sprite*> stamps() const;
    int stamp_count() const { return _stamp_count; }
    engine::Label* pad_label() const { return _pad_label; }
    engine::Label* pad_arrow() const { return _pad_arrow; }
    engine::Sprite* pad_glow() const { return _glow; }
    PlazaWalkers* passers_by() const { return _walkers; }
    bool has_christmas() const { return _pine != nullptr; }
    // How much the stage is enlarged in a control of `size`: by half steps, as much as the
    // whole stage fits (at least 1), so a large screen is not mostly black around the room.
    static double zoom_for(const QSizeF& size);
    // The stage point (stage pixels) of an art point.
    QPointF stage_point(const QPointF& art) const { return art * 2.0; }

signals:
    void actor_pressed(const QString& player_name);
    void near_changed(const QString& thing);
    void pad_changed(bool on_pad);
    void moved(const QPointF& feet);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _gui_input(const engine::InputEvent& event) override;
    void _on_resized() override;

private:
    struct Figure {
        engine::Node* holder = nullptr;
        engine::AnimatedSprite* body = nullptr;
        engine::Sprite* laptop = nullptr;
        engine::Node* pet_holder = nullptr;
        engine::Sprite* pet = nullptr;
        engine::HBoxContainer* tag = nullptr;
        engine::Label* status = nullptr;
        IconGlyph* crown = nullptr;
        engine::Label* name = nullptr;
        QPointer<engine::Control> bubble;
        double bubble_until = 0.0;
        QString look;
        QString pet_name;
        bool dressed = false;
    };

    // walk_room.cpp
    void _build();
    void _center_stage();
    QPointF _stage_origin(double zoom) const;
    void _follow_own();
    void _sync_figures(const QJsonArray& players);
    Figure& _make_figure(const QString& name);
    void _dress(Figure& f, const QString& look, const QString& pet);
    void _remove_figure(const QString& name);
    QPointF _key_dir() const;
    void _apply(const WalkEvents& events);
    void _draw_figures();
    void _draw_figure(const WalkFigure& model, Figure& f);
    void _place_tag(const WalkFigure& model, Figure& f);
    void _lift_tags();
    void _set_bubble(const QString& player_name, engine::Control* bubble, double seconds);
    void _place_pad_marks();
    bool _place_stamp(const QJsonObject& stamp, int index);
    // walk_room_props.cpp
    void _add_props();
    void _add_christmas();
    void _paint_room(bool navidad);
    void _step_decor(double delta);

    WalkModel _model;
    bool _active = false;
    bool _built = false;
    QHash<QString, Figure> _figures;
    engine::Sprite* _picture = nullptr;
    QImage _room_picture; // at one screen pixel per art pixel
    double _zoom = 0.0;    // of the enlarged copy shown
    engine::Control* _stage = nullptr;
    engine::Node* _world = nullptr;
    engine::Node* _stamps = nullptr;
    QList<QPointer<engine::Sprite>> _stamp_slots;
    int _stamp_count = 0;
    engine::Sprite* _ball = nullptr;
    engine::Sprite* _glow = nullptr;
    engine::Sprite* _terminal = nullptr;
    QImage _terminal_sheet;
    int _terminal_frame = 0;
    double _terminal_time = 0.0;
    PlazaWalkers* _walkers = nullptr;
    engine::Sprite* _pine = nullptr;
    Garland* _garland = nullptr;
    WindowSnow* _snow = nullptr;
    double _decor_time = 0.0;
    int _decor_steps = 0;
    QImage _shadow;
    QImage _laptop_picture;
    engine::Label* _pad_label = nullptr;
    engine::Label* _pad_arrow = nullptr;
};
