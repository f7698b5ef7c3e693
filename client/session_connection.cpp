// Keeping the client connected: the first connection with one retry, a fresh ID token in every
// hello, the heartbeat that notices a silent server, reconnection after a loss (fast, then
// slow, then giving up), quiet background mode and the idle frame rate on phones.
#include "client/session.h"

#include "client/auth_client.h"
#include "engine/scene_tree.h"
#include "net/wire.h"

#include <QFile>

#include <algorithm>
#include <cmath>

void Session::go_online() {
    if (_state.connection.update_required) {
        emit update_required_changed();
        return;
    }
    _wanted = true;
    _retries = FIRST_ATTEMPTS;
    _start_attempt();
}

void Session::_forget_connection_state() {
    _state.room.info = {};
    _state.plaza.info = {};
    _plaza_wish = false;
    _state.plaza.chat_log = {};
    _state.room.queue = {};
    _state.room.search_size = 0;
    _state.social.ranking = {};
    _state.social.rankings = {};
    _state.social.friends = {};
    _pending_invite.clear();
    _state.match.state = {};
    _state.match.pvp_state = {};
    _state.room.loading = {};
}

void Session::go_offline() {
    _wanted = false;
    _state.connection.online = false;
    _loss_time = -1.0;
    _stop_retry();
    // A hello still waiting for its ID token must not reach a later connection.
    ++_hello_generation;
    // Forgotten first, so the drop's disconnection finds nothing left to announce.
    _forget_connection_state();
    if (_net) {
        _net->drop();
        _net->token.clear();
    }
}

bool Session::is_reconnecting() const {
    return _wanted && !_state.connection.online;
}

double Session::reconnecting_for() const {
    if (!is_reconnecting() || _loss_time < 0)
        return 0.0;
    return std::max(0.0, now() - _loss_time);
}

void Session::retry_now() {
    if (!is_reconnecting())
        return;
    _stop_retry();
    _retries = std::max(_retries, 1);
    _start_attempt();
}

void Session::give_up_reconnecting() {
    _delete_match_flag();
    go_offline();
}

void Session::_start_attempt() {
    ++_hello_generation;
    if (_net)
        _net->connect_to(_state.settings.server_url);
}

void Session::_start_retry(double seconds) {
    _retry_at = now() + seconds;
}

void Session::_on_connected() {
    const int generation = _hello_generation;
    if (!_auth || !_auth->is_configured()) {
        _net->hello(_state.settings.player_name);
        return;
    }
    QPointer<Session> self(this);
    _auth->id_token([self, generation](const QString& id_token) {
        if (!self || generation != self->_hello_generation)
            return;
        if (id_token.isEmpty()) {
            emit self->error_received(QStringLiteral("sesion_invalida"));
            self->go_offline();
            emit self->connection_changed(false);
            return;
        }
        self->_net->hello(self->_state.settings.player_name, id_token);
    });
}

void Session::_on_disconnected() {
    // The room and the queue belong to the connection.
    const bool was_online = _state.connection.online;
    _state.connection.online = false;
    _state.room.info = {};
    _state.room.queue = {};
    // An established connection was lost.
    if (was_online) {
        _loss_time = now();
        emit connection_changed(false);
    }
    // 3.-5. Retry, fast or slow, or give up.
    const bool reconnecting =
        _loss_time >= 0 && now() - _loss_time < _state.connection.reconnect_window;
    if (_wanted && (_retries > 0 || reconnecting)) {
        _retries = std::max(0, _retries - 1);
        const bool slow = reconnecting && now() - _loss_time > RECONNECT_FAST_FOR;
        _start_retry(slow ? RECONNECT_DELAY_SLOW : RECONNECT_DELAY);
    } else if (_wanted) {
        _loss_time = -1.0;
        _wanted = false;
        _state.room.search_size = 0;
        emit connection_changed(false);
    }
    // A kept search lost its queue.
    if (_state.room.search_size != 0)
        emit search_changed();
}

void Session::_on_heartbeat() {
    _heartbeat_at = now() + HEARTBEAT_EVERY;
    if (!_state.connection.online || _state.connection.in_background)
        return;
    if (now() - _last_heard > SILENCE_TIMEOUT) {
        _net->drop();
        return;
    }
    _net->send(wire::type::HEARTBEAT);
}

void Session::wake(double seconds) {
    _awake_until = std::max(_awake_until, now() + seconds);
    if (!tree() || _state.connection.in_background)
        return;
    engine::FrameClock* clock = tree()->clock();
    if (clock->max_fps() != top_fps())
        clock->set_max_fps(top_fps());
}

void Session::set_background(bool value) {
    if (value == _state.connection.in_background)
        return;
    _state.connection.in_background = value;
    if (value) {
        if (tree())
            tree()->clock()->set_max_fps(BACKGROUND_FPS);
        if (services.set_low_processor)
            services.set_low_processor(true);
        if (services.set_bus)
            services.set_bus(MASTER_BUS,
                             _state.settings.master_volume > 0
                                 ? 20.0 * std::log10(_state.settings.master_volume / 100.0)
                                 : -80.0,
                             true);
        if (_state.connection.online)
            send(wire::type::BACKGROUND, {{"activo", true}});
        return;
    }
    if (services.set_low_processor)
        services.set_low_processor(_options.low_processor_default);
    apply_graphics();
    apply_audio();
    if (_state.connection.online) {
        send(wire::type::BACKGROUND, {{"activo", false}});
        send(wire::type::REQUEST_STATE);
        send(wire::type::HEARTBEAT);
        // Unless the server answers within RESUME_PROBE, the next heartbeat finds the silence
        // over the limit and drops the connection.
        _last_heard = now() - (SILENCE_TIMEOUT - RESUME_PROBE);
        _heartbeat_at = now() + RESUME_PROBE;
    } else if (_wanted && _net && !_net->is_open()) {
        _stop_retry();
        _retries = std::max(_retries, 1);
        _start_attempt();
    }
}

void Session::_pace_frames() {
    if (!_options.phone || _state.connection.in_background || !tree())
        return;
    const QString screen = current_screen();
    int cap = top_fps();
    if (!FULL_FPS_SCREENS.contains(screen) && now() > _awake_until)
        cap = std::min(top_fps(), BUSY_SCREENS.contains(screen) ? BUSY_IDLE_FPS : IDLE_FPS);
    tree()->clock()->set_max_fps(cap);
}
