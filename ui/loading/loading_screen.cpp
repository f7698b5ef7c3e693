/*
 * Runs the wait between a room and its table as a small state machine driven by session signals
 * and the frame clock. _enter_tree() either leaves at once or picks the target scene, starts its
 * background load, builds the nodes and connects the signals. From then on _show_info() adds seats
 * and schedules their ready marks, while _process() polls the load, reports it and moves the bar.
 * _all_ready() runs its stamp once, guarded by _stamped, and _going marks a departure under way,
 * after which new infos and further starts are ignored.
 */
#include "ui/loading/loading_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/label.h"
#include "engine/offscreen_view.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/loading/loading_bar.h"
#include "ui/loading/loading_status.h"
#include "ui/kit/lobby_ui.h"
#include "ui/components/screen_exit.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <cmath>

using engine::ResourceLoader;

LoadingScreen::LoadingScreen() : engine::Control(QStringLiteral("LoadingScreen")) {
    set_full_rect();
}

QStringList LoadingScreen::ASSETS() {
    QStringList out;
    for (const char* name : {"cartel", "monstruo", "monstruo_parpadeo"})
        out << QString::fromLatin1(ART).arg(QLatin1String(name));
    return out;
}

QString LoadingScreen::row_key(const QJsonObject& seat, int index) {
    // The index keeps two seats with the same name apart: "Ana#0" and "Ana#1".
    return seat.value(wire::key::NAME).toString() + "#" + QString::number(index);
}

engine::PanelContainer* LoadingScreen::row(int index) const {
    return index >= 0 && index < _row_order.size() ? _rows.value(_row_order.at(index)) : nullptr;
}

LoadingStatus* LoadingScreen::status(int index) const {
    engine::PanelContainer* r = row(index);
    return r ? r->find<LoadingStatus>(QStringLiteral("Estado")) : nullptr;
}

void LoadingScreen::_enter_tree() {
    // Building and connecting happen once; entering the tree again must not add a second set of
    // nodes and connections.
    if (_entered)
        return;
    _entered = true;
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    // A missing session gives an empty info and so takes the early exit below; past that exit
    // _session is known to be set, which _connect_session() relies on.
    const QJsonObject info = _session ? _session->room().loading : QJsonObject();
    // 1. The loading phase ended before this screen opened: straight on, nothing built.
    if (info.isEmpty()) {
        // A next screen equal to this one would only open the loading screen again, so it falls
        // back to the lobby, as an empty one does.
        const QString next = _session ? _session->game_screen() : QString();
        _leave(!next.isEmpty() && next != QLatin1String(Screens::LOADING) ? next
                                                                           : Screens::MAIN_LOBBY);
        return;
    }
    // 2. The table's scene starts loading unless it is cached or on its way already.
    _target = info.value(wire::key::MODE).toString() == QLatin1String("pvp") ? Screens::PVP : Screens::GAME;
    Screens::warm_up({_target});
    // 3. Otherwise the screen itself, its first tip and the match-found sound.
    _build();
    // Needs the nodes from _build(): it writes the mode line, adds rows to _seats and may go
    // straight on to the stamp if everyone is ready already.
    _show_info(info);
    _intro();
    // Gives 0 to 11; _show_tip() adds 1, so the keys run from LOADING_TIP_1 to LOADING_TIP_12.
    _tip = int(QRandomGenerator::global()->bounded(TIPS));
    _show_tip(false);
    _connect_session();
    _play(QStringLiteral("encontrada"));
    set_process(true);
}

void LoadingScreen::_connect_session() {
    Session* s = _session;
    // The screen is the receiver or context of these connections, so Qt drops them when it is
    // destroyed and no lambda runs on a dead screen.
    connect(s, &Session::loading_changed, this, &LoadingScreen::_show_info);
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this, [this] {
        if (!_info.isEmpty())
            _show_mode();
    });
    // Either kind of match state starts the departure; later states stop at the _going check in
    // _start().
    connect(s, &Session::state_changed, this, [this] { _start(); });
    connect(s, &Session::pvp_state_changed, this, [this] { _start(); });
    connect(s, &Session::left_room, this, [this] { _leave(Screens::MAIN_LOBBY); });
    connect(s, &Session::connection_changed, this, [this](bool online) {
        ScreenExit::follow_connection(_session, online, [this](const QString& path) { _leave(path); });
    });
    // A welcome that is not a resumption (the server restarted) has ended the loading phase
    // without telling us: no start will come, so the lobby takes over.
    connect(s, &Session::welcomed, this, [this](bool resumed) {
        if (!resumed && _session && _session->room().loading.isEmpty())
            _leave(Screens::MAIN_LOBBY);
    });
}

// Two keys and a count in one line: built again when the language changes.
void LoadingScreen::_show_mode() {
    // The line joins a kind and a size, so no single key can stand for it. A duel shows a fixed
    // text, other modes the number of seats; an event takes precedence over a public room.
    const bool duel = _info.value(wire::key::MODE).toString() == QLatin1String("pvp");
    const QString kind = _info.value(wire::key::EVENT).toBool()    ? QStringLiteral("LOADING_KIND_EVENT")
                         : _info.value(wire::key::PUBLIC).toBool() ? QStringLiteral("LOADING_KIND_PUBLIC")
                                                           : QStringLiteral("LOADING_KIND_PRIVATE");
    const QString size = duel ? engine::Tr::t(QStringLiteral("LOADING_PVP"))
                              : engine::Tr::t(QStringLiteral("LOADING_PLAYERS"),
                                              {{"n", int(_info.value(wire::key::PLAYERS).toArray().size())}});
    _mode->set_text(engine::Tr::t(kind) + QStringLiteral(" \u00b7 ") + size);
}

void LoadingScreen::_play(const QString& effect) {
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(effect);
    // Emitted even when the tree has no Sound node, so a listener sees the request either way.
    emit sound_played(effect);
}

// ---- the info ----

void LoadingScreen::_show_info(const QJsonObject& info) {
    // An empty info leaves the last one on screen, and once a departure has begun the seats no
    // longer change.
    if (info.isEmpty() || _going)
        return;
    _info = info;
    const bool duel = info.value(wire::key::MODE).toString() == QLatin1String("pvp");
    const QJsonArray seats = info.value(wire::key::PLAYERS).toArray();
    _show_mode();

    for (int i = 0; i < seats.size(); ++i) {
        const QJsonObject seat = seats.at(i).toObject();
        const QString key = row_key(seat, i);
        // Infos repeat seats already shown, so a row is built the first time its key appears and
        // found again afterwards.
        if (!_rows.contains(key)) {
            // In a duel the "VS" goes in just before the second seat's row, which puts it between
            // the two.
            if (duel && i == 1) {
                auto* vs = LobbyUi::label(QString(), 22, Palette::YELLOW,
                                          engine::Label::HAlign::Center);
                vs->set_text(QStringLiteral("VS"));
                vs->set_name(QStringLiteral("VS"));
                vs->set_theme_type_variation(LobbyUi::TITLE_VARIATION);
                vs->set_outline(6, Palette::BG_DEEP);
                _seats->add_child(vs);
            }
            engine::PanelContainer* r = _seat_row(seat, i);
            r->set_name(QStringLiteral("Jugador%1").arg(i));
            _seats->add_child(r);
            _rows.insert(key, r);
            _row_order.append(key);
        }
        // Each seat is scheduled once, however many infos repeat its ready flag. The set's size
        // after the insert is its place in the queue, starting at 1.
        if (seat.value(wire::key::READY).toBool() && !_shown_ready.contains(key)) {
            _shown_ready.insert(key);
            _reveal_ready(key, int(_shown_ready.size()));
        }
    }
    if (info.value(wire::key::ALL_READY).toBool())
        _all_ready();
}

void LoadingScreen::_reveal_ready(const QString& key, int order) {
    // Seats reported together turn ready one after another.
    const double wait =
        Motion::reduced ? 0.0 : order * (0.25 + 0.85 * QRandomGenerator::global()->generateDouble());
    // The row may be gone when the wait ends, so it is held by a QPointer and tested first.
    QPointer<engine::PanelContainer> r = _rows.value(key);
    after(wait, [this, r] {
        if (!r)
            return;
        auto* st = r->find<LoadingStatus>(QStringLiteral("Estado"));
        // _all_ready() may have marked the seat during the wait; returning here keeps a late tick
        // from sounding.
        if (!st || st->ready_now())
            return;
        st->set_ready();
        _play(QStringLiteral("tic"));
    });
}

void LoadingScreen::_all_ready() {
    // Reached from an info with the all-ready flag and from _start(), whichever comes first.
    if (_stamped)
        return;
    _stamped = true;
    // Seats still waiting for their reveal turn ready now, so none lags behind the stamp.
    for (engine::PanelContainer* r : std::as_const(_rows))
        if (auto* st = r->find<LoadingStatus>(QStringLiteral("Estado")))
            st->set_ready();
    _title->set_text_key(QStringLiteral("LOADING_ALL_READY"));
    _title->set_font_color(Palette::lightened(Palette::GREEN, 0.3));
    // Position and pivot are set before the stamp is shown, so it shrinks from 2.4 times its size
    // about its own middle.
    _place_stamp();
    _stamp->show();
    _stamp->set_rotation_degrees(-12.0);
    _stamp->set_scale_xy(QPointF(2.4, 2.4));
    _stamp->setOpacity(0.0);
    engine::Tween* t = Motion::tween(_stamp);
    t->tween_property(_stamp, "scale_xy", QPointF(1, 1), 0.16)
        .set_trans(engine::Trans::Quad)
        .set_ease(engine::Ease::In);
    t->parallel().tween_property(_stamp, "opacity", 1.0, 0.1);
    // Runs when the stamp has landed, so the sound and the shake fall on the impact rather than on
    // the start of the fall.
    t->tween_callback([this] {
        _play(QStringLiteral("golpe"));
        if (!Motion::reduced)
            _shake();
    });
}

// ---- departures ----

void LoadingScreen::_start() {
    if (_going)
        return;
    // A match state can arrive without an all-ready info before it; calling this here still
    // completes the seats, the title and the stamp.
    _all_ready();
    _going = true;
    engine::Tween* t = Motion::tween(_flash);
    t->tween_property(_flash, "opacity", 0.85, 0.12);
    // The change of screen waits for the 0.12 s flash, so the table opens behind a nearly white
    // picture.
    t->tween_callback([this] { _leave(_target); });
}

void LoadingScreen::_leave(const QString& path) {
    if (!tree())
        return;
    // Also set for exits that skip _start(), so a match state arriving before the screen closes
    // does not begin the flash.
    _going = true;
    // The host builds the scene from the warmed-up assets when the background load is done,
    // and loads it then when it is not.
    ScreenExit::at_frame_end(this, _session, path);
}

// ---- every frame ----

void LoadingScreen::_process(double delta) {
    // _info stays empty when _enter_tree() left at once, and then none of the nodes used below
    // exist.
    if (_info.isEmpty())
        return;
    // 1. The clock, then this client's own load.
    _time += delta;
    _own_load();
    // 2. The poster sways and blinks.
    _sway_and_blink(delta);
    // 3. The title's dots until everyone is ready.
    if (!_stamped)
        _title->set_text(engine::Tr::t(QStringLiteral("LOADING_TITLE")) +
                         QString(int(std::floor(2.5 * _time)) % 4, QLatin1Char('.')));
    // 4. A new tip every TIP_SECONDS.
    if (std::floor(_time / TIP_SECONDS) != std::floor((_time - delta) / TIP_SECONDS)) {
        _tip = (_tip + 1) % TIPS;
        _show_tip(!Motion::reduced);
    }
    // 5.-6. The bar.
    _update_progress(delta);
}

void LoadingScreen::_own_load() {
    if (_sent)
        return;
    // Polled each frame until the load is no longer in progress; the message then goes out once
    // and _sent ends the polling.
    if (ResourceLoader::status(_target) == ResourceLoader::Status::InProgress) {
        _own_progress = ResourceLoader::progress(_target);
        return;
    }
    // Loaded, failed or never requested: this client is as ready as it will get.
    _own_progress = 1.0;
    _sent = true;
    if (_session)
        _session->send(wire::type::LOADED);
}

void LoadingScreen::_sway_and_blink(double delta) {
    if (Motion::reduced || _going)
        return;
    // The intro turns the card until about 1.15 s; the sway waits for 1.2 s so that the two do not
    // both set the rotation.
    if (_time > 1.2) {
        const double goal = std::sin(1.4 * _time) * 1.6;
        const double now = _card->rotation_degrees();
        // Closes a share of the gap to the goal each frame, about 5% at 16 ms. The cap at 1.0
        // keeps a long frame from overshooting.
        _card->set_rotation_degrees(now + (goal - now) * std::min(3.0 * delta, 1.0));
    }
    // The eyes are shut for the last 0.15 s of every 3.2 s. The picture is swapped only when that
    // changes, since each swap makes the sheet draw itself again.
    const bool shut = std::fmod(_time, 3.2) > 3.05;
    if (shut != _eyes_shut) {
        _eyes_shut = shut;
        _monster->set_texture(ResourceLoader::image(
            QString::fromLatin1(ART).arg(shut ? "monstruo_parpadeo" : "monstruo")));
        _sheet->mark_dirty();
    }
}

void LoadingScreen::_update_progress(double delta) {
    // Counts the marks already revealed in the rows, not the flags in the info, so the bar rises
    // together with what the seats show.
    int ready = 0;
    for (engine::PanelContainer* r : std::as_const(_rows))
        if (auto* st = r->find<LoadingStatus>(QStringLiteral("Estado")); st && st->ready_now())
            ++ready;
    const int seats = std::max(1, int(_info.value(wire::key::PLAYERS).toArray().size()));
    // With this client loaded and 2 of 4 seats ready: 0.25 + 0.75 * 2 / 4 = 0.625. With all seats
    // ready but no stamp yet the sum is 1.0, held at 0.97, so a full bar means the stamp has
    // begun.
    const double goal =
        _stamped ? 1.0
                 : std::min(OWN_WEIGHT * _own_progress + (1.0 - OWN_WEIGHT) * ready / seats,
                            BEFORE_READY_MAX);
    const double step = RISE_PER_SECOND * delta;
    // Moves by at most step either way, so from empty to full takes at least 1.1 s however fast
    // the goal jumps.
    _progress += std::clamp(goal - _progress, -step, step);
    _bar->set_value(_progress);
    _percent->set_text(
        engine::Tr::t(QStringLiteral("LOADING_PROGRESS"), {{"p", int(std::lround(100 * _progress))}}));
}

void LoadingScreen::_show_tip(bool fade) {
    const QString key = QStringLiteral("LOADING_TIP_%1").arg(_tip + 1);
    if (!fade) {
        _tip_text->set_text_key(key);
        return;
    }
    engine::Tween* t = Motion::tween(_tip_text);
    t->tween_property(_tip_text, "opacity", 0.0, 0.18);
    // The text changes while it is fully faded out. The key is captured by value, so this fade
    // shows the tip it was started for.
    t->tween_callback([this, key] { _tip_text->set_text_key(key); });
    t->tween_property(_tip_text, "opacity", 1.0, 0.22);
}
