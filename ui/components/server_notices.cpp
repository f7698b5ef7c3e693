/*
 * Builds the banner and the three full screens up front, then shows, hides and fills them as the
 * session's signals arrive. _enter_tree() takes the parent as the session and connects to it once;
 * after that the handlers read the session's current fields instead of keeping copies. The banner
 * is the one part that also needs polling, which _process() does while it is visible. _fit_view()
 * keeps everything at the viewport's size.
 */
#include "ui/components/server_notices.h"

#include "client/session.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/platform_services.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "net/moderation_rules.h"
#include "ui/components/connection_view.h"
#include "ui/components/notices/maintenance_banner.h"
#include "ui/components/notices/notice_screen.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QDateTime>
#include <QUrl>

static_assert(ServerNotices::LEVEL == Session::NOTICES_LEVEL, "Session stacks at its layer's level");

namespace {

constexpr double CARD_MIN_WIDTH = 300;
constexpr double DETAIL_MIN_WIDTH = 280;
constexpr double UPDATE_MIN_WIDTH = 260;
constexpr double UPDATE_BODY_MIN_WIDTH = 240;

// Turns a reason code into its translated text: "spam" looks up REPORT_REASON_SPAM, and an empty
// code counts as "otro", so REPORT_REASON_OTRO.
QString reason_text(const QString& reason) {
    const QString code = reason.isEmpty() ? QStringLiteral("otro") : reason;
    return engine::Tr::t(QStringLiteral("REPORT_REASON_") + code.toUpper());
}

} // namespace

std::function<engine::Node*()> ServerNotices::factory() {
    return [] { return new ServerNotices(); };
}

// floor() rounds down before 1970 too: -0.5 becomes second -1, where the cast alone would give 0.
// Day, month, hour and minute are padded to two digits, as in "05/03/2024 07:04".
QString ServerNotices::local_date(double unix_seconds) {
    // The zone's rules for that instant, so a summer date keeps its summer offset all year.
    const QDateTime at =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(unix_seconds)), Qt::LocalTime);
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::asprintf("%02d/%02d/%d %02d:%02d", d.day(), d.month(), d.year(), t.hour(),
                             t.minute());
}

// All four notices exist from here on, so _fit_view() and the handlers use their pointers without
// a null check, even before a session is found.
ServerNotices::ServerNotices() : engine::Node(NAME) {
    setZValue(LEVEL);
    set_process_mode(engine::ProcessMode::Always);
    _maintenance = new MaintenanceBanner();
    add_child(_maintenance);
    _build_update();
    _build_suspension();
    _build_warning();
}

void ServerNotices::_build_update() {
    _update = new NoticeScreen(QStringLiteral("Actualizar"), Palette::YELLOW, UPDATE_MIN_WIDTH, 12);
    _update->add_logo(ConnectionView::LOGO);
    _update->add_title(QStringLiteral("UPDATE_TITLE"), 12, Palette::YELLOW);
    // The body text and the button hang on the same flag, so the text that goes with a store never
    // appears without its button.
    const bool store = !STORE_URL.isEmpty();
    _update->add_text(QStringLiteral("Cuerpo"),
                      store ? QStringLiteral("UPDATE_BODY") : QStringLiteral("UPDATE_BODY_NO_STORE"),
                      9, Palette::TEXT_DIM, UPDATE_BODY_MIN_WIDTH);
    if (store) {
        engine::Button* go = _update->add_button(QStringLiteral("IrATienda"),
                                                 QStringLiteral("UPDATE_BUTTON"));
        go->set_theme_type_variation(QStringLiteral("BotonPrincipal"));
        connect(go, &engine::Button::pressed, this,
                [] { engine::PlatformServices::instance()->open_url(QUrl(STORE_URL)); });
    }
    add_child(_update);
}

void ServerNotices::_build_suspension() {
    _suspension = new NoticeScreen(QStringLiteral("Suspendida"), Palette::RED, CARD_MIN_WIDTH, 12);
    _suspension->add_icon(QStringLiteral("candado"));
    _suspension->add_title(QStringLiteral("SUSPENDED_TITLE"), 14, Palette::lightened(Palette::RED, 0.2));
    // Starts empty; _refresh_suspension() writes the reason and end date here.
    _suspension_detail = _suspension->add_text(QStringLiteral("Detalle"), QString(), 11,
                                               Palette::TEXT, DETAIL_MIN_WIDTH);
    _suspension->add_text(QStringLiteral("Ayuda"), QStringLiteral("SUSPENDED_HELP"), 11,
                          Palette::TEXT_DIM, DETAIL_MIN_WIDTH);
    engine::Button* out = _suspension->add_button(QStringLiteral("CerrarSesion"),
                                                  QStringLiteral("SETTINGS_LOGOUT"));
    connect(out, &engine::Button::pressed, this, &ServerNotices::log_out);
    add_child(_suspension);
}

void ServerNotices::_build_warning() {
    _warning = new NoticeScreen(QStringLiteral("Aviso"), Palette::ORANGE, CARD_MIN_WIDTH, 12);
    _warning->add_icon(QStringLiteral("campana"));
    _warning->add_title(QStringLiteral("WARNING_TITLE"), 14, Palette::lightened(Palette::ORANGE, 0.2));
    _warning_detail = _warning->add_text(QStringLiteral("Detalle"), QString(), 11, Palette::TEXT,
                                         DETAIL_MIN_WIDTH);
    engine::Button* ok = _warning->add_button(QStringLiteral("Entendido"), QStringLiteral("WARNING_OK"));
    // Hiding is all the button does. The next moderation_warning fills and shows this same screen
    // again.
    connect(ok, &engine::Button::pressed, _warning, [this] { _warning->hide(); });
    add_child(_warning);
}

// The resize connection is asked for on every entry, with UniqueConnection against doubles. The
// session part below runs once, because UniqueConnection can't tell lambdas apart and a second
// round would run handlers twice.
void ServerNotices::_enter_tree() {
    _fit_view();
    connect(tree(), &QGraphicsScene::sceneRectChanged, this, &ServerNotices::_fit_view,
            Qt::UniqueConnection);
    if (_session)
        return;
    // The layer has to be a direct child of the Session. Under another parent the cast gives null,
    // nothing is connected, and the next entry tries again.
    _session = dynamic_cast<Session*>(parentObject());
    if (!_session)
        return;
    connect(_session, &Session::maintenance_changed, this, &ServerNotices::_refresh_banner);
    connect(_session, &Session::update_required_changed, this,
            [this] { _update->setVisible(_session->connection().update_required); });
    connect(_session, &Session::suspension_changed, this, &ServerNotices::_refresh_suspension);
    connect(_session, &Session::moderation_warning, this, &ServerNotices::_show_warning);
    // Either value may have been set before the connections above existed, and that signal won't
    // come again, so both are read once here.
    _update->setVisible(_session->connection().update_required);
    _refresh_banner();
    set_process(true);
}

void ServerNotices::_process(double) {
    // The time left shrinks without a signal, so a visible banner is refreshed every frame.
    if (_maintenance->isVisible())
        _refresh_banner();
}

void ServerNotices::_fit_view() {
    // Outside a tree the rect is empty and the screens shrink to nothing. Only the size is used:
    // they start at this layer's own origin.
    const QRectF view = tree() ? tree()->sceneRect() : QRectF();
    for (NoticeScreen* screen : {_update, _suspension, _warning})
        screen->set_rect(QRectF(QPointF(), view.size()));
    // The banner is given the viewport's width, so a resize has to refresh it too.
    if (_maintenance->isVisible())
        _refresh_banner();
}

void ServerNotices::_refresh_banner() {
    if (!_session)
        return;
    const double width = tree() ? tree()->sceneRect().width() : 0.0;
    _maintenance->refresh(_session->maintenance_left(), _session->is_reconnecting(), width);
}

// Called only by suspension_changed, so a session is present. An empty record means no suspension:
// the screen hides and its old text stays unseen.
void ServerNotices::_refresh_suspension() {
    const QJsonObject& record = _session->account().suspension;
    _suspension->setVisible(!record.isEmpty());
    if (record.isEmpty())
        return;
    const QString reason = record.value(QStringLiteral("motivo")).toString();
    // A missing or non-numeric "hasta" reads as 0, which the text below treats as a suspension
    // with no end.
    const double until = record.value(QStringLiteral("hasta")).toDouble(0.0);
    // The lambda keeps copies of the two values: `record` refers to the session's own data, which
    // may change while the label still holds the lambda.
    _suspension_detail->set_text_with([reason, until] {
        if (until <= 0)
            return engine::Tr::t(QStringLiteral("SUSPENDED_FOREVER"),
                                 {{QStringLiteral("motivo"), reason_text(reason)}});
        return engine::Tr::t(QStringLiteral("SUSPENDED_UNTIL"),
                             {{QStringLiteral("motivo"), reason_text(reason)},
                              {QStringLiteral("fecha"), local_date(until)}});
    });
}

void ServerNotices::_show_warning(const QString& reason) {
    _warning_detail->set_text_with([reason] {
        return engine::Tr::t(QStringLiteral("WARNING_BODY"),
                             {{QStringLiteral("motivo"), reason_text(reason)},
                              {QStringLiteral("dias"), ModerationRules::SUSPENSION_DAYS}});
    });
    _warning->show();
}

// Signs out first, so the sign-in screen opens on a session already logged out. Without a screen
// host the sign-out still happens, but no screen changes.
void ServerNotices::log_out() {
    if (!_session)
        return;
    _session->logout();
    if (engine::ScreenHost* host = _session->screen_host())
        host->change_to(Screens::LOGIN);
}
