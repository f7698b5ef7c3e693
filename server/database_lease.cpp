/*
 * Takes a database lease under an id made for this run, keeps it alive with a repeating timer and
 * gives it up on request. A successful _take() sets _held and starts the timer, each timeout runs
 * _renew(), and a refused renewal ends in lost(). The paths share _held: a renewal answer that
 * arrives while it is false is dropped, and release() then finishes without asking the database.
 */
#include "server/database_lease.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cmath>

#include "server/neon_database.h"

namespace {

// A row that vanished between taking and reading (its holder released it) is asked again.
constexpr int TAKE_ATTEMPTS = 3;

QString refusal_text(const NeonDatabase::LeaseHolder& h) {
    // The remaining seconds are rounded up and never go below zero: 12.3 gives 13, -0.5 gives 0.
    return QStringLiteral("La base de datos ya la usa otro servidor (%1, en %2, desde %3 UTC); "
                          "su reserva vence en %4 s si deja de renovarla. Dos servidores sobre "
                          "una base de datos se pisarían las partidas y las cuentas; el servidor "
                          "no arranca.")
        .arg(h.server, h.host, h.since)
        .arg(qMax(0.0, std::ceil(h.left)));
}

} // namespace

DatabaseLease::DatabaseLease(NeonDatabase* db, int seconds, int renew_seconds, QObject* parent)
    : QObject(parent), _db(db), _seconds(seconds), _host(QSysInfo::machineHostName()) {
    // The random number tells apart runs that get the same process id on one host; it is padded to
    // eight hex digits, so 42 becomes 0000002a.
    _id = QStringLiteral("%1:%2:%3")
              .arg(_host)
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    _renewal.setInterval(renew_seconds * 1000);
    connect(&_renewal, &QTimer::timeout, this, &DatabaseLease::_renew);
}

void DatabaseLease::acquire(std::function<void(const QString& refusal)> done) {
    _take(TAKE_ATTEMPTS, std::move(done));
}

void DatabaseLease::_take(int attempts, std::function<void(const QString& refusal)> done) {
    _db->take_lease(_id, _host, _seconds,
                    [this, attempts, done](std::optional<NeonDatabase::LeaseAnswer> answer) {
                        if (!answer) {
                            // The lease is the first thing asked of the database.
                            done(QStringLiteral("No se pudo leer la base de datos (%1); el "
                                                "servidor no arranca.")
                                     .arg(_db->last_error()));
                        } else if (answer->taken) {
                            _held = true;
                            _renewal.start();
                            done(QString());
                        } else if (!answer->holder && attempts > 1) {
                            // Not taken and no holder named: ask again at once. With three
                            // attempts, the third such answer falls through to the refusal below,
                            // with "?" for the holder.
                            _take(attempts - 1, done);
                        } else {
                            const QString unknown = QStringLiteral("?");
                            done(refusal_text(answer->holder.value_or(
                                NeonDatabase::LeaseHolder{unknown, unknown, unknown, 0.0})));
                        }
                    });
}

void DatabaseLease::_renew() {
    // A tick that finds the previous request still unanswered is skipped, so at most one renewal
    // is in flight.
    if (!_held || _renewing)
        return;
    _renewing = true;
    _db->renew_lease(_id, _seconds, [this](std::optional<bool> renewed) {
        _renewing = false;
        if (!_held)
            return;
        // A failed request is tried again at the next renewal; the lease lasts several periods.
        if (!renewed) {
            qWarning("DatabaseLease: no se pudo renovar la reserva de la base de datos");
            return;
        }
        if (*renewed)
            return;
        // Cleared before the signal, so a slot that calls release() gets its callback at once.
        _held = false;
        _renewal.stop();
        emit lost(QStringLiteral("La reserva de la base de datos de este servidor (%1) ya no es "
                                 "suya: venció sin renovarse y la tomó otro servidor, o se borró. "
                                 "Este servidor se detiene sin escribir nada más.")
                      .arg(_id));
    });
}

void DatabaseLease::release(std::function<void()> done) {
    _renewal.stop();
    if (!_held) {
        done();
        return;
    }
    // Cleared before the request, so a renewal still in flight cannot report the lease as lost
    // during a clean stop.
    _held = false;
    _db->release_lease(_id, [done](bool) { done(); });
}
