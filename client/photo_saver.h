#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QObject;

// Saves a picture to the phone's gallery through the platform plugin; on systems without one
// (desktop) it reports false at once and the caller shows a "not saved" notice.
class PhotoSaver {
public:
    static inline const QString ANDROID_PLUGIN = QStringLiteral("GoogleSignInAndroid");
    static inline const QString IOS_PLUGIN = QStringLiteral("ZentavoIOS");

    static bool can_save();
    static void save(const QImage& image, const QString& file_name, std::function<void(bool)> done);

private:
    static QObject* plugin();
};
