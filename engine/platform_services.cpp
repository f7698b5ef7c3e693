/*
 * Answers questions about the host through Qt and turns application state changes into pause and
 * resume signals. Callers go through instance(), which prefers the installed object and otherwise
 * creates one shared fallback. The safe-area methods build on each other and on is_phone(), which
 * follows platform(), so overriding platform() changes their results too.
 */
#include "engine/platform_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

namespace engine {

namespace {
// The guarded pointer clears itself when the installed object is destroyed, after which instance()
// turns to the fallback.
QPointer<PlatformServices>& installed() {
    static QPointer<PlatformServices> services;
    return services;
}
} // namespace

PlatformServices::PlatformServices(QObject* parent) : QObject(parent) {
    // Without a GUI application the cast gives null and no state notices are connected.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &PlatformServices::notify_application_state);
}

PlatformServices::~PlatformServices() = default;

PlatformServices* PlatformServices::instance() {
    if (installed())
        return installed();
    static QPointer<PlatformServices> fallback;
    // The application owns the fallback and destroys it with its other children; the pointer then
    // clears, and a later call creates a new one.
    if (!fallback)
        fallback = new PlatformServices(QCoreApplication::instance());
    return fallback;
}

void PlatformServices::install(PlatformServices* services) {
    installed() = services;
}

QString PlatformServices::platform() const {
    const QString type = QSysInfo::productType();
    if (type == QLatin1String("osx") || type == QLatin1String("macos"))
        return QStringLiteral("macos");
    if (type == QLatin1String("windows") || type == QLatin1String("android") ||
        type == QLatin1String("ios"))
        return type;
    // On Linux the product type names the distribution, so the kernel type supplies the common
    // word "linux".
    return QSysInfo::kernelType();
}

bool PlatformServices::is_phone() const {
    const QString p = platform();
    return p == QLatin1String("android") || p == QLatin1String("ios");
}

QString PlatformServices::system_language() const {
    return QLocale::system().name().section('_', 0, 0);
}

QString PlatformServices::system_locale() const {
    return QLocale::system().name();
}

QString PlatformServices::clipboard_text() const {
    // The clipboard needs a GUI application; without one the text reads as empty.
    QClipboard* clip = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                           ? QGuiApplication::clipboard()
                           : nullptr;
    return clip ? clip->text() : QString();
}

void PlatformServices::set_clipboard_text(const QString& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

bool PlatformServices::open_url(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

QSize PlatformServices::screen_size() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QRect PlatformServices::display_safe_area() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Qt 6.4 has no safe-area query; on phones the available geometry leaves out the system
    // bars and cut-outs, and on desktops the whole screen is safe.
    const QRect whole = screen->geometry();
    const QRect safe = is_phone() ? screen->availableGeometry() : whole;
    // Made relative to the screen's corner: on a desktop screen that starts at (1920, 0), the
    // result still starts at (0, 0).
    return safe.translated(-whole.topLeft());
}

QMargins PlatformServices::safe_area_insets() const {
    const QSize screen = screen_size();
    if (!is_phone() || screen.width() <= 0 || screen.height() <= 0)
        return {};
    const QRect safe = display_safe_area();
    // On a 400 x 800 phone screen, a safe area at (0, 40) of 400 x 730 gives 40 at the top and 800
    // - 770 = 30 at the bottom. The far edges are summed from position and size because QRect's
    // right() and bottom() lie one less than that.
    return QMargins(std::max(0, safe.left()), std::max(0, safe.top()),
                    std::max(0, screen.width() - (safe.x() + safe.width())),
                    std::max(0, screen.height() - (safe.y() + safe.height())));
}

void PlatformServices::set_low_processor_mode(bool on) {
    if (on == _low_processor)
        return;
    _low_processor = on;
    emit low_processor_mode_changed(on);
}

void PlatformServices::notify_application_state(Qt::ApplicationState state) {
    bool away = state == Qt::ApplicationSuspended;
    if (state == Qt::ApplicationHidden && is_phone())
        away = true;
    // The flag makes each signal fire only on a change, and it is updated first so handlers read
    // the new state. States that neither pause nor activate leave it as it was.
    if (away && !_paused) {
        _paused = true;
        emit application_paused();
    } else if (state == Qt::ApplicationActive && _paused) {
        _paused = false;
        emit application_resumed();
    }
}

} // namespace engine
