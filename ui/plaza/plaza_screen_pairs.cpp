/*
 * Carries a pair action from the invitation to its end. invite() sends a request for a real player
 * or lets a bot accept locally; play_pair() frees both figures and picks a meeting spot,
 * _pair_meet() polls until the inviter is there or time is up, and _pair_pose() plays the pose,
 * its effects and, for some pairs, _take_photo(). Since the steps are joined by timers, each looks
 * the figures up again by name. paired, pose and pose_until on the two actors carry the state
 * between them.
 */
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "net/plaza_rules.h"
#include "ui/palette.h"
#include "ui/plaza/pair_invitation.h"
#include "ui/plaza/photo_card.h"

#include <QDate>
#include <QPointer>

namespace {
constexpr double BOT_ANSWER = 0.6;
constexpr double MEET_STEP = 0.1;
constexpr double MEET_MOST = 1.6;

// Sets both the pose_until stamp and the timer that ends the pose. It must outlast the effects in
// _pair_pose(): the dance sends its last notes at 3.5 s of 4, and the photo comes at 0.7 s of 2.
double pose_seconds(const QString& kind) {
    if (kind == QLatin1String("baile"))
        return 4.0;
    if (kind == QLatin1String("cinco"))
        return 1.4;
    return 2.0;
}

QString pose_animation(const QString& kind) {
    if (kind == QLatin1String("baile"))
        return QStringLiteral("caminar_abajo");
    if (kind == QLatin1String("cinco"))
        return QStringLiteral("celebrar");
    return QStringLiteral("descansar");
}
} // namespace

void PlazaScreen::invite(const QString& player_name, const QString& kind) {
    PlazaActor* other = actor(player_name);
    PlazaActor* me = own();
    if (!other || !me || other == me || !PlazaRules::is_pair(kind))
        return;
    if (!PlazaGeometry::within(me->feet, other->feet, PlazaRules::PAIR_REACH)) {
        show_toast(QStringLiteral("ERR_PAREJA_LEJOS"));
        return;
    }
    if (!other->bot) {
        if (_session)
            _session->plaza_invite(player_name, kind);
        show_toast(QStringLiteral("PLAZA_INVITE_SENT"), {{"nombre", player_name}});
        return;
    }
    // A bot says yes by itself, on this client only.
    other->paired = true;
    // The bot drops its plan and target, so it does not wander off before it answers.
    other->plan.clear();
    other->target.reset();
    // Another figure could take the same name during the wait, so the nodes are remembered too.
    // They are only compared, never followed, since they may be gone by then.
    const engine::Node* bot_node = other->holder;
    const engine::Node* own_node = me->holder;
    after(BOT_ANSWER, [this, player_name, kind, bot_node, own_node] {
        const PlazaActor* bot = actor(player_name);
        const PlazaActor* mine = own();
        if (!bot || !mine || bot->holder != bot_node || mine->holder != own_node)
            return;
        say(player_name, engine::Tr::t(QStringLiteral("PLAZA_BOT_OK")));
        play_pair(own_name, player_name, kind);
    });
}

void PlazaScreen::_on_invited(const QString& player_name, const QString& kind, double seconds) {
    if (!actor(player_name) || !_invitation)
        return;
    // The sound plays only if the invitation box took the offer.
    if (_invitation->offer(player_name, kind, seconds))
        _play_sound(QStringLiteral("mensaje"));
}

void PlazaScreen::answer_invite(bool accepted) {
    if (_invitation)
        _invitation->answer(accepted);
}

void PlazaScreen::play_pair(const QString& inviter, const QString& partner, const QString& kind) {
    PlazaActor* a = actor(inviter);
    PlazaActor* b = actor(partner);
    if (!a || !b || a == b || !PlazaRules::is_pair(kind))
        return;
    for (PlazaActor* who : {a, b}) {
        if (who->seated())
            _stand(*who);
        who->paired = true;
        who->plan.clear();
        who->target.reset();
    }
    // The inviter stops on the side it comes from: with the partner at x 100, an inviter at 120
    // heads for 116 and one at 90 for 84. Equal positions count as the right side.
    const double side = a->feet.x() >= b->feet.x() ? 16.0 : -16.0;
    const QPointF spot =
        PlazaGeometry::clamp_to_walk(PlazaGeometry::out_of_fountain(b->feet + QPointF(side, 0)));
    // The player's own figure is steered by walk_target and a bot by its target. Another player's
    // figure gets neither, as this client does not move it.
    if (inviter == own_name)
        walk_target = spot;
    else if (a->bot)
        a->target = spot;
    _pair_meet(inviter, partner, kind, 0.0);
}

// The inviter walks up to the meeting spot on the client that moves it; others pose at once.
void PlazaScreen::_pair_meet(const QString& inviter, const QString& partner, const QString& kind,
                             double waited) {
    const PlazaActor* a = actor(inviter);
    const PlazaActor* b = actor(partner);
    if (!a || !b || !is_inside_tree())
        return;
    const bool moved_here = inviter == own_name || a->bot;
    // If walk_target is already cleared and no target is set, the goal becomes the figure's own
    // feet, the distance is 0 and the pose starts.
    const QPointF goal = inviter == own_name && walk_target ? *walk_target
                                                             : a->target.value_or(a->feet);
    // The small margin absorbs the rounding of adding 0.1 over and over, so the wait stays at 16
    // steps. After that the pair poses wherever the inviter stands.
    if (moved_here && waited < MEET_MOST - 1e-9 && PlazaGeometry::distance(a->feet, goal) > 2.0) {
        const engine::Node* a_node = a->holder;
        const engine::Node* b_node = b->holder;
        after(MEET_STEP, [this, inviter, partner, kind, waited, a_node, b_node] {
            const PlazaActor* x = actor(inviter);
            const PlazaActor* y = actor(partner);
            if (x && y && x->holder == a_node && y->holder == b_node)
                _pair_meet(inviter, partner, kind, waited + MEET_STEP);
        });
        return;
    }
    _pair_pose(inviter, partner, kind);
}

void PlazaScreen::_pair_pose(const QString& inviter, const QString& partner, const QString& kind) {
    PlazaActor* a = actor(inviter);
    PlazaActor* b = actor(partner);
    if (!a || !b)
        return;
    // The walk may have run out of time short of the spot; without clearing the goals the figure
    // would walk on during its pose.
    if (inviter == own_name)
        walk_target.reset();
    if (inviter == own_name || a->bot)
        a->target.reset();
    // The two face each other; at equal x the inviter looks right and the partner left.
    const int facing = b->feet.x() >= a->feet.x() ? 1 : -1;
    const double until = time + pose_seconds(kind);
    for (auto [who, face] : {std::pair{a, facing}, std::pair{b, -facing}}) {
        who->facing = face;
        who->heading = QStringLiteral("lado");
        who->pose = kind;
        who->pose_until = until;
        if (who->sprite)
            who->sprite->play(pose_animation(kind));
    }
    const QPointF middle = (a->feet + b->feet) / 2.0;
    if (kind == QLatin1String("cinco")) {
        after(0.25, [this, middle] {
            _burst(middle - QPointF(0, 15), Palette::YELLOW, 10);
            _spark(middle - QPointF(0, 15));
            _play_sound(QStringLiteral("acierto"));
        });
    } else if (kind == QLatin1String("baile")) {
        _play_sound(QStringLiteral("acierto"));
        // Eight rounds of notes, from 0 to 3.5 s. Looking the actors up each time puts the notes
        // over where they stand now and skips one who has left.
        for (int i = 0; i < 8; ++i)
            after(0.5 * i, [this, inviter, partner] {
                for (const QString& name : {inviter, partner})
                    if (const PlazaActor* d = actor(name))
                        _note(d->feet + QPointF(rng.randf_range(-6.0, 6.0), -30.0));
            });
    } else {
        after(0.7, [this, inviter, partner, middle] {
            _play_sound(QStringLiteral("click"));
            // The photo is taken only where the player is one of the pair; on other clients a
            // white burst takes its place.
            if (inviter == own_name || partner == own_name)
                _take_photo(inviter, partner);
            else
                _burst(middle - QPointF(0, 14), Qt::white, 10);
        });
    }
    // The pose ends on the screen's clock; a figure replaced or paired again is left alone.
    after(pose_seconds(kind), [this, inviter, partner, until] {
        // until doubles as a mark for this pose. Comparing doubles exactly works because the same
        // value was stored in both actors and never recomputed.
        for (const QString& name : {inviter, partner})
            if (PlazaActor* p = actor(name); p && p->pose_until == until) {
                p->paired = false;
                p->pose.clear();
            }
    });
}

// Reads the square back for exactly one drawn frame without the HUD, then opens the card.
void PlazaScreen::_take_photo(const QString& inviter, const QString& partner) {
    const PlazaActor* a = actor(inviter);
    const PlazaActor* b = actor(partner);
    if (!a || !b || !tree())
        return;
    const QPointF point = (a->feet + b->feet) / 2.0 - QPointF(0, 14);
    QList<QPointer<engine::Control>> hidden;
    // Only what is visible now is hidden and remembered, so nothing that was already hidden gets
    // shown afterwards.
    for (engine::Control* c : {find<engine::Control>(QStringLiteral("Interfaz")),
                               static_cast<engine::Control*>(_notices),
                               static_cast<engine::Control*>(_toast), popup.data()})
        if (c && c->isVisible()) {
            c->hide();
            hidden.append(c);
        }
    // The grab waits for the next frame so that the hiding has taken effect, and the controls come
    // back in the same call.
    tree()->call_next_frame(this, [this, hidden, point, inviter, partner] {
        const QSizeF view = tree()->sceneRect().size();
        const QImage frame = tree()->grab(view.toSize());
        for (const QPointer<engine::Control>& c : hidden)
            if (c)
                c->show();
        // The stage uses two units per art pixel, hence the doubled point, which is the middle of
        // the pair, 14 above their feet.
        const QPointF centre = _stage->mapToScene(point * 2.0);
        const QSizeF box = PhotoCard::PICTURE;
        const QImage picture = PhotoCard::cut(
            frame, QRectF(centre - QPointF(box.width() / 2, box.height() / 2), box), view);

        auto* flash = new engine::Panel(QStringLiteral("Flash"));
        flash->add_stylebox_override("panel", engine::StyleBoxFlat::make(Qt::white));
        flash->set_full_rect();
        flash->set_mouse_filter(MouseFilter::Ignore);
        add_child(flash);
        QPointer<engine::Panel> guard = flash;
        // The flash fades over 0, 0.06, 0.12 and 0.18 s and is removed at 0.24 s. It is added
        // after the grab, so it is not in the picture.
        const double steps[] = {0.9, 0.6, 0.3, 0.0};
        for (int i = 0; i < 4; ++i)
            after(0.06 * i, [guard, steps, i] {
                if (guard)
                    guard->setOpacity(steps[i]);
            });
        after(0.24, [this, guard, picture, inviter, partner] {
            if (guard)
                guard->release();
            // The player may have left or begun a game during the flash; the picture is then
            // dropped instead of opening over the game.
            if (!is_inside_tree() || playing)
                return;
            auto* card = new PhotoCard(picture, inviter, partner, number, QDate::currentDate());
            connect(card, &PhotoCard::notice, this, [this](const QString& key) { show_toast(key); });
            connect(card, &PlazaPopup::closed, this, &PlazaScreen::close_popup);
            open_popup(card, QStringLiteral("foto"));
        });
    });
}
