#include "ui/pass/pass_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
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
#include "ui/pass/pass_progress.h"
#include "ui/pass/pass_reward_box.h"
#include "ui/pass/pass_road.h"
#include "ui/pass/pass_rules.h"
#include "ui/screens.h"

#include <QDateTime>

const QColor PassScreen::PAID = QColor(0xe0, 0x36, 0x9e);
const QColor PassScreen::FREE = QColor(0x4c, 0xc2, 0x5a);
const QColor PassScreen::COLOR = QColor(0xff, 0xd2, 0x3f);

PassScreen::PassScreen(Session* session, std::function<double()> unix_clock)
    : engine::Control(QStringLiteral("PassScreen")), _session_override(session),
      _unix_clock(std::move(unix_clock)) {
    set_full_rect();
    if (!_unix_clock)
        _unix_clock = [] { return double(QDateTime::currentSecsSinceEpoch()); };
}

Session* PassScreen::_session() const {
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// ---- entering ----

void PassScreen::_enter_tree() {
    if (_built)
        return;
    _built = true;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(QStringLiteral("menu"));
    _build();
    _connect_session();
    _render();
    if (Session* s = _session())
        s->request_pass();
    set_process(true);
}

void PassScreen::_build() {
    auto* backdrop = new NetizenWorld;
    backdrop->setObjectName(QStringLiteral("Fondo"));
    backdrop->set_dim(0.55);
    add_child(backdrop);
    backdrop->set_full_rect();

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(10, 10, 10, 10);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);

    CosmeticUi::ScreenHeader header =
        CosmeticUi::header(QStringLiteral("PASS_TITLE"), QStringLiteral("pase"), COLOR);
    _subtitle = header.subtitulo;
    _bits = header.bits;
    connect(header.volver, &engine::Button::pressed, this, &PassScreen::back);
    column->add_child(header.fila);

    auto* body = new engine::VBoxContainer(QStringLiteral("Pase"));
    body->set_separation(8);
    body->set_v_size_flags(EXPAND_FILL);
    body->set_mouse_filter(MouseFilter::Pass);
    column->add_child(body);
    _progress = new PassProgress;
    connect(_progress, &PassProgress::buy_pressed, this, &PassScreen::_ask_to_buy);
    _buy_target = _progress->buy_button();
    body->add_child(_progress);
    _road = new PassRoad;
    connect(_road, &PassRoad::box_pressed, this, [this](PassRewardBox* box) {
        _notice->set_text(describe(box));
    });
    body->add_child(_road);
    _how = LobbyUi::label(QString(), 11, COLOR, engine::Label::HAlign::Center);
    _how->setObjectName(QStringLiteral("ComoFunciona"));
    _how->set_autowrap(true);
    body->add_child(_how);
    engine::Label* where = LobbyUi::label(QStringLiteral("PASS_HOW_PTS"), 10, Palette::TEXT_DIM,
                                          engine::Label::HAlign::Center);
    where->setObjectName(QStringLiteral("DeDondeSalenLosPts"));
    where->set_autowrap(true);
    body->add_child(where);

    _notice = LobbyUi::label(QString(), 12, Palette::YELLOW, engine::Label::HAlign::Center);
    _notice->setObjectName(QStringLiteral("Aviso"));
    _notice->set_outline(4, Palette::BG_DEEP);
    _notice->set_autowrap(true);
    column->add_child(_notice);

    _confirm = new ConfirmDialog(QStringLiteral("Confirmar"));
    _confirm->set_tone(PAID);
    add_child(_confirm);
    connect(_confirm, &ConfirmDialog::confirmed, this, [this] {
        if (Session* s = _session())
            s->buy_pass();
    });
    add_child(new ReconnectBanner(true));
}

void PassScreen::_connect_session() {
    Session* s = _session();
    if (!s)
        return;
    connect(s, &Session::pass_changed, this, &PassScreen::_render);
    connect(s, &Session::profile_changed, this, [this, s] {
        CosmeticUi::set_bits(_bits, s->bits(), _buy_target);
        _render();
    });
    connect(s, &Session::purchase_done, this, [this](const QString& id) {
        if (id == QLatin1String("pase"))
            _notice->set_text_key(QStringLiteral("PASS_BOUGHT"));
    });
    connect(s, &Session::rewards_received, this, [this](const QJsonArray& items, int bits) {
        _notice->set_text(rewards_text(items, bits));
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

// ---- showing ----

void PassScreen::_render() {
    Session* s = _session();
    if (!s)
        return;
    const QJsonObject& pass = s->economy().battle_pass;
    const PassRules::Progress progress = PassRules::progress(s->account().profile);
    const int season = PassRules::season_shown(pass, progress);
    const int price = PassRules::price(pass);

    PassProgress::View top;
    top.level = progress.level;
    top.points = progress.points;
    top.paid = progress.paid;
    top.price = price;
    top.can_buy = season > 0 && s->connection().online;
    _progress->show(top);
    _how->set_text_key(QStringLiteral("PASS_HOW"), {{QStringLiteral("cada"), Cosmetics::FREE_EVERY},
                                                    {QStringLiteral("pts"), Cosmetics::PTS_PER_LEVEL}});

    PassRoad::View road;
    road.rewards = PassRules::rewards(pass, season, _unix_clock());
    road.levels = PassRules::level_count(pass);
    road.progress = progress;
    _road->show(road);
}

void PassScreen::_process(double) {
    _tick_countdown();
}

void PassScreen::_tick_countdown() {
    Session* s = _session();
    if (!s || s->economy().battle_pass.isEmpty())
        return;
    const QJsonObject& pass = s->economy().battle_pass;
    const double elapsed = s->now() - s->economy().pass_received_at;
    QString text;
    if (pass.value(QStringLiteral("pronto")).toBool()) {
        text = engine::Tr::t(QStringLiteral("PASS_SOON"));
    } else if (pass.contains(QStringLiteral("empieza_en"))) {
        text = engine::Tr::t(QStringLiteral("PASS_STARTS"),
                             {{QStringLiteral("tiempo"),
                               CosmeticUi::time_left(pass.value(QStringLiteral("empieza_en")).toDouble() - elapsed)}});
    } else {
        text = engine::Tr::t(QStringLiteral("PASS_SUBTITLE"),
                             {{QStringLiteral("n"), pass.value(QStringLiteral("temporada")).toInt(1)},
                              {QStringLiteral("tiempo"),
                               CosmeticUi::time_left(pass.value(QStringLiteral("termina_en")).toDouble(0) - elapsed)}});
    }
    if (_subtitle->text() != text)
        _subtitle->set_text(text);
}

// ---- texts ----

QString PassScreen::describe(const PassRewardBox* box) {
    const QString premio = box->premio();
    QString reward;
    if (premio.isEmpty()) {
        reward = engine::Tr::t(QStringLiteral("PASS_SOON_REWARD"));
    } else if (premio.startsWith(QLatin1String("zerorodas:"))) {
        reward = QStringLiteral("+%1 Zerorodas").arg(premio.mid(10));
    } else {
        reward = QStringLiteral("%1 (%2)").arg(
            CosmeticArt::display_name(premio),
            engine::Tr::t(QStringLiteral("COSM_RARITY_") + Cosmetics::rarity(premio).toUpper()).toLower());
    }
    const QString state = box->estado();
    const QString state_key = state == QLatin1String("tuyo")   ? QStringLiteral("PASS_GOT")
                              : state == QLatin1String("pase") ? QStringLiteral("PASS_NEEDS_PASS")
                                                               : QStringLiteral("PASS_LOCKED_LEVEL");
    const QString track = box->track() == QLatin1String("pagado") ? QStringLiteral("PASS_TRACK_PAGADO")
                                                                   : QStringLiteral("PASS_TRACK_GRATIS");
    return engine::Tr::t(QStringLiteral("PASS_DETAIL"), {{QStringLiteral("n"), box->level()},
                                                         {QStringLiteral("camino"), engine::Tr::t(track)},
                                                         {QStringLiteral("premio"), reward}}) +
           QStringLiteral(" · ") + engine::Tr::t(state_key);
}

QString PassScreen::rewards_text(const QJsonArray& items, int bits) {
    QStringList names;
    for (const QJsonValue& v : items)
        names << CosmeticArt::display_name(v.toString());
    if (bits > 0)
        names << QStringLiteral("+%1 Zerorodas").arg(CosmeticUi::thousands(bits));
    return engine::Tr::t(QStringLiteral("PASS_NEW_REWARDS"), {{QStringLiteral("lista"), names.join(QStringLiteral(", "))}});
}

// ---- buying ----

void PassScreen::_ask_to_buy() {
    Session* s = _session();
    if (!s)
        return;
    _notice->set_text(QString());
    const qint64 bits = s->bits();
    const int price = PassRules::price(s->economy().battle_pass);
    if (bits < price) {
        _notice->set_text_key(QStringLiteral("PASS_NOT_ENOUGH"));
        return;
    }
    _confirm->ask(QStringLiteral("PASS_CONFIRM_TITLE"),
                  engine::Tr::t(QStringLiteral("PASS_CONFIRM"),
                                {{QStringLiteral("bits"), CosmeticUi::thousands(price)},
                                 {QStringLiteral("quedan"), CosmeticUi::thousands(bits - price)}}),
                  QStringLiteral("PASS_BUY_SHORT"));
}

// ---- leaving ----

void PassScreen::back() {
    _go(QString::fromLatin1(Screens::MAIN_LOBBY));
}

void PassScreen::_go(const QString& path) {
    if (!_leaving_to.isEmpty() || !is_inside_tree() || is_releasing())
        return;
    _leaving_to = path;
    Session* s = _session();
    if (s && s->screen_host())
        s->screen_host()->change_to(path);
}
