/*
 * Keeps the player's notices, the events already seen and the items already seen in a small file,
 * and answers from it what is new. Nothing is held in memory: each call opens the store, and those
 * that change it write it back at once through save. Each account has its own section, so players
 * sharing a file do not see each other's marks. Running events are worked out from the clock and
 * merged with the stored history when counting.
 */
#include "ui/main_lobby/notifications.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/config_file.h"
#include "engine/tr.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString HISTORY = QStringLiteral("historial");
const QString EVENTS_SEEN = QStringLiteral("eventos_vistos");
const QString ITEMS_SEEN = QStringLiteral("vistos");

// The file as it is on disk, and whether it may be written over as it stands.
struct Store {
    QString path;
    QString section;
    engine::ConfigFile file;
    bool damaged = false;
};

// Only an unreadable or unparsable file counts as damaged. It then reads as empty, and the flag
// stays with the store so that save can protect the original before writing.
Store open_store(const Session* session) {
    Store s;
    s.path = Notifications::file_path(session);
    s.section = Notifications::section(session);
    const auto result = s.file.load(s.path);
    s.damaged = result == engine::ConfigFile::Result::Unreadable ||
                result == engine::ConfigFile::Result::ParseError;
    if (s.damaged)
        s.file.clear(); // reads as empty
    return s;
}

void save(const Store& s) {
    // A file we could not read holds something we do not understand: keep it aside rather
    // than write the few new lines over it.
    if (s.damaged && QFile::exists(s.path)) {
        const QString aside = s.path + Notifications::ASIDE_SUFFIX;
        // QFile::rename does not replace an existing file, so an earlier copy has to go first. At
        // most one damaged file is kept aside.
        QFile::remove(aside);
        if (!QFile::rename(s.path, aside))
            return; // neither kept aside nor overwritten: the player's file stays as it was
    }
    // The folder may not exist before the first write.
    QDir().mkpath(QFileInfo(s.path).absolutePath());
    s.file.save(s.path); // a failed write is ignored; the next call reads the old file
}

// A missing key or a value that is not a list reads as an empty list, so callers need no check of
// their own.
QJsonArray array_at(const Store& s, const QString& key) {
    return s.file.value(s.section, key).toArray();
}

// Entries that are not strings are skipped, and a null session gives an empty list.
QStringList inventory(const Session* session) {
    QStringList out;
    if (!session)
        return out;
    for (const QJsonValue& v : session->account().profile.value("inventario").toArray())
        if (v.isString())
            out.append(v.toString());
    return out;
}

// A clock set in unix_clock takes the place of system time, which lets a caller fix the moment
// that events are judged by.
double now_unix() {
    if (Notifications::unix_clock)
        return Notifications::unix_clock();
    return double(QDateTime::currentSecsSinceEpoch());
}

} // namespace

QString Notifications::file_path(const Session* session) {
    if (!session) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return dir + "/" + PATH;
    }
    const QFileInfo settings(session->settings_path());
    // The standard settings file shares its folder with the plain PATH. Any other gets a prefix:
    // "/x/second.cfg" leads to "/x/second_" followed by PATH.
    if (settings.fileName() == Session::SETTINGS_FILE)
        return settings.absolutePath() + "/" + PATH;
    // Each settings file of its own has a notifications file of its own.
    QString base = settings.absoluteFilePath();
    if (base.endsWith(QLatin1String(".cfg")))
        base.chop(4);
    return base + "_" + PATH;
}

// The account id comes before the name, so a renamed player with an id keeps the same section. An
// id of 42 gives "cuenta_42"; with neither id nor name the guest section is used.
QString Notifications::section(const Session* session) {
    QString who = QStringLiteral("invitado");
    if (session && !session->account().player_id.isEmpty())
        who = session->account().player_id;
    else if (session && !session->settings().player_name.isEmpty())
        who = session->settings().player_name;
    return QStringLiteral("cuenta_") + who;
}

QJsonArray Notifications::history(const Session* session) {
    return array_at(open_store(session), HISTORY);
}

void Notifications::add(const Session* session, const QStringList& texts) {
    if (texts.isEmpty())
        return;
    Store s = open_store(session);
    QJsonArray list = array_at(s, HISTORY);
    // The newest notice stands first: adding "a" and then "b" stores b, a. Trimming from the end
    // therefore drops the oldest.
    for (const QString& text : texts)
        list.prepend(QJsonObject{{"texto", text}, {"nuevo", true}});
    while (list.size() > HISTORY_MAX)
        list.removeLast();
    s.file.set_value(s.section, HISTORY, list);
    save(s);
}

QJsonArray Notifications::events(double now) {
    QJsonArray out;
    for (const QString& id : Cosmetics::active_events(now)) {
        const QList<double> window = Cosmetics::event_window(id, now);
        if (window.size() < 2)
            continue;
        // A window that spans the new year keeps the year it began in.
        const int year = Cosmetics::local_date(window.first()).year;
        // The year makes each run of an event a separate id, so one seen last year counts as
        // unread when it returns.
        out.append(QJsonObject{
            {"id", QStringLiteral("%1_%2").arg(id).arg(year)},
            {"texto", engine::Tr::t(QStringLiteral("NOTIF_EVENT_") + id.toUpper())}});
    }
    return out;
}

QJsonArray Notifications::events(const Session*) {
    return events(now_unix());
}

// Adds the running events whose id has not been seen to the history entries still marked new. An
// event that has ended no longer counts, even if it was never read.
int Notifications::unread(const Session* session) {
    const Store s = open_store(session);
    QSet<QString> seen;
    for (const QJsonValue& v : array_at(s, EVENTS_SEEN))
        seen.insert(v.toString());
    int count = 0;
    for (const QJsonValue& e : events(now_unix()))
        if (!seen.contains(e.toObject().value("id").toString()))
            ++count;
    for (const QJsonValue& h : array_at(s, HISTORY))
        if (h.toObject().value("nuevo").toBool())
            ++count;
    return count;
}

void Notifications::mark_read(const Session* session) {
    Store s = open_store(session);
    QJsonArray seen = array_at(s, EVENTS_SEEN);
    for (const QJsonValue& e : events(now_unix())) {
        const QString id = e.toObject().value("id").toString();
        // Avoids storing an id twice when the list is read again during the same event.
        if (!seen.contains(id))
            seen.append(id);
    }
    QJsonArray list = array_at(s, HISTORY);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry = list.at(i).toObject();
        entry.insert("nuevo", false);
        // toObject gives a copy, so the changed entry has to be put back into the list.
        list[i] = entry;
    }
    s.file.set_value(s.section, EVENTS_SEEN, seen);
    s.file.set_value(s.section, HISTORY, list);
    save(s);
}

bool Notifications::has_new_items(const Session* session) {
    const QStringList owned = inventory(session);
    // Returns before the first-use step below, so an inventory that is still empty is not recorded
    // as the starting point.
    if (owned.isEmpty())
        return false;
    const Store s = open_store(session);
    // On first use there is nothing to compare with. What the player owns now is stored as seen,
    // so old possessions are not announced as new; this query can therefore write the file.
    if (!s.file.has_key(s.section, ITEMS_SEEN)) {
        mark_items_seen(session);
        return false;
    }
    QSet<QString> seen;
    for (const QJsonValue& v : array_at(s, ITEMS_SEEN))
        seen.insert(v.toString());
    for (const QString& id : owned)
        if (!seen.contains(id))
            return true;
    return false;
}

void Notifications::mark_items_seen(const Session* session) {
    Store s = open_store(session);
    // Replaces the stored list with the present inventory, so an item that was lost and later
    // regained counts as new again.
    s.file.set_value(s.section, ITEMS_SEEN, QJsonArray::fromStringList(inventory(session)));
    save(s);
}
