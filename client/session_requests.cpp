// The request helpers the screens call, the practice switch and the setters. All sending goes
// through send(), which hands a running practice the types it plays and the network the rest.
#include "client/session.h"
#include "net/lobby_rules.h"

#include "client/auth_client.h"
#include "client/interface_language.h"
#include "client/practice_match.h"
#include "net/wire.h"

#include <algorithm>

// ---- sending and practice ----

void Session::send(const QString& type, const QJsonObject& data) {
    // Asking for a room again (even the one just left) takes its records again.
    if (type == QLatin1String("unirse_sala") || type == QLatin1String("crear_sala"))
        _leaving_room.clear();
    // A running practice is asked first, so the screens use the same helpers for a practice and a
    // real match. A type it does not handle, such as a shop request it declines, still goes to the
    // network while the practice runs.
    if (_practice && _practice->handles(type)) {
        _practice->send(type, data);
        return;
    }
    // With no network object the request is dropped without a signal; callers get no return value
    // to tell them.
    if (!_net)
        return;
    // A non-empty return is an error code and reaches the screens like an error sent by the
    // server.
    const QString refused = _net->send(type, data);
    if (!refused.isEmpty())
        emit error_received(refused);
}

// These fields are shared by practice and network matches, so both ends of a practice clear them.
// The queue, the room info and pending_result are not touched here.
void Session::_clear_match_fields() {
    _state.match.state = {};
    _state.match.pvp_state = {};
    _state.room.loading = {};
    _state.match.final_result = {};
    _state.match.pvp_result = {};
    _state.account.has_pr_change = false;
}

// The new match is built and checked before the old one is stopped, so a practice that cannot
// start returns false and leaves the current one running with its fields intact.
bool Session::start_practice(const QString& mode) {
    QPointer<Session> self(this);
    auto* practice = new PracticeMatch(
        mode, _state.settings.player_name,
        [self](const PracticeMatch* from, const QJsonObject& message) {
            // The callback holds a QPointer, which turns null if the session is destroyed first.
            // It also passes the sender, so receive_practice can tell the current match from a
            // replaced one.
            if (self)
                self->receive_practice(from, message);
        },
        QJsonObject{
            {wire::key::NETIZEN, my_netizen()},
            {wire::key::EQUIPPED, _state.account.profile.value(wire::key::EQUIPPED).toObject()}},
        practice_bank_path);
    if (!practice->is_valid()) {
        // The code is copied out first because the object that holds it is deleted on the next
        // line.
        const QString code = practice->error();
        delete practice;
        emit error_received(code);
        return false;
    }
    stop_practice();
    mark_tutorial_seen(mode);
    // stop_practice returns early when no practice was running, so the leftovers of a network
    // match are cleared here.
    _clear_match_fields();
    // Otherwise a practice message carrying the abandoned room's code would be dropped as late.
    _abandoned_room.clear();
    // This has to be set before begin(): receive_practice drops whatever does not come from
    // _practice, so messages sent while the match begins would be lost.
    _practice = practice;
    add_child(practice);
    practice->begin();
    return true;
}

void Session::stop_practice() {
    if (!_practice)
        return;
    // The fields are cleared last, which also wipes anything stored by a message that arrives
    // during release(). Without a running practice nothing is cleared, so calling this during a
    // network match leaves its state alone.
    _practice->release();
    _practice = nullptr;
    _clear_match_fields();
}

void Session::receive_practice(const PracticeMatch* from, const QJsonObject& message) {
    // Messages of a stopped or replaced practice end here. The rest take the same route as network
    // messages, bounds check included.
    if (!_practice || from != _practice.data())
        return;
    handle_message(message);
}

// ---- searches and rooms ----

QJsonObject Session::_size_request(int players) const {
    // PVP_SIZE is a marker kept in the same variable as ordinary sizes: it travels as a mode,
    // other sizes as a player count.
    if (players == LobbyRules::PVP_SIZE)
        return {{wire::key::MODE, "pvp"}};
    return {{wire::key::PLAYERS, players}};
}

void Session::search_public(int players) {
    // A non-zero size is what marks a search as running. It is set before sending, with an empty
    // queue, because _on_error recognises a refused search by exactly that pair.
    _state.room.search_size = players;
    _state.room.search_event.clear();
    _state.room.queue = {};
    send(wire::type::FIND_MATCH, _size_request(players));
    emit search_changed();
}

void Session::search_event_match(const QJsonObject& sala) {
    _state.room.search_size = sala.value(wire::key::MODE).toString() == QLatin1String("pvp")
                                  ? LobbyRules::PVP_SIZE
                                  : sala.value(wire::key::PLAYERS).toInt(0);
    const QJsonValue id = sala.value(wire::key::ID);
    // The ID may come as text or as a number and is kept as text for _resume_search. With 15
    // digits 1234567 stays "1234567"; the default precision of 6 would write "1.23457e+06".
    _state.room.search_event =
        id.isString() ? id.toString() : QString::number(id.toDouble(), 'g', 15);
    _state.room.queue = {};
    send(wire::type::FIND_MATCH, {{wire::key::ROOM, id}});
    emit search_changed();
}

void Session::cancel_search() {
    if (_state.room.search_size == 0)
        return;
    // Offline there is nobody to tell, but the search must still end here, or the next welcome
    // would resume it.
    if (_state.connection.online)
        send(wire::type::CANCEL_SEARCH);
    _end_search();
}

void Session::create_room(int players) {
    send(wire::type::CREATE_ROOM, _size_request(players));
}

void Session::invite_to_new_room(int players, const QString& id) {
    // The invitation waits for on_room, which sends it once the server shows this player as host.
    // A refusal with "ocupado" or "tamano_invalido" clears it in _on_error.
    _pending_invite = id;
    send(wire::type::CREATE_ROOM, _size_request(players));
}

void Session::leave_room() {
    if (!_state.room.in_room())
        return;
    // The code is taken before the info is emptied. Until the server confirms the leave, on_room
    // ignores snapshots of this room, which would otherwise put the player back in it.
    _leaving_room = _state.room.code();
    _state.room.info = {};
    send(wire::type::LEAVE_ROOM);
}

// ---- friends ----

void Session::add_friend(const QString& typed_id) {
    // Typed " ab12 " is sent as "AB12"; blank input sends nothing.
    const QString id = typed_id.trimmed().toUpper();
    if (!id.isEmpty())
        send(wire::type::ADD_FRIEND, {{wire::key::PLAYER_ID, id}});
}

void Session::answer_friend_request(const QString& player_id, bool accept) {
    send(wire::type::ANSWER_FRIEND,
         {{wire::key::PLAYER_ID, player_id}, {wire::key::ACCEPT, accept}});
}

void Session::remove_friend(const QString& player_id) {
    send(wire::type::REMOVE_FRIEND, {{wire::key::PLAYER_ID, player_id}});
}

void Session::unblock(const QString& player_id) {
    send(wire::type::UNBLOCK, {{wire::key::PLAYER_ID, player_id}});
}

void Session::leave_game() {
    _delete_match_flag();
    // The code is looked for in the match, then the PvP match, then the loading notice, so leaving
    // also works before the first view arrives. It must be read before the fields below are
    // emptied.
    QString code = _state.match.state.value(wire::key::ROOM).toString();
    if (code.isEmpty())
        code = _state.match.pvp_state.value(wire::key::ROOM).toString();
    if (code.isEmpty())
        code = _state.room.loading.value(wire::key::ROOM).toString();
    // Views and loading notices of this room that are still on their way are dropped by
    // _from_abandoned. An empty code switches that filter off.
    _abandoned_room = code;
    // Sent before stop_practice, so a practice that handles this type receives it; afterwards it
    // would go to the network.
    send(wire::type::LEAVE_ROOM);
    stop_practice();
    // Cleared by hand because stop_practice does nothing when the match came from the network.
    _state.match.state = {};
    _state.match.pvp_state = {};
    _state.room.loading = {};
    _state.room.info = {};
    _state.match.final_result = {};
    _state.match.pvp_result = {};
}

// ---- one message each ----

void Session::pvp_action(const QJsonObject& action) {
    send(wire::type::PVP_ACTION, {{wire::key::ACTION, action}});
}
void Session::send_chat_phrase(int phrase) {
    send(wire::type::CHAT, {{wire::key::PHRASE, phrase}});
}
void Session::send_chat_text(const QString& text) {
    send(wire::type::CHAT, {{wire::key::TEXT, text}});
}
void Session::send_emote(const QString& id) {
    send(wire::type::EMOTE, {{wire::key::ID, id}});
}
void Session::change_name(const QString& name) {
    send(wire::type::CHANGE_NAME, {{wire::key::NAME, name}});
}

void Session::set_netizen(const QString& color, const QJsonObject& slot_map) {
    QJsonObject data = slot_map;
    // Inserted last, so the colour argument wins over a colour key already in slot_map.
    data.insert(wire::key::COLOR, color);
    send(wire::type::NETIZEN, data);
}

void Session::request_shop() {
    send(wire::type::SHOP);
}
void Session::buy(const QString& id) {
    send(wire::type::BUY, {{wire::key::ID, id}});
}
void Session::request_pass() {
    send(wire::type::PASS);
}
void Session::buy_pass() {
    send(wire::type::BUY_PASS);
}
void Session::request_career() {
    send(wire::type::CAREER);
}

void Session::request_ranking(const QString& scope) {
    // The scope is recorded before the early return, so a call made while a request is pending
    // still changes what that request asks for.
    _ranking_scope = scope;
    if (!_state.connection.online || _ranking_pending)
        return;
    // If the last request left at 100 and the interval were 10, a call at 104 would be due at 110
    // and one at 112 would go out at once.
    if (now() - _ranking_sent_at < RANKING_REFRESH) {
        // One delayed request, for whichever scope was asked last when it fires.
        _ranking_pending = true;
        _ranking_due = _ranking_sent_at + RANKING_REFRESH;
        return;
    }
    _ranking_sent_at = now();
    send(wire::type::RANKING, {{wire::key::SCOPE, scope}});
}

void Session::request_salas() {
    if (_state.connection.online)
        send(wire::type::EVENT_ROOMS);
}

void Session::set_country(const QString& code) {
    send(wire::type::COUNTRY, {{wire::key::CODE, code}});
}
void Session::join_institution(const QString& code) {
    send(wire::type::JOIN_INSTITUTION, {{wire::key::CODE, code}});
}
void Session::leave_institution() {
    send(wire::type::LEAVE_INSTITUTION);
}

void Session::request_account_deletion(bool wanted_) {
    send(wanted_ ? QStringLiteral("pedir_borrado") : QStringLiteral("cancelar_borrado"));
}

void Session::enter_plaza(int number) {
    // The wish outlives a lost connection: _on_welcome reads it to enter a plaza again. A number
    // of zero or less sends no plaza key.
    _plaza_wish = true;
    send(wire::type::PLAZA_ENTER,
         number > 0 ? QJsonObject{{wire::key::PLAZA, number}} : QJsonObject());
}

void Session::leave_plaza() {
    // The server is told only if it had placed us in a plaza, but the wish is dropped in both
    // cases, so a reconnection does not go back in.
    if (!_state.plaza.info.isEmpty())
        send(wire::type::PLAZA_LEAVE);
    _plaza_wish = false;
    _state.plaza.info = {};
    _state.plaza.chat_log = {};
}

void Session::send_plaza_move(const QPointF& at) {
    send(wire::type::PLAZA_MOVE, {{wire::key::X, at.x()}, {wire::key::Y, at.y()}});
}
void Session::plaza_sit(int seat) {
    send(wire::type::PLAZA_SIT, {{wire::key::SEAT, seat}});
}
void Session::plaza_stand() {
    send(wire::type::PLAZA_STAND);
}
void Session::plaza_snack(const QString& snack) {
    send(wire::type::PLAZA_SNACK, {{wire::key::SNACK, snack}});
}
void Session::plaza_coin() {
    send(wire::type::PLAZA_COIN);
}
void Session::open_gift() {
    send(wire::type::OPEN_GIFT);
}
void Session::list_plazas() {
    send(wire::type::PLAZA_LIST);
}
void Session::plaza_tap_virus(int id) {
    send(wire::type::PLAZA_VIRUS, {{wire::key::ID, id}});
}

void Session::plaza_invite(const QString& name, const QString& kind) {
    send(wire::type::PLAZA_PAIR, {{wire::key::NAME, name}, {wire::key::KIND, kind}});
}

void Session::plaza_answer(const QString& name, bool accepted) {
    send(wire::type::PLAZA_PAIR_ANSWER, {{wire::key::NAME, name}, {wire::key::YES, accepted}});
}

void Session::send_minigame_points(const QString& game, int points) {
    if (points > 0)
        send(wire::type::MINIGAME_POINTS, {{wire::key::GAME, game}, {wire::key::POINTS, points}});
}

void Session::ask_minigame_records() {
    send(wire::type::MINIGAME_RECORDS);
}

void Session::logout() {
    _delete_match_flag();
    _state.account.career = {};
    // Going offline first cancels retries and any hello still waiting for its ID token, before the
    // account is signed out. It leaves the career and the suspension alone, so both are cleared
    // here.
    go_offline();
    if (_auth)
        _auth->sign_out();
    _state.settings.player_name.clear();
    if (!_state.account.suspension.isEmpty()) {
        _state.account.suspension = {};
        emit suspension_changed();
    }
}

// ---- setters ----

void Session::set_language(const QString& code) {
    // An unknown code falls back to the first language of the list.
    _state.settings.language = LANGUAGES.contains(code) ? code : LANGUAGES.first();
    InterfaceLanguage::apply(_state.settings.language);
    save_settings();
}

void Session::set_master_volume(int value) {
    // Out-of-range values are pulled in, so 130 is stored as 100 and -5 as 0. The value is stored
    // before apply_audio, which takes no argument.
    _state.settings.master_volume = std::clamp(value, 0, 100);
    apply_audio();
    save_settings();
    emit audio_changed();
}

void Session::set_music_volume(int value) {
    _state.settings.music_volume = std::clamp(value, 0, 100);
    apply_audio();
    save_settings();
    emit audio_changed();
}

void Session::set_sfx_volume(int value) {
    _state.settings.sfx_volume = std::clamp(value, 0, 100);
    apply_audio();
    save_settings();
    emit audio_changed();
}

void Session::set_muted(bool value) {
    _state.settings.muted = value;
    apply_audio();
    save_settings();
    emit audio_changed();
}

void Session::set_graphics_quality(const QString& value) {
    // A value outside QUALITIES becomes "media".
    _state.settings.graphics_quality = QUALITIES.contains(value) ? value : QStringLiteral("media");
    apply_graphics();
    save_settings();
    emit graphics_changed();
}

void Session::set_effects_intensity(int value) {
    _state.settings.effects_intensity = std::clamp(value, 0, 100);
    apply_graphics();
    save_settings();
    emit graphics_changed();
}

void Session::set_reduce_motion(bool value) {
    _state.settings.reduce_motion = value;
    apply_graphics();
    save_settings();
    emit graphics_changed();
}

void Session::set_mute_emotes(bool value) {
    _state.settings.mute_emotes = value;
    save_settings();
}

void Session::set_favorite_emotes(const QStringList& ids) {
    // Stored as given: emote_bar skips duplicates and emotes the player does not own each time it
    // reads the list.
    _state.settings.favorite_emotes = ids;
    save_settings();
}

void Session::mark_tutorial_seen(const QString& mode) {
    // start_practice calls this on each successful start; the check spares a settings write when
    // the mode is already marked.
    if (_state.settings.tutorials_seen.contains(mode))
        return;
    _state.settings.tutorials_seen.insert(mode);
    save_settings();
}
