// The plaza's head-up display and its popups (emotes, chat, the list of plazas, a figure's
// card), taps on the square, the toast, and the silent preview the waiting room shows.
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/components/mini_help.h"
#include "ui/components/report_dialog.h"
#include "ui/kit/wait_joystick.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_chat_panel.h"
#include "ui/plaza/plaza_emotes_panel.h"
#include "ui/plaza/plaza_figure_card.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_list_panel.h"
#include "ui/plaza/plaza_popups.h"
#include "ui/plaza/plaza_toast.h"
#include "ui/screens.h"

#include <QJsonObject>

#include <cmath>

// Defined here, where PlazaPopups is a complete type, because destroying _popups has to delete it.
PlazaScreen::~PlazaScreen() = default;

// _hud comes first, since _toast is borrowed from it and the connections need it. The joystick
// handler just stores the direction in stick_dir. The closing _refresh_head() fills the new
// display at once.
void PlazaScreen::_build_hud() {
    _hud = new PlazaHud(this);
    _toast = _hud->toast();
    _popups = std::make_unique<PlazaPopups>(this, *this);
    _popups->on_shown = [this] { _raise_search(); };
    connect(_hud, &PlazaHud::leave_pressed, this, &PlazaScreen::_leave);
    connect(_hud, &PlazaHud::list_pressed, this, &PlazaScreen::_open_list);
    connect(_hud, &PlazaHud::chat_pressed, this, &PlazaScreen::_open_chat);
    connect(_hud, &PlazaHud::emotes_pressed, this, &PlazaScreen::_open_emotes);
    connect(_hud, &PlazaHud::use_pressed, this, &PlazaScreen::use_spot);
    connect(_hud, &PlazaHud::search_pressed, this, &PlazaScreen::open_modes);
    connect(_hud, &PlazaHud::cancel_search_pressed, this, &PlazaScreen::_cancel_search);
    connect(_hud->joystick(), &WaitJoystick::direction_changed, this,
            [this](const QPointF& dir) { stick_dir = dir; });
    _refresh_head();
}

void PlazaScreen::_refresh_head() {
    if (_hud) {
        // SIZE stands in when there is no session and also when the plaza's info has no usable
        // capacity.
        const int capacity = _session ? _session->plaza().info.value(wire::key::CAPACITY).toInt(SIZE) : SIZE;
        _hud->set_head(number, people(), capacity);
    }
    _refresh_screen();
}

void PlazaScreen::_raise_search() {
    if (!_hud)
        return;
    // Raising comes first and lowering second, so the notices end up over everything except a
    // popup they have no room beside.
    _hud->raise_notices();
    if (_notices_behind && popup)
        _hud->lower_notices_under(popup);
}

// A search, a raid or an invitation stays in sight over a game, off its cabinet and help card.
void PlazaScreen::_keep_notices_clear() {
    if (!_hud)
        return;
    const bool behind = _hud->keep_notices_clear_of(_game_content());
    // Restacks only when the answer changes, so repeated calls do not keep reordering the notices.
    if (behind == _notices_behind)
        return;
    _notices_behind = behind;
    _raise_search();
}

// The area the notices should stay off, in this screen's coordinates: the rectangle around
// whichever of the panels is found. It is empty when no game is being played, when no popup is
// open or when none of the panels exists.
QRectF PlazaScreen::_game_content() const {
    if (!playing || !popup)
        return {};
    QRectF content;
    // The arcade's cabinet or the runner's console, and the help card open over either.
    for (const QString& name : {QStringLiteral("Maquina"), QStringLiteral("Consola")})
        if (auto* panel = popup->find<engine::Control>(name))
            content |= panel->mapToItem(this, panel->local_rect()).boundingRect();
    if (auto* help = popup->find<MiniHelp>(MiniHelp::NAME); help && help->card())
        content |= help->card()->mapToItem(this, help->card()->local_rect()).boundingRect();
    return content;
}

void PlazaScreen::_leave() {
    // The session is told before the screen changes; without a session the player still gets back
    // to the lobby.
    if (_session)
        _session->leave_plaza();
    _go(Screens::MAIN_LOBBY);
}

// ---- the toast ----

void PlazaScreen::show_toast(const QString& key, const QVariantMap& args) {
    if (!_hud)
        return;
    _hud->toast()->show_key(key, args);
    // Over a game it shows at once where the game leaves room.
    _keep_notices_clear();
}

void PlazaScreen::_hide_toast_if(const QString& key) {
    // Compares keys so that a newer message, shown since, is not taken away by the end of an older
    // one.
    if (_hud && _hud->toast()->text_key() == key)
        _hud->toast()->hide_now();
}

void PlazaScreen::_step_toast(double dt) {
    if (_hud)
        _hud->toast()->step(dt);
}

// ---- popups ----

void PlazaScreen::_open_emotes() {
    auto* panel = new PlazaEmotesPanel(_session ? _session->emote_bar() : QStringList());
    connect(panel, &PlazaEmotesPanel::close_asked, this, [this] { _popups->close(); });
    connect(panel, &PlazaEmotesPanel::emote_chosen, this, [this](const QString& id) {
        _popups->close();
        if (_session)
            _session->send_emote(id);
    });
    _popups->open(panel, QStringLiteral("emotes"));
}

// Builds a fresh panel even when the chat is already open, so the log is current. The half-typed
// text is read from the old panel before open() puts the new one up, and handed over. Choosing a
// phrase closes the popup, while sending text leaves it open for more.
void PlazaScreen::_open_chat() {
    QString kept;
    if (_popups->kind() == QLatin1String("chat"))
        if (auto* open = _popups->open()->find<PlazaChatPanel>(QStringLiteral("Chat")))
            kept = open->typed();
    const QJsonArray log = _session ? _session->plaza().chat_log : QJsonArray();
    auto* chat = new PlazaChatPanel(log, own_name, kept, PlazaChatPanel::columns_for(size().width()));
    connect(chat, &PlazaChatPanel::close_asked, this, [this] { _popups->close(); });
    connect(chat, &PlazaChatPanel::phrase_chosen, this, [this](int phrase) {
        if (_session)
            _session->send_chat_phrase(phrase);
        _popups->close();
    });
    connect(chat, &PlazaChatPanel::text_sent, this, [this](const QString& text) {
        if (_session)
            _session->send_chat_text(text);
    });
    _popups->open(chat, QStringLiteral("chat"));
    chat->focus_kept();
}

void PlazaScreen::_open_list() {
    auto* list = new PlazaListPanel;
    connect(list, &PlazaListPanel::close_asked, this, [this] { _popups->close(); });
    connect(list, &PlazaListPanel::go, this, [this](int plaza) {
        _popups->close();
        if (_session)
            _session->enter_plaza(plaza);
    });
    // The panel opens before the request goes out, because _on_list() drops any reply that finds
    // no "plazas" popup.
    _popups->open(list, QStringLiteral("plazas"));
    if (_session)
        _session->list_plazas();
}

void PlazaScreen::_on_list(const QJsonArray& list) {
    // A reply for a list popup that was closed or replaced meanwhile is dropped.
    if (_popups->kind() != QLatin1String("plazas"))
        return;
    if (auto* panel = _popups->open()->find<PlazaListPanel>(QStringLiteral("ListaPlazas")))
        panel->fill(list);
}

void PlazaScreen::_open_card(const QString& player_name) {
    const PlazaActor* a = actor(player_name);
    if (!a || player_name == own_name)
        return;
    auto* card = new PlazaFigureCard(a->name, a->look, a->bot);
    // Name and look are copied, as the card can outlive the figure and the pointer a would then be
    // stale. For the same reason the pair choice passes a name, which invite() looks up again.
    const QJsonObject target{{"nombre", a->name}, {"color", a->look}};
    connect(card, &PlazaFigureCard::close_asked, this, [this] { _popups->close(); });
    connect(card, &PlazaFigureCard::report_asked, this, [this, target] {
        _popups->close();
        ReportDialog::open_on(this, target);
    });
    connect(card, &PlazaFigureCard::pair_chosen, this, [this, player_name](const QString& kind) {
        _popups->close();
        invite(player_name, kind);
    });
    _popups->open(card, QStringLiteral("tarjeta"));
}

// ---- taps on the square ----

void PlazaScreen::_gui_input(const engine::InputEvent& event) {
    // Taps count only in the real square and once the player's own figure exists.
    if (preview || !event.is_left_press() || !own())
        return;
    // Turns the tap into art pixels, the unit of the figures' feet: with the stage at (100, 0), a
    // tap at (300, 80) on this screen becomes (100, 40).
    const QPointF at = (mapFromScene(event.position) - _stage->pos()) / 2.0;
    // During the attack a virus in front of a figure takes the tap.
    if (attack == QLatin1String("ataque") && tap_virus_at(at)) {
        accept_event();
        return;
    }
    const QString hit = figure_at(at);
    if (!hit.isEmpty()) {
        accept_event();
        _open_card(hit);
    }
}

// Tests a box around the feet, 16 wide and 30 tall: feet at (100, 80) take x from 92 up to but not
// including 108, and y from 52 up to 82. Where boxes overlap, the figure earlier in actors wins.
// The player's own figure and hidden ones are passed over.
QString PlazaScreen::figure_at(QPointF at) const {
    for (const PlazaActor& a : actors) {
        if (a.name == own_name || !a.holder->isVisible())
            continue;
        if (at.x() >= a.feet.x() - 8 && at.x() < a.feet.x() + 8 && at.y() >= a.feet.y() - 28 &&
            at.y() < a.feet.y() + 2)
            return a.name;
    }
    return {};
}

// ---- preview ----

void PlazaScreen::_start_preview() {
    // The preview takes no taps, so they go to whatever lies behind it.
    set_mouse_filter(MouseFilter::Ignore);
    // One screen pixel per art pixel: the stage, texts included, at half its size.
    _stage->set_scale_xy({0.5, 0.5});
    _sync_bots();
    _center_preview();
}

void PlazaScreen::_on_resized() {
    if (preview && _started)
        _center_preview();
}

void PlazaScreen::_center_preview() {
    // At the preview's half scale one art pixel is one unit, so MAP is also the drawn size. A room
    // 400 wide with a map of 300 gives an offset of 50; a room smaller than the map gives a
    // negative one, cutting both sides equally. Rounding keeps the pixels on whole positions.
    const QSizeF room = size() - QSizeF(MAP);
    _stage->setPos(std::round(room.width() / 2), std::round(room.height() / 2));
}
