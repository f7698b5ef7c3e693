// Every message that reaches the client, from the network or from the practice match, passes
// through handle_message: one handler per type updates the state fields and raises the signal.
#include "client/session.h"

#include "client/auth_client.h"
#include "client/message_bounds.h"
#include "core/cosmetics.h"
#include "core/json_util.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "net/wire_limits.h"

#include <QHash>

namespace {

QString text(const QJsonObject& m, const QString& key, const QString& fallback = {}) {
    return json::text_of(m.value(key), fallback);
}

int whole(const QJsonObject& m, const QString& key, int fallback = 0) {
    return int(json::int_of(m, key, fallback));
}

// A missing coordinate reads as 0.0, so a handler gets a complete point.
QPointF point_of(const QJsonObject& m) {
    return {json::to_number(m.value(wire::key::X), 0.0),
            json::to_number(m.value(wire::key::Y), 0.0)};
}

// A value that is not an array gives an empty list. An entry that is not a string becomes an empty
// string and keeps its place.
QStringList ids_of(const QJsonValue& list) {
    QStringList out;
    for (const QJsonValue& v : list.toArray())
        out.append(v.toString());
    return out;
}

using Handler = void (*)(Session& s, const QJsonObject& m);

// A national or institutions page holds for the country it was made for: once the profile names
// another one (a country chosen, changed or cleared), the page is forgotten until the next reply,
// so no screen shows "choose your country" to a player who just chose one.
bool forget_other_country_pages(QJsonObject& rankings, const QJsonObject& profile) {
    // A profile without the country key says nothing about the country, so the pages stay. A key
    // that is present but empty means a cleared country and does count.
    if (!profile.contains(wire::key::COUNTRY))
        return false;
    const QString country = profile.value(wire::key::COUNTRY).toString();
    bool forgot = false;
    for (const char* scope : {"nacional", "instituciones"}) {
        const QJsonValue page = rankings.value(scope);
        // A page made for "ES" goes when the profile says "MX" or "", and a page made with no
        // country goes once one is chosen, since a missing key reads as "". A scope with no page
        // yet is not an object and is skipped.
        if (page.isObject() && page.toObject().value(wire::key::COUNTRY).toString() != country) {
            rankings.remove(scope);
            forgot = true;
        }
    }
    // The caller raises ranking_changed only on true, so a profile update that keeps the country
    // does not refresh the rankings.
    return forgot;
}

} // namespace

// The table of handlers, built once.
struct SessionRouting {
    static const QHash<QString, Handler>& table();
};

// Runs each message through the same steps: note the time, check the bounds, perhaps raise the
// frame rate, then call the handler for its type. Practice messages arrive through
// receive_practice and get the same checks.
void Session::handle_message(const QJsonObject& message) {
    // Any message counts as heard, the heartbeat's echo included.
    _last_heard = now();
    const QString type = message.value(wire::TYPE).toString();
    // Nothing from the network decides how much a screen does or keeps.
    const QString broken = MessageBounds::check(message);
    // A rejected message has already counted as heard, because it still shows that the server is
    // alive; the heartbeat will not drop the connection over it.
    if (!broken.isEmpty()) {
        // The type is cut before logging because it is the sender's text and may be of any length.
        qWarning("Session: mensaje \"%s\" descartado: %s", qUtf8Printable(type.left(WireLimits::CODE)),
                 qUtf8Printable(broken));
        return;
    }
    // Match messages keep the frame rate up on the match tables.
    if (MATCH_MESSAGES.contains(type) && MATCH_SCREENS.contains(current_screen()))
        wake(MATCH_AWAKE);
    const auto& handlers = SessionRouting::table();
    // A type with no handler is ignored without an error, so a message this client does not know
    // does no harm to the session.
    const auto it = handlers.constFind(type);
    if (it != handlers.constEnd())
        it.value()(*this, message);
}

// leave_game sets the abandoned code and start_practice clears it. The empty test matters because
// a message without a room reads as "", which would otherwise equal an empty code and be thrown
// away.
bool Session::_from_abandoned(const QJsonObject& message) const {
    // With no abandoned room nothing is late, whatever the message carries.
    return !_abandoned_room.isEmpty() && text(message, wire::key::ROOM) == _abandoned_room;
}

// Size, event and queue go together: a size left behind would be searched again after a
// reconnection, and an event left behind would turn that search into an event search.
void Session::_end_search() {
    _state.room.search_size = 0;
    _state.room.search_event.clear();
    _state.room.queue = {};
    emit search_changed();
}

void Session::_set_events(const QJsonArray& list) {
    _state.economy.events.clear();
    for (const QJsonValue& v : list)
        _state.economy.events.append(v.toString());
    // Only the first event of the list sets the festive look; an empty list passes an empty
    // string. The wrapping object lets text() read the entry.
    if (services.set_festive)
        services.set_festive(list.isEmpty() ? QString()
                                            : text(QJsonObject{{"e", list.first()}}, "e"));
    emit events_changed();
}

// Builds one notice out of several cosmetics and an optional amount of bits, then keeps it with
// the recent ones. The names are joined with commas into the "lista" slot of the translated text.
void Session::add_notice(const QString& key, const QStringList& ids, qint64 bits_, bool kinds_) {
    // The kinds are gathered in a pass of their own because a name gets its kind in brackets only
    // if the whole notice spans more than one. With kinds_ false the list stays empty and no name
    // is marked.
    QStringList kinds;
    for (const QString& id : ids)
        if (kinds_ && !kinds.contains(Cosmetics::kind(id)))
            kinds.append(Cosmetics::kind(id));
    QStringList names;
    for (const QString& id : ids) {
        // The display_name service wins when it is set; otherwise the name comes from the
        // translations.
        const QString name = services.display_name ? services.display_name(id)
                                                    : engine::Tr::t(Cosmetics::name_key(id));
        // A kind "marco" gives the key COSM_TYPE_MARCO. If that key has no translation the plain
        // name is used, so a raw key is not shown.
        const QString kind_key = QStringLiteral("COSM_TYPE_") + Cosmetics::kind(id).toUpper();
        if (kinds.size() > 1 && engine::Tr::instance().has(kind_key))
            names.append(QStringLiteral("%1 (%2)").arg(name, engine::Tr::t(kind_key)));
        else
            names.append(name);
    }
    if (bits_ > 0)
        names.append(engine::Tr::t(QStringLiteral("NOTICE_BITS"), {{"n", QString::number(bits_)}}));
    // No IDs and no bits leave nothing to say, so neither a notice nor a signal follows. Bits
    // alone are enough for a notice.
    if (names.isEmpty())
        return;
    _state.notices.texts.append(engine::Tr::t(key, {{"lista", names.join(", ")}}));
    _state.notices.items.append(ids);
    // Texts and items are added and trimmed in step, oldest first. Trimming only one of them would
    // pair a text with the wrong items.
    while (_state.notices.texts.size() > NOTICES_KEPT) {
        _state.notices.texts.removeFirst();
        _state.notices.items.removeFirst();
    }
    emit notices_changed();
}

// Runs when the server accepts the hello. State is set before the signals that announce it, and
// the requests that depend on being online come at the end.
void Session::_on_welcome(const QJsonObject& m) {
    // Online; a maintenance countdown of the old connection ends.
    _state.connection.online = true;
    // A negative deadline means no countdown, so the signal is raised only when one was running.
    if (_state.connection.maintenance_deadline >= 0) {
        _state.connection.maintenance_deadline = -1.0;
        emit maintenance_changed();
    }
    // The connection is established; the server took us out of any waiting room when the old
    // one dropped, so a leave still unanswered has nothing left to wait for.
    _retries = 0;
    _leaving_room.clear();
    // A negative loss time means no loss is open. With the retries also at zero, a later drop is
    // judged only by the reconnect window, counted from that new loss.
    _loss_time = -1.0;
    // Who the server says we are.
    if (m.contains(wire::key::NAME))
        _state.settings.player_name = text(m, wire::key::NAME);
    // A key the welcome leaves out keeps the value already held.
    if (m.contains(wire::key::PLAYER_ID))
        _state.account.player_id = text(m, wire::key::PLAYER_ID);
    if (m.contains(wire::key::PROFILE))
        _state.account.profile = m.value(wire::key::PROFILE).toObject();
    // The calendar events.
    _set_events(m.value(wire::key::EVENTS).toArray());
    // The profile and the connection are announced.
    emit profile_changed(_state.account.profile);
    // Listeners of these two signals can still see the old match fields, which are cleared further
    // down. Code that needs to know whether the match goes on should wait for welcomed, raised
    // after that step.
    emit connection_changed(true);
    // A new session has no match to return to.
    const bool reconnected = m.value(wire::key::RECONNECTED).toBool();
    if (!reconnected) {
        _state.match.state = {};
        _state.match.pvp_state = {};
        _state.room.loading = {};
    }
    // The welcome itself.
    emit welcomed(reconnected);
    // The crash report of the last run, once.
    if (!_crash_report.isEmpty()) {
        send(wire::type::CRASH_REPORT, {{wire::key::ROOM, _crash_report}});
        _crash_report.clear();
    }
    // A search survives the reconnection; sent again once the welcome is fully handled.
    if (_state.room.search_size != 0)
        call_deferred([this] { _resume_search(); });
    // The plaza is entered again when wanted.
    _state.plaza.info = {};
    // The old info is emptied first, so the plaza counts as not entered until the server's reply
    // arrives. No number is sent, so the reply may name another plaza than before.
    if (_plaza_wish)
        send(wire::type::PLAZA_ENTER);
}

void Session::_resume_search() {
    // This runs deferred, so everything is checked again: by now the search may have been
    // cancelled, the connection lost, or a room or match may have arrived. Searching then would
    // pull the player out of step with the server.
    if (_state.room.search_size == 0 || !_state.connection.online || !_state.room.info.isEmpty() ||
        in_game() || in_pvp())
        return;
    // The event is tested first because an event search sets the size too; going by size alone
    // would resume it as an ordinary search.
    if (!_state.room.search_event.isEmpty())
        send(wire::type::FIND_MATCH, {{wire::key::ROOM, _state.room.search_event}});
    else
        send(wire::type::FIND_MATCH, _size_request(_state.room.search_size));
}

void Session::_on_error(const QJsonObject& m) {
    const QString code = text(m, wire::key::CODE);
    // 1.-3. The account errors end the connection.
    if (code == QLatin1String("version_incompatible")) {
        // Set before going offline; from then on go_online only repeats the signal and does not
        // connect. There is no return here, so the code is also reported as an error at the end.
        _state.connection.update_required = true;
        go_offline();
        emit update_required_changed();
    }
    // Going offline drops the wish to be connected. A plain disconnection would start the
    // automatic retry and reconnect this client.
    if (code == QLatin1String("sesion_en_otro_lugar"))
        go_offline();
    if (code == QLatin1String("cuenta_suspendida")) {
        // Stored before go_offline, which does not clear it, so the screens can still show the
        // reason and the end time. Only logout empties it here.
        _state.account.suspension =
            QJsonObject{{wire::key::REASON, text(m, wire::key::REASON)},
                        {wire::key::UNTIL, json::to_number(m.value(wire::key::UNTIL), 0.0)}};
        go_offline();
        emit suspension_changed();
        // The suspension has its own signal, so it returns before the general error is raised.
        return;
    }
    // A search the server refused before queueing it.
    static const QStringList search_refusals = {"ocupado", "tamano_invalido", "pvp_no_disponible",
                                                "evento_no_disponible", "mantenimiento"};
    // An empty queue means the server has not confirmed the search yet, so the refusal must be for
    // it. Once queued, the same "ocupado" answers some other request and the search goes on. A
    // search resumed after a loss is covered too, since the disconnection empties the queue.
    if (_state.room.search_size != 0 && _state.room.queue.isEmpty() &&
        search_refusals.contains(code))
        _end_search();
    // The room to invite into will not come.
    if (code == QLatin1String("ocupado") || code == QLatin1String("tamano_invalido"))
        _pending_invite.clear();
    // Rate limits are not worth a message.
    static const QStringList quiet = {"ranking_muy_rapido", "emote_muy_rapido",
                                      "moneda_muy_rapida"};
    if (!quiet.contains(code))
        emit error_received(code);
}

// ---- the table ----

// The handlers' way to the private state they change.
class SessionAccess {
public:
    static void welcome(Session& s, const QJsonObject& m) { s._on_welcome(m); }
    static void error(Session& s, const QJsonObject& m) { s._on_error(m); }
    static void end_search(Session& s) { s._end_search(); }
    static bool late(const Session& s, const QJsonObject& m) { return s._from_abandoned(m); }
    static void write_flag(Session& s, const QString& code) { s._write_match_flag(code); }
    static void delete_flag(Session& s) { s._delete_match_flag(); }
    static void set_events(Session& s, const QJsonArray& list) { s._set_events(list); }
    // These three return references, so clearing or assigning through them changes the session
    // itself, not a copy.
    static QString& pending_invite(Session& s) { return s._pending_invite; }
    static QString& leaving_room(Session& s) { return s._leaving_room; }
    static bool& plaza_wish(Session& s) { return s._plaza_wish; }
};

namespace {

void on_room(Session& s, const QJsonObject& m) {
    QString& leaving = SessionAccess::leaving_room(s);
    // After leaving "ABCD", a snapshot of "ABCD" is dropped, while one of "WXYZ" passes and ends
    // the wait.
    if (!leaving.isEmpty() && text(m, wire::key::CODE) == leaving)
        return; // sent before the server read our "salir_sala"
    leaving.clear();
    // Compared before the info is overwritten. An update of the same room keeps its chat, and a
    // different room, or the first one after none, starts with an empty log.
    if (text(m, wire::key::CODE) != text(s.edit().room.info, wire::key::CODE))
        s.edit().room.chat_log = {};
    s.edit().room.info = m;
    // Being in a room ends the search. No search_changed is raised here; room_changed is the
    // signal that tells the screens.
    s.edit().room.queue = {};
    s.edit().room.search_size = 0;
    QString& invite = SessionAccess::pending_invite(s);
    // Only the host sends the invitation, but it is cleared either way. It belongs to the first
    // room that arrives, and a leftover would be sent from some later room.
    if (!invite.isEmpty() && m.value(wire::key::YOU_ARE_HOST).toBool())
        s.send(wire::type::INVITE, {{wire::key::PLAYER_ID, invite}});
    invite.clear();
    emit s.room_changed(m);
}

void on_chat(Session& s, const QJsonObject& m) {
    // The entry is built from the known fields, so extra keys in the message are not kept in the
    // log.
    QJsonObject entry{{wire::key::NAME, text(m, wire::key::NAME)}};
    if (m.contains(wire::key::TEXT))
        entry.insert(wire::key::TEXT, text(m, wire::key::TEXT));
    else
        entry.insert(wire::key::PHRASE, whole(m, wire::key::PHRASE));
    // The presence of the plaza key, not its value, picks both the log here and the signal below.
    // The two tests must agree, or a line would be stored in one chat and announced in the other.
    QJsonArray& log =
        m.contains(wire::key::PLAZA) ? s.edit().plaza.chat_log : s.edit().room.chat_log;
    log.append(entry);
    // The oldest lines go first, so the log holds at most CHAT_LOG_SIZE entries after each
    // message.
    while (log.size() > Session::CHAT_LOG_SIZE)
        log.removeFirst();
    if (m.contains(wire::key::PLAZA))
        emit s.plaza_chat_received(entry);
    else
        emit s.chat_received(entry);
}

// The view of a running match: stored, the search and loading over, the flag file following.
void on_view(Session& s, const QJsonObject& m, QJsonObject& field, const char* final_phase) {
    s.edit().room.loading = {};
    s.edit().room.search_size = 0;
    s.edit().room.queue = {};
    // The field is a reference into the session's state, so this one assignment updates either the
    // match or the PvP match, whichever the caller chose.
    field = m;
    // The two modes name their last phase differently, "terminada" and "finished", so the caller
    // passes the word. Each earlier view writes the flag with the room's code; the last one
    // deletes it, as there is no match left to return to.
    if (text(m, wire::key::PHASE) == QLatin1String(final_phase))
        SessionAccess::delete_flag(s);
    else
        SessionAccess::write_flag(s, text(m, wire::key::ROOM));
}

} // namespace

const QHash<QString, Handler>& SessionRouting::table() {
    // A function-local static is filled on the first call and shared afterwards. The entries are
    // plain function pointers, so a lambda here cannot capture anything: what a handler needs must
    // come through the session or the message.
    static const QHash<QString, Handler> handlers = {
        {wire::type::WELCOME,
         [](Session& s, const QJsonObject& m) { SessionAccess::welcome(s, m); }},
        {wire::type::ERROR, [](Session& s, const QJsonObject& m) { SessionAccess::error(s, m); }},
        {wire::type::HEARTBEAT, [](Session&, const QJsonObject&) {}},
        {wire::type::ROOM, on_room},
        {wire::type::QUEUED,
         [](Session& s, const QJsonObject& m) {
             // A filled queue also tells _on_error that the search was accepted. The size now
             // comes from the server's answer and replaces the one set locally.
             s.edit().room.queue = m;
             s.edit().room.search_size = whole(m, wire::key::PLAYERS);
             emit s.search_changed();
         }},
        {wire::type::SEARCH_CANCELLED,
         [](Session& s, const QJsonObject&) { SessionAccess::end_search(s); }},
        {wire::type::LEFT_ROOM,
         [](Session& s, const QJsonObject& m) {
             s.edit().room.info = {};
             s.edit().room.loading = {};
             // The server has answered the leave, so snapshots with this code are accepted again.
             SessionAccess::leaving_room(s).clear();
             const QString reason = text(m, wire::key::REASON);
             // Only the player's own leave removes the match views. With any other reason they
             // stay, and the screens learn the reason from the signal.
             if (reason == QLatin1String("saliste")) {
                 if (s.in_game())
                     s.edit().match.state = {};
                 if (s.in_pvp())
                     s.edit().match.pvp_state = {};
             }
             emit s.left_room(reason);
         }},
        {wire::type::LOADING,
         [](Session& s, const QJsonObject& m) {
             // A late notice would bring back the loading state and rewrite the flag that
             // leave_game has just deleted.
             if (SessionAccess::late(s, m))
                 return;
             s.edit().room.search_size = 0;
             s.edit().room.queue = {};
             s.edit().room.loading = m;
             SessionAccess::write_flag(s, text(m, wire::key::ROOM));
             emit s.loading_changed(m);
         }},
        {wire::type::STATE,
         [](Session& s, const QJsonObject& m) {
             if (SessionAccess::late(s, m))
                 return;
             // The view is stored before the signal, so listeners that read the session see the
             // same state they are handed.
             on_view(s, m, s.edit().match.state, "terminada");
             emit s.state_changed(m);
         }},
        {wire::type::PVP_STATE,
         [](Session& s, const QJsonObject& m) {
             if (SessionAccess::late(s, m))
                 return;
             on_view(s, m, s.edit().match.pvp_state, "finished");
             emit s.pvp_state_changed(m);
         }},
        {wire::type::PVP_EVENT,
         [](Session& s, const QJsonObject& m) {
             if (SessionAccess::late(s, m))
                 return;
             // A start clears the last result and the rating change, so an end screen cannot show
             // those of the previous match. The end is stored whole, and other kinds are only
             // passed on.
             const QString kind = text(m, wire::key::KIND);
             if (kind == QLatin1String("partida_iniciada")) {
                 s.edit().match.pvp_result = {};
                 s.edit().account.has_pr_change = false;
             } else if (kind == QLatin1String("fin")) {
                 s.edit().match.pvp_result = m;
             }
             emit s.pvp_event(m);
         }},
        {wire::type::EVENT,
         [](Session& s, const QJsonObject& m) {
             // Same steps as the PvP event, but the result goes to final_result, so the two modes
             // do not overwrite each other's.
             const QString kind = text(m, wire::key::KIND);
             if (kind == QLatin1String("partida_iniciada")) {
                 s.edit().match.final_result = {};
                 s.edit().account.has_pr_change = false;
             } else if (kind == QLatin1String("fin")) {
                 s.edit().match.final_result = m;
             }
             emit s.game_event(m);
         }},
        {wire::type::HINT,
         [](Session& s, const QJsonObject& m) {
             emit s.hint_received(text(m, wire::key::TEXT), text(m, wire::key::IMAGE));
         }},
        {wire::type::EVENT_ROOMS,
         [](Session& s, const QJsonObject& m) {
             // Only as many as a list can show.
             QJsonArray rooms = m.value(wire::key::ROOMS).toArray();
             // Extra rooms are cut from the end, so the server's first ones stay.
             while (rooms.size() > WireLimits::EVENT_ROOMS)
                 rooms.removeLast();
             s.edit().room.salas = rooms;
             emit s.salas_changed();
         }},
        {wire::type::PENDING_RESULT,
         [](Session& s, const QJsonObject& m) {
             // Stored as well as announced, so a screen opened later can still read it.
             s.edit().match.pending_result = m;
             emit s.pending_result_received(m);
         }},
        {wire::type::MATCH_ANNULLED,
         [](Session& s, const QJsonObject& m) {
             // The flag goes with the match, since an annulled match cannot be returned to.
             SessionAccess::delete_flag(s);
             s.edit().room.loading = {};
             s.edit().match.state = {};
             s.edit().match.pvp_state = {};
             // The annulment is stored as a pending result marked ANNULLED, so both cases are read
             // from the same field.
             s.edit().match.pending_result =
                 QJsonObject{{wire::key::MODE, text(m, wire::key::MODE)},
                             {wire::key::ANNULLED, true},
                             {wire::key::REASON, text(m, wire::key::REASON)}};
             emit s.match_annulled();
         }},
        {wire::type::INVITATION,
         [](Session& s, const QJsonObject& m) { emit s.invitation_received(m); }},
        {wire::type::EVENTS,
         [](Session& s, const QJsonObject& m) {
             SessionAccess::set_events(s, m.value(wire::key::EVENTS).toArray());
         }},
        {wire::type::SHOP,
         [](Session& s, const QJsonObject& m) {
             s.edit().economy.shop = m;
             // The arrival time is on the session's own clock, so the age of the page is now()
             // minus this value.
             s.edit().economy.shop_received_at = s.now();
             emit s.shop_changed();
         }},
        {wire::type::PASS,
         [](Session& s, const QJsonObject& m) {
             s.edit().economy.battle_pass = m;
             s.edit().economy.pass_received_at = s.now();
             emit s.pass_changed();
         }},
        {wire::type::CAREER,
         [](Session& s, const QJsonObject& m) {
             s.edit().account.career = m.value(wire::key::CAREER).toObject();
             emit s.career_changed();
         }},
        {wire::type::LEAGUE_TITLE,
         [](Session& s, const QJsonObject& m) {
             const QJsonArray items = m.value("items").toArray();
             // The last argument turns on the kind in brackets, used when the prizes are of
             // different kinds.
             s.add_notice(QStringLiteral("NOTICE_LEAGUE_TITLE"), ids_of(items), 0, true);
             emit s.gift_received(items);
         }},
        {wire::type::PURCHASE,
         [](Session& s, const QJsonObject& m) { emit s.purchase_done(text(m, wire::key::ID)); }},
        {wire::type::PRIZES,
         [](Session& s, const QJsonObject& m) {
             const QJsonArray items = m.value("items").toArray();
             const int amount = whole(m, wire::key::BITS);
             // Two items and 50 bits make a single notice: both names, followed by the translated
             // bits text with n set to 50.
             s.add_notice(QStringLiteral("NOTICE_REWARDS"), ids_of(items), amount);
             emit s.rewards_received(items, amount);
         }},
        {wire::type::PLAZA,
         [](Session& s, const QJsonObject& m) {
             // An update of the same plaza keeps its chat. After a welcome the info is empty and
             // its number reads as 0, so entering plaza 3 clears the old log.
             if (whole(m, wire::key::NUMBER) != whole(s.edit().plaza.info, wire::key::NUMBER))
                 s.edit().plaza.chat_log = {};
             s.edit().plaza.info = m;
             emit s.plaza_changed(s.edit().plaza.info);
         }},
        {wire::type::PLAZA_OUT,
         [](Session& s, const QJsonObject& m) {
             s.edit().plaza.info = {};
             s.edit().plaza.chat_log = {};
             const QString reason = text(m, wire::key::REASON);
             // Leaving for a room also ends the wish, so a later welcome does not enter the plaza
             // again. For other reasons the wish stays.
             if (reason == QLatin1String("sala"))
                 SessionAccess::plaza_wish(s) = false;
             // The empty object comes first, so listeners drop the plaza before they hear why it
             // was left.
             emit s.plaza_changed(QJsonObject());
             emit s.plaza_left(reason);
         }},
        {wire::type::PLAZA_ARRIVAL,
         [](Session& s, const QJsonObject& m) {
             emit s.plaza_player_joined(m.value(wire::key::PLAYER).toObject());
         }},
        {wire::type::PLAZA_DEPARTURE,
         [](Session& s, const QJsonObject& m) {
             emit s.plaza_player_left(text(m, wire::key::NAME));
         }},
        {wire::type::PLAZA_MOVE,
         [](Session& s, const QJsonObject& m) {
             emit s.plaza_moved(text(m, wire::key::NAME), point_of(m));
         }},
        {wire::type::PLAZA_ACTION,
         [](Session& s, const QJsonObject& m) { emit s.plaza_action(m); }},
        {wire::type::PLAZAS,
         [](Session& s, const QJsonObject& m) {
             emit s.plazas_listed(m.value(wire::key::LIST).toArray());
         }},
        {wire::type::PLAZA_RAID, [](Session& s, const QJsonObject& m) { emit s.plaza_attack(m); }},
        {wire::type::PLAZA_VIRUS,
         [](Session& s, const QJsonObject& m) {
             emit s.plaza_viruses(m.value(wire::key::VIRUS).toArray());
         }},
        {wire::type::PLAZA_VIRUS_HIT,
         [](Session& s, const QJsonObject& m) { emit s.plaza_virus_hit(m); }},
        {wire::type::PLAZA_INVITATION,
         [](Session& s, const QJsonObject& m) {
             // A missing time limit reads as 10 seconds.
             emit s.plaza_invited(text(m, wire::key::NAME), text(m, wire::key::KIND),
                                  json::to_number(m.value(wire::key::SECONDS), 10.0));
         }},
        {wire::type::PLAZA_PAIR_DECLINED,
         [](Session& s, const QJsonObject& m) {
             emit s.plaza_pair_declined(text(m, wire::key::NAME));
         }},
        {wire::type::MINIGAME_RECORDS,
         [](Session& s, const QJsonObject& m) {
             s.edit().plaza.minigame_tables = m.value(wire::key::TABLES).toObject();
             emit s.minigame_records_changed(s.edit().plaza.minigame_tables,
                                             text(m, wire::key::GAME), whole(m, wire::key::PLACE));
         }},
        {wire::type::EMOTE,
         [](Session& s, const QJsonObject& m) {
             // A plaza emote is identified by name alone and skips the abandoned-room test, which
             // concerns only matches.
             if (m.contains(wire::key::PLAZA)) {
                 emit s.plaza_emote_received(text(m, wire::key::NAME), text(m, wire::key::ID));
                 return;
             }
             if (SessionAccess::late(s, m))
                 return;
             // The fallback is -1 rather than the usual 0, so a missing player is not taken for
             // player 0.
             emit s.emote_received(whole(m, wire::key::PLAYER, -1), text(m, wire::key::ID),
                                   text(m, wire::key::NAME));
         }},
        {wire::type::MOVE,
         [](Session& s, const QJsonObject& m) {
             emit s.player_moved(text(m, wire::key::NAME), point_of(m));
         }},
        {wire::type::STAMP, [](Session& s, const QJsonObject& m) { emit s.stamp_received(m); }},
        {wire::type::GIFT,
         [](Session& s, const QJsonObject& m) {
             const QJsonArray items = m.value("items").toArray();
             s.add_notice(QStringLiteral("NOTICE_GIFT"), ids_of(items));
             emit s.gift_received(items);
         }},
        {wire::type::GRANT,
         [](Session& s, const QJsonObject& m) {
             const QString kind = text(m, wire::key::KIND);
             // VALUE holds an ID for a cosmetic and an amount for bits. The single ID is wrapped
             // in an array to share gift_received with the gifts; bits give only a notice, and an
             // amount of 0 gives none.
             if (kind == QLatin1String("cosmetico")) {
                 const QString id = text(m, wire::key::VALUE);
                 s.add_notice(QStringLiteral("NOTICE_GRANT"), {id});
                 emit s.gift_received(QJsonArray{id});
             } else if (kind == QLatin1String("bits")) {
                 s.add_notice(QStringLiteral("NOTICE_GRANT"), {}, whole(m, wire::key::VALUE));
             }
         }},
        {wire::type::PROFILE,
         [](Session& s, const QJsonObject& m) {
             s.edit().account.profile = m.value(wire::key::PROFILE).toObject();
             // The key's presence decides, not its value: a change of 0 still counts as a change.
             // Without the key the flag turns false and the amount reads as 0.
             s.edit().account.has_pr_change = m.contains(wire::key::PR_CHANGE);
             s.edit().account.pr_change = whole(m, wire::key::PR_CHANGE);
             // Called after the new profile is stored, and it edits the rankings in place. The
             // ranking signal comes first, so the outdated pages are gone when profile_changed
             // arrives.
             if (forget_other_country_pages(s.edit().social.rankings, s.edit().account.profile))
                 emit s.ranking_changed();
             emit s.profile_changed(s.edit().account.profile);
         }},
        {wire::type::RANKING,
         [](Session& s, const QJsonObject& m) {
             // A reply without a scope counts as "global". Each scope keeps its own latest page,
             // and only the global one is copied to the separate ranking field.
             const QString scope = text(m, wire::key::SCOPE, QStringLiteral("global"));
             s.edit().social.rankings.insert(scope, m);
             if (scope == QLatin1String("global"))
                 s.edit().social.ranking = m;
             emit s.ranking_changed();
         }},
        {wire::type::FRIENDS,
         [](Session& s, const QJsonObject& m) {
             s.edit().social.friends = m;
             emit s.friends_changed();
         }},
        {wire::type::FRIEND_REQUEST,
         [](Session& s, const QJsonObject& m) { emit s.friend_request_received(m); }},
        {wire::type::FRIEND_REQUEST_SENT,
         [](Session& s, const QJsonObject& m) {
             emit s.friend_request_sent(text(m, wire::key::NAME));
         }},
        {wire::type::REPORT_SENT,
         [](Session& s, const QJsonObject& m) { emit s.report_sent(text(m, wire::key::NAME)); }},
        {wire::type::BLOCK_DONE,
         [](Session& s, const QJsonObject& m) { emit s.block_done(text(m, wire::key::NAME)); }},
        {wire::type::MODERATION_WARNING,
         [](Session& s, const QJsonObject& m) {
             emit s.moderation_warning(text(m, wire::key::REASON));
         }},
        {wire::type::CHAT, on_chat},
        {wire::type::INVITATION_SENT,
         [](Session& s, const QJsonObject& m) {
             emit s.invitation_sent(text(m, wire::key::PLAYER_ID));
         }},
        {wire::type::NAME_CHANGED,
         [](Session& s, const QJsonObject& m) {
             // change_name only sends the request; the name changes here, once the server confirms
             // it, so a refused name leaves the old one in place.
             s.edit().settings.player_name = text(m, wire::key::NAME);
             // There may be no auth client. When there is one, it keeps its own copy of the name,
             // which has to be updated and saved too.
             if (AuthClient* auth = s.auth()) {
                 auth->display_name = s.edit().settings.player_name;
                 auth->save_name();
             }
             s.save_settings();
             emit s.name_changed(s.edit().settings.player_name);
         }},
        {wire::type::MAINTENANCE,
         [](Session& s, const QJsonObject& m) {
             const double seconds = json::to_number(m.value(wire::key::SECONDS), -1.0);
             // A negative or missing time cancels the countdown. At 200 on the session clock, 60
             // seconds give a deadline of 260; a time of 0 gives 200, which is due now but not
             // cancelled.
             s.edit().connection.maintenance_deadline = seconds < 0 ? -1.0 : s.now() + seconds;
             emit s.maintenance_changed();
         }},
    };
    return handlers;
}
