/*
 * Lays out the career page and keeps it in step with the record held by Session. The first entry
 * builds the nodes, connects the signals, renders what is stored and then requests a fresh record.
 * Requests return nothing here: career_changed leads back to _render, which reads the stored
 * record again and either fills the four panels or shows a status line.
 */
#include "ui/career/career_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "ui/career/career_cards.h"
#include "ui/career/career_history.h"
#include "ui/career/career_leagues.h"
#include "ui/career/career_summary.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/screens.h"

CareerScreen::CareerScreen(Session* session) : PlayerScreen(QStringLiteral("CareerScreen"), session) {}

// _build has to run first, since the signal handlers and _render use _bits, _body and _status
// without a null check.
void CareerScreen::_first_enter() {
    _build();
    enter_menu();
    _connect_session();
    // A record kept from an earlier visit shows at once while a fresh one is asked for.
    _render();
    if (Session* s = session())
        s->request_career();
}

void CareerScreen::_build() {
    engine::VBoxContainer* column = build_frame(0.55, 8);

    CosmeticUi::ScreenHeader header =
        CosmeticUi::header(QStringLiteral("CAREER_TITLE"), QStringLiteral("carrera"), COLOR);
    header.subtitulo->set_text_key(QStringLiteral("CAREER_SUBTITLE"));
    _back = header.volver;
    _bits = header.bits;
    connect(_back, &engine::Button::pressed, this, [this] { go(Screens::MAIN_LOBBY); });
    column->add_child(header.fila);

    auto* body = new engine::HBoxContainer(QStringLiteral("Carrera"));
    body->set_separation(8);
    body->set_v_size_flags(EXPAND_FILL);
    column->add_child(body);
    _body = body;
    auto* left = new engine::VBoxContainer(QStringLiteral("Izquierda"));
    _left = left;
    left->set_separation(6);
    left->set_h_size_flags(EXPAND_FILL);
    left->set_stretch_ratio(1.1);
    body->add_child(left);
    _summary = new CareerSummary;
    left->add_child(_summary);
    _leagues = new CareerLeagues(COLOR);
    left->add_child(_leagues);
    _cards = new CareerCards;
    left->add_child(_cards);
    _history = new CareerHistory;
    _history->set_h_size_flags(EXPAND_FILL);
    _history->set_v_size_flags(EXPAND_FILL);
    body->add_child(_history);
    // Places the history for the present width, now that the nodes it needs exist.
    _on_resized();

    // Shares the column with the body; _render keeps exactly one of the two visible.
    _status = LobbyUi::label(QStringLiteral("CAREER_LOADING"), 11, Palette::TEXT_DIM,
                             engine::Label::HAlign::Center);
    _status->set_name(QStringLiteral("Estado"));
    _status->set_v_size_flags(EXPAND_FILL);
    column->add_child(_status);
}

void CareerScreen::_on_resized() {
    // _history is the last of the three pointers that _build sets, so testing it also covers _left
    // and _body when a resize comes before the build.
    if (_history)
        place_by_width(_history, _left, _body, NARROW_BELOW);
}

void CareerScreen::_connect_session() {
    Session* s = session();
    if (!s)
        return;
    connect(s, &Session::career_changed, this, &CareerScreen::_render);
    // The handler asks for the session again when the signal arrives instead of keeping the
    // pointer from connection time.
    connect(s, &Session::profile_changed, this, [this] {
        if (Session* now = session()) {
            CosmeticUi::set_bits(_bits, now->bits());
            now->request_career();
        }
    });
    connect(s, &Session::connection_changed, this, [this](bool online) {
        // follow_connection stands on the left of && so that it also runs when the connection
        // drops; with the operands swapped it would miss each change to offline.
        if (follow_connection(online) && online)
            if (Session* now = session())
                now->request_career();
    });
}

void CareerScreen::_render() {
    Session* s = session();
    const QJsonObject record = s ? s->account().career : QJsonObject();
    _body->setVisible(!record.isEmpty());
    _status->setVisible(record.isEmpty());
    if (record.isEmpty()) {
        // Decided only here: a later change of the connection waits for the next render.
        const bool online = s && s->connection().online;
        _status->set_text_key(online ? QStringLiteral("CAREER_LOADING") : QStringLiteral("CAREER_OFFLINE"));
        return;
    }
    _summary->show_record(record);
    _leagues->show_record(record);
    _cards->show_record(record);
    _history->show_record(record);
}
