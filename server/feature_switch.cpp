/*
 * Reads and writes one on/off switch inside a JSON document through Maintenance, keeping "off"
 * distinct from "could not be read".
 */
#include "server/feature_switch.h"

#include "server/maintenance.h"

void FeatureSwitch::read(Database* database, const QString& path, const QString& key,
                         std::function<void(std::optional<bool>)> done) {
    Maintenance::read_document(database, path, [done, key](std::optional<QJsonObject> doc) {
        if (!doc) {
            done(std::nullopt);
            return;
        }
        // Anything but a literal true counts as off: a missing key, {"activo": 1} and a bare true
        // all answer false.
        const QJsonValue notice = doc->value(key);
        const QJsonValue active = notice.toObject().value(QStringLiteral("activo"));
        done(notice.isObject() && active.isBool() && active.toBool());
    });
}

void FeatureSwitch::write(Database* database, const QString& path, const QString& key, bool on,
                          std::function<void(bool)> done) {
    // Left empty for off, which asks for the key's removal instead of storing false.
    std::optional<QJsonObject> notice;
    if (on)
        notice = QJsonObject{{QStringLiteral("activo"), true}};
    Maintenance::write_notice(database, path, key, notice, std::move(done));
}
