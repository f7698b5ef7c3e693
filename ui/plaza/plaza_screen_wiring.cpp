/*
 * Ties the plaza screen to the session: it enters the plaza, then turns the session's signals into
 * figures, toasts, popups and changes of screen. A snapshot rebuilds the people, and the later
 * join, leave, move and action messages adjust that picture one figure at a time. Messages about
 * the own player are mostly skipped, since the screen moves that figure itself. Changes in who is
 * present end in _people_changed, which lets the bots and the header follow.
 */
#include "ui/plaza/plaza_screen.h"

#include "net/plaza_rules.h"

#include "ui/found_match.h"
#include "ui/plaza/plaza_popups.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/panel_container.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/components/notice_card.h"
#include "ui/components/reward_popup.h"
#include "ui/components/screen_exit.h"
#include "ui/main_lobby/notifications.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_spots.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>

namespace {

// Both coordinates must be numbers. With only one present the whole fallback is used, so a real x
// is never paired with a default y.
QPointF point_of(const QJsonObject& o, QPointF fallback) {
    if (!o.value(wire::key::X).isDouble() || !o.value(wire::key::Y).isDouble())
        return fallback;
    return {o.value(wire::key::X).toDouble(), o.value(wire::key::Y).toDouble()};
}

QString look_of(const QJsonObject& o) {
    const QString look = o.value(wire::key::COLOR).toString();
    return look.isEmpty() ? QStringLiteral("verde") : look;
}

} // namespace

QString PlazaScreen::festive_now() { return NetizenArt::festive_now(); }

// Lists the current event's catalogue items that the session does not own yet. With no event or no
// session the list is empty, which callers read as no gift.
QStringList PlazaScreen::gift_waiting(const Session* session) {
    const QString event = festive_now();
    if (event.isEmpty() || !session)
        return {};
    const QString origin = QStringLiteral("regalo:") + event;
    QStringList out;
    for (const CosmeticItem& item : Cosmetics::CATALOG) {
        const QString id = QString::fromLatin1(item.id);
        // Origins are compared whole, event name included, so gifts of another event do not count.
        if (QLatin1String(item.origen) == origin && !session->owns(id))
            out.append(id);
    }
    return out;
}

// ---- start ----

void PlazaScreen::_start() {
    if (!_session)
        return;
    // The signals are connected before the plaza is asked for, so the answer finds its listener.
    _connect_session();
    // Runs before the snapshot is applied, because the gift hint there depends on whether the gift
    // is visible.
    _refresh_gift();
    if (_session->plaza().info.isEmpty()) {
        _session->enter_plaza();
        show_toast(QStringLiteral("PLAZA_ENTERING"));
    } else {
        // The session may already hold a plaza when the screen opens; it is then drawn at once,
        // without asking again.
        _apply_snapshot(_session->plaza().info);
    }
    _session->ask_minigame_records();
    Screens::warm_up({Screens::PRIVATE_ROOMS, Screens::GAME, Screens::PVP, Screens::LOADING,
                      Screens::MAIN_LOBBY});
}

// Session signals go to members of this screen; with the screen as context object, Qt drops the
// connections when it is destroyed.
void PlazaScreen::_connect_session() {
    Session* s = _session;
    connect(s, &Session::plaza_changed, this, &PlazaScreen::_apply_snapshot);
    // The big screen and the action button write texts of their own: again in the new language.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this, [this] {
        _refresh_screen();
        if (_hud)
            _hud->set_action(PlazaSpots::action_text(near));
    });
    connect(s, &Session::plaza_left, this, [this](const QString& reason) {
        // Taken out for a room: the room, loading or match state routes the screen.
        if (reason != QLatin1String("sala"))
            _go(Screens::MAIN_LOBBY);
    });
    connect(s, &Session::plaza_player_joined, this, &PlazaScreen::_on_joined);
    connect(s, &Session::plaza_player_left, this, &PlazaScreen::_on_left);
    connect(s, &Session::plaza_moved, this, &PlazaScreen::_on_moved);
    connect(s, &Session::plaza_action, this, &PlazaScreen::_on_action);
    connect(s, &Session::plaza_chat_received, this, &PlazaScreen::_on_chat);
    connect(s, &Session::plaza_emote_received, this, &PlazaScreen::emote);
    connect(s, &Session::plazas_listed, this, &PlazaScreen::_on_list);
    connect(s, &Session::plaza_pair_declined, this, [this](const QString& player_name) {
        show_toast(QStringLiteral("PLAZA_PAIR_DECLINED"), {{"nombre", player_name}});
    });
    connect(s, &Session::minigame_records_changed, this, &PlazaScreen::_on_records);
    connect(s, &Session::gift_received, this, &PlazaScreen::_on_gift);
    connect(s, &Session::profile_changed, this, &PlazaScreen::_refresh_gift);
    connect(s, &Session::error_received, this, &PlazaScreen::_on_error);
    connect(s, &Session::room_changed, this, &PlazaScreen::_on_room);
    connect(s, &Session::loading_changed, this, [this] { _found(Screens::LOADING); });
    FoundMatch::follow(this, s, [this](const QString& path) { _found(path); });
    connect(s, &Session::connection_changed, this, &PlazaScreen::_on_connection);
    _connect_activities();
    connect(s, &Session::search_changed, this, [this] {
        // A found room clears the search size before it arrives: what counts is that a search
        // was showing.
        if (_session && _session->room().search_size != 0)
            search_showing = true;
        else if (!found)
            search_showing = false;
    });
}

// ---- the snapshot ----

void PlazaScreen::_apply_snapshot(const QJsonObject& plaza) {
    // Without the own name there is nothing to place the player by: kept as it is.
    if (plaza.isEmpty() || plaza.value(wire::key::YOUR_NAME).toString().isEmpty())
        return;
    // The hint is shown once per screen, at the first snapshot that arrives while the gift is
    // visible.
    if (!gift_hinted && _gift && _gift->isVisible()) {
        gift_hinted = true;
        auto* cards = new NoticeCard();
        cards->set_top(_hud->notices_bottom());
        add_child(cards);
        cards->push_key(QStringLiteral("PLAZA_GIFT_HINT"), PlazaArt::gift());
    }
    const int new_number = plaza.value(wire::key::NUMBER).toInt();
    const QString new_name = plaza.value(wire::key::YOUR_NAME).toString();
    // Only when both plaza and name are unchanged does the own figure survive the rebuild;
    // otherwise it is made anew with the rest.
    const bool same = new_number == number && new_name == own_name;
    // keys() returns a separate list, so removing actors inside the loop does not disturb it.
    for (const QString& name : actors.keys()) {
        const PlazaActor& a = actors[name];
        if (!a.bot && !(same && name == own_name))
            _remove_actor(name);
    }
    number = new_number;
    own_name = new_name;
    for (const QJsonValue& value : plaza.value(wire::key::PLAYERS).toArray()) {
        const QJsonObject person = value.toObject();
        const QString name = person.value(wire::key::NAME).toString();
        if (name.isEmpty())
            continue;
        // A real person takes over the name of a bot, whose figure has to go before the lookup
        // below.
        if (PlazaActor* a = actor(name); a && a->bot)
            _remove_actor(name);
        const QPointF at = point_of(person, JOIN_DEFAULT);
        PlazaActor* a = actor(name);
        if (!a)
            a = &_add_player(person, at);
        else if (a->seated())
            a->seat = -1;
        a->feet = at;
        // The pet jumps along with its owner; otherwise it would glide across the plaza from the
        // old place.
        a->pet_pos = at;
        a->target.reset();
        // Seat 0 is a real seat, so a missing value has to become -1 rather than 0.
        const int seat = person.value(wire::key::SEAT).toInt(-1);
        if (seat >= 0)
            _sit(*a, seat);
    }
    if (const PlazaActor* me = own())
        last_sent = me->feet;
    _hide_toast_if(QStringLiteral("PLAZA_ENTERING"));
    // A goal tapped before the snapshot would pull the player away from the place the hub has just
    // given.
    walk_target.reset();
    _people_changed();
    // Without raid data this passes an empty object, which clears any raid still on screen.
    _raid_snapshot(plaza.value("ataque").toObject());
}

PlazaActor& PlazaScreen::_add_player(const QJsonObject& person, QPointF feet) {
    PlazaActor& a = _add_actor(person.value(wire::key::NAME).toString(), feet, false, look_of(person),
                               person.value(wire::key::PET).toString());
    const QString snack = person.value(wire::key::SNACK).toString();
    // The snack lasts for the seconds the hub reports, or the full SNACK_SECONDS when it gives
    // none.
    if (!snack.isEmpty())
        _give_snack(a, snack, person.value("snack_segundos").toDouble(SNACK_SECONDS));
    return a;
}

// ---- arrivals, departures, moves ----

void PlazaScreen::_on_joined(const QJsonObject& player) {
    const QString name = player.value(wire::key::NAME).toString();
    if (name.isEmpty() || name == own_name)
        return;
    // An older figure or a bot with this name goes first, so the count below does not include the
    // newcomer twice.
    _remove_actor(name);
    // A plaza holds SIZE people, the player included: an arrival past that is not shown.
    if (people() >= PlazaRules::SIZE)
        return;
    PlazaActor& a = _add_player(player, ARRIVAL);
    // The newcomer appears at the arrival point and walks to the reported position instead of
    // starting there.
    a.target = point_of(player, JOIN_DEFAULT);
    _flash_portal();
    _people_changed();
}

void PlazaScreen::_on_left(const QString& player_name) {
    if (player_name == own_name || !actors.contains(player_name))
        return;
    _remove_actor(player_name);
    _flash_portal();
    _people_changed();
}

void PlazaScreen::_on_moved(const QString& player_name, const QPointF& at) {
    PlazaActor* a = actor(player_name);
    if (!a || player_name == own_name)
        return;
    // Moved off the bench by the hub: no stand-up step, the figure walks from where it sits.
    if (a->seated() && PlazaGeometry::distance(at, PlazaGeometry::seat_point(a->seat)) > SEAT_KEEP)
        a->seat = -1;
    // A long jump is applied at once, pet included. A shorter one becomes a walking target, so
    // ordinary updates look like steps.
    if (PlazaGeometry::distance(at, a->feet) > TELEPORT) {
        a->feet = at;
        a->pet_pos = at;
        a->target.reset();
    } else {
        a->target = at;
    }
}

// Whoever else needs to know that the plaza's people changed hooks in here.
void PlazaScreen::_people_changed() {
    // The bots are synced before the header is refreshed, so the header sees the final set of
    // figures.
    _sync_bots();
    _refresh_head();
}

// ---- actions ----

void PlazaScreen::_on_action(const QJsonObject& action) {
    const QString kind = action.value(wire::key::KIND).toString();
    const QString name = action.value(wire::key::NAME).toString();
    // Pairs are handled before the lookup because they involve two names, which play_pair receives
    // as they came.
    if (kind == QLatin1String("pareja")) {
        // The own copy too: the pair is played when the hub says so.
        play_pair(name, action.value(wire::key::WITH).toString(), action.value(wire::key::PAIR).toString());
        return;
    }
    PlazaActor* a = actor(name);
    if (!a)
        return;
    const bool mine = name == own_name;
    // The own figure is skipped for sitting, standing, snacks and coins; standing up, for one, was
    // already played in _read_input.
    if (kind == QLatin1String("sentarse") && !mine) {
        const int seat = action.value(wire::key::SEAT).toInt(-1);
        // A missing seat arrives as -1 and is turned away here, before a bot is moved for it.
        if (!PlazaGeometry::valid_seat(seat))
            return;
        // A bot on the bench makes room before the person sits down.
        _kick_bot(seat);
        _sit(*a, seat);
    } else if (kind == QLatin1String("levantarse") && !mine) {
        _stand(*a);
    } else if (kind == QLatin1String("snack") && !mine) {
        _give_snack(*a, action.value(wire::key::SNACK).toString(),
                    action.value(wire::key::SECONDS).toDouble(SNACK_SECONDS));
    } else if (kind == QLatin1String("moneda") && !mine) {
        _throw_coin(*a);
    } else if (kind == QLatin1String("estilo")) {
        // The own copy is applied as well: nothing else would show the new look before the
        // next snapshot, while everyone else already sees it.
        const QString look = action.value(wire::key::COLOR).toString();
        // An empty colour keeps the current look, but the pet is passed on as it came, so a
        // missing one becomes an empty name.
        _restyle(*a, look.isEmpty() ? a->look : look, action.value(wire::key::PET).toString());
    }
}

void PlazaScreen::_on_chat(const QJsonObject& entry) {
    const QString name = entry.value("nombre").toString();
    // Free text wins over a phrase number. A phrase is translated here, so it is read in the
    // language of this player: 3 becomes CHAT_3.
    if (entry.contains("texto"))
        say(name, entry.value("texto").toString());
    else if (entry.value("frase").isDouble())
        say(name, engine::Tr::t(QStringLiteral("CHAT_%1").arg(entry.value("frase").toInt())));
    // An open chat popup is opened again so that it takes in the new entry.
    if (_popups && _popups->kind() == QLatin1String("chat"))
        _open_chat();
}

// ---- records and gifts ----

void PlazaScreen::_on_records(const QJsonObject& tables, const QString& game, int place) {
    _refresh_screen();
    _refresh_records(tables);
    // The toast is only for a placing; a plain refresh of the tables comes with a place of 0 or
    // less.
    if (place > 0)
        show_toast(QStringLiteral("PLAZA_RECORD_PLACE"),
                   {{"juego", engine::Tr::t(QStringLiteral("MINI_NAME_") + game.toUpper())},
                    {"puesto", place}});
}

void PlazaScreen::_refresh_gift() {
    if (_gift)
        _gift->setVisible(!gift_waiting(_session).isEmpty());
}

void PlazaScreen::_on_gift(const QJsonArray& items) {
    // The gift disappears at once instead of waiting for the next profile change to call
    // _refresh_gift.
    if (_gift)
        _gift->setVisible(false);
    if (!_session)
        return;
    // The notices are copied to the notifications before they are taken from the session; the
    // other way round their texts could be gone.
    Notifications::add(_session, _session->notices().texts);
    _session->take_notices();
    QStringList ids;
    // An entry may be an object with an id or the bare id itself.
    for (const QJsonValue& v : items)
        ids.append(v.isObject() ? v.toObject().value("id").toString() : v.toString());
    // Beyond GIFTS_WAITING a gift gets no popup of its own.
    if (_gifts_waiting.size() < GIFTS_WAITING)
        _gifts_waiting.append(ids);
    // Only one popup opens at a time; with one already up, the new gift waits in the queue.
    if (!_gift_popup)
        _open_next_gift();
}

// Opens the oldest waiting gift and links its closing to this same method, so the queue empties
// one popup after another and stops when nothing is left.
void PlazaScreen::_open_next_gift() {
    if (_gifts_waiting.isEmpty())
        return;
    RewardPopup* popup = RewardPopup::open_on(this, _gifts_waiting.takeFirst());
    _gift_popup = popup;
    // Forgetting the spot makes the next _check_me see a change if the player stands at one, and
    // the action button is written again.
    connect(popup, &QObject::destroyed, this, [this] { near.clear(); });
    connect(popup, &RewardPopup::closed, this, &PlazaScreen::_open_next_gift);
}

// ---- errors and routing ----

void PlazaScreen::_on_error(const QString& code) {
    if (code == QLatin1String("sin_ataque"))
        return; // a tap that reached the server after the raid ended
    // The own figure may already have sat down on screen when the hub refuses the seat, so it gets
    // up again; the toast below still says why.
    if (code == QLatin1String("asiento_ocupado"))
        if (PlazaActor* me = own())
            _stand(*me);
    show_toast(ServerErrorText::key(code));
}

// An empty room means there is none to enter, so the screen stays.
void PlazaScreen::_on_room(const QJsonObject& room) {
    if (room.isEmpty())
        return;
    // A room the player has just asked to leave is not one to go back to.
    if (_session && !_session->abandoned_room().isEmpty() &&
        room.value(wire::key::CODE).toString() == _session->abandoned_room())
        return;
    _found(Screens::PRIVATE_ROOMS);
}

void PlazaScreen::_on_connection(bool online) {
    ScreenExit::follow_connection(_session, online, [this](const QString& path) { _go(path); });
}
