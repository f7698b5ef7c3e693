/*
 * Draws the waiting room from a WalkModel and feeds input to it. Each active frame steps the model
 * with the held keys, turns the returned events into reactions, bubbles and signals, moves the
 * stage after the own figure, then redraws figures, ball and pad marks. Coordinates come in three
 * kinds: art points for the model and the children of _world, stage units of half an art point for
 * tags, bubbles and pad marks, and screen positions reached through the zoom. The player name
 * links a model figure to its nodes in _figures, so the model is updated first and the nodes after
 * it.
 */
#include "ui/lobby/walk_room.h"

#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_walk.h"
#include "ui/arte/icon_glyph.h"
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_room_art.h"
#include "ui/kit/tag_stack.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QFile>
#include <QGraphicsProxyWidget>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using G = WalkGeometry;
using engine::Label;

namespace {

// Floors instead of truncating, so -0.5 becomes -1 and not 0; art pixels keep the same width on
// both sides of zero.
QPoint whole(QPointF p) { return {int(std::floor(p.x())), int(std::floor(p.y()))}; }

Label* outlined(const QString& text, int size, const QColor& color) {
    // Names and marks are shown as they are, never as text keys.
    Label* l = LobbyUi::plain_label(text, size, color, Label::HAlign::Center);
    l->set_outline(4, WalkRoomArt::c(QStringLiteral("noche")));
    l->set_theme_type_variation(QString());
    return l;
}

// Replaces characters that have a meaning in node paths. Two players such as "a.b" and "a:b" can
// end up with the same node name, which is why figures are looked up by the raw player name in
// _figures and not by node.
QString node_name(const QString& name) {
    QString out = name;
    out.replace(QRegularExpression(QStringLiteral("[./:@%\"]")), QStringLiteral("_"));
    return QStringLiteral("Netizen_") + out;
}

} // namespace

// The room takes presses itself, and clips its children because the stage can be larger than the
// view on a small screen.
WalkRoom::WalkRoom(qint64 seed, const QString& name) : engine::Control(name), _model(seed) {
    set_mouse_filter(MouseFilter::Stop);
    set_clip_contents(true);
}

engine::Control* WalkRoom::tag(const QString& player_name) const {
    const auto it = _figures.constFind(player_name);
    return it == _figures.constEnd() ? nullptr : it->tag;
}

engine::Control* WalkRoom::bubble(const QString& player_name) const {
    const auto it = _figures.constFind(player_name);
    return it == _figures.constEnd() ? nullptr : it->bubble.data();
}

// Union, in scene coordinates, of the figure's body box and its visible tag and bubble. An unknown
// name gives an empty rectangle.
QRectF WalkRoom::marks_rect(const QString& player_name) const {
    const auto it = _figures.constFind(player_name);
    const WalkFigure* m = _model.figure(player_name);
    if (it == _figures.constEnd() || !m)
        return {};
    // Feet are doubled from art points to stage units. The body box is 32 x 48 with the feet at
    // the middle of its bottom edge: feet at art (50, 80) give (100, 160) and a box from (84, 112)
    // to (116, 160).
    const QPointF feet = QPointF(whole(m->feet)) * 2;
    QRectF marks = _stage->mapRectToScene(QRectF(feet.x() - 16, feet.y() - 48, 32, 48));
    const engine::Control* tag = it->tag;
    const engine::Control* bubble = it->bubble.data();
    for (const engine::Control* c : {tag, bubble})
        if (c && c->isVisible())
            marks |= c->mapRectToScene(c->local_rect());
    return marks;
}

engine::AnimatedSprite* WalkRoom::body(const QString& player_name) const {
    const auto it = _figures.constFind(player_name);
    return it == _figures.constEnd() ? nullptr : it->body;
}

engine::Sprite* WalkRoom::laptop(const QString& player_name) const {
    const auto it = _figures.constFind(player_name);
    return it == _figures.constEnd() ? nullptr : it->laptop;
}

// Slots without a stamp are skipped, so a position in the result is not a slot number.
QList<engine::Sprite*> WalkRoom::stamps() const {
    QList<engine::Sprite*> out;
    for (const auto& s : _stamp_slots)
        if (s)
            out.append(s.data());
    return out;
}

// ---- building ----

void WalkRoom::_enter_tree() {
    // The nodes are built once. set_players and set_stamps may have built them already, before the
    // room entered the tree.
    if (!_built)
        _build();
    set_process(true);
}

void WalkRoom::_build() {
    _built = true;
    const bool navidad = NetizenArt::festive_now() == QLatin1String("navidad");
    // The picture is a child of the room and not of the scaled stage, because _center_stage
    // enlarges its pixels itself; inside the stage it would be scaled twice.
    _picture = new engine::Sprite(QImage(), QStringLiteral("Cuarto"));
    _picture->set_centered(false);
    add_child(_picture);
    // The board's greeting is chalked in the player's language, again after a switch.
    engine::Tr::follow(this, [this, navidad] { _paint_room(navidad); });

    _stage = new engine::Control(QStringLiteral("Escenario"));
    _stage->set_mouse_filter(MouseFilter::Ignore);
    _stage->set_size(G::STAGE_SIZE);
    add_child(_stage);
    _world = new engine::Node(QStringLiteral("Mundo"));
    // Children of _world are placed in art points and doubled here. Tags, bubbles and pad marks
    // hang on _stage instead, so their text is not doubled with the art.
    _world->set_scale_xy({2.0, 2.0});
    _stage->add_child(_world);
    _stamps = new engine::Node(QStringLiteral("Sellos"));
    _stamps->setZValue(0);
    _world->add_child(_stamps);
    // Has to be set before the first _make_figure, which uses this image for the shadows of both
    // the figure and its pet.
    _shadow = WalkRoomArt::shadow();
    _add_props();
    if (navidad)
        _add_christmas();

    _pad_label = outlined(QString(), 8, Palette::GREEN);
    _pad_label->set_text_key(QStringLiteral("WAIT_PAD"));
    _pad_label->set_name(QStringLiteral("LetreroListo"));
    _stage->add_child(_pad_label);
    _pad_arrow = outlined(QStringLiteral("▼"), 10, Palette::GREEN);
    _pad_arrow->set_name(QStringLiteral("FlechaListo"));
    _pad_arrow->setVisible(false);
    _stage->add_child(_pad_arrow);
    _center_stage();
    _place_pad_marks();
}

void WalkRoom::_on_resized() {
    if (_built)
        _center_stage();
}

// Largest half step that fits, but at least 1: a fit of 2.7 gives floor(5.4) / 2 = 2.5, and a fit
// of 0.6 gives 1, where the stage is larger than the view and _stage_origin has to scroll it.
double WalkRoom::zoom_for(const QSizeF& size) {
    // Half steps keep every art pixel the same size on screen.
    const double fit = std::min(size.width() / G::STAGE_SIZE.width(),
                                size.height() / G::STAGE_SIZE.height());
    return std::max(1.0, std::floor(fit * 2) / 2);
}

// Centred; a screen narrower or lower than the room (a phone held upright shows about half of
// it) follows the own figure instead, as far as the room reaches, so the player never walks
// out of sight and can find the pad and the door.
QPointF WalkRoom::_stage_origin(double zoom) const {
    const QSizeF shown = G::STAGE_SIZE * zoom;
    const QSizeF view = size();
    QPointF at(std::floor((view.width() - shown.width()) / 2),
               std::floor((view.height() - shown.height()) / 2));
    const WalkFigure* me = _model.own();
    if (!me)
        return at;
    // The figure's middle, tag included, is what stays in view.
    const QPointF seen = (QPointF(whole(me->feet)) + QPointF(0, -FOLLOW_RISE)) * G::PIXEL_SCALE * zoom;
    // The comparison also keeps the clamp's bounds in order. With a view of 400 and a stage of
    // 960, x may run from -560 to 0: a figure at 100 would want 200 - 100 = 100 and gets 0, one at
    // 900 would want -700 and gets -560, so no gap opens beside the stage.
    if (shown.width() > view.width())
        at.setX(std::floor(std::clamp(view.width() / 2 - seen.x(), view.width() - shown.width(), 0.0)));
    if (shown.height() > view.height())
        at.setY(std::floor(std::clamp(view.height() / 2 - seen.y(), view.height() - shown.height(), 0.0)));
    return at;
}

void WalkRoom::_paint_room(bool navidad) {
    _room_picture = WalkRoomArt::room(navidad, {engine::Tr::t(QStringLiteral("WAIT_BOARD_XMAS_1")),
                                                engine::Tr::t(QStringLiteral("WAIT_BOARD_XMAS_2"))});
    // _center_stage enlarges the picture only when the zoom changes, so the stored zoom is cleared
    // to make it take the new picture. Before the first centring nothing is on screen to refresh,
    // and storing the picture is enough.
    if (_zoom > 0.0) {
        _zoom = 0.0;
        _center_stage();
    }
}

// Moves the stage only when the wanted origin changed, which on a view that holds the whole stage
// does not happen by walking.
void WalkRoom::_follow_own() {
    if (_stage->pos() != _stage_origin(_zoom))
        _center_stage();
}

// Zoom, stage and picture are set together, since the picture is placed by hand from the same
// origin and zoom and would drift from the stage if one changed alone.
void WalkRoom::_center_stage() {
    const double zoom = zoom_for(size());
    const QPointF at = _stage_origin(zoom);
    _stage->set_scale_xy({zoom, zoom});
    _stage->setPos(at);
    // The picture is enlarged once per zoom: drawing it 1:1 every frame costs far less than
    // scaling 480 x 300 pixels each time.
    if (zoom != _zoom) {
        _zoom = zoom;
        // The room is opaque all over: an image without alpha is copied, not blended.
        _picture->set_texture(_room_picture
                                  .scaled(_room_picture.size() * (G::PIXEL_SCALE * zoom),
                                          Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .convertToFormat(QImage::Format_RGB32));
    }
    // The picture starts MARGIN art points left of and above the stage's origin, so that margin is
    // scaled to screen pixels and subtracted.
    _picture->setPos(at - QPointF(G::MARGIN) * G::PIXEL_SCALE * zoom);
}

// ---- members ----

void WalkRoom::set_players(const QJsonArray& players, const QString& me, const QString& host) {
    if (!_built)
        _build();
    _model.set_members(players, me, host);
    _sync_figures(players);
}

// Adds, dresses and removes drawn figures until they match the list. Figures that stay keep their
// nodes, so a changed member list does not restart their animation or drop their bubble.
void WalkRoom::_sync_figures(const QJsonArray& players) {
    QStringList listed;
    for (const QJsonValue& value : players) {
        const QJsonObject p = value.toObject();
        const QString name = p.value(wire::key::NAME).toString();
        listed.append(name);
        Figure& f = _figures.contains(name) ? _figures[name] : _make_figure(name);
        // A member without a colour gets the same default look as a netizen stamp without one.
        QString look = p.value(wire::key::COLOR).toString();
        if (look.isEmpty())
            look = QStringLiteral("verde");
        _dress(f, look, p.value(wire::key::PET).toString());
        const WalkFigure* m = _model.figure(name);
        f.crown->setVisible(m && m->host);
        f.name->set_font_color(name == _model.me() ? Palette::YELLOW : QColor(Qt::white));
    }
    // keys() returns a separate list, so _remove_figure can take entries out of _figures during
    // the loop.
    for (const QString& name : _figures.keys())
        if (!listed.contains(name))
            _remove_figure(name);
}

// Creates the nodes that last as long as the figure; body and pet follow in _dress, the laptop in
// _draw_figure. The returned reference points to the entry stored in _figures, not to the local f,
// so changes made through it are kept.
WalkRoom::Figure& WalkRoom::_make_figure(const QString& name) {
    Figure f;
    f.holder = new engine::Node(node_name(name));
    auto* shadow = new engine::Sprite(_shadow, QStringLiteral("Sombra"));
    shadow->set_centered(false);
    shadow->setPos(-7, -2);
    f.holder->add_child(shadow);
    _world->add_child(f.holder);
    // The pet gets its own holder in _world instead of a place under the figure, so it can trail
    // behind and be sorted in front or behind by its own feet.
    f.pet_holder = new engine::Node(QStringLiteral("Mascota_") + node_name(name));
    auto* pet_shadow = new engine::Sprite(_shadow, QStringLiteral("Sombra"));
    pet_shadow->set_centered(false);
    pet_shadow->set_scale_xy({0.7, 1.0});
    // The offset shrinks with the shadow's width, which keeps the narrower shadow centred on the
    // pet's feet.
    pet_shadow->setPos(-7 * 0.7, -2);
    f.pet_holder->add_child(pet_shadow);
    f.pet_holder->setVisible(false);
    _world->add_child(f.pet_holder);

    f.tag = new engine::HBoxContainer(QStringLiteral("Etiqueta"));
    f.tag->set_separation(2);
    f.tag->set_mouse_filter(MouseFilter::Ignore);
    f.status = outlined(QStringLiteral("✓"), 8, Palette::GREEN);
    f.status->set_name(QStringLiteral("Listo"));
    f.tag->add_child(f.status);
    f.crown = LobbyUi::glyph(QStringLiteral("corona"), Palette::YELLOW, 8);
    f.crown->set_name(QStringLiteral("Corona"));
    f.tag->add_child(f.crown);
    f.name = outlined(name, 8, Qt::white);
    f.name->set_name(QStringLiteral("Nombre"));
    f.tag->add_child(f.name);
    _stage->add_child(f.tag);
    // The new tag was just added on top of the stage; the pad's sign and arrow are raised again so
    // tags do not cover them.
    _pad_label->move_to_front();
    _pad_arrow->move_to_front();
    return _figures[name] = f;
}

// Rebuilds only what changed, because set_players runs this for each listed member, changed or
// not.
void WalkRoom::_dress(Figure& f, const QString& look, const QString& pet) {
    if (look != f.look) {
        f.look = look;
        if (f.body)
            f.body->release();
        f.body = new engine::AnimatedSprite(NetizenWalk::frames(look), QStringLiteral("Cuerpo"));
        f.body->set_centered(false);
        // The holder stands at the feet, so the body's top left corner goes 8 left and 24 up,
        // matching the 32 x 48 box in stage units.
        f.body->setPos(-8, -24);
        f.holder->add_child(f.body);
        f.body->play(QStringLiteral("descansar"));
        CosmeticArt::decorate_name(f.name, NetizenArt::style(look).value(QStringLiteral("nombre")));
    }
    // The dressed flag forces the first pass even when the pet name is empty and equals the stored
    // one, so the pet holder's visibility is settled once.
    if (pet != f.pet_name || !f.dressed) {
        f.pet_name = pet;
        if (f.pet)
            f.pet->release();
        f.pet = nullptr;
        const QString path = QStringLiteral(":/") + MINI_DIR + pet + QStringLiteral(".png");
        // An empty name or one without a picture leaves the figure without a pet. The name is
        // stored all the same, so the lookup is not repeated until it changes.
        if (!pet.isEmpty() && QFile::exists(path)) {
            const QImage picture = engine::ResourceLoader::image(path);
            f.pet = new engine::Sprite(picture, QStringLiteral("Mascota"));
            f.pet->set_centered(false);
            // Bottom middle on the holder's origin: a picture of 15 x 12 goes to (-7, -12).
            f.pet->setPos(-std::floor(picture.width() / 2.0), -picture.height());
            f.pet_holder->add_child(f.pet);
        }
        f.pet_holder->setVisible(f.pet != nullptr);
    }
    f.dressed = true;
}

// The tag and bubble hang on the stage and the pet on _world, so releasing the figure's holder
// alone would leave them behind.
void WalkRoom::_remove_figure(const QString& name) {
    Figure f = _figures.take(name);
    for (engine::NodeBase* n : {static_cast<engine::NodeBase*>(f.holder),
                                static_cast<engine::NodeBase*>(f.pet_holder),
                                static_cast<engine::NodeBase*>(f.tag)})
        if (n)
            n->release();
    if (f.bubble)
        f.bubble->release();
}

void WalkRoom::move_actor(const QString& player_name, const QPointF& at) {
    _model.move_figure(player_name, at);
}

// ---- frames ----

void WalkRoom::set_active(bool on) {
    _active = on;
    if (!on)
        _model.stick_dir = {};
}

// Opposite keys cancel out, and y grows downwards, so up is -1. Two keys give a diagonal such as
// (1, -1), passed to the model without being shortened to length 1.
QPointF WalkRoom::_key_dir() const {
    if (!tree() || !is_visible_in_tree())
        return {};
    // Keys typed into a text field are not steps.
    if (QGraphicsItem* focus = tree()->focusItem();
        focus && dynamic_cast<QGraphicsProxyWidget*>(focus))
        return {};
    const auto held = [this](int a, int b) {
        return tree()->is_key_held(a) || tree()->is_key_held(b);
    };
    QPointF dir;
    if (held(Qt::Key_A, Qt::Key_Left))
        dir.rx() -= 1;
    if (held(Qt::Key_D, Qt::Key_Right))
        dir.rx() += 1;
    if (held(Qt::Key_W, Qt::Key_Up))
        dir.ry() -= 1;
    if (held(Qt::Key_S, Qt::Key_Down))
        dir.ry() += 1;
    return dir;
}

// The decor moves even while the room is inactive; walking, bubbles and the model's clock stop.
void WalkRoom::_process(double delta) {
    _step_decor(delta);
    if (!_active)
        return;
    _apply(_model.step(delta, _key_dir()));
    // Comes before the drawing, because _place_tag keeps tags within the visible part of the stage
    // and that part depends on the stage's position.
    _follow_own();
    _draw_figures();
    _ball->setPos(QPointF(whole(_model.ball())) + QPointF(-6, -11));
    // Ball, figures and pets all use their y as depth, so whatever stands lower in the room is
    // drawn in front.
    _ball->setZValue(_model.ball().y());
    _place_pad_marks();
}

// Shows what the step produced and passes on the rest as signals. An empty optional means no
// change, so pad, near and moved are signalled only on frames that carry a value.
void WalkRoom::_apply(const WalkEvents& events) {
    for (const QString& name : events.celebrate)
        if (engine::AnimatedSprite* b = body(name))
            NetizenArt::react(b, QStringLiteral("celebrar"));
    for (const auto& [name, value] : events.emotes)
        emote(name, value);
    // The phrase travels as a number and is worded here in the player's language: 3 becomes the
    // text key CHAT_3.
    for (const auto& [name, phrase] : events.phrases)
        say(name, engine::Tr::t(QStringLiteral("CHAT_%1").arg(phrase)));
    if (events.pad) {
        _glow->setVisible(*events.pad);
        emit pad_changed(*events.pad);
    }
    if (events.near)
        emit near_changed(*events.near);
    if (events.moved)
        emit moved(*events.moved);
}

void WalkRoom::_draw_figures() {
    for (const WalkFigure& m : _model.figures()) {
        auto it = _figures.find(m.name);
        if (it != _figures.end())
            _draw_figure(m, *it);
    }
    // Runs after the loop because it compares the tags with each other and needs them all back at
    // their resting place above the heads. That reset also keeps the lifts from adding up frame
    // after frame.
    _lift_tags();
}

// Tags of figures standing close rise off each other and off the neighbours' bodies; a
// figure's bubble rises with its tag.
void WalkRoom::_lift_tags() {
    // Both lists are filled in step, so the same index means the same figure. Boxes are in stage
    // units; the last value is the feet's y in art points.
    QList<TagStack::Figure> asked;
    QList<TagStack::Nodes> shown;
    for (const WalkFigure& m : _model.figures()) {
        auto it = _figures.find(m.name);
        if (it == _figures.end() || !it->tag)
            continue;
        const QPointF feet = QPointF(whole(m.feet)) * 2;
        asked.append({QRectF(it->tag->pos(), it->tag->size()),
                      QRectF(feet.x() - 16, feet.y() - 48, 32, 48), m.feet.y()});
        shown.append({it->tag, it->bubble.data()});
    }
    TagStack::lift(asked, shown);
}

// Copies one figure's model state to its nodes. It keeps no movement of its own, so sit and stand
// can call it outside the frame loop to show a change at once.
void WalkRoom::_draw_figure(const WalkFigure& m, Figure& f) {
    // Animation; a reaction runs to its end first.
    QString anim;
    // The cases are ordered: walking wins over standing, facing up wins over sitting, and typing
    // needs a seat under the feet and no target left, so a figure just passing over a seat does
    // not type.
    if (m.moving)
        anim = m.heading == QLatin1String("lado")
                   ? QStringLiteral("caminar")
                   : (m.heading == QLatin1String("arriba") ? QStringLiteral("caminar_arriba")
                                                            : QStringLiteral("caminar_abajo"));
    else if (m.heading == QLatin1String("arriba"))
        anim = QStringLiteral("quieto_arriba");
    else if (!m.target && G::seat_at(m.feet) >= 0)
        anim = QStringLiteral("escribir");
    else
        anim = QStringLiteral("descansar");
    if (f.body) {
        const QString now = f.body->animation();
        const bool reacting = now == QLatin1String("celebrar") || now == QLatin1String("sorpresa");
        if (!reacting || !f.body->is_playing())
            f.body->play(anim);
        // Only the sideways walk is mirrored, when facing left; the other animations keep their
        // drawn direction.
        f.body->set_flip_h(m.facing == -1 && anim == QLatin1String("caminar"));
    }
    f.holder->setPos(whole(m.feet));
    f.holder->setZValue(m.feet.y());
    // Made the first time the model asks for it and afterwards only shown or hidden. The picture
    // is loaded once and shared by the room's figures.
    if (m.laptop_made && !f.laptop) {
        if (_laptop_picture.isNull())
            _laptop_picture = WalkRoomArt::laptop();
        f.laptop = new engine::Sprite(_laptop_picture, QStringLiteral("Portatil"));
        f.laptop->set_centered(false);
        f.laptop->setPos(-6, -9);
        f.holder->add_child(f.laptop);
    }
    if (f.laptop)
        f.laptop->setVisible(m.laptop);
    // The pet hops while it catches up.
    if (f.pet) {
        const double t = _model.clock();
        const bool far = G::distance(m.pet_pos, m.pet_wanted) > 1.5;
        // Hops go upwards, hence the minus. While more than 1.5 art points behind, the pet jumps
        // up to 2 pixels; at rest the height of 0.6 rounds to 0 or 1 pixel, a slow bob.
        const double hop = far ? -std::abs(std::sin(12 * t)) * 2 : -std::abs(std::sin(2 * t)) * 0.6;
        f.pet->setPos(f.pet->pos().x(), -f.pet->texture().height() + std::round(hop));
        f.pet->set_flip(m.facing == -1, false);
    }
    f.pet_holder->setPos(whole(m.pet_pos));
    f.pet_holder->setZValue(m.pet_pos.y());
    f.status->setVisible(m.ready);
    _place_tag(m, f);
}

// Puts the tag centred above the head and the bubble one unit above the tag. It sets the unlifted
// position, so _lift_tags has to follow.
void WalkRoom::_place_tag(const WalkFigure& m, Figure& f) {
    const QPointF head = QPointF(whole(m.feet)) * 2 + QPointF(0, -50);
    // Tags and bubbles stay within the part of the stage on screen (a phone shows only a part).
    const QRectF seen = _stage->mapRectFromItem(this, local_rect())
                            .intersected(QRectF(QPointF(), G::STAGE_SIZE));
    // Clamps a left edge to the visible part. With 0 to 300 in view, an edge of 2 and a width of
    // 60, x = 270 becomes 238. The max keeps the upper bound from falling below the lower one when
    // the item is wider than the view; it then starts at the left edge.
    const auto within = [&seen](double x, double width, double edge) {
        return std::round(std::clamp(x, seen.left() + edge,
                                     std::max(seen.left() + edge, seen.right() - edge - width)));
    };
    const QSizeF size = f.tag->minimum_size();
    f.tag->set_size(size);
    f.tag->setPos(within(head.x() - size.width() / 2, size.width(), 2),
                  std::round(head.y() - size.height()));
    // The time is the model's clock, so a bubble does not run out while the room is paused.
    if (f.bubble && f.bubble_until < _model.clock()) {
        f.bubble->release();
        f.bubble = nullptr;
    }
    if (f.bubble) {
        const QSizeF b = f.bubble->minimum_size();
        f.bubble->set_size(b);
        f.bubble->setPos(within(head.x() - b.width() / 2, b.width(), 4), f.tag->pos().y() - 1 - b.height());
    }
}

// The arrow shows only while pad_hint is set and the own figure is off the pad. It swings between
// 70 and 76 units above the pad's centre.
void WalkRoom::_place_pad_marks() {
    const QPointF pad = G::PAD * 2;
    const QSizeF label = _pad_label->minimum_size();
    _pad_label->set_size(label);
    _pad_label->setPos(std::round(pad.x() - label.width() / 2), pad.y() + 22);
    const bool arrow = pad_hint && !_model.own_on_pad();
    _pad_arrow->setVisible(arrow);
    if (arrow) {
        const QSizeF a = _pad_arrow->minimum_size();
        _pad_arrow->set_size(a);
        const double bob = std::abs(std::sin(4 * _model.clock())) * 6;
        _pad_arrow->setPos(std::round(pad.x() - a.width() / 2), std::round(pad.y() - 70 - bob));
    }
}

// ---- bubbles ----

void WalkRoom::say(const QString& player_name, const QString& text) {
    if (!_figures.contains(player_name) || text.isEmpty())
        return;
    auto* panel = new engine::PanelContainer(QStringLiteral("Burbuja"));
    auto box = engine::StyleBoxFlat::make(Qt::white);
    box->set_border_width_all(2);
    box->border_color = WalkRoomArt::c(QStringLiteral("noche"));
    box->content_margins = QMarginsF(5, 2, 5, 2);
    box->anti_aliased = false;
    panel->add_stylebox_override("panel", box);
    panel->set_mouse_filter(MouseFilter::Ignore);
    Label* line = LobbyUi::plain_label(text, 8, WalkRoomArt::c(QStringLiteral("noche")),
                                       Label::HAlign::Center);
    line->set_theme_type_variation(QString());
    // Wrap only what does not fit on one line of the bubble's width.
    const double inner = BUBBLE_WIDTH - 10 - 4;
    if (line->text_width() > inner) {
        line->set_autowrap(true);
        line->set_custom_minimum_size(QSizeF(inner, 0));
    }
    panel->add_child(line);
    _set_bubble(player_name, panel, BUBBLE_SECONDS);
}

// Shows an emote picture over a figure at twice its size, like the rest of the art. An unknown
// figure or a value without a picture does nothing and leaves the current bubble in place.
void WalkRoom::emote(const QString& player_name, const QString& emote_value) {
    if (!_figures.contains(player_name))
        return;
    const QImage picture = CosmeticArt::emote_texture(emote_value);
    if (picture.isNull())
        return;
    auto* holder = new engine::Control(QStringLiteral("Emote"));
    holder->set_mouse_filter(MouseFilter::Ignore);
    holder->set_custom_minimum_size(QSizeF(picture.size() * 2));
    auto* image = new engine::TextureRect(picture, QStringLiteral("Imagen"));
    image->set_stretch(engine::TextureRect::Stretch::Scale);
    image->set_size(QSizeF(picture.size() * 2));
    image->set_mouse_filter(MouseFilter::Ignore);
    // Starts 6 units low and rises to 0. When no tween is available the end position is set
    // directly, so the picture does not stay low.
    image->setPos(0, 6);
    holder->add_child(image);
    _set_bubble(player_name, holder, EMOTE_SECONDS);
    engine::Tween* rise = image->create_tween();
    if (rise)
        rise->tween_property(image, "position", QPointF(0, 0), 0.18)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    else
        image->setPos(0, 0);
}

// A figure has one bubble at a time: the new one replaces the old and restarts the time. It is
// placed at once rather than on the next frame, so it does not first appear at the stage's corner.
void WalkRoom::_set_bubble(const QString& player_name, engine::Control* bubble, double seconds) {
    Figure& f = _figures[player_name];
    if (f.bubble)
        f.bubble->release();
    f.bubble = bubble;
    f.bubble_until = _model.clock() + seconds;
    _stage->add_child(bubble);
    if (const WalkFigure* m = _model.figure(player_name)) {
        _place_tag(*m, f);
        _lift_tags();
    }
}

// ---- seats ----

bool WalkRoom::sit() {
    std::optional<QPointF> report;
    const bool ok = _model.sit(&report);
    if (report) {
        if (const WalkFigure* m = _model.own())
            _draw_figure(*m, _figures[m->name]);
        emit moved(*report);
    }
    return ok;
}

void WalkRoom::stand() {
    const std::optional<QPointF> spot = _model.stand();
    if (!spot)
        return;
    if (const WalkFigure* m = _model.own())
        _draw_figure(*m, _figures[m->name]);
    emit moved(*spot);
}

// ---- presses ----

void WalkRoom::_gui_input(const engine::InputEvent& event) {
    const bool press = event.is_left_press() || event.kind == engine::InputEvent::Kind::TouchDown;
    if (!press || !_stage)
        return;
    // Undoes the stage's origin and zoom, then halves stage units to art points: stage (100, 60)
    // is art (50, 30).
    const QPointF art = (_stage->mapFromScene(event.position)) / 2.0;
    // When no figure is hit, the model has already set the own walk target, so there is nothing
    // more to do here.
    const QString hit = _model.press(art);
    if (!hit.isEmpty())
        emit actor_pressed(hit);
    accept_event();
}

// ---- the stamp board ----

void WalkRoom::set_stamps(const QJsonArray& stamps) {
    if (!_built)
        _build();
    for (auto& s : _stamp_slots)
        if (s)
            s->release();
    _stamp_slots.clear();
    _stamp_count = 0;
    int index = 0;
    for (const QJsonValue& v : stamps)
        if (_place_stamp(v.toObject(), index))
            ++index;
}

void WalkRoom::add_stamp(const QJsonObject& stamp) { _place_stamp(stamp, _stamp_count); }

// Puts a stamp in slot index modulo STAMP_SLOTS, so once the board is full the newest replaces the
// oldest. Returns false, with the board and the count unchanged, when the stamp has no picture.
bool WalkRoom::_place_stamp(const QJsonObject& stamp, int index) {
    const QString id = stamp.value(wire::key::ID).toString();
    QImage picture;
    if (id == QLatin1String("netizen")) {
        QString look = stamp.value(wire::key::COLOR).toString();
        if (look.isEmpty())
            look = QStringLiteral("verde");
        picture = NetizenArt::frames(look).frame_texture(QStringLiteral("descansar"), 0);
    } else {
        picture = CosmeticArt::emote_texture(id);
    }
    if (picture.isNull())
        return false;
    const int slot = index % STAMP_SLOTS;
    _stamp_count = index + 1;
    while (_stamp_slots.size() < STAMP_SLOTS)
        _stamp_slots.append(nullptr);
    if (_stamp_slots[slot])
        _stamp_slots[slot]->release();
    // Four columns of 16 x 18 art points, starting one point inside the board: slot 5 is column 1,
    // row 1, so its cell lies at (17, 19) from the board's corner.
    const QPoint cell(int(G::BOARD.x()) + 1 + (slot % 4) * 16, int(G::BOARD.y()) + 1 + (slot / 4) * 18);
    auto* sprite = new engine::Sprite(picture, QStringLiteral("Sello_%1").arg(slot));
    sprite->set_centered(false);
    sprite->setPos(cell + QPoint((16 - picture.width()) / 2, (17 - picture.height()) / 2));
    _stamps->add_child(sprite);
    _stamp_slots[slot] = sprite;
    return true;
}
