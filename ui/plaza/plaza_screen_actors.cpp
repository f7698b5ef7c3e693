/*
 * Keeps the nodes of each figure in the plaza in step with its entry in actors. Bodies and pets
 * live in _world, while names and bubbles live in _labels, whose coordinates are twice as fine.
 * Whatever changes a figure edits its entry, and _place_actor then turns that entry into
 * positions, visibility and drawing order. Snacks and bubbles carry an end on the shared clock
 * time and are dropped when a placing finds it past.
 */
#include "ui/plaza/plaza_screen.h"

#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/sprite.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_walk.h"
#include "ui/arte/plaza_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/tag_stack.h"
#include "ui/palette.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using engine::Label;

namespace {

// Floors instead of truncating, so steps stay even across zero: -0.5 gives -1, where a plain cast
// would give 0.
QPoint whole(QPointF p) { return {int(std::floor(p.x())), int(std::floor(p.y()))}; }

} // namespace

engine::Label* PlazaScreen::tag(const QString& name) const {
    const auto it = actors.constFind(name);
    return it == actors.constEnd() ? nullptr : it->tag;
}

engine::Control* PlazaScreen::bubble(const QString& name) const {
    const auto it = actors.constFind(name);
    return it == actors.constEnd() ? nullptr : it->bubble.data();
}

// ---- figures ----

PlazaActor& PlazaScreen::_add_actor(const QString& player_name, QPointF feet, bool bot,
                                    const QString& look, const QString& pet_name) {
    // Expects a name not yet in actors, since storing over an entry would lose the pointers to its
    // nodes. The returned reference points into actors and must not be used once that entry is
    // removed.
    PlazaActor a;
    a.name = player_name;
    a.feet = feet;
    a.bot = bot;
    a.look = look.isEmpty() ? QStringLiteral("verde") : look;
    a.pet_pos = feet + QPointF(13, 3);
    a.stand_at = feet;
    const QString safe = node_safe(player_name);

    a.holder = new engine::Node(QStringLiteral("Netizen_") + safe);
    a.shadow = new engine::Sprite(_shadow, QStringLiteral("Sombra"));
    a.shadow->set_centered(false);
    a.shadow->setPos(-7, -2);
    a.shadow->set_tint(engine::Tint(1, 1, 1, 0.45f));
    a.holder->add_child(a.shadow);
    a.sprite = new engine::AnimatedSprite(NetizenWalk::frames(a.look), QStringLiteral("Cuerpo"));
    a.sprite->set_centered(false);
    // Puts the feet point at the bottom middle of a figure 16 wide and 24 high, the same body
    // _lift_tags assumes at double size.
    a.sprite->setPos(-8, -24);
    a.holder->add_child(a.sprite);
    a.sprite->play(QStringLiteral("descansar"));
    _world->add_child(a.holder);

    a.pet_holder = new engine::Node(QStringLiteral("Mascota_") + safe);
    a.pet = new engine::Sprite(QImage(), QStringLiteral("Mascota"));
    a.pet->set_centered(false);
    a.pet_holder->add_child(a.pet);
    _world->add_child(a.pet_holder);

    // A bot that shares the player's name still gets a white tag.
    const bool mine = player_name == own_name && !bot;
    a.tag = _outlined(player_name, 8, mine ? Palette::GREEN : QColor(Qt::white));
    a.tag->set_name(QStringLiteral("Nombre_") + safe);
    _labels->add_child(a.tag);

    // Stored before the last steps, which write to the entry: changes made to the local copy after
    // this would be lost.
    PlazaActor& stored = actors[player_name] = a;
    _set_pet(stored, pet_name);
    _style_tag(stored);
    _place_actor(stored);
    return stored;
}

void PlazaScreen::_set_pet(PlazaActor& a, const QString& pet_name) {
    QString pet = pet_name;
    // The name comes with or without its prefix: "mascota:gato" and "gato" both give "gato".
    if (pet.startsWith(QLatin1String("mascota:")))
        pet = pet.mid(8);
    a.pet_name = pet;
    const QString path = QStringLiteral(":/") + MINI_DIR + pet + QStringLiteral(".png");
    QImage picture;
    // No pet, or one without a picture, leaves the image null. That clears the old texture and
    // hides the holder below.
    if (!pet.isEmpty() && QFile::exists(path))
        picture = engine::ResourceLoader::image(path);
    a.pet->set_texture(picture);
    // Stands the picture on the pet's feet point: one 15 wide and 12 high goes to -7, -12.
    if (!picture.isNull())
        a.pet->setPos(-std::floor(picture.width() / 2.0), -picture.height());
    a.pet_holder->setVisible(!picture.isNull() && a.holder->isVisible());
}

void PlazaScreen::_style_tag(PlazaActor& a) {
    // Bots' tags stay plain even when their look carries a name style.
    if (a.bot)
        return;
    CosmeticArt::decorate_name(a.tag, NetizenArt::style(a.look).value(QStringLiteral("nombre")));
}

void PlazaScreen::_restyle(PlazaActor& a, const QString& look, const QString& pet) {
    if (look != a.look) {
        a.look = look;
        // The running animation is read before the frames are swapped and then started again, so a
        // figure that changes look while walking keeps walking.
        const QString animation = a.sprite->animation();
        a.sprite->set_sprite_frames(NetizenWalk::frames(look));
        a.sprite->play(animation.isEmpty() ? QStringLiteral("descansar") : animation);
    }
    _set_pet(a, pet);
    _style_tag(a);
}

void PlazaScreen::_remove_actor(const QString& player_name) {
    const auto it = actors.find(player_name);
    if (it == actors.end())
        return;
    // Body, shadow and snack hang from the holder and go with it. The pet, tag and bubble have
    // other parents and need their own release, all before the entry holding the pointers is
    // erased.
    for (engine::NodeBase* n : {static_cast<engine::NodeBase*>(it->holder),
                                static_cast<engine::NodeBase*>(it->pet_holder),
                                static_cast<engine::NodeBase*>(it->tag)})
        if (n && !n->is_releasing())
            n->release();
    if (it->bubble)
        it->bubble->release();
    actors.erase(it);
}

// ---- drawing the figures where they stand ----

void PlazaScreen::_place_actors() {
    for (PlazaActor& a : actors)
        _place_actor(a);
    // Runs after every figure is placed, since it compares neighbours. Each placing puts the tag
    // back at its base height, so the lifts don't add up from frame to frame.
    _lift_tags();
}

// Tags of figures standing close rise off each other and off the neighbours' bodies; a
// figure's bubble rises with its tag.
void PlazaScreen::_lift_tags() {
    QList<TagStack::Figure> asked;
    QList<TagStack::Nodes> shown;
    for (PlazaActor& a : actors) {
        if (!a.tag || !a.tag->isVisible())
            continue;
        // Brings the feet into label coordinates. Feet at 100, 50 become 200, 100, and the body
        // below spans 184 to 216 across and 52 to 100 down.
        const QPointF feet = QPointF(whole(a.feet)) * 2;
        asked.append({QRectF(a.tag->pos(), a.tag->size()),
                      QRectF(feet.x() - 16, feet.y() - 48, 32, 48), a.feet.y()});
        // Appended together with the entry above, so the same index means the same figure in both
        // lists.
        shown.append({a.tag, a.bubble.data()});
    }
    TagStack::lift(asked, shown);
}

void PlazaScreen::_place_actor(PlazaActor& a) {
    const QPoint feet = whole(a.feet);
    a.holder->setPos(feet);
    // Figures further down the square draw in front of those behind them.
    a.holder->setZValue(feet.y());
    const int lift = a.seated() ? SIT_LIFT : 0;
    // Up is negative, so sitting and dancing both raise the body, while the holder and its drawing
    // order stay at the feet.
    a.sprite->setPos(a.sprite->pos().x(), -24 - lift - a.dance_lift);
    a.shadow->setVisible(!a.seated());
    if (a.snack) {
        if (time > a.snack_until) {
            a.snack->release();
            a.snack = nullptr;
        } else {
            // The two offsets mirror each other for a picture 9 wide: it covers 4 to 13 facing
            // right and -13 to -4 facing left.
            a.snack->setPos(a.facing > 0 ? 4 : -13, -15 - lift);
            a.snack->set_flip(a.facing < 0, false);
        }
    }
    const QPoint pet = whole(a.pet_pos);
    a.pet_holder->setPos(pet);
    a.pet_holder->setZValue(pet.y());
    a.pet_holder->setVisible(!a.pet->texture().isNull() && a.holder->isVisible());
    a.tag->setVisible(a.holder->isVisible());

    const QSizeF t = a.tag->minimum_size();
    a.tag->set_size(t);
    // Centres the tag over the feet, at double scale. With feet at 100, 50 and a tag 40 wide it
    // goes to 180, 34, which is 18 above the top of the body.
    a.tag->setPos(std::round(2.0 * feet.x() - t.width() / 2), 2.0 * feet.y() - 66);
    if (a.bubble && time > a.bubble_until) {
        a.bubble->release();
        a.bubble = nullptr;
    }
    if (a.bubble) {
        const QSizeF b = a.bubble->minimum_size();
        a.bubble->set_size(b);
        // The bubble's lower edge lies 72 above the feet, 6 clear of the tag's top at 66, so
        // taller bubbles grow upwards.
        a.bubble->setPos(std::round(2.0 * feet.x() - b.width() / 2),
                         std::round(2.0 * feet.y() - 72 - b.height()));
    }
}

void PlazaScreen::_give_snack(PlazaActor& a, const QString& snack, double seconds) {
    // A snack without a picture changes nothing: one already in hand stays until its own end.
    const QImage picture = PlazaArt::snack(snack);
    if (picture.isNull())
        return;
    if (a.snack)
        a.snack->release();
    a.snack = new engine::Sprite(picture, QStringLiteral("Snack"));
    a.snack->set_centered(false);
    a.holder->add_child(a.snack);
    a.snack_until = time + seconds;
    // Placed at once, or the snack would sit at the feet until the next pass.
    _place_actor(a);
}

// ---- bubbles ----

double PlazaScreen::bubble_seconds(const QString& text) {
    // Longer texts stay longer, within the two limits. The size counts UTF-16 units, so many emoji
    // count as two characters.
    return std::clamp(BUBBLE_BASE + BUBBLE_PER_CHAR * text.size(), BUBBLE_MIN, BUBBLE_MAX);
}

void PlazaScreen::say(const QString& player_name, const QString& text) {
    PlazaActor* a = actor(player_name);
    if (!a || !a->holder->isVisible() || text.isEmpty())
        return;
    auto* panel = new engine::PanelContainer(QStringLiteral("Burbuja"));
    auto box = Palette::neon_box(Palette::TEXT, QColor::fromRgbF(0.97f, 0.96f, 1.0f, 0.95f), 1, 0.0);
    box->content_margins = QMarginsF(3, 3, 3, 3);
    panel->add_stylebox_override("panel", box);
    panel->set_mouse_filter(MouseFilter::Ignore);
    // Chat is shown exactly as typed: never looked up as a text key, never markup.
    Label* line = _text(text, 8, PlazaArt::c(QStringLiteral("noche")), true);
    line->set_name(QStringLiteral("Texto"));
    if (text.size() > BUBBLE_WRAP_AFTER) {
        line->set_autowrap(true);
        // A text narrower than the limit gets a bubble of its own width. Rounding up keeps a
        // fraction of a unit from forcing an extra line.
        line->set_custom_minimum_size(QSizeF(std::min(BUBBLE_WIDTH, std::ceil(line->text_width())), 0));
    }
    panel->add_child(line);
    _set_bubble(*a, panel, bubble_seconds(text));
}

void PlazaScreen::emote(const QString& player_name, const QString& emote_id) {
    PlazaActor* a = actor(player_name);
    if (!a || !a->holder->isVisible())
        return;
    QString id = emote_id;
    if (id.startsWith(QLatin1String("emote:")))
        id = id.mid(6);
    const QImage picture = CosmeticArt::emote_texture(id);
    if (picture.isNull())
        return;
    auto* image = new engine::TextureRect(picture, QStringLiteral("Emote"));
    image->set_stretch(engine::TextureRect::Stretch::Scale);
    // Doubled to match the label layer, where one unit of the square takes two.
    image->set_custom_minimum_size(QSizeF(picture.size() * 2));
    image->set_mouse_filter(MouseFilter::Ignore);
    _set_bubble(*a, image, EMOTE_SECONDS);
}

void PlazaScreen::_set_bubble(PlazaActor& a, engine::Control* bubble, double seconds) {
    // A figure has one bubble at a time, so a new text or emote replaces the last one and starts
    // its own countdown.
    if (a.bubble)
        a.bubble->release();
    a.bubble = bubble;
    a.bubble_until = time + seconds;
    _labels->add_child(bubble);
    _place_actor(a);
}

// ---- labels over the square ----

engine::Label* PlazaScreen::_text(const QString& text, int font_size, const QColor& color,
                                  bool centered) {
    // Callers pass texts already translated or player names: nothing here is a key.
    Label* l = LobbyUi::plain_label(text, font_size, color,
                                    centered ? Label::HAlign::Center : Label::HAlign::Left);
    // Big texts over the square keep the look asked for, not the title style's outline.
    l->set_theme_type_variation(QString());
    // Labels lie over the square and must let clicks through to it.
    l->set_mouse_filter(MouseFilter::Ignore);
    return l;
}

engine::Label* PlazaScreen::_outlined(const QString& text, int font_size, const QColor& color) {
    Label* l = _text(text, font_size, color, true);
    l->set_outline(4, PlazaArt::c(QStringLiteral("noche")));
    return l;
}

void PlazaScreen::_sign_at(engine::Label* label, QPointF center) {
    _labels->add_child(label);
    const auto place = [label, center] {
        const QSizeF s = label->minimum_size();
        label->set_size(s);
        label->setPos(std::round(center.x() - s.width() / 2), std::round(center.y() - s.height() / 2));
    };
    place();
    // Centres the sign again whenever its minimum size changes. The label is also the connection's
    // context, so the connection ends with it, and the lambda holds copies that outlast this call.
    connect(label, &engine::Control::minimum_size_changed, label, place);
}
