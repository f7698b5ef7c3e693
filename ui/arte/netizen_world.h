#pragma once

#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "engine/control.h"
#include "engine/node.h"
#include "engine/offscreen_view.h"
#include "ui/arte/garland.h"
#include "ui/arte/world_spot.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <functional>

namespace engine {
class Particles;
class Sprite;
class Tween;
} // namespace engine

// The animated night city behind most screens: sky, two rows of buildings, an optional floor
// strip, staged figures and the Christmas layer, drawn at half resolution into an off-screen
// view that renders only when something in it changed. A screen stretches it over its area;
// it takes no input. Main thread only.
//
// Subclasses (the sign-in cover) replace the picture: override _setup() to set switches before
// calling the base, _build() for the scenery, _event() and _refresh_festive() for decoration.
class NetizenWorld : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(double dim READ dim WRITE set_dim)
public:
    static inline const QString ART = QStringLiteral("assets/arte/");
    static constexpr int PIXEL_SCALE = 2;
    static constexpr QSize STAGE{420, 240};
    static constexpr int FLOOR_HEIGHT = 38;
    static constexpr double CALM_WORLD_FPS = 5.0;
    static constexpr double GARLAND_TOP = 26.0;
    static constexpr double GARLAND_SAG = 10.0;
    static constexpr double REACT_STAGGER = 0.12;
    static constexpr double EVENT_CHECK = 2.0;
    static constexpr int CAST_SIZE = 8;

    using Garland = ::Garland;

    // A repeating timer on the frame clock of the tree it is in; it stands still while it cannot
    // process. A long frame runs every period that ended in it.
    class Repeater : public engine::Node {
    public:
        Repeater(const QString& name, double period, std::function<void()> action);
        double period() const { return _period; }

    protected:
        void _process(double delta) override;

    private:
        double _period;
        double _left;
        std::function<void()> _action;
    };

    NetizenWorld();
    ~NetizenWorld() override;

    double dim() const { return _dim; }
    void set_dim(double alpha);
    bool show_floor() const { return _show_floor; }
    void set_show_floor(bool on) { _show_floor = on; }
    bool festive_lights() const { return _festive_lights; }
    void set_festive_lights(bool on) { _festive_lights = on; }

    // Replaces every staged figure. Call it once the backdrop is in the tree and laid out, and
    // again whenever the positions on screen change.
    void set_spots(const QList<WorldSpot>& spots);
    // Every staged netizen plays "celebrar" or "sorpresa" once, one after another.
    void react(const QString& reaction);
    // The staged pet, if any, plays the reaction once.
    void react_pet(const QString& reaction);
    bool has_pet() const { return !_pet.isNull(); }
    int netizen_count() const { return int(_netizens.size()); }

    // Hangs a garland "Guirnalda" along the top edge of a panel, rebuilt on every resize.
    static Garland* panel_lights(engine::Control* panel);

    // For the screens' tests and the sample scene.
    engine::OffscreenView* view() const { return _view; }
    QList<engine::AnimatedSprite*> staged_netizens() const;
    engine::AnimatedSprite* staged_pet() const { return _pet; }
    const QStringList& cast() const { return _cast; }
    double busy_until() const { return _busy_until; }
    int calm_job_count() const { return int(_calm_jobs.size()); }
    engine::Node* festive_layer() const { return _festive; }
    engine::Node* figures_layer() const { return _figures; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

    // Overridable steps, in the order they run.
    virtual void _setup();
    virtual void _build();
    virtual QString _event() const;
    virtual void _refresh_festive();

    // Helpers for the scenery. Paths are under ART.
    engine::Sprite* _sprite(const QString& path, const QPointF& at, engine::Node* parent);
    // Runs `action` every `seconds` for as long as `owner` (a node inside the view) exists and
    // marks the backdrop dirty after each run; on the single calm clock in calm mode.
    void _every(double seconds, std::function<void()> action, QGraphicsObject* owner);
    // A sprite of `frames` frames side by side (or stacked when `vertical_frames` > 1) that
    // steps through them at `fps` unless motion is reduced.
    engine::Sprite* _animated(const QString& path, const QPointF& at, int frames, double fps,
                              engine::Node* layer, int vertical_frames = 1);
    // A rectangle of one colour, made of the white pixel scaled and tinted.
    engine::Sprite* _pixel_rect(const QRectF& rect, const QColor& color, engine::Node* parent);
    // Copies of a stage-wide picture to the left and right of the stage, so that a viewport
    // wider than the stage shows the scenery going on; they follow the picture's frame.
    void _wings(engine::Sprite* source);
    void _keep_drawing(double seconds);
    void _mark_dirty();
    void _layout();
    double _now() const;

    static QImage _image(const QString& path);

    engine::Node* _sky = nullptr;
    engine::Node* _city = nullptr;
    Rng _rng;

private:
    struct CalmJob {
        double period;
        double left;
        std::function<void()> action;
        QPointer<QGraphicsObject> owner;
    };

    // sky and city
    void _build_stars();
    void _build_vehicle();
    void _build_windows();
    // figures
    void _stage(int index, const WorldSpot& spot);
    void _patrol(engine::AnimatedSprite* netizen, double distance);
    void _add_sparks(const QPointF& at);
    void _add_ledge_snow(engine::Sprite* ledge);
    // festive
    void _add_garland();
    void _add_snow(const QString& name, int flakes, int size, double speed_min, double speed_max,
                   double alpha);
    // machinery
    void _on_node_added(QGraphicsObject* node);
    void _on_node_removed(QGraphicsObject* node);
    void _on_visibility();
    void _calm_tick();
    void _advance_calm(engine::AnimatedSprite* sprite, double seconds);
    void _watch_particles();
    void _check_event();
    static void _free_now(QGraphicsObject* item);

    double _dim = 0.0;
    bool _show_floor = false;
    bool _festive_lights = true;
    bool _built = false;
    bool _dirty = false;
    double _busy_until = 0.0;

    engine::OffscreenView* _view = nullptr;
    engine::Node* _figures = nullptr;
    engine::Node* _festive = nullptr;
    QList<QPointer<engine::AnimatedSprite>> _netizens;
    QPointer<engine::AnimatedSprite> _pet;
    QList<QPointer<engine::Tween>> _patrols;
    QList<QPointer<engine::Particles>> _emitters;
    QList<CalmJob> _calm_jobs;
    QStringList _cast;
};
