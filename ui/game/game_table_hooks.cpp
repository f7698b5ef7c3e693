// The table's neighbours: spectators and the pet by the bottom bar, the connection and an
// annulled match, leaving, the settings window, reports and the practice coach.
#include "ui/game/game_table.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_world.h"
#include "ui/arte/world_spot.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/report_dialog.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/game/card_fx.h"
#include "ui/game/practice_coach.h"
#include "ui/game/top_bar.h"
#include "ui/game/trivia_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QJsonArray>

using engine::Control;

namespace {
// Ties the table to its surroundings: the figures by the bottom bar, the connection, leaving,
// settings, reports and the coach. Figures are placed from the measured screen rectangles of the
// bar, so they are placed again, deferred, when the pet mode changes its layout. The ways out end
// in _change_screen, with the session told first when the player leaves or the connection is lost
// for good. Dialogs and panels are children of the table and are brought to the front when opened.
QString pet_name(const QString& id) {
    const int colon = id.indexOf(QLatin1Char(':'));
    // Cuts after the first colon: "a:b" gives "b", "a:b:c" gives "b:c", and an id without a colon
    // is returned whole.
    return colon >= 0 ? id.mid(colon + 1) : id;
}
} // namespace

// Returns null for any other kind, so callers have to test the result.
ActionCard* GameTable::action_card(const QString& kind) const {
    if (kind == QLatin1String("ayuda"))
        return _help;
    if (kind == QLatin1String("alto"))
        return _stop;
    if (kind == QLatin1String("roba"))
        return _steal;
    return nullptr;
}

void GameTable::_place_spectators() {
    // Outside the tree the bar has no screen position to measure.
    if (!_world || !_vector_panel->is_inside_tree())
        return;
    auto* actions = dynamic_cast<Control*>(_bottom->find_node(QStringLiteral("Acciones")));
    const QRectF vec = CardFx::screen_rect(_vector_panel);
    const QRectF act = CardFx::screen_rect(actions);
    const QRectF conf = CardFx::screen_rect(_confirm);
    const QString pet = _session ? pet_name(_session->my_equipped(QStringLiteral("mascota"))) : QString();
    QList<WorldSpot> spots;
    // Without the pet table, up to two spectators stand in the gaps beside the action cards; with
    // it, the player's own figure and pet share the left gap.
    if (!_pet_table) {
        const QList<QPair<double, double>> gaps{{vec.right(), act.left()}, {act.right(), conf.left()}};
        for (int i = 0; i < gaps.size(); ++i) {
            // A gap under 44 is too narrow for a figure. With edges at 200 and 240 it is skipped;
            // at 200 and 260 the figure stands at 230.
            if (gaps[i].second - gaps[i].first < 44)
                continue;
            WorldSpot spot;
            spot.at = QPointF((gaps[i].first + gaps[i].second) / 2, act.bottom() - 4);
            spot.anim = QStringLiteral("descansar");
            spot.ledge = true;
            spot.flip = i == 1;
            spots.append(spot);
        }
        // The pet joins the first spot that was kept, which is the right-hand one when the left
        // gap was too narrow.
        if (!pet.isEmpty() && !spots.isEmpty())
            spots[0].mascota = pet;
    } else {
        const double middle = (vec.right() + act.left()) / 2;
        QString look = player(my_seat()).value("color").toString();
        if (look.isEmpty())
            look = QStringLiteral("verde");
        WorldSpot me;
        // With a pet the figure moves aside to make room: for a middle of 300 the player stands at
        // 278 and the pet at 324. Alone, the player stands at 300.
        me.at = QPointF(pet.isEmpty() ? middle : middle - 22, act.bottom() - 2);
        me.anim = QStringLiteral("descansar");
        me.color = look;
        me.ledge = true;
        spots.append(me);
        if (!pet.isEmpty()) {
            WorldSpot p;
            p.at = QPointF(middle + 24, act.bottom() - 2);
            p.mascota = pet;
            p.flip = true;
            p.ledge = true;
            spots.append(p);
        }
    }
    _world->set_spots(spots);
}

// Returning when nothing changes also keeps repeated calls from starting a second idle timer.
void GameTable::_set_pet_table(bool on) {
    if (on == _pet_table)
        return;
    _pet_table = on;
    // Weights of 6 and 0 give the left spacer all the room the two share, which pushes the cards
    // right and opens the gap for the figure and pet. Weights of 1 and 1 centre them again.
    if (auto* left = dynamic_cast<Control*>(_bottom->find_node(QStringLiteral("EspacioIzquierdo"))))
        left->set_stretch_ratio(on ? 6 : 1);
    if (auto* right = dynamic_cast<Control*>(_bottom->find_node(QStringLiteral("EspacioDerecho"))))
        right->set_stretch_ratio(on ? 0 : 1);
    // Deferred because the new weights have to be laid out before the rectangles are measured.
    call_deferred([this] { _place_spectators(); });
    if (on && !Motion::reduced)
        after(PET_IDLE_EVERY, [this] { _pet_idle(); });
}

// Re-arms itself after each round and ends when the pet table is switched off or the table leaves
// the tree. After the match it keeps ticking without celebrating.
void GameTable::_pet_idle() {
    if (!_pet_table || !is_inside_tree())
        return;
    if (!_finished)
        _react_pet(QStringLiteral("celebrar"));
    after(PET_IDLE_EVERY, [this] { _pet_idle(); });
}

void GameTable::_react(const QString& reaction) {
    if (_world)
        _world->react(reaction);
}

void GameTable::_react_pet(const QString& reaction) {
    if (_world)
        _world->react_pet(reaction);
}

void GameTable::_build_banner() {
    auto* centring = new engine::CenterContainer(QStringLiteral("CentroBanner"));
    centring->set_full_rect();
    // The centring container covers the whole holder, so it must let clicks through to the table.
    centring->set_mouse_filter(MouseFilter::Ignore);
    _banner = new ReconnectBanner(true);
    centring->add_child(_banner);
    _reconnect_holder->add_child(centring);
}

// While the session is reconnecting the banner is shown and the table stays. Once it is offline
// without reconnecting, the session is closed and the login screen opens. Practice does neither.
void GameTable::_on_connection(bool online) {
    const bool practice = _session && _session->in_practice();
    _reconnect_holder->setVisible(_session && _session->is_reconnecting() && !practice);
    if (!online && _session && !_session->is_reconnecting() && !practice) {
        _session->go_offline();
        _change_screen(QString::fromLatin1(Screens::LOGIN));
    }
}

void GameTable::_on_annulled() {
    _change_screen(QString::fromLatin1(Screens::MAIN_LOBBY));
}

// Needs _top_bar to exist already. The leave button only opens the question; _leave runs solely
// from the dialog's confirmation.
void GameTable::_build_leave() {
    _confirm_leave = new ConfirmDialog(QStringLiteral("ConfirmarSalir"));
    _confirm_leave->set_tone(Palette::RED);
    _confirm_leave->hide();
    add_child(_confirm_leave);
    _confirm_leave->setZValue(10);
    connect(_confirm_leave, &ConfirmDialog::confirmed, this, &GameTable::_leave);
    connect(_top_bar, &TopBar::leave_pressed, this, &GameTable::_on_leave_pressed);
}

void GameTable::_on_leave_pressed() {
    // After the end there is no match left to abandon; _on_continue is the way out.
    if (_finished)
        return;
    const int seats = int(_state.value(wire::key::PLAYERS).toArray().size());
    QString message;
    // Practice is tested first, so its text is used whatever the state says about being public.
    // Only the public text names a penalty, which depends on the number of players.
    if (_session && _session->in_practice())
        message = engine::Tr::t(QStringLiteral("PRACTICE_LEAVE"));
    else if (_state.value(wire::key::PUBLIC).toBool())
        message = _fill(QStringLiteral("GAME_LEAVE_PUBLIC"), {{"n", TriviaRules::leave_penalty(seats)}});
    else
        message = engine::Tr::t(QStringLiteral("GAME_LEAVE_PRIVATE"));
    _confirm_leave->ask(QStringLiteral("GAME_LEAVE_TITLE"), message,
                        QStringLiteral("GAME_LEAVE_CONFIRM"));
    _confirm_leave->move_to_front();
}

// The session leaves the match before the screen changes.
void GameTable::_leave() {
    if (_session)
        _session->leave_game();
    _change_screen(QString::fromLatin1(Screens::MAIN_LOBBY));
}

// Players who came from a private room return to it; everyone else goes to the main lobby.
void GameTable::_on_continue() {
    const bool room = _session && _session->room().in_room();
    _change_screen(QString::fromLatin1(room ? Screens::PRIVATE_ROOMS : Screens::MAIN_LOBBY));
}

// The panel is built on first use and then kept. Its z value of 11 puts it above the leave dialog,
// which has 10.
void GameTable::_open_settings() {
    if (!_settings) {
        _settings = new SettingsPanel(_session);
        add_child(_settings);
        _settings->setZValue(11);
    }
    _settings->open();
    _settings->move_to_front();
}

// Name and colour are read from the state at the moment of reporting and passed on as a copy.
void GameTable::_report(int seat) {
    const QJsonObject p = player(seat);
    ReportDialog::open_on(this, QJsonObject{{"nombre", p.value(wire::key::NAME).toString()},
                                            {"color", p.value(wire::key::COLOR).toString()}});
}

// The close button must already sit in its row, because the new button is added there and moved to
// the front. _open_collection decides for each seat whether it is visible.
void GameTable::_build_report_button() {
    _report_button = new engine::Button(QString(), QStringLiteral("ReportarJugador"));
    _report_button->set_text_key(QStringLiteral("REPORT_BUTTON"));
    _report_button->set_icon(IconGlyph::button_icon(QStringLiteral("bandera"), 1));
    _report_button->add_constant_override(QStringLiteral("h_separation"), 5);
    _report_button->set_font_size(10);
    _report_button->set_custom_minimum_size(QSizeF(0, 24));
    QColor accent = ReportDialog::ACCENT();
    accent.setAlphaF(0.7f);
    LobbyUi::neon_button(_report_button, accent, false);
    auto* row = dynamic_cast<engine::BoxContainer*>(_collection_close->parentObject());
    row->add_child(_report_button);
    row->move_child(_report_button, 0);
    connect(_report_button, &engine::Button::pressed, this, [this] {
        // The collection closes first so that it does not stay behind the report dialog. The seat
        // is the one last opened.
        _collection->hide();
        _report(_collection_seat);
    });
}

// Without a practice session to ask for its mode, the coach falls back to "educativo".
void GameTable::_add_coach() {
    const QString mode = _session && _session->practice() ? _session->practice()->mode()
                                                          : QStringLiteral("educativo");
    _coach = new PracticeCoach(mode, this, _session);
    add_child(_coach);
}
