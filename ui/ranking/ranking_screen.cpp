/*
 * Keeps the selected scope and passes the session's ranking data to the list and the side column.
 * select stores the scope, draws what the session already holds and asks for a new page; when
 * ranking_changed arrives, _refresh draws again from _page. The session is null-checked at each
 * use, and without one the screen still works with empty pages.
 */
#include "ui/ranking/ranking_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "ui/kit/lobby_ui.h"
#include "ui/ranking/how_pr_window.h"
#include "ui/ranking/ranking_list.h"
#include "ui/ranking/ranking_side.h"
#include "ui/screens.h"

namespace {

// Any scope other than the two tested, "global" included, gets the general title.
QString title_key(const QString& scope) {
    if (scope == QLatin1String("nacional"))
        return QStringLiteral("RANKING_TITLE_NATIONAL");
    if (scope == QLatin1String("instituciones"))
        return QStringLiteral("RANKING_TITLE_INSTITUTIONS");
    return QStringLiteral("RANKING_SCREEN_TITLE");
}

} // namespace

RankingScreen::RankingScreen(Session* session) : PlayerScreen(QStringLiteral("RankingScreen"), session) {}

// The order matters: the session handlers and select use _list, _side and _title without checks,
// so _build must come first. Connecting before select means the answer to the first request is
// heard.
void RankingScreen::_first_enter() {
    _build();
    _connect_session();
    enter_menu();
    select(QStringLiteral("global"));
}

void RankingScreen::_build() {
    engine::VBoxContainer* column = build_frame(-1, 6);
    _column = column;

    auto* top = new engine::HBoxContainer(QStringLiteral("Arriba"));
    top->set_separation(10);
    column->add_child(top);
    _back = new engine::Button(QString(), QStringLiteral("Volver"));
    _back->set_text_key(QStringLiteral("NAV_BACK"));
    _back->set_font_size(10);
    _back->setFocusPolicy(Qt::NoFocus);
    _back->set_custom_minimum_size(QSizeF(80, 26));
    LobbyUi::neon_button(_back, Palette::NEON_CYAN);
    connect(_back, &engine::Button::pressed, this, [this] { go(Screens::MAIN_LOBBY); });
    top->add_child(_back);
    _title = LobbyUi::label(QStringLiteral("RANKING_SCREEN_TITLE"), 16, RankingList::ACCENT);
    _title->set_name(QStringLiteral("Titulo"));
    _title->set_h_size_flags(EXPAND_FILL);
    top->add_child(_title);

    _body = new engine::HBoxContainer(QStringLiteral("Cuerpo"));
    _body->set_separation(8);
    _body->set_v_size_flags(EXPAND_FILL);
    column->add_child(_body);
    _list = new RankingList;
    _body->add_child(_list);
    _side = new RankingSide;
    _body->add_child(_side);
    _on_resized();
    connect(_list, &RankingList::tab_pressed, this, &RankingScreen::select);
    connect(_side, &RankingSide::how_requested, this, &RankingScreen::open_how_window);
}

// A resize can come before _build has made the side column, and there is nothing to place then.
// _build calls this itself once both columns exist.
void RankingScreen::_on_resized() {
    if (_side)
        place_by_width(_side, _column, _body, NARROW_BELOW);
}

void RankingScreen::_connect_session() {
    Session* s = session();
    if (!s)
        return;
    connect(s, &Session::ranking_changed, this, &RankingScreen::_refresh);
    // A new profile can change whether sales are hidden, so the tabs are rebuilt for the current
    // scope before the page is asked for again. The session is read anew here instead of being
    // captured.
    connect(s, &Session::profile_changed, this, [this] {
        if (Session* now = session())
            _list->set_tabs(_scope, now->sales_hidden());
        _request();
    });
    // follow_connection stands first in the condition so that it runs for a loss as well as a
    // return; with the operands swapped, a loss would never reach it.
    connect(s, &Session::connection_changed, this, [this](bool online) {
        if (follow_connection(online) && online)
            _request();
    });
}

void RankingScreen::select(const QString& scope) {
    // A scope not in SCOPES falls back to "global", so _scope is always one that _page and the
    // tabs know.
    _scope = RankingList::SCOPES.contains(scope) ? scope : QStringLiteral("global");
    _title->set_text_key(title_key(_scope));
    Session* s = session();
    const bool hidden = s && s->sales_hidden();
    _list->set_tabs(_scope, hidden);
    _side->set_sales_hidden(hidden);
    _list->set_head(_scope == QLatin1String("instituciones"));
    // Drawing before asking shows the stored page at once, instead of leaving the previous scope's
    // rows up until the answer comes.
    _refresh();
    _request();
}

void RankingScreen::open_how_window() {
    // _how is a QPointer and turns null when the window is destroyed, so one window is open at a
    // time and it can be opened again after closing.
    if (_how)
        return;
    Session* s = session();
    _how = new HowPrWindow(s && s->sales_hidden());
    add_child(_how);
    _how->set_full_rect();
}

void RankingScreen::_request() {
    if (Session* s = session())
        s->request_ranking(_scope);
}

QJsonObject RankingScreen::_page() const {
    Session* s = session();
    if (!s)
        return {};
    // The global page has a field of its own, while the others are keyed by scope. A scope with no
    // page yet gives an empty object, which the list and side column take as nothing to show.
    if (_scope == QLatin1String("global"))
        return s->social().ranking;
    return s->social().rankings.value(_scope).toObject();
}

void RankingScreen::_refresh() {
    Session* s = session();
    const QJsonObject page = _page();
    const bool institutions = _scope == QLatin1String("instituciones");
    _list->show_page(page, institutions, s && s->connection().online);
    const QJsonObject profile = s ? s->account().profile : QJsonObject();
    if (institutions)
        _side->show_institution(page, profile);
    else
        _side->show_place(page, profile);
}
