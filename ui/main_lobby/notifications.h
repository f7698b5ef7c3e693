#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <functional>

class Session;

// The notice history of this device, one section per account, in avisos.cfg beside the
// settings file: the notices the player received (newest first, at most HISTORY_MAX) with a
// "new" mark until the panel is opened, the seasonal event notices already seen, and the
// inventory as it stood when the locker was last opened. Nothing is kept in memory: every
// call reads the file, and every call that changes something writes it back at once.
//
// A file that cannot be read counts as empty. Before such a file would be overwritten it is
// moved aside (PATH + ".danado", the newest copy kept), so nothing the player had is emptied
// silently. A failed write is ignored; the next call reads the file as it was.
class Notifications {
public:
    Notifications() = delete;

    static inline const QString PATH = QStringLiteral("avisos.cfg");
    static inline const QString ASIDE_SUFFIX = QStringLiteral(".danado");
    static constexpr int HISTORY_MAX = 20;

    // The file for a session (the default per-user one without a session).
    static QString file_path(const Session* session);
    // "cuenta_" and the player id, else the name, else "invitado".
    static QString section(const Session* session);

    static QJsonArray history(const Session* session);
    static void add(const Session* session, const QStringList& texts);
    // One {id, texto} per seasonal event on at `now` (Unix seconds), in calendar order.
    static QJsonArray events(double now);
    static QJsonArray events(const Session* session);
    static int unread(const Session* session);
    static void mark_read(const Session* session);
    static bool has_new_items(const Session* session);
    static void mark_items_seen(const Session* session);

    // The clock the event notices are computed from (Unix seconds); empty: the system clock.
    static inline std::function<double()> unix_clock;
};
