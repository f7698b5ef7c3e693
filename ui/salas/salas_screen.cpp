/*
 * Shows the event rooms held by Session and takes the player from a room's play button to the
 * match. Session is the single source of state: its signals trigger a redraw of the list or a
 * refresh of the overlay, and player actions only send requests to it. A card's play signal
 * reaches play(), the search then shows in the overlay, and a match, a private room or a loading
 * phase ends in _found(), which changes screen. Session may be null, in which case the screen
 * shows its empty block and sends nothing.
 */
#include "ui/salas/salas_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_rows.h"
#include "ui/found_match.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/salas/sala_card.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>

SalasScreen::SalasScreen(Session* session) : PlayerScreen(QStringLiteral("SalasScreen"), session) {}

// The order matters: _render() and _refresh_search() use widgets that _build() creates without
// checking them, and the signals are connected before the request goes out so that its answer
// can't be missed.
void SalasScreen::_first_enter() {
    _build();
    enter_menu();
    _connect_session();
    // The list of an earlier visit shows until the new one arrives.
    _render();
    _refresh_search();
    if (Session* s = session())
        s->request_salas();
}

void SalasScreen::_build() {
    engine::VBoxContainer* column = build_frame(0.5, 6);

    auto* header = new engine::HBoxContainer(QStringLiteral("Encabezado"));
    header->set_separation(10);
    column->add_child(header);
    auto* back_button = new engine::Button(QString(), QStringLiteral("Volver"));
    back_button->set_text_key(QStringLiteral("NAV_BACK"));
    back_button->set_font_size(10);
    back_button->setFocusPolicy(Qt::NoFocus);
    back_button->set_v_size_flags(SHRINK_CENTER);
    back_button->set_custom_minimum_size(QSizeF(80, 26));
    LobbyUi::neon_button(back_button, Palette::NEON_CYAN);
    connect(back_button, &engine::Button::pressed, this, &SalasScreen::back);
    header->add_child(back_button);
    auto* titles = new engine::VBoxContainer(QStringLiteral("Titulos"));
    titles->set_separation(0);
    titles->set_h_size_flags(EXPAND_FILL);
    header->add_child(titles);
    auto* title_row = new engine::HBoxContainer(QStringLiteral("FilaTitulo"));
    title_row->set_separation(6);
    title_row->add_child(LobbyUi::glyph(QStringLiteral("bandera"), SalaCard::COLOR, 16));
    engine::Label* title = LobbyUi::label(QStringLiteral("SALAS_TITLE"), 16, SalaCard::COLOR);
    title->set_name(QStringLiteral("Titulo"));
    title_row->add_child(title);
    titles->add_child(title_row);
    engine::Label* subtitle = LobbyUi::label(QStringLiteral("SALAS_SUBTITLE"), 10, Palette::TEXT_DIM);
    subtitle->set_name(QStringLiteral("Subtitulo"));
    subtitle->set_autowrap(true);
    titles->add_child(subtitle);

    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazable"));
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _scroll->set_v_size_flags(EXPAND_FILL);
    column->add_child(_scroll);
    _list = new engine::VBoxContainer(QStringLiteral("Lista"));
    _list->set_separation(6);
    _list->set_h_size_flags(EXPAND_FILL);
    _scroll->add_child(_list);
    _empty = _build_empty();
    // The scroll area and this block both expand to fill the column. _render() shows exactly one
    // of them, so they take turns in the same space.
    column->add_child(_empty);
    _notice = LobbyUi::label(QString(), 9, Palette::YELLOW, engine::Label::HAlign::Center);
    _notice->set_name(QStringLiteral("Aviso"));
    column->add_child(_notice);

    // A child of the screen itself, not of the column, so that it can cover the whole screen,
    // header included.
    _overlay = new MatchmakingOverlay(QStringLiteral("Busqueda"));
    add_child(_overlay);
    _overlay->set_full_rect();
    // Only the request is sent here. The overlay changes when Session reports the new search state
    // and _refresh_search() runs.
    connect(_overlay, &MatchmakingOverlay::cancel_requested, this, [this] {
        if (Session* s = session())
            s->cancel_search();
    });
}

engine::Control* SalasScreen::_build_empty() {
    auto* holder = new engine::CenterContainer(QStringLiteral("SinSalas"));
    holder->set_v_size_flags(EXPAND_FILL);
    auto* card = new engine::PanelContainer(QStringLiteral("Tarjeta"));
    QColor border = SalaCard::COLOR;
    border.setAlphaF(0.7f);
    auto box = Palette::neon_box(border, QColor::fromRgbF(0.07f, 0.05f, 0.14f, 0.92f));
    box->content_margins = QMarginsF(18, 10, 18, 12);
    card->add_stylebox_override("panel", box);
    holder->add_child(card);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    card->add_child(column);
    engine::Label* heading = LobbyUi::label(QStringLiteral("SALAS_EMPTY_TITLE"), 14, SalaCard::COLOR,
                                            engine::Label::HAlign::Center);
    heading->set_name(QStringLiteral("TituloVacio"));
    heading->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    column->add_child(heading);
    engine::Label* text = LobbyUi::label(QStringLiteral("SALAS_EMPTY"), 10, Palette::TEXT,
                                         engine::Label::HAlign::Center);
    text->set_name(QStringLiteral("Texto"));
    text->set_autowrap(true);
    text->set_custom_minimum_size(QSizeF(280, 0));
    column->add_child(text);
    LobbyUi::empty_netizen(text, 2, session());
    return holder;
}

void SalasScreen::_connect_session() {
    Session* s = session();
    if (!s)
        return;
    connect(s, &Session::salas_changed, this, &SalasScreen::_render);
    // The rooms' names and details are the operators' texts in the player's language.
    connect(&engine::Tr::instance(), &engine::Tr::language_changed, this, &SalasScreen::_render);
    connect(s, &Session::search_changed, this, &SalasScreen::_refresh_search);
    FoundMatch::follow(this, s, [this](const QString& path) { _found(path); });
    // An empty room means there is no room to go to, so only a filled one leads away.
    connect(s, &Session::room_changed, this, [this](const QJsonObject& room) {
        if (!room.isEmpty())
            _found(Screens::PRIVATE_ROOMS);
    });
    connect(s, &Session::loading_changed, this, [this] { _found(Screens::LOADING); });
    // The message stays until another error replaces it or play() clears it for a new attempt.
    connect(s, &Session::error_received, this, [this](const QString& code) {
        _notice->set_text_key(ServerErrorText::key(code));
    });
    connect(s, &Session::connection_changed, this, &SalasScreen::_on_connection);
}

// Rebuilds the list from scratch. Cards receive the language and the online state when
// constructed, so a change in either needs new cards, not just a repaint. Pointers to earlier
// cards must not be kept across a call.
void SalasScreen::_render() {
    CardRows::clear(_list);
    Session* s = session();
    const QJsonArray salas = s ? s->room().salas : QJsonArray();
    _empty->setVisible(salas.isEmpty());
    _scroll->setVisible(!salas.isEmpty());
    const QString language = s ? s->settings().language : QStringLiteral("es");
    const bool online = s && s->connection().online;
    for (const QJsonValue& v : salas) {
        auto* card = new SalaCard(v.toObject(), language, online);
        connect(card, &SalaCard::play_requested, this, &SalasScreen::play);
        _list->add_child(card);
    }
}

// Starts a search for the room of the pressed card. The conditions are tested again here because
// the method is public and a card's button reflects the moment it was built. A search_size other
// than 0 counts as a search already under way, so a second press sends nothing.
void SalasScreen::play(const QJsonObject& sala) {
    Session* s = session();
    if (!s || !s->connection().online || s->room().search_size != 0)
        return;
    // Clears the error of an earlier attempt, so that it isn't read as the result of this one.
    _notice->set_text(QString());
    s->search_event_match(sala);
}

// The cancellation goes out before the screen changes, so the player isn't matched into a game
// after walking away. It is sent without checking whether a search is running.
void SalasScreen::back() {
    if (Session* s = session())
        s->cancel_search();
    go(Screens::MAIN_LOBBY);
}

void SalasScreen::_refresh_search() {
    Session* s = session();
    // Once the overlay announces a match it keeps doing so: a search update arriving during the
    // wait, such as the size dropping to 0, would otherwise replace the announcement.
    if (s && !_overlay->is_found())
        _overlay->show_search(s->room().search_size, s->room().queue, s->connection().online);
}

// Common exit for the routes Session can open. With the overlay hidden the change is immediate;
// with it visible the player first sees the match announced for FOUND_DELAY (0.8) seconds. Signals
// that arrive once the screen is leaving are ignored, so they can't start a second change.
void SalasScreen::_found(const QString& path) {
    if (leaving())
        return;
    if (!_overlay->isVisible()) {
        go(path);
        return;
    }
    _overlay->show_found();
    // The node-bound wait is dropped with the screen; go() drops it once another route won.
    after(FOUND_DELAY, [this, path] { go(path); });
}

// A false result from follow_connection() ends the handling here, with no redraw or request.
// Otherwise the cards are rebuilt in both directions, since their play buttons depend on the
// connection, and the list is requested again only when online, as it may have changed meanwhile.
void SalasScreen::_on_connection(bool online) {
    if (!follow_connection(online))
        return;
    _render();
    if (online)
        if (Session* s = session())
            s->request_salas();
}
