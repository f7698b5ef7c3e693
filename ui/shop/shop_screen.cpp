/*
 * Ties the session's shop data to the tabs, the week's cards and the packs. _build_body makes the
 * widgets, _connect subscribes to the session, and a listing, a profile change or a tab press ends
 * in _render, which rebuilds the visible tab from the session's state. A purchase goes from a card
 * through _ask_to_buy to the confirm dialog and then to Session::buy, and the balance is refreshed
 * on profile_changed. _rotation decides when _tick_countdown asks for a new listing.
 */
#include "ui/shop/shop_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/confirm_dialog.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/shop/shop_item_card.h"
#include "ui/shop/shop_packs.h"
#include "ui/shop/shop_tabs.h"
#include "ui/shop/shop_week.h"

// ShopTabs paints the current tab and the edge line with these colours as well, so a change here
// keeps tab and panel matched.
const QColor ShopScreen::COLOR = QColor(0xe0, 0x36, 0x9e);
const QColor ShopScreen::PANEL_FILL = QColor::fromRgbF(0.05f, 0.03f, 0.12f, 0.95f);

namespace {

engine::ScrollContainer* make_scroll(const QString& name, engine::Control* content) {
    auto* s = new engine::ScrollContainer(name);
    // With no sideways scrolling, content wider than the panel could not be reached; _fit picks
    // column counts for the width instead.
    s->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    s->set_v_size_flags(engine::Control::EXPAND_FILL);
    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_mouse_filter(engine::Control::MouseFilter::Pass);
    centre->add_child(content);
    s->add_child(centre);
    return s;
}

} // namespace

ShopScreen::ShopScreen(Session* session)
    : SalesScreen(QStringLiteral("ShopScreen"),
                  {QStringLiteral("SHOP_TITLE"), QStringLiteral("tienda"), COLOR, COLOR, 0.6, 0},
                  session) {}

// ---- entering ----

void ShopScreen::_build_body(engine::VBoxContainer* column) {
    auto* gap = new engine::Control(QStringLiteral("Espacio"));
    gap->set_custom_minimum_size(QSizeF(0, 6));
    gap->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(gap);
    _tabs = new ShopTabs;
    connect(_tabs, &ShopTabs::tab_pressed, this, &ShopScreen::select_tab);
    column->add_child(_tabs);
    // The panel comes last: the resize handler it connects is _fit, which uses _tabs.
    column->add_child(_build_panel());
}

void ShopScreen::_ask(Session* s) {
    s->request_shop();
    // Counts the entry request as an ask, so that an outdated listing already held does not make
    // the countdown send another right after it.
    _rotation.asked(s->now());
}

engine::PanelContainer* ShopScreen::_build_panel() {
    _panel = new engine::PanelContainer(QStringLiteral("Panel"));
    // Opaque and without glow: the panel fills most of the screen, and an opaque box is
    // drawn without blending.
    QColor fill = PANEL_FILL;
    fill.setAlphaF(1.0f);
    auto box = Palette::neon_box(COLOR, fill, 2, 0.0);
    box->border[engine::StyleBoxFlat::TOP] = 0; // the tab row draws it, open under the tab
    box->content_margins = QMarginsF(6, 8, 6, 6);
    _panel->add_stylebox_override(QStringLiteral("panel"), box);
    _panel->set_v_size_flags(EXPAND_FILL);
    auto* stack = new engine::VBoxContainer(QStringLiteral("Pila"));
    stack->set_separation(0);
    stack->set_mouse_filter(MouseFilter::Pass);
    _panel->add_child(stack);

    _week = new ShopWeek;
    connect(_week, &ShopWeek::buy_requested, this, &ShopScreen::_ask_to_buy);
    _week_scroll = make_scroll(QStringLiteral("Desplazable"), _week);
    stack->add_child(_week_scroll);
    _packs = new ShopPacks;
    connect(_packs, &ShopPacks::pack_pressed, this,
            [this] { notice()->set_text_key(QStringLiteral("COINS_SOON_MSG")); });
    _packs_scroll = make_scroll(QStringLiteral("DesplazableZerorodas"), _packs);
    stack->add_child(_packs_scroll);
    connect(_panel, &engine::Control::resized, this, &ShopScreen::_fit);
    return _panel;
}

void ShopScreen::_connect(Session* s) {
    connect(confirm(), &ConfirmDialog::confirmed, this, [this, s] {
        if (!_buying.isEmpty())
            s->buy(_buying);
    });
    connect(s, &Session::shop_changed, this, [this] {
        _take_listing();
        _render();
    });
    connect(s, &Session::profile_changed, this, [this, s] {
        // The badge gets the card before _render, because _render releases the week's cards. The
        // card is then forgotten, so a later profile change without a new purchase passes none.
        CosmeticUi::set_bits(bits_badge(), s->bits(), _buying_card.data());
        _buying_card = nullptr;
        _render();
    });
    connect(s, &Session::purchase_done, this, [this](const QString& id) {
        notice()->set_text_key(QStringLiteral("SHOP_BOUGHT"),
                               {{QStringLiteral("nombre"), CosmeticArt::display_name(id)}});
    });
    _take_listing();
}

void ShopScreen::_take_listing() {
    Session* s = _session();
    if (!s || s->economy().shop.isEmpty())
        return;
    // Counts from the listing's own arrival, not from now, since the session may have held it
    // before this screen connected: one that came at 100 and changes in 3600 s has 3300 s left at
    // 400.
    _rotation.listing(s->economy().shop.value(wire::key::CHANGES_IN).toDouble(),
                      s->economy().shop_received_at);
}

// ---- showing ----

void ShopScreen::select_tab(const QString& tab) {
    if (!ShopTabs::TABS.contains(tab))
        return;
    _tab = tab;
    // Cleared before _render, which may put the Christmas notice in its place.
    notice()->set_text(QString());
    _render();
}

void ShopScreen::_render() {
    Session* s = _session();
    const bool week = _tab == QLatin1String("semana");
    _week_scroll->setVisible(week);
    _packs_scroll->setVisible(!week);
    _tabs->set_current(_tab);
    // Emptied for both tabs and also without a session, so the early return below leaves no old
    // cards.
    _week->clear();
    subtitle()->set_text_key(week ? QStringLiteral("SHOP_WEEK_INFO") : QStringLiteral("COINS_INFO"));
    _tick_countdown();
    if (!week || !s)
        return;
    const QJsonObject& listing = s->economy().shop;
    if (listing.value(wire::key::EVENT).toString() == QLatin1String("navidad"))
        notice()->set_text_key(QStringLiteral("SHOP_CHRISTMAS"));
    _week->show(listing, [s](const QString& id) { return s->owns(id); }, s->connection().online);
    _fit();
}

void ShopScreen::_fit() {
    // 12 is the panel's left and right content margin, 6 each. The tab row lies outside the panel
    // and gets the full width.
    const double room = _panel->size().width() - 12;
    _tabs->fit(_panel->size().width());
    _week->fit(room);
    _packs->fit(room);
}

void ShopScreen::_tick_countdown() {
    Session* s = _session();
    const bool shown = s && _tab == QLatin1String("semana") && _rotation.held();
    if (!shown) {
        _tabs->set_countdown(QString(), false);
        return;
    }
    const double now = s->now();
    _tabs->set_countdown(engine::Tr::t(QStringLiteral("SHOP_CHANGES_IN"),
                                       {{QStringLiteral("tiempo"), CosmeticUi::time_left(_rotation.left(now))}}),
                         true);
    // The order matters: due() records the ask when it returns true, so calling it while the
    // screen is being left would use up the attempt without a request.
    if (leaving_to().isEmpty() && _rotation.due(now, s->connection().online))
        s->request_shop();
}

// ---- buying ----

void ShopScreen::_ask_to_buy(const QString& id, int price) {
    Session* s = _session();
    if (!s)
        return;
    _buying = id;
    _buying_card = _week->card(id);
    notice()->set_text(QString());
    const qint64 bits = s->bits();
    // Stops before the dialog, so the remainder shown there is not negative: 500 bits and a price
    // of 300 leave 200.
    if (bits < price) {
        notice()->set_text_key(QStringLiteral("ERR_BITS_INSUFICIENTES"));
        return;
    }
    confirm()->ask(QStringLiteral("SHOP_CONFIRM_TITLE"),
                  engine::Tr::t(QStringLiteral("SHOP_CONFIRM"),
                                {{QStringLiteral("nombre"), CosmeticArt::display_name(id)},
                                 {QStringLiteral("bits"), LobbyUi::thousands(price)},
                                 {QStringLiteral("quedan"), LobbyUi::thousands(bits - price)}}),
                  QStringLiteral("SHOP_BUY"));
}
