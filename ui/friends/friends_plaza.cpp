/*
 * Paints a night scene and stands sprites in it, one per friend and then placeholders.
 * show_friends rebuilds the child places, lays them out and restarts the loop; city, floor and
 * sleep letters are painted by _draw and are no children. _shown and _places share their order, so
 * index i means the same friend in both, and the letters rely on that to rise over the right
 * sprite. The loop feeds set_time, which repaints, and runs just while an offline friend is shown
 * and motion is not reduced.
 */
#include "ui/friends/friends_plaza.h"

#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/art_palette.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/friends/friends_plaza_layout.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

using Layout = FriendsPlazaLayout;

namespace {
// Scales the alpha the colour already has: 0.5 on a colour of alpha 0.8 gives 0.4.
QColor faded(QColor c, double alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// Any state but the two named ones, an unknown or empty one included, gets the dim colour.
QColor name_color(const QString& state) {
    if (state == QLatin1String("en_linea"))
        return Palette::GREEN;
    if (state == QLatin1String("en_partida"))
        return Palette::YELLOW;
    return Palette::TEXT_DIM;
}

engine::Control* plain_place(const QString& name) {
    auto* place = new engine::Control(name);
    place->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return place;
}
} // namespace

FriendsPlaza::FriendsPlaza(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
    // Cuts off whatever reaches past the edge, so that sprites and names cannot cover neighbouring
    // controls when the plaza is small.
    set_clip_contents(true);
}

void FriendsPlaza::show_friends(const QJsonArray& friends) {
    _clear();
    _shown = Layout::shown(friends);
    // Friends go in first so that their index in _places equals the one in _shown; placeholders in
    // front would shift the sleep letters to the wrong places.
    for (int i = 0; i < _shown.size(); ++i)
        _places.append(_friend_place(_shown.at(i), i));
    const int free = Layout::placeholders(int(_shown.size()));
    const QStringList looks = free > 0 ? NetizenArt::variety(free) : QStringList();
    for (int i = 0; i < looks.size(); ++i)
        _places.append(_free_place(looks.at(i), i));
    for (engine::Control* place : _places)
        add_child(place);
    // Called by hand because new children need their positions even when the plaza's own size has
    // not changed and no resize follows.
    _layout();
    update();
    _restart_loop();
}

engine::Control* FriendsPlaza::_friend_place(const QJsonObject& entry, int index) {
    const QString player = entry.value(wire::key::NAME).toString();
    const QString state = entry.value(wire::key::STATUS).toString();
    QString look = entry.value(wire::key::NETIZEN).toString();
    if (look.isEmpty())
        look = Avatar::color_for(player);
    auto* place = plain_place(QStringLiteral("Lugar%1").arg(index));
    engine::AnimatedSprite* body = NetizenArt::sprite(Layout::animation(state), look);
    body->set_name(SPRITE_NAME);
    body->set_scale_xy(QPointF(Layout::SCALE, Layout::SCALE));
    if (Layout::is_offline(state)) {
        body->set_self_tint(engine::Tint(0.45f, 0.42f, 0.62f));
        // A sleeping friend's sprite stands still; the movement comes from the letters that
        // _draw_sleep paints.
        body->stop();
    }
    place->add_child(body);
    engine::Label* tag = LobbyUi::plain_label(player, 10, name_color(state), engine::Label::HAlign::Center);
    // _layout finds the sprite and the label by these names; under another name they would be
    // skipped without an error and stay unplaced.
    tag->set_name(TAG_NAME);
    tag->set_ellipsis(true);
    CosmeticArt::player_name(tag, entry.value(wire::key::STYLE).toString());
    // Set after the cosmetic style, so that the plaza's dark outline is the last one applied.
    tag->set_outline(4, Palette::BG_DEEP);
    place->add_child(tag);
    return place;
}

engine::Control* FriendsPlaza::_free_place(const QString& look, int index) {
    auto* place = plain_place(QString::fromLatin1(FREE_PLACE).arg(index));
    engine::AnimatedSprite* body = NetizenArt::sprite(QStringLiteral("descansar"), look);
    body->set_name(SPRITE_NAME);
    body->set_scale_xy(QPointF(Layout::SCALE, Layout::SCALE));
    body->set_self_tint(engine::Tint(0.16f, 0.13f, 0.3f, 0.85f));
    // Placeholders do not move, and as they are not in _shown they neither get sleep letters nor
    // start the loop.
    body->stop();
    place->add_child(body);
    engine::Label* tag = LobbyUi::plain_label(QStringLiteral("?"), 10, Palette::TEXT_DIM,
                                              engine::Label::HAlign::Center);
    tag->set_name(TAG_NAME);
    tag->setOpacity(0.7);
    tag->set_outline(4, Palette::BG_DEEP);
    place->add_child(tag);
    return place;
}

void FriendsPlaza::_clear() {
    for (engine::Control* place : std::as_const(_places)) {
        // Taken out of the scene before the release, so an old place is gone from the picture at
        // once. The list is emptied after the loop because a later resize walks it in _layout and
        // would meet released controls.
        place->setParentItem(nullptr);
        place->release();
    }
    _places.clear();
    _shown.clear();
}

void FriendsPlaza::_layout() {
    // Counts placeholders too, since friends and free places share the width.
    const int n = int(_places.size());
    for (int i = 0; i < n; ++i) {
        engine::Control* place = _places.at(i);
        // Each place covers the whole plaza from its origin, so positions inside it are plaza
        // coordinates, the same ones _draw_sleep paints in.
        place->set_rect(QRectF(QPointF(), size()));
        if (auto* body = place->find<engine::AnimatedSprite>(SPRITE_NAME))
            body->setPos(Layout::body_at(i, n, size()));
        if (auto* tag = place->find<engine::Label>(TAG_NAME))
            tag->set_rect(Layout::tag_rect(i, n, size()));
    }
    update();
}

void FriendsPlaza::set_time(double seconds) {
    _time = seconds;
    update();
}

bool FriendsPlaza::sleeping_loop_running() const {
    return _loop && _loop->is_running();
}

// Ends the running loop and starts again from time 0, so two loops never drive _time at once.
void FriendsPlaza::_restart_loop() {
    if (_loop)
        _loop->kill();
    _loop = nullptr;
    _time = 0.0;
    const bool someone_sleeps = std::any_of(_shown.cbegin(), _shown.cend(), [](const QJsonObject& f) {
        return Layout::is_offline(f.value(wire::key::STATUS).toString());
    });
    // With reduced motion _time stays at 0: the letters are still painted, but stand still.
    if (Motion::reduced || !someone_sleeps)
        return;
    _loop = Motion::tween(this);
    _loop->set_loops(0);
    // Goes from 0 to LOOP_SECONDS in that same number of seconds, so _time advances at the pace of
    // the clock.
    _loop->tween_method([this](const QVariant& v) { set_time(v.toDouble()); }, 0.0,
                        Layout::LOOP_SECONDS, Layout::LOOP_SECONDS);
}

// ---- drawing ----

void FriendsPlaza::_draw(QPainter* painter) {
    // Without friends nothing is painted, not even the city.
    if (_shown.isEmpty())
        return;
    const int floor = Layout::floor_y(size());
    // Painted from back to front: the floor covers the feet of the buildings and the letters come
    // over both.
    _draw_city(painter);
    _draw_floor(painter, floor);
    _draw_sleep(painter);
}

void FriendsPlaza::_draw_city(QPainter* painter) const {
    // The painting methods apply the effective tint to each colour themselves, so the scene
    // follows the tint of the control.
    const engine::Tint tint = effective_tint();
    const Layout::Skyline sky = Layout::skyline(size());
    const QColor cyan = ArtPalette::c("cian_2");
    for (const Layout::Star& star : sky.stars)
        painter->fillRect(star.rect, tint.apply(faded(star.cyan ? cyan : QColor(Qt::white), star.alpha)));
    const QColor body = tint.apply(ArtPalette::c("metal_0"));
    const QColor roof = tint.apply(ArtPalette::c("metal_1"));
    const QColor yellow = tint.apply(faded(ArtPalette::c("amarillo"), 0.5));
    const QColor blue = tint.apply(faded(ArtPalette::c("cian_1"), 0.5));
    for (const Layout::Building& b : sky.buildings) {
        painter->fillRect(b.body, body);
        // Painted after the body, because it covers the body's own top two pixel rows.
        painter->fillRect(QRect(b.body.left(), b.body.top(), b.body.width(), 2), roof);
        for (const Layout::Window& w : b.windows)
            painter->fillRect(w.rect, w.yellow ? yellow : blue);
    }
}

void FriendsPlaza::_draw_floor(QPainter* painter, int floor) const {
    const engine::Tint tint = effective_tint();
    const int width = int(size().width());
    painter->fillRect(QRect(0, floor, width, 2), tint.apply(faded(Palette::NEON_CYAN, 0.55)));
    painter->fillRect(QRect(0, floor + 2, width, 4), tint.apply(ArtPalette::c("metal_1")));
    const QColor stud = tint.apply(ArtPalette::c("metal_2"));
    // One stud every 24 px from x = 6: a width of 60 gives studs at 6, 30 and 54. At floor + 3 and
    // 2 px high they leave one pixel of the 4 px band above and below.
    for (int x = 6; x < width; x += 24)
        painter->fillRect(QRect(x, floor + 3, 2, 2), stud);
}

void FriendsPlaza::_draw_sleep(QPainter* painter) const {
    const engine::Tint tint = effective_tint();
    QFont font = theme_qfont();
    font.setPixelSize(10);
    painter->setFont(font);
    // The number of places, not of friends: z_at needs the same count that _layout gave to
    // body_at, or the letters would drift away from the sprites.
    const int n = int(_places.size());
    for (int i = 0; i < _shown.size(); ++i) {
        if (!Layout::is_offline(_shown.at(i).value(wire::key::STATUS).toString()))
            continue;
        for (int k = 0; k < 2; ++k) {
            // Each of the two letters fades as it climbs: at a rise of 0.25 it keeps 0.75 of the
            // colour's alpha, at 1 it is invisible.
            painter->setPen(tint.apply(faded(Palette::TEXT_DIM, 1.0 - Layout::rise(_time, k))));
            painter->drawText(Layout::z_at(i, n, size(), _time, k), QStringLiteral("z"));
        }
    }
}
