/*
 * Finds the site's base address, checks it and builds the page addresses from it. Both sources of
 * the base, and one passed in by a caller, go through checked_base, and "" or an empty URL carries
 * a refusal up to open().
 */
#include "ui/login/web_site.h"

#include "engine/platform_services.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString WebSite::checked_base(const QString& base) {
    const QUrl url(base.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    QString out = url.toString(QUrl::FullyEncoded);
    // page() appends the file name directly, so a base ending in "/juego" must become "/juego/" to
    // give "/juego/terminos.html".
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

QString WebSite::base() {
    const QString run = qEnvironmentVariable("ZV_WEB_BASE");
    // A run's address that fails the check gives "", not the packaged one.
    if (!run.isEmpty())
        return checked_base(run);
    QFile file(CONFIG);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return checked_base(QJsonDocument::fromJson(file.readAll()).object().value("base").toString());
}

QUrl WebSite::page(const QString& name, const QString& base_address) {
    if (name != TERMS && name != PRIVACY)
        return {};
    const QString root = base_address.isEmpty() ? base() : checked_base(base_address);
    if (root.isEmpty())
        return {};
    return QUrl(root + name + QStringLiteral(".html"));
}

bool WebSite::open(const QString& name) {
    const QUrl url = page(name);
    if (url.isEmpty())
        return false;
    return engine::PlatformServices::instance()->open_url(url);
}
