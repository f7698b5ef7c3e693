#pragma once

#include <QString>
#include <QUrl>

// The pages of the game's web site that the client opens (terms, privacy). The site's base
// address is a setting ("base" in config/web.json, or ZV_WEB_BASE for one run); only an
// https:// address with a host and nothing else in it is used, and pages are appended to it
// by fixed names, so no setting can make the client open another kind of address.
class WebSite {
public:
    static inline const QString CONFIG = QStringLiteral(":/config/web.json");
    static inline const QString TERMS = QStringLiteral("terminos");
    static inline const QString PRIVACY = QStringLiteral("privacidad");

    // The base address in use: the run's, else the packaged one; "" when neither is safe.
    static QString base();
    // `base` when it is a plain https:// address (ending in "/"), else "".
    static QString checked_base(const QString& base);
    // The address of TERMS or PRIVACY on `base` (base() when empty); an empty URL for another
    // page or a base that is not safe.
    static QUrl page(const QString& name, const QString& base = {});
    // Opens the page in the system browser; false when there is nothing safe to open.
    static bool open(const QString& name);
};
