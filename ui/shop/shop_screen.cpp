#include "ui/shop/shop_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/safe_area.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/shop/shop_item_card.h"
#include "ui/shop/shop_packs.h"
#include "ui/shop/shop_tabs.h"
#include "ui/shop/shop_week.h"

const QColor ShopScreen::COLOR = QColor(0xe0, 0x36, 0x9e);
const QColor ShopScreen::PANEL_FILL = QColor::fromRgbF(0.05f, 0.03f, 0.12f, 0.95f);

namespace {

engine::ScrollContainer* make_scroll(const QString& name, engine::Control* content) {
    auto* s = new engine::ScrollContainer(name);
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
    : engine::Control(QStringLiteral("ShopScreen")), _session_override(session) {
    set_full_rect();
}

Session* ShopScreen::_session() const {
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// ---- entering ----

void ShopScreen::_enter_tree() {
    if (_built)
        return;
    _built = true;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(QStringLiteral("menu"));
    _build();
    _connect_session();
    _take_listing();
    _render();
    if (Session* s = _session()) {
        s->request_shop();
        _rotation.asked(s->now());
    }
    set_process(true);
}

void ShopScreen::_build() {
    auto* backdrop = new NetizenWorld;
    backdrop->setObjectName(QStringLiteral("Fondo"));
    backdrop->set_dim(0.6);
    add_child(backdrop);
    backdrop->set_full_rect();

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(10, 10, 10, 10);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(0);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);

    CosmeticUi::ScreenHeader header =
        CosmeticUi::header(QStringLiteral("SHOP_TITLE"), QStringLiteral("tienda"), COLOR);
    _subtitle = header.subtitulo;
    _bits = header.bits;
    connect(header.volver, &engine::Button::pressed, this, &ShopScreen::back);
    column->add_child(header.fila);
    auto* gap = new engine::Control(QStringLiteral("Espacio"));
    gap->set_custom_minimum_size(QSizeF(0, 6));
    gap->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(gap);

    _tabs = new ShopTabs;
    connect(_tabs, &ShopTabs::tab_pressed, this, &ShopScreen::select_tab);
    column->add_child(_tabs);
    column->add_child(_build_panel());

    _notice = LobbyUi::label(QString(), 12, Palette::YELLOW, engine::Label::HAlign::Center);
    _notice->setObjectName(QStringLiteral("Aviso"));
    _notice->set_outline(4, Palette::BG_DEEP);
    _notice->set_autowrap(true);
    column->add_child(_notice);

    _confirm = new ConfirmDialog(QStringLiteral("Confirmar"));
    _confirm->set_tone(COLOR);
    add_child(_confirm);
    connect(_confirm, &ConfirmDialog::confirmed, this, [this] {
        if (Session* s = _session(); s && !_buying.isEmpty())
            s->buy(_buying);
    });
    add_child(new ReconnectBanner(true));
}

engine::PanelContainer* ShopScreen::_build_panel() {
    _panel = new engine::PanelContainer(QStringLiteral("Panel"));
    auto box = Palette::neon_box(COLOR, PANEL_FILL);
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
            [this] { _notice->set_text_key(QStringLiteral("COINS_SOON_MSG")); });
    _packs_scroll = make_scroll(QStringLiteral("DesplazableZerorodas"), _packs);
    stack->add_child(_packs_scroll);
    connect(_panel, &engine::Control::resized, this, &ShopScreen::_fit);
    return _panel;
}

void ShopScreen::_connect_session() {
    Session* s = _session();
    if (!s)
        return;
    connect(s, &Session::shop_changed, this, [this] {
        _take_listing();
        _render();
    });
    connect(s, &Session::profile_changed, this, [this, s] {
        CosmeticUi::set_bits(_bits, s->bits(), _buying_card.data());
        _buying_card = nullptr;
        _render();
    });
    connect(s, &Session::purchase_done, this, [this](const QString& id) {
        _notice->set_text_key(QStringLiteral("SHOP_BOUGHT"),
                              {{QStringLiteral("nombre"), CosmeticArt::display_name(id)}});
    });
    connect(s, &Session::error_received, this, [this](const QString& code) {
        _notice->set_text_key(QStringLiteral("ERR_") + code.toUpper());
    });
    connect(s, &Session::connection_changed, this, [this, s](bool online) {
        if (!online && !s->is_reconnecting()) {
            s->go_offline();
            _go(QString::fromLatin1(Screens::LOGIN));
            return;
        }
        _render();
    });
}

void ShopScreen::_take_listing() {
    Session* s = _session();
    if (!s || s->economy().shop.isEmpty())
        return;
    _rotation.listing(s->economy().shop.value(QStringLiteral("cambia_en")).toDouble(),
                      s->economy().shop_received_at);
}

// ---- showing ----

void ShopScreen::select_tab(const QString& tab) {
    if (!ShopTabs::TABS.contains(tab))
        return;
    _tab = tab;
    _notice->set_text(QString());
    _render();
}

void ShopScreen::_render() {
    Session* s = _session();
    const bool week = _tab == QLatin1String("semana");
    _week_scroll->setVisible(week);
    _packs_scroll->setVisible(!week);
    _tabs->set_current(_tab);
    _week->clear();
    _subtitle->set_text_key(week ? QStringLiteral("SHOP_WEEK_INFO") : QStringLiteral("COINS_INFO"));
    _tick_countdown();
    if (!week || !s)
        return;
    const QJsonObject& listing = s->economy().shop;
    if (listing.value(QStringLiteral("evento")).toString() == QLatin1String("navidad"))
        _notice->set_text_key(QStringLiteral("SHOP_CHRISTMAS"));
    _week->show(listing, [s](const QString& id) { return s->owns(id); }, s->connection().online);
    _fit();
}

void ShopScreen::_fit() {
    const double room = _panel->size().width() - 12;
    _tabs->fit(_panel->size().width());
    _week->fit(room);
    _packs->fit(room);
}

void ShopScreen::_process(double) {
    _tick_countdown();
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
    if (_leaving_to.isEmpty() && _rotation.due(now, s->connection().online))
        s->request_shop();
}

// ---- buying ----

void ShopScreen::_ask_to_buy(const QString& id, int price) {
    Session* s = _session();
    if (!s)
        return;
    _buying = id;
    _buying_card = _week->card(id);
    _notice->set_text(QString());
    const qint64 bits = s->bits();
    if (bits < price) {
        _notice->set_text_key(QStringLiteral("ERR_BITS_INSUFICIENTES"));
        return;
    }
    _confirm->ask(QStringLiteral("SHOP_CONFIRM_TITLE"),
                  engine::Tr::t(QStringLiteral("SHOP_CONFIRM"),
                                {{QStringLiteral("nombre"), CosmeticArt::display_name(id)},
                                 {QStringLiteral("bits"), CosmeticUi::thousands(price)},
                                 {QStringLiteral("quedan"), CosmeticUi::thousands(bits - price)}}),
                  QStringLiteral("SHOP_BUY"));
}

// ---- leaving ----

void ShopScreen::back() {
    _go(QString::fromLatin1(Screens::MAIN_LOBBY));
}

void ShopScreen::_go(const QString& path) {
    if (!_leaving_to.isEmpty() || !is_inside_tree() || is_releasing())
        return;
    _leaving_to = path;
    Session* s = _session();
    if (s && s->screen_host())
        s->screen_host()->change_to(path);
}
