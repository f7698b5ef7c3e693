// NeonDatabase: the lease one running server holds on the database.
#include "server/neon_database.h"

#include <QJsonArray>

namespace {

// Every lease statement names this one clave, and it is the primary key, so the table can never
// hold two leases at once.
const QString ROW = QStringLiteral("servidor");

// Rows arrive as arrays in the order of the SELECT or RETURNING list. A missing or non-string
// value reads as an empty string.
QString text_at(const QJsonArray& row, int i) { return row.at(i).toString(); }

} // namespace

// The double quotes are part of the statement text and keep the prefix's capitals: with prefix
// "Test_", an unquoted name would be folded to lower case by Postgres.
QString NeonDatabase::_lease_table() const {
    return QLatin1Char('"') + _prefix + LEASE_TABLE + QLatin1Char('"');
}

void NeonDatabase::take_lease(const QString& server, const QString& host, double seconds,
                              std::function<void(std::optional<LeaseAnswer>)> done) {
    // Without a usable endpoint no request is made: done runs before take_lease returns, and
    // _last_error takes the reason kept for the endpoint.
    if (_endpoint.isEmpty()) {
        _last_error = _endpoint_error;
        done(std::nullopt);
        return;
    }
    const QJsonObject create = _statement(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (clave text PRIMARY KEY, servidor text NOT "
                       "NULL, equipo text NOT NULL, inicio timestamp with time zone NOT NULL, "
                       "vence timestamp with time zone NOT NULL)")
            .arg(_lease_table()));
    // Two servers creating the table at the same moment may make one creation fail; the second
    // attempt finds the table there.
    auto insert = [this, server, host, seconds, done](const Answer& answer) {
        if (answer.outcome == Outcome::Ok)
            _insert_lease(server, host, seconds, done);
        else
            done(std::nullopt);
    };
    // The creation is tried at most twice, whatever made the first one fail. The second answer is
    // final: either the INSERT follows or done gets nothing.
    _request(create, [this, create, insert](const Answer& answer) {
        if (answer.outcome == Outcome::Ok)
            insert(answer);
        else
            _request(create, insert);
    });
}

void NeonDatabase::_insert_lease(const QString& server, const QString& host, double seconds,
                                 std::function<void(std::optional<LeaseAnswer>)> done) {
    // One statement: the row is written only when there is none or it has expired; a server
    // that loses the race sees the winner's row through the conflict and writes nothing.
    const QJsonObject take = _statement(
        QStringLiteral("INSERT INTO %1 AS a (clave, servidor, equipo, inicio, vence) "
                       "VALUES ($1, $2, $3, now(), now() + $4::double precision * interval '1 "
                       "second') ON CONFLICT (clave) DO UPDATE SET servidor = EXCLUDED.servidor, "
                       "equipo = EXCLUDED.equipo, inicio = EXCLUDED.inicio, vence = "
                       "EXCLUDED.vence WHERE a.vence <= now() RETURNING servidor")
            .arg(_lease_table()),
        {ROW, server, host, QString::number(seconds, 'f', 3)});
    // RETURNING gives a row only when this statement inserted or replaced one. A conflict with an
    // unexpired lease gives zero rows and still ends Ok, so the rows, not the outcome, tell who
    // won. A server that asks again while its own lease runs also gets zero rows, and is answered
    // with itself as the holder.
    _request(take, [this, server, done](const Answer& answer) {
        if (answer.outcome != Outcome::Ok) {
            done(std::nullopt);
            return;
        }
        const QJsonArray rows = answer.body.value(QLatin1String("rows")).toArray();
        if (rows.size() == 1 && text_at(rows.at(0).toArray(), 0) == server) {
            done(LeaseAnswer{true, std::nullopt});
            return;
        }
        _read_lease(done);
    });
}

void NeonDatabase::_read_lease(std::function<void(std::optional<LeaseAnswer>)> done) {
    const QJsonObject read = _statement(
        QStringLiteral("SELECT servidor, equipo, to_char(inicio AT TIME ZONE 'UTC', "
                       "'YYYY-MM-DD\"T\"HH24:MI:SS'), extract(epoch FROM vence - now())::text "
                       "FROM %1 WHERE clave = $1")
            .arg(_lease_table()),
        {ROW});
    _request(read, [done](const Answer& answer) {
        if (answer.outcome != Outcome::Ok) {
            done(std::nullopt);
            return;
        }
        LeaseAnswer out;
        const QJsonArray rows = answer.body.value(QLatin1String("rows")).toArray();
        if (!rows.isEmpty()) {
            const QJsonArray row = rows.at(0).toArray();
            // The text is vence minus the database's now(): a lease that ended five seconds ago
            // reads as about -5.
            out.holder = LeaseHolder{text_at(row, 0), text_at(row, 1), text_at(row, 2),
                                     text_at(row, 3).toDouble()};
        }
        done(out);
    });
}

void NeonDatabase::renew_lease(const QString& server, double seconds,
                               std::function<void(std::optional<bool>)> done) {
    const QJsonObject renew = _statement(
        QStringLiteral("UPDATE %1 SET vence = now() + $3::double precision * interval '1 second' "
                       "WHERE clave = $1 AND servidor = $2 RETURNING servidor")
            .arg(_lease_table()),
        {ROW, server, QString::number(seconds, 'f', 3)});
    // No returned row means that clave and servidor no longer match, and gives false. The WHERE
    // does not look at vence, so an expired lease that nobody has taken is still renewed.
    _request(renew, [done](const Answer& answer) {
        if (answer.outcome != Outcome::Ok)
            done(std::nullopt);
        else
            done(!answer.body.value(QLatin1String("rows")).toArray().isEmpty());
    });
}

void NeonDatabase::release_lease(const QString& server, BoolCallback done) {
    const QJsonObject release =
        _statement(QStringLiteral("DELETE FROM %1 WHERE clave = $1 AND servidor = $2")
                       .arg(_lease_table()),
                   {ROW, server});
    // Deleting zero rows is Ok too: true means the request succeeded, not that this server held
    // the lease. Matching servidor keeps a late release from removing the next holder's row.
    _request(release, [done](const Answer& answer) { done(answer.outcome == Outcome::Ok); });
}
