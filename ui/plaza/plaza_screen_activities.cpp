/*
 * Runs the plaza's activities: raid notices, pair invitations, the match search, the fountain, the
 * kiosk, the benches, the arcade and its records. The widgets built at the start answer to session
 * signals, while a frame step moves whatever depends on time. The player's own actions come in
 * through use_spot, which branches on the name held in near. Popups share one slot, and playing
 * locks that slot while an arcade game covers the screen. Most handlers check the session first
 * and do nothing without one.
 */
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "net/lobby_rules.h"
#include "net/plaza_rules.h"
#include "ui/arte/plaza_art.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/runner/runner_overlay.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/fountain_tip.h"
#include "ui/plaza/match_search_popup.h"
#include "ui/plaza/minijuegos/arcade_overlay.h"
#include "ui/plaza/minijuegos/mini_juego.h"
#include "ui/plaza/pair_invitation.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_seats.h"
#include "ui/plaza/records_window.h"
#include "ui/screens.h"

#include <cmath>

namespace {
constexpr double COIN_FLIGHT = 0.7;
constexpr double SEAT_REACH = 24.0;
// A spot named "juego:corredor" starts the game "corredor": use_spot cuts off this prefix and
// passes the rest on.
const QString GAME_PREFIX = QStringLiteral("juego:");
} // namespace

void PlazaScreen::_play_sound(const QString& id) {
    if (!tree())
        return;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(id);
}

// ---- building and wiring ----

void PlazaScreen::_build_activities() {
    // The raid bar and the invitation join the HUD's notices, under the search bar.
    _notices = _hud->notices();
    auto* bar = new engine::PanelContainer(QStringLiteral("Ataque"));
    bar->set_mouse_filter(MouseFilter::Ignore);
    auto box = Palette::neon_box(Palette::RED, QColor::fromRgbF(0.1f, 0.02f, 0.06f, 0.92f), 2, 8);
    box->content_margins = {10, 3, 10, 3};
    bar->add_stylebox_override("panel", box);
    _attack_label = LobbyUi::plain_label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Center);
    _attack_label->set_name(QStringLiteral("TextoAtaque"));
    bar->add_child(_attack_label);
    bar->hide();
    _notices->add_child(bar);
    _attack_bar = bar;

    _invitation = new PairInvitation;
    _notices->add_child(_invitation);
    // The session is read when the answer arrives, not captured here, so the widgets can be built
    // before there is a session.
    connect(_invitation, &PairInvitation::answered, this,
            [this](const QString& inviter, bool accepted) {
                if (_session)
                    _session->plaza_answer(inviter, accepted);
            });

    _practice_offer = new ConfirmDialog(QStringLiteral("OfrecerGuiada"));
    _practice_offer->set_cancel_text(QStringLiteral("PRACTICE_OFFER_NO"));
    add_child(_practice_offer);
    connect(_practice_offer, &ConfirmDialog::confirmed, this, [this] {
        if (_session)
            _session->start_practice(_practice_mode);
    });
    // Declining still gives the player the search that raised the offer. The mode is marked as
    // seen first, then the search starts with the size ask_search stored, provided the connection
    // is up.
    connect(_practice_offer, &ConfirmDialog::cancelled, this, [this] {
        if (!_session)
            return;
        _session->mark_tutorial_seen(_practice_mode);
        if (_session->connection().online)
            _session->search_public(_practice_players);
    });
}

// Needs a session already set, and should run once per session, since a second run would connect
// the lambdas again and handle each signal twice. The signals report only later changes, so the
// method ends by applying the present look and search state itself.
void PlazaScreen::_connect_activities() {
    Session* s = _session;
    connect(s, &Session::plaza_attack, this, &PlazaScreen::_on_attack);
    connect(s, &Session::plaza_viruses, this, [this](const QJsonArray& list) {
        raid.add_viruses(list, rng);
        _raid_cues();
    });
    connect(s, &Session::plaza_virus_hit, this, [this](const QJsonObject& hit) {
        raid.apply_hit(hit, own_name);
        _raid_cues();
    });
    connect(s, &Session::plaza_invited, this, &PlazaScreen::_on_invited);
    connect(s, &Session::profile_changed, this, &PlazaScreen::_restyle_own);
    connect(s, &Session::search_changed, this, &PlazaScreen::_refresh_search);
    connect(s, &Session::connection_changed, this, &PlazaScreen::_refresh_search);
    _restyle_own();
    _refresh_search();
}

void PlazaScreen::_step_activities(double dt) {
    _step_raid(dt);
    if (_invitation)
        _invitation->tick(dt);
    // Walks backwards because landed coins are taken out on the way: removing index i leaves the
    // lower indexes, still to be visited, where they were.
    for (int i = int(_coins.size()) - 1; i >= 0; --i) {
        Coin& c = _coins[i];
        // Capped at 1 so that the last step lands exactly on the target, however long the frame
        // was.
        c.t = std::min(1.0, c.t + dt / COIN_FLIGHT);
        const QPointF line = c.from + (c.to - c.from) * c.t;
        // The sine adds an arc to the straight line: nothing at either end and 26 units of height
        // at t = 0.5. Rounding keeps the sprite on whole positions.
        c.sprite->setPos(std::round(line.x()), std::round(line.y() - std::sin(M_PI * c.t) * 26.0));
        // Makes the coin blink by hiding it in every third twelfth of the flight. At t = 0.3,
        // floor(3.6) is 3 and it is hidden; at t = 0.4, floor(4.8) is 4 and it shows. Past 0.8 it
        // stays visible until it lands.
        c.sprite->setVisible(!(int(std::floor(12 * c.t)) % 3 == 0 && c.t <= 0.8));
        if (c.t < 1.0)
            continue;
        // Copied out of the list because the reference c no longer holds once the entry is
        // removed. Only the player's own coin leads to a tip; the others just splash.
        const Coin done = _coins.takeAt(i);
        done.sprite->release();
        _splash(done.to);
        if (done.own)
            _show_tip();
    }
    _step_drops(dt);
    _update_search(dt);
}

// ---- the search bar ----

void PlazaScreen::_refresh_search() {
    // Once a match is found the bar belongs to _show_found, and later session signals must not
    // repaint it.
    if (found || !_hud || !_session)
        return;
    engine::PanelContainer* bar = _hud->search_bar();
    const bool searching = _session->room().search_size != 0;
    // The clock restarts only when the bar goes from hidden to shown. A connection change in the
    // middle of a search also comes through here and must keep the time already counted.
    if (searching && !bar->isVisible())
        search_time = 0.0;
    bar->setVisible(searching);
    _hud->search_cancel()->setVisible(true);
    _frame_search_bar(Palette::NEON_MAGENTA);
    // A step of zero writes the text at once without moving the clock.
    _update_search(0.0);
    _raise_search();
}

void PlazaScreen::_frame_search_bar(const QColor& color) {
    auto box = Palette::neon_box(color, Palette::PANEL, 2, 8);
    box->content_margins = {8, 3, 8, 3};
    _hud->search_bar()->add_stylebox_override("panel", box);
}

void PlazaScreen::_update_search(double dt) {
    if (found || !_hud || !_session || !_hud->search_bar()->isVisible())
        return;
    // Counted before the connection check, so the time goes on during a reconnection and the label
    // then shows the whole wait.
    search_time += dt;
    engine::Label* label = _hud->search_label();
    if (!_session->connection().online) {
        label->set_text(engine::Tr::t(QStringLiteral("QUEUE_RECONNECTING")));
        return;
    }
    const int players = _session->room().search_size;
    const QString size_name =
        players == LobbyRules::PVP_SIZE
            ? engine::Tr::t(QStringLiteral("PVP_QUEUE_SIZE"))
            : engine::Tr::t(QStringLiteral("QUEUE_SIZE"), {{"n", players}});
    // Whole seconds split into minutes and two-digit seconds: 125.7 becomes 125, shown as 2 and
    // "05".
    const int whole = int(search_time);
    label->set_text(engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_SEARCHING")),
                                       {size_name, whole / 60,
                                        QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'))}));
}

void PlazaScreen::_cancel_search() {
    if (!_session)
        return;
    // The bar is not touched here: it goes away when _refresh_search next finds a search size of
    // 0.
    _session->cancel_search();
    show_toast(QStringLiteral("PLAZA_SEARCH_CANCELLED"));
}

// A found match holds the bar green for the pause before the screen changes.
void PlazaScreen::_show_found() {
    if (!_hud)
        return;
    engine::PanelContainer* bar = _hud->search_bar();
    // Shown without looking at the search size, which may already be 0 by now. While found is set,
    // _refresh_search and _update_search return early, so this text and frame stay.
    bar->setVisible(true);
    _hud->search_cancel()->setVisible(false);
    _hud->search_label()->set_text(engine::Tr::t(QStringLiteral("QUEUE_FOUND")));
    _frame_search_bar(Palette::GREEN);
    _raise_search();
}

// The locker changes the own look through the profile: shown at once, not only when the hub's
// copy comes back. Only a change counts, since the hub may have given the figure another
// colour than the profile's when that one was taken.
void PlazaScreen::_restyle_own() {
    if (!_session)
        return;
    const QString look = _session->my_look();
    const QString pet = Cosmetics::value(_session->my_equipped(QStringLiteral("mascota")));
    // Look and pet are joined with a line break so that a change in either one changes the whole.
    // The break also means the result is never empty, which lets an empty _profile_look stand for
    // "nothing recorded yet".
    const QString worn = look + QLatin1Char('\n') + pet;
    const bool changed = !_profile_look.isEmpty() && worn != _profile_look;
    // Recorded even when the own figure is absent. The first call only sets this baseline and
    // restyles nothing.
    _profile_look = worn;
    if (PlazaActor* me = own(); me && changed)
        _restyle(*me, look, pet);
}

// ---- the popup slot ----

void PlazaScreen::open_popup(engine::Control* panel, const QString& kind) {
    // Takes over the panel in every case: it is either handed to the popup slot or deleted.
    // Deletion is deferred, so the caller's pointer still holds when this returns.
    close_popup();
    if (playing || !_popups) {
        panel->deleteLater();
        return;
    }
    _popups->open(panel, kind);
}

void PlazaScreen::close_popup() {
    // During a game the popup is the arcade overlay, which only _game_closed may take down.
    if (playing)
        return;
    if (_popups)
        _popups->close();
    _records = nullptr;
}

// ---- the spots ----

void PlazaScreen::use_spot() {
    PlazaActor* me = own();
    if (!me || !_session)
        return;
    if (near.startsWith(GAME_PREFIX)) {
        play_game(near.mid(GAME_PREFIX.size()));
    } else if (near == QLatin1String("pantalla")) {
        open_records();
    } else if (near == QLatin1String("portal")) {
        open_modes();
    } else if (near == QLatin1String("salida")) {
        _session->leave_plaza();
        _go(Screens::MAIN_LOBBY);
    } else if (near == QLatin1String("fuente")) {
        // One wish at a time: the flag stays up until the player's own coin lands and _show_tip
        // clears it.
        if (wishing)
            return;
        wishing = true;
        walk_target.reset();
        _throw_coin(*me);
        _session->plaza_coin();
    } else if (near == QLatin1String("kiosco")) {
        // The figure snaps to the side of the kiosk it came from and turns towards it: left of the
        // centre means spot 0 facing right, otherwise spot 1 facing left. The pet moves along so
        // that it doesn't trail behind the jump.
        const bool left = me->feet.x() < KIOSK.x();
        me->feet = me->pet_pos = KIOSK_SPOTS[left ? 0 : 1];
        me->facing = left ? 1 : -1;
        me->heading = QStringLiteral("lado");
        walk_target.reset();
        _open_kiosk();
    } else if (near == QLatin1String("vestidor")) {
        NetizenPicker::open_on(this);
    } else if (near == QLatin1String("regalo")) {
        _session->open_gift();
    } else if (near == QLatin1String("banca")) {
        _use_bench();
    } else if (near == QLatin1String("levantarse")) {
        _stand(*me);
        _session->plaza_stand();
    }
}

void PlazaScreen::_use_bench() {
    PlazaActor* me = own();
    // The seat the spot test offered: a player may take a bot's seat, never a player's.
    const int best = PlazaSeats::free_seat_near(*this, me->feet, SEAT_REACH, true);
    if (best < 0)
        return;
    // The bot leaves before the player sits, so the seat is never held by both.
    _kick_bot(best);
    _sit(*me, best);
    // Read after _sit so that it records the feet as they are once seated.
    last_sent = me->feet;
    _session->plaza_sit(best);
}

// ---- coins and tips ----

void PlazaScreen::_throw_coin(PlazaActor& a) {
    Coin c;
    c.sprite = new engine::Sprite(PlazaArt::coin(), QStringLiteral("Moneda"));
    // Figures take their z from the row of their feet, so this value draws the coin over them on
    // rows under 4000.
    c.sprite->setZValue(4000);
    c.from = a.feet + QPointF(0, -16);
    c.to = FOUNTAIN + QPointF(rng.randf_range(-18.0, 18.0), rng.randf_range(-5.0, 5.0));
    // A bot may carry the same name as the player, and its coin must not open a tip or end the
    // player's wish.
    c.own = a.name == own_name && !a.bot;
    c.sprite->setPos(c.from);
    world()->add_child(c.sprite);
    _coins.append(c);
}

void PlazaScreen::_show_tip() {
    // Cleared before the check below, so the fountain can be used again even when a game keeps the
    // tip from showing.
    wishing = false;
    if (playing)
        return;
    auto* tip = new FountainTip(int(rng.randi_range(1, FountainTip::TIPS)));
    connect(tip, &PlazaPopup::closed, this, &PlazaScreen::close_popup);
    open_popup(tip, QStringLiteral("consejo"));
}

// ---- the kiosk ----

void PlazaScreen::_open_kiosk() {
    auto* panel = new PlazaPopup(QStringLiteral("Kiosco"), Palette::YELLOW);
    panel->add_line(QStringLiteral("TituloKiosco"), QStringLiteral("PLAZA_KIOSK"), 12,
                    Palette::YELLOW);
    panel->add_line(QStringLiteral("SubKiosco"), QStringLiteral("PLAZA_KIOSK_SUB"), 10,
                    Palette::TEXT_DIM);
    auto* row = new engine::HBoxContainer(QStringLiteral("Antojos"));
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    panel->column()->add_child(row);
    for (QLatin1StringView entry : PlazaRules::SNACKS) {
        const QString id = entry;
        auto* b = new engine::Button(QString(), QStringLiteral("Antojo_") + id);
        b->set_custom_minimum_size(QSizeF(96, 92));
        // Without focus, a click on a snack leaves the keyboard with whatever had it.
        b->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(b, Palette::YELLOW);
        auto* inside = new engine::VBoxContainer(QStringLiteral("Dentro"));
        // The contents cover the whole button, so they must let the mouse through or the presses
        // would never reach it.
        inside->set_mouse_filter(MouseFilter::Ignore);
        inside->set_full_rect();
        inside->set_alignment(engine::BoxContainer::Align::Center);
        inside->set_separation(1);
        auto* picture = new engine::TextureRect(PlazaArt::snack(id), QStringLiteral("Dibujo"));
        picture->set_expand(true);
        picture->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        picture->set_smooth(false);
        picture->set_custom_minimum_size(QSizeF(36, 32));
        picture->set_mouse_filter(MouseFilter::Ignore);
        inside->add_child(picture);
        // Both texts come from the id: its capitals after PLAZA_SNACK_ give the name, and _DESC
        // added to that gives the description. A new entry in SNACKS needs both.
        const QString key = QStringLiteral("PLAZA_SNACK_") + id.toUpper();
        inside->add_child(LobbyUi::label(key, 10, Palette::TEXT, engine::Label::HAlign::Center));
        engine::Label* about = LobbyUi::label(key + QStringLiteral("_DESC"), 8, Palette::TEXT_DIM,
                                              engine::Label::HAlign::Center);
        about->set_autowrap(true);
        about->set_custom_minimum_size(QSizeF(88, 0));
        inside->add_child(about);
        b->add_child(inside);
        row->add_child(b);
        connect(b, &engine::Button::pressed, this, [this, id] { _take_snack(id); });
    }
    panel->add_close_button();
    connect(panel, &PlazaPopup::closed, this, &PlazaScreen::close_popup);
    open_popup(panel, QStringLiteral("kiosco"));
}

void PlazaScreen::_take_snack(const QString& snack) {
    close_popup();
    PlazaActor* me = own();
    if (!me || !_session)
        return;
    // The player sees the snack in hand at once, without waiting for the session to report it
    // back.
    _give_snack(*me, snack, PlazaRules::SNACK_SECONDS);
    _session->plaza_snack(snack);
    say(own_name, engine::Tr::t(QStringLiteral("PLAZA_YUM")));
}

// ---- the arcade and its records ----

void PlazaScreen::play_game(const QString& game) {
    if (!_session || playing)
        return;
    // Must come before playing is set, since close_popup does nothing during a game.
    close_popup();
    playing = true;
    engine::Control* overlay = nullptr;
    if (game == QLatin1String("corredor")) {
        auto* runner = new RunnerOverlay;
        if (const PlazaActor* me = own())
            runner->runner->look = me->look;
        runner->add_help();
        // A score of 0 is not sent. The session is checked again because the game ends long after
        // this method has returned.
        connect(runner->runner, &NetRunner::crashed, this, [this](int score) {
            if (_session && score > 0)
                _session->send_minigame_points(QStringLiteral("corredor"), score);
        });
        connect(runner, &RunnerOverlay::closed, this, [this] { _game_closed(); });
        overlay = runner;
    } else {
        // An unknown game gives the lock back, or no popup could open again.
        if (!ArcadeOverlay::GAMES().contains(game)) {
            playing = false;
            return;
        }
        auto* arcade = new ArcadeOverlay(game);
        arcade->game()->pixel_scale = ArcadeOverlay::pixel_scale_for(size());
        connect(arcade->game(), &MiniJuego::finished, this, [this, game](int score) {
            if (_session && score > 0)
                _session->send_minigame_points(game, score);
        });
        connect(arcade, &ArcadeOverlay::closed, this, [this] { _game_closed(); });
        overlay = arcade;
    }
    add_child(overlay);
    // The overlay can't go through open_popup, which refuses while playing is set, so the slot's
    // fields are filled in by hand.
    popup = overlay;
    popup_kind = QStringLiteral("juego");
    // A search, a raid and an invitation stay in sight over the game.
    _raise_search();
}

void PlazaScreen::_game_closed() {
    // Does by hand what close_popup would refuse to do here, and frees the popup slot last.
    if (popup)
        popup->release();
    popup = nullptr;
    popup_kind.clear();
    playing = false;
}

void PlazaScreen::open_records(const QString& game) {
    if (!_session)
        return;
    QList<RecordsWindow::Game> games;
    for (const PlazaPlan::Game& g : GAMES)
        games.append({QString::fromLatin1(g.id), QString::fromLatin1(g.tone)});
    auto* window = new RecordsWindow(games, _session->plaza().minigame_tables,
                                     _session->settings().player_name, game,
                                     &RecordsWindow::device_best);
    connect(window, &PlazaPopup::closed, this, &PlazaScreen::close_popup);
    open_popup(window, QStringLiteral("records"));
    // Set after open_popup, which closes the previous popup and clears this pointer on the way.
    _records = window;
}

void PlazaScreen::_refresh_records(const QJsonObject& tables) {
    // Tables may arrive when the window is gone or something else is open; they are then ignored
    // here.
    if (_records && popup_kind == QLatin1String("records"))
        _records->set_tables(tables);
}

// ---- the match search ----

void PlazaScreen::open_modes() {
    if (!_session)
        return;
    if (_session->room().search_size != 0) {
        show_toast(QStringLiteral("PLAZA_ALREADY_SEARCHING"));
        return;
    }
    auto* panel = new MatchSearchPopup(match_size, _session->connection().online);
    // Keeps the chosen size for the next time the popup opens, even if no search follows.
    connect(panel, &MatchSearchPopup::size_chosen, this, [this](int players) { match_size = players; });
    connect(panel, &MatchSearchPopup::search_asked, this, [this](int players) {
        close_popup();
        ask_search(players);
    });
    connect(panel, &MatchSearchPopup::private_asked, this, [this] { _go(Screens::PRIVATE_ROOMS); });
    connect(panel, &PlazaPopup::closed, this, &PlazaScreen::close_popup);
    open_popup(panel, QStringLiteral("buscar"));
}

void PlazaScreen::ask_search(int players) {
    if (!_session)
        return;
    match_size = players;
    const QString mode = MatchSearchPopup::mode_of(players);
    if (!_session->tutorial_seen(mode) && _practice_offer) {
        // The dialog answers later, through the handlers in _build_activities, so the mode and
        // size wait in these fields until then.
        _practice_mode = mode;
        _practice_players = players;
        _practice_offer->ask(QStringLiteral("PRACTICE_OFFER_TITLE"),
                             QStringLiteral("PRACTICE_OFFER_") + mode.toUpper(),
                             QStringLiteral("PRACTICE_OFFER_YES"));
        _practice_offer->move_to_front();
        return;
    }
    // Offline no search starts, though match_size has already kept the choice.
    if (_session->connection().online)
        _session->search_public(players);
}
