/*
 * Encodes the picture as PNG in memory and hands the bytes to the plugin of the running system.
 * Android's result is the return value of the call; on iOS a relay object waits for the signal and
 * passes it on.
 */
#include "client/photo_saver.h"

#include "client/native_plugins.h"

#include <QBuffer>
#include <QMetaObject>
#include <QObject>

namespace {
// Hands the plugin's one answer to the caller, then goes away.
class SavedRelay : public QObject {
    Q_OBJECT
public:
    // As a child of the plugin, a relay that never gets an answer is deleted along with it.
    SavedRelay(std::function<void(bool)> done, QObject* parent)
        : QObject(parent), _done(std::move(done)) {}
public slots:
    void on_saved(bool ok) {
        // `_done` is emptied before it runs, so a second signal arriving before the deferred
        // deletion calls nothing.
        if (_done)
            std::exchange(_done, nullptr)(ok);
        deleteLater();
    }

private:
    std::function<void(bool)> _done;
};
} // namespace

QObject* PhotoSaver::plugin() {
    QString system = NativePlugins::platform();
    QObject* p = nullptr;
    if (system == "android")
        p = NativePlugins::get(ANDROID_PLUGIN);
    else if (system == "ios")
        p = NativePlugins::get(IOS_PLUGIN);
    // has_method() is false for null, which covers a missing plugin too.
    return NativePlugins::has_method(p, "saveImageToGallery") ? p : nullptr;
}

bool PhotoSaver::can_save() {
    return plugin() != nullptr;
}

void PhotoSaver::save(const QImage& image, const QString& file_name,
                      std::function<void(bool)> done) {
    QObject* p = plugin();
    if (!p || image.isNull())
        return done(false);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return done(false);
    if (NativePlugins::platform() == "ios") {
        // iOS answers through the plugin's signal once the gallery has taken the picture.
        auto* relay = new SavedRelay(std::move(done), p);
        // Connected before the call, so an answer emitted during it is not lost. `done` has moved
        // into the relay, so a failed connection must report through it.
        if (!QObject::connect(p, SIGNAL(image_saved(bool)), relay, SLOT(on_saved(bool)))) {
            relay->on_saved(false);
            return;
        }
        QMetaObject::invokeMethod(p, "saveImageToGallery", Q_ARG(QByteArray, png),
                                  Q_ARG(QString, file_name));
        return;
    }
    // Stays false when the call cannot be made.
    bool ok = false;
    QMetaObject::invokeMethod(p, "saveImageToGallery", Q_RETURN_ARG(bool, ok),
                              Q_ARG(QByteArray, png), Q_ARG(QString, file_name));
    done(ok);
}

#include "photo_saver.moc"
