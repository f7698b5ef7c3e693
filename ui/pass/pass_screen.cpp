/*
 * Joins the pass widgets to the Session: the body is built once, _connect() ties the session's
 * signals to it, and _render() works out the whole view again from the session's data. The
 * countdown is separate, as _tick_countdown() writes only the subtitle. Buying takes two steps:
 * _ask_to_buy() checks the balance and opens the dialog, and the dialog's confirmed signal sends
 * the purchase. Results come back as session signals that update the notice line or trigger
 * another render.
 */
#include "ui/pass/pass_screen.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/components/confirm_dialog.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/pass/pass_progress.h"
#include "ui/pass/pass_reward_box.h"
#include "ui/pass/pass_road.h"
#include "ui/pass/pass_rules.h"

#include <QDateTime>

// PassRoad uses these too: PAID and FREE tint its row tags, COLOR its frame, its reached plates
// and the filled line.
const QColor PassScreen::PAID = QColor(0xe0, 0x36, 0x9e);
const QColor PassScreen::FREE = QColor(0x4c, 0xc2, 0x5a);
const QColor PassScreen::COLOR = QColor(0xff, 0xd2, 0x3f);

PassScreen::PassScreen(Session* session, std::function<double()> unix_clock)
    : SalesScreen(QStringLiteral("PassScreen"),
                  {QStringLiteral("PASS_TITLE"), QStringLiteral("pase"), COLOR, PAID, 0.55, 6},
                  session),
      _unix_clock(std::move(unix_clock)) {
    // Calling an empty std::function throws, so a missing clock is replaced here, before _render()
    // can use it.
    if (!_unix_clock)
        _unix_clock = [] { return double(QDateTime::currentSecsSinceEpoch()); };
}

// ---- entering ----

void PassScreen::_build_body(engine::VBoxContainer* column) {
    auto* body = new engine::VBoxContainer(QStringLiteral("Pase"));
    body->set_separation(8);
    body->set_v_size_flags(EXPAND_FILL);
    body->set_mouse_filter(MouseFilter::Pass);
    column->add_child(body);
    _progress = new PassProgress;
    connect(_progress, &PassProgress::buy_pressed, this, &PassScreen::_ask_to_buy);
    body->add_child(_progress);
    _road = new PassRoad;
    // Only the notice line changes on a press. The text is made at once, so the box pointer is not
    // kept beyond the signal.
    connect(_road, &PassRoad::box_pressed, this,
            [this](PassRewardBox* box) { notice()->set_text(describe(box)); });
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
}

void PassScreen::_ask(Session* s) {
    s->request_pass();
}

void PassScreen::_connect(Session* s) {
    // The dialog's confirmation is the one place here that sends a purchase. Passing this as the
    // context makes Qt drop the connection when the screen is destroyed.
    connect(confirm(), &ConfirmDialog::confirmed, this, [s] { s->buy_pass(); });
    connect(s, &Session::pass_changed, this, &PassScreen::_render);
    // The profile holds the level, points and paid flag, so the road has to be drawn again; the
    // bits badge is updated here because _render() does not touch it.
    connect(s, &Session::profile_changed, this, [this, s] {
        CosmeticUi::set_bits(bits_badge(), s->bits(), _progress->buy_button());
        _render();
    });
    connect(s, &Session::purchase_done, this, [this](const QString& id) {
        // The signal carries the id of what was bought, and other purchases must not announce the
        // pass.
        if (id == QLatin1String("pase"))
            notice()->set_text_key(QStringLiteral("PASS_BOUGHT"));
    });
    connect(s, &Session::rewards_received, this, [this](const QJsonArray& items, int bits) {
        notice()->set_text(rewards_text(items, bits));
    });
}

// ---- showing ----

void PassScreen::_render() {
    Session* s = _session();
    if (!s)
        return;
    // Until the reply arrives this is empty, and PassRules falls back to the profile's season, the
    // default price and the catalogue's levels and rewards.
    const QJsonObject& pass = s->economy().battle_pass;
    const PassRules::Progress progress = PassRules::progress(s->account().profile);
    const int season = PassRules::season_shown(pass, progress);
    const int price = PassRules::price(pass);

    PassProgress::View top;
    top.level = progress.level;
    top.points = progress.points;
    top.paid = progress.paid;
    top.price = price;
    // A season of 0 means none is running, so there is nothing to sell; offline, the request could
    // not be sent.
    top.can_buy = season > 0 && s->connection().online;
    _progress->show(top);
    _how->set_text_key(QStringLiteral("PASS_HOW"), {{QStringLiteral("cada"), Cosmetics::FREE_EVERY},
                                                    {QStringLiteral("pts"), Cosmetics::PTS_PER_LEVEL}});

    PassRoad::View road;
    road.rewards = PassRules::rewards(pass, season, _unix_clock());
    road.levels = PassRules::level_count(pass);
    road.progress = progress;
    // This recreates every box and scrolls back to the player's level, so it happens on each pass
    // or profile change.
    _road->show(road);
}

void PassScreen::_tick_countdown() {
    Session* s = _session();
    // Without a reply there is no time to count down, and the subtitle is left as it is.
    if (!s || s->economy().battle_pass.isEmpty())
        return;
    const QJsonObject& pass = s->economy().battle_pass;
    // The reply gives times relative to its arrival, so the time since then is subtracted: 3600
    // seconds left, looked at 60 seconds later, shows as 3540.
    const double elapsed = s->now() - s->economy().pass_received_at;
    QString text;
    // The order matters: "soon" wins over a start time, and only a reply with neither is read as a
    // running season.
    if (pass.value(wire::key::SOON).toBool()) {
        text = engine::Tr::t(QStringLiteral("PASS_SOON"));
    } else if (pass.contains(wire::key::STARTS_IN)) {
        text = engine::Tr::t(QStringLiteral("PASS_STARTS"),
                             {{QStringLiteral("tiempo"),
                               CosmeticUi::time_left(pass.value(wire::key::STARTS_IN).toDouble() - elapsed)}});
    } else {
        text = engine::Tr::t(QStringLiteral("PASS_SUBTITLE"),
                             {{QStringLiteral("n"), pass.value(wire::key::SEASON).toInt(1)},
                              {QStringLiteral("tiempo"),
                               CosmeticUi::time_left(pass.value(wire::key::ENDS_IN).toDouble(0) - elapsed)}});
    }
    // Skips the update on ticks where the rounded time reads the same.
    if (subtitle()->text() != text)
        subtitle()->set_text(text);
}

// ---- texts ----

QString PassScreen::describe(const PassRewardBox* box) {
    // The meta has three forms: empty for a reward not announced, a prefix with an amount, or a
    // cosmetic id. The empty one is tested first, since the last branch takes everything else as
    // an id.
    const QString premio = box->premio();
    QString reward;
    if (premio.isEmpty()) {
        reward = engine::Tr::t(QStringLiteral("PASS_SOON_REWARD"));
    } else if (premio.startsWith(QLatin1String("zerorodas:"))) {
        // The prefix is 10 characters long, so "zerorodas:250" becomes "+250 Zerorodas".
        reward = QStringLiteral("+%1 Zerorodas").arg(premio.mid(10));
    } else {
        // The rarity goes into the key in capitals, while the translated word is put in lower case
        // to sit inside the brackets.
        reward = QStringLiteral("%1 (%2)").arg(
            CosmeticArt::display_name(premio),
            engine::Tr::t(QStringLiteral("COSM_RARITY_") + Cosmetics::rarity(premio).toUpper()).toLower());
    }
    const QString state = box->estado();
    // Any state other than "tuyo" or "pase" reads as a level not reached yet.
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

// Lists the items first and the bits last, as in "A, B, +500 Zerorodas"; with 0 bits that last
// part is left out.
QString PassScreen::rewards_text(const QJsonArray& items, int bits) {
    QStringList names;
    for (const QJsonValue& v : items)
        names << CosmeticArt::display_name(v.toString());
    if (bits > 0)
        names << QStringLiteral("+%1 Zerorodas").arg(LobbyUi::thousands(bits));
    return engine::Tr::t(QStringLiteral("PASS_NEW_REWARDS"), {{QStringLiteral("lista"), names.join(QStringLiteral(", "))}});
}

// ---- buying ----

void PassScreen::_ask_to_buy() {
    Session* s = _session();
    if (!s)
        return;
    // Clears an earlier message, so that a "not enough" notice does not stay beside the dialog.
    notice()->set_text(QString());
    const qint64 bits = s->bits();
    const int price = PassRules::price(s->economy().battle_pass);
    // Having exactly the price is enough: 1000 bits at a price of 1000 go on to the dialog, which
    // shows 0 remaining. Past this check the difference cannot be negative.
    if (bits < price) {
        notice()->set_text_key(QStringLiteral("PASS_NOT_ENOUGH"));
        return;
    }
    confirm()->ask(QStringLiteral("PASS_CONFIRM_TITLE"),
                  engine::Tr::t(QStringLiteral("PASS_CONFIRM"),
                                {{QStringLiteral("bits"), LobbyUi::thousands(price)},
                                 {QStringLiteral("quedan"), LobbyUi::thousands(bits - price)}}),
                  QStringLiteral("PASS_BUY_SHORT"));
}
