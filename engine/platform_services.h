#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>


namespace engine {

// What the client asks of the host system, behind one interface so that tests can install a
// stand-in: the running platform, the system language, the clipboard, opening a URL, the
// display's safe area, application pause and resume notices and the low-processor mode. The
// default implementation uses Qt's desktop services; a phone port overrides what its platform
// reports differently. Main thread only.
class PlatformServices : public QObject {
    Q_OBJECT
public:
    explicit PlatformServices(QObject* parent = nullptr);
    ~PlatformServices() override;

    // The installed services: the default ones unless install() put others in place.
    static PlatformServices* instance();
    // Installs services (not owned); nullptr goes back to the default ones.
    static void install(PlatformServices* services);

    // The running system as a lower-case word: "android", "ios", "windows", "macos", "linux"...
    virtual QString platform() const;
    bool is_phone() const;
    // The system's language code ("es", "en", "fr"...) and full locale name ("es_MX").
    virtual QString system_language() const;
    virtual QString system_locale() const;

    virtual QString clipboard_text() const;
    virtual void set_clipboard_text(const QString& text);
    // Opens a URL in the system's browser or handler; false for a URL without a scheme or
    // when the system refuses it.
    virtual bool open_url(const QUrl& url);

    // The physical screen's size and the part of it that is safe from notches and rounded
    // corners, in device-independent pixels.
    virtual QSize screen_size() const;
    virtual QRect display_safe_area() const;
    // The raw insets of the safe area from each edge of the screen; all zero off phones and
    // when the screen size is unknown.
    QMargins safe_area_insets() const;

    // Redraw only on change, for a backgrounded or idle program; the window host follows
    // low_processor_mode_changed.
    void set_low_processor_mode(bool on);
    bool is_low_processor_mode() const { return _low_processor; }

    // Where the system's application state arrives (connected to the application's state
    // notices by the default services). Phones pause when suspended or hidden, desktops only
    // when suspended; being merely inactive (another window in front) never pauses.
    void notify_application_state(Qt::ApplicationState state);
    bool is_application_paused() const { return _paused; }

signals:
    void application_paused();
    void application_resumed();
    void low_processor_mode_changed(bool on);

private:
    bool _low_processor = false;
    bool _paused = false;
};

} // namespace engine
