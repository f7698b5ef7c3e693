/*
 * Builds the backdrop the first time it enters a tree, then has it redrawn only when something in
 * it changed. The picture lives in the view's own sub-tree: node and sprite signals, periodic jobs
 * and the particle check end in _mark_dirty, which passes the request on only while the backdrop
 * is visible. Repeated work goes through _every, which hangs a Repeater on the owner or, in calm
 * mode, queues a job for _calm_tick. A change of view size goes to _layout, which centres the
 * stage and sets the city on the bottom edge.
 */
#include "ui/arte/netizen_world.h"

#include "engine/animated_sprite.h"
#include "engine/offscreen_view.h"
#include "engine/particles.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "ui/art_palette.h"
#include "ui/motion.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

using namespace engine;

namespace {

// The night behind the view, filling its parent control where the view does not hide it.
class FillRect : public Control {
public:
    FillRect(const QString& name, const QColor& color, const OffscreenView* above)
        : Control(name), _color(color), _above(above) {
        set_mouse_filter(MouseFilter::Ignore);
        set_full_rect();
    }

protected:
    void _draw(QPainter* painter) override {
        // Under an opaque picture of the same rect nothing of it would show.
        if (_above && _above->covers_opaquely() && _above->size() == size() &&
            _above->pos() == pos())
            return;
        if (_color.alpha() > 0)
            painter->fillRect(local_rect(), effective_tint().apply(_color));
    }

private:
    QColor _color;
    const OffscreenView* _above;
};

// Alpha is clamped to 0..1, as setAlphaF takes no other range: 0 leaves the picture as it is, 1
// hides it under the night colour.
QColor veil_color(double alpha) {
    QColor c = ArtPalette::c(QStringLiteral("noche"));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

} // namespace

// ---- Repeater -----------------------------------------------------------------------------

NetizenWorld::Repeater::Repeater(const QString& name, double period, std::function<void()> action)
    : Node(name), _period(std::max(period, 1e-3)), _left(_period), _action(std::move(action)) {
    set_process(true);
}

void NetizenWorld::Repeater::_process(double delta) {
    _left -= delta;
    // The action may free this very node, so the guard is tested before any member is touched
    // again.
    QPointer<QGraphicsObject> self(this);
    // A stalled frame catches up on the periods it swallowed, a few at most.
    for (int runs = 0; _left <= 1e-9 && runs < 8; ++runs) {
        _left += _period;
        if (_action)
            _action();
        if (!self || is_releasing())
            return;
    }
    // Still behind after eight runs: the remaining debt is dropped and a whole period starts, or a
    // long stall would flood the following frames too.
    if (_left <= 1e-9)
        _left = _period;
}

// ---- Set-up -------------------------------------------------------------------------------

NetizenWorld::NetizenWorld() : _rng(Rng::unpredictable()) {
    set_name(QStringLiteral("NetizenWorld"));
    set_mouse_filter(MouseFilter::Ignore);
}

// The view's tree is torn down by the base destructors, after this class's members are gone; its
// node signals must not reach the slots here by then.
NetizenWorld::~NetizenWorld() {
    if (_view)
        disconnect(_view->sub_tree(), nullptr, this, nullptr);
}

// Set-up waits for the tree instead of running in the constructor, where a subclass's overrides
// would not be called yet. Entering a tree again keeps the first picture.
void NetizenWorld::_enter_tree() {
    if (_built)
        return;
    _built = true;
    _setup();
}

void NetizenWorld::_setup() {
    // The night behind, the view with its layers, the veil over everything.
    set_mouse_filter(MouseFilter::Ignore);
    // Created before the fill, which needs the pointer, but added after it, so that the view lies
    // on top.
    _view = new OffscreenView(QStringLiteral("PixelArt"));
    auto* back =
        new FillRect(QStringLiteral("Fondo"), ArtPalette::c(QStringLiteral("noche")), _view);
    add_child(back);
    back->set_full_rect();
    _view->set_shrink(PIXEL_SCALE);
    _view->set_mouse_filter(MouseFilter::Ignore);
    _view->set_clear_color(ArtPalette::c(QStringLiteral("noche")));
    add_child(_view);
    _view->set_full_rect();
    SceneTree* sub = _view->sub_tree();
    // Connected before the first layer goes in: _on_node_added is what hooks up sprites and
    // collects emitters, and it would miss nodes added earlier.
    connect(sub, &SceneTree::node_added, this, &NetizenWorld::_on_node_added);
    connect(sub, &SceneTree::node_removed, this, &NetizenWorld::_on_node_removed);
    _sky = new Node(QStringLiteral("Cielo"));
    _city = new Node(QStringLiteral("Ciudad"));
    _figures = new Node(QStringLiteral("Netizens"));
    sub->add_child(_sky);
    sub->add_child(_city);
    sub->add_child(_figures);
    // The veil over everything the view shows is laid by the view itself.
    _view->set_overlay(veil_color(_dim));

    // Phones: one slow clock for every animation.
    if (Motion::calm) {
        add_child(new Repeater(QStringLiteral("RelojTranquilo"), 1.0 / CALM_WORLD_FPS,
                               [this] { _calm_tick(); }));
    }

    // The scenery, then the festive layer over it.
    _build();
    _festive = new Node(QStringLiteral("Evento"));
    sub->add_child(_festive);
    _refresh_festive();

    // A change of event shows within one check.
    add_child(new Repeater(QStringLiteral("MirarEvento"), EVENT_CHECK, [this] { _check_event(); }));

    // Particles, layout and the hiding rule.
    add_child(
        new Repeater(QStringLiteral("Particulas"), 1.0 / 12.0, [this] { _watch_particles(); }));
    connect(_view, &OffscreenView::view_resized, this, &NetizenWorld::_layout);
    // The first layout is deferred until set-up has returned; later ones follow the view's resize
    // signal.
    call_deferred([this] { _layout(); });
    connect(this, &Control::visibility_changed, this, &NetizenWorld::_on_visibility);
    call_deferred([this] { _on_visibility(); });
}

void NetizenWorld::set_dim(double alpha) {
    _dim = std::clamp(alpha, 0.0, 1.0);
    if (_view)
        _view->set_overlay(veil_color(_dim));
}

// ---- Drawing on demand --------------------------------------------------------------------

void NetizenWorld::_mark_dirty() {
    // While hidden no render is requested; _on_visibility calls this again on showing, so changes
    // made meanwhile are drawn then.
    if (_view && is_visible_in_tree()) {
        _view->mark_dirty();
        _dirty = false;
    } else {
        _dirty = true;
    }
}

double NetizenWorld::_now() const {
    return tree() ? tree()->clock()->elapsed() : 0.0;
}

// Overlapping requests keep the latest end: 3 s asked at 10 and 1 s asked at 11 still draw until
// 13.
void NetizenWorld::_keep_drawing(double seconds) {
    _busy_until = std::max(_busy_until, _now() + seconds);
    set_process(true);
}

void NetizenWorld::_process(double delta) {
    Q_UNUSED(delta);
    // Switches its own processing off once the time is up, so an idle backdrop costs nothing per
    // frame; _keep_drawing switches it on again.
    if (_now() >= _busy_until - 1e-9) {
        set_process(false);
        return;
    }
    if (is_visible_in_tree())
        _mark_dirty();
}

void NetizenWorld::_on_node_added(QGraphicsObject* node) {
    _mark_dirty();
    if (auto* sprite = qobject_cast<AnimatedSprite*>(node)) {
        // A sprite that leaves the tree and comes back passes here again; the unique connection
        // keeps it from marking twice per frame.
        connect(sprite, &AnimatedSprite::frame_changed, this, &NetizenWorld::_mark_dirty,
                Qt::UniqueConnection);
        connect(sprite, &AnimatedSprite::animation_changed, this, &NetizenWorld::_mark_dirty,
                Qt::UniqueConnection);
    } else if (auto* emitter = qobject_cast<Particles*>(node)) {
        // The same rate as the particle check in _setup, so the redraws keep pace with the
        // particles' steps.
        emitter->set_fixed_fps(12);
        if (!_emitters.contains(emitter))
            _emitters.append(emitter);
    }
}

void NetizenWorld::_on_node_removed(QGraphicsObject* node) {
    Q_UNUSED(node);
    _mark_dirty();
}

void NetizenWorld::_watch_particles() {
    bool moving = false;
    for (int i = 0; i < _emitters.size();) {
        Particles* p = _emitters[i];
        // Emitters that died or left are dropped here, without advancing the index; one that
        // returns to the tree is appended again by _on_node_added.
        if (!p || !p->is_inside_tree() || p->is_releasing()) {
            _emitters.removeAt(i);
            continue;
        }
        moving = moving || (p->is_emitting() && p->is_visible_in_tree());
        ++i;
    }
    if (moving)
        _mark_dirty();
}

void NetizenWorld::_on_visibility() {
    if (!_view)
        return;
    const bool shown = is_visible_in_tree();
    // A hidden backdrop's sub-scene stops: its timers, tweens (the patrols), sprites and
    // particles all run on the clock the view steps.
    _view->set_process_mode(shown ? ProcessMode::Inherit : ProcessMode::Disabled);
    _mark_dirty();
}

// ---- Periodic jobs ------------------------------------------------------------------------

void NetizenWorld::_every(double seconds, std::function<void()> action, QGraphicsObject* owner) {
    NodeBase* node = NodeBase::of(owner);
    if (!node || seconds <= 0 || !action)
        return;
    if (Motion::calm) {
        // The job holds its owner through a guarded pointer; _calm_tick drops the job once the
        // owner is gone.
        _calm_jobs.append({seconds, seconds, std::move(action), owner});
        return;
    }
    QPointer<NetizenWorld> self(this);
    // As a child of the owner, the timer stops and dies with it. The world is tested after the
    // action, which may have ended it.
    node->add_child(new Repeater(QStringLiteral("Cada"), seconds, [self, action] {
        action();
        if (self)
            self->_mark_dirty();
    }));
}

void NetizenWorld::_calm_tick() {
    if (!is_visible_in_tree())
        return;
    // A fixed step of 0.2 s, matching the period of the Repeater that calls this. A job of 0.125 s
    // runs once in the first tick and twice in the second, eight times in five ticks.
    const double step = 1.0 / CALM_WORLD_FPS;
    bool ran = false;
    for (int i = 0; i < _calm_jobs.size();) {
        if (!_calm_jobs[i].owner) {
            _calm_jobs.removeAt(i);
            continue;
        }
        _calm_jobs[i].left -= step;
        // A job shorter than the tick runs more than once in it. The action may add jobs, so
        // the list is indexed afresh after each run.
        for (int runs = 0; _calm_jobs[i].left <= 1e-9 && runs < 64; ++runs) {
            _calm_jobs[i].left += _calm_jobs[i].period;
            // Run from a copy: an action that appends a job may make the list reallocate, moving
            // the stored function while it runs.
            const auto action = _calm_jobs[i].action;
            action();
            ran = true;
            // Leaves before the loop condition reads an entry that no longer exists.
            if (i >= _calm_jobs.size())
                break;
        }
        ++i;
    }
    if (!Motion::reduced) {
        for (const auto& n : std::as_const(_netizens)) {
            if (n)
                _advance_calm(n, step);
        }
        if (_pet)
            _advance_calm(_pet, step);
    }
    // Only jobs need this; a figure's frame change marks the backdrop through its own signal.
    if (ran)
        _mark_dirty();
}

void NetizenWorld::_advance_calm(AnimatedSprite* sprite, double seconds) {
    const QString anim = sprite->animation();
    const SpriteFrames& frames = sprite->sprite_frames();
    const int count = frames.frame_count(anim);
    const double speed = frames.animation_speed(anim);
    // One-shot reactions stay with the sprite's own playback; stills and animations without speed
    // have nothing to advance.
    if (!frames.animation_loop(anim) || count < 2 || speed <= 0)
        return;
    // The clock takes the animation over from the sprite's own playing.
    if (sprite->is_playing())
        sprite->pause();
    double paso = sprite->meta("paso", 0.0).toDouble() + seconds * sprite->speed_scale();
    // Frame duration is relative to the speed: 1 at 4 fps lasts 0.25 s. Ticks of 0.2 s then reach
    // 0.4, the frame changes and 0.15 is carried over.
    const double duration = frames.frame_duration(anim, sprite->frame()) / speed;
    if (paso >= duration - 1e-9) {
        paso -= duration;
        sprite->set_frame((sprite->frame() + 1) % count);
    }
    sprite->set_meta("paso", paso);
}

// ---- Layout and festive watch -------------------------------------------------------------

void NetizenWorld::_layout() {
    _mark_dirty();
    if (!_view)
        return;
    const QSize view = _view->view_size();
    // Floored to keep the art on whole pixels: a view 425 wide gives 2, not 2.5. A view narrower
    // than the stage gives a negative offset and crops both sides.
    const double x0 = std::floor((view.width() - STAGE.width()) / 2.0);
    if (_sky)
        _sky->setPos(x0, 0);
    // Anchored to the bottom: in a view 300 high the city starts at 60, while the sky stays at the
    // top.
    if (_city)
        _city->setPos(x0, view.height() - STAGE.height());
    if (!_festive)
        return;
    const auto children = _festive->childItems();
    for (QGraphicsItem* child : children) {
        if (auto* emitter = dynamic_cast<Particles*>(child)) {
            const QPointF at(view.width() / 2.0, -4);
            // An emitter already in place is left alone, or every layout would restart its
            // particles.
            if (emitter->pos() == at)
                continue;
            emitter->setPos(at);
            emitter->set_emission_rect(QPointF(view.width() / 2.0 + 8, 1));
            // A new width: the sky fills again across all of it.
            emitter->restart();
        } else if (NodeBase* node = NodeBase::of(child); node && node->has_meta("copos")) {
            continue;
        } else {
            // Only x follows the stage; the height chosen when the piece was made is kept.
            child->setPos(x0, child->pos().y());
        }
    }
}

void NetizenWorld::_check_event() {
    // The layer's "evento" entry must name the event it was built for, otherwise each check would
    // rebuild it.
    if (_festive && _festive->meta("evento").toString() != _event())
        _refresh_festive();
}

// ---- Helpers ------------------------------------------------------------------------------

QImage NetizenWorld::_image(const QString& path) {
    return ResourceLoader::image(QStringLiteral(":/") + ART + path);
}

Sprite* NetizenWorld::_sprite(const QString& path, const QPointF& at, Node* parent) {
    auto* sprite = new Sprite(_image(path), QFileInfo(path).baseName());
    // Uncentred, so that `at` is the top left corner, as the scenery's coordinates expect.
    sprite->set_centered(false);
    sprite->setPos(at);
    if (parent)
        parent->add_child(sprite);
    return sprite;
}

Sprite* NetizenWorld::_animated(const QString& path, const QPointF& at, int frames, double fps,
                                Node* layer, int vertical_frames) {
    Sprite* sprite = _sprite(path, at, nullptr);
    const QImage& sheet = sprite->texture();
    const bool vertical = vertical_frames > 1;
    // At least one frame, which also keeps the cell division below from dividing by zero. When
    // stacked, `frames` is ignored.
    const int count = std::max(1, vertical ? vertical_frames : frames);
    const QSize cell = vertical ? QSize(sheet.width(), sheet.height() / count)
                                : QSize(sheet.width() / count, sheet.height());
    auto show = [sprite, cell, vertical](int frame) {
        const QRect region(
            vertical ? QPoint(0, frame * cell.height()) : QPoint(frame * cell.width(), 0), cell);
        sprite->set_region(region);
        // Wings reads this entry to copy the cell on show, so it must change together with the
        // sprite's region.
        sprite->set_meta("region", region);
        sprite->set_meta("frame", frame);
    };
    // The first cell is set before the sprite is handed out, since Wings takes its bounds from the
    // region on construction.
    show(0);
    if (layer)
        layer->add_child(sprite);
    if (!Motion::reduced && count > 1 && fps > 0) {
        _every(
            1.0 / fps, [sprite, show, count] { show((sprite->meta("frame").toInt() + 1) % count); },
            sprite);
    }
    return sprite;
}

Sprite* NetizenWorld::_pixel_rect(const QRectF& rect, const QColor& color, Node* parent) {
    Sprite* px = _sprite(QStringLiteral("props/pixel.png"), rect.topLeft(), parent);
    px->set_scale_xy(QPointF(rect.width(), rect.height()));
    px->set_tint(Tint::from_color(color));
    return px;
}

// Deletes at once, not deferred, so no code of the item or its children may still be running. Null
// is accepted.
void NetizenWorld::_free_now(QGraphicsObject* item) {
    if (!item)
        return;
    // Leaving the scene first runs every exit hook of the subtree.
    if (item->scene())
        item->scene()->removeItem(item);
    // removeItem hands ownership to the caller; deleting the item takes its children with it.
    delete item;
}
