#pragma once

#include "server/database.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The Postgres storage back end, reached through the serverless HTTP SQL endpoint: every
// operation is one POST to "/sql" carrying the connection string in a header and one statement
// or a transaction of statements with positional parameters. Each table of TABLES is a
// key-document table (clave text primary key, datos jsonb, actualizado timestamptz). The
// write-behind of Database stays as it is; this class only answers setup, load_table and _write.
//
// The connection string holds the database password: it only ever travels in the request
// header, and every message this class logs, emits or keeps in last_error() is scrubbed of it.
//
// Failures:
// - setup and load_table answer false / nothing; the caller decides (the start-up stops).
// - _write answers false for a time-out, no reply, a 5xx or a transient database state, and the
//   base retries the batch after RETRY_DELAY with nothing lost.
// - A batch the database rejects for good is split until the rejected documents are found: the
//   rest is written, each rejected document is logged as lost and the batch answers true, so one
//   bad document never blocks later writes. A rejection that is not about the data (a missing
//   table, no privilege) keeps the refused tables' keys marked and lets the other tables' through.
// - A stored row whose document cannot be read is left out of the loaded table, logged, listed
//   by unreadable_keys(), and never overwritten or deleted by a later write.
//
// Single-threaded; each request has its own reply and answers on the owning thread. Requests
// still in flight when the object is destroyed never call back.
class NeonDatabase : public Database {
    Q_OBJECT

public:
    static constexpr double TIMEOUT = 20.0;
    // The setting that replaces the endpoint derived from the connection string (a self-hosted
    // endpoint, the tests' stand-in).
    static inline const char* ENDPOINT_SETTING = "ZENTAVO_SQL_ENDPOINT";

    // The prefix goes before every table name; only letters, digits and "_" (it is part of the
    // statement text). The endpoint is the connection string's host over HTTPS, unless the
    // ZENTAVO_SQL_ENDPOINT setting names another.
    explicit NeonDatabase(const QString& connection_string, const QString& prefix = QString(),
                          QObject* parent = nullptr);
    ~NeonDatabase() override;

    // The value of DATABASE_URL; empty (file mode) when unset or blank.
    static QString database_url();
    // The host of a connection string: after "://" (if any), after the last "@", before the
    // first "/", "?" and ":".
    static QString host_of(const QString& connection_string);
    // The endpoint to use: `override_url` when given (https, or http on a loopback host only,
    // since the password travels in a header), else https://<host>/sql. An empty URL when there
    // is nothing usable; `error` then says why.
    static QUrl endpoint_for(const QString& connection_string, const QString& override_url,
                             QString* error = nullptr);

    QString connection_string() const { return _connection_string; }
    QString prefix() const { return _prefix; }
    QUrl endpoint() const { return _endpoint; }
    // The text of the last failure, "" until one happens; never holds the connection string.
    QString last_error() const { return _last_error; }
    // Per-request time-out in seconds (TIMEOUT unless changed, e.g. by tests).
    void set_timeout(double seconds) { _timeout = seconds; }
    // Keys of a table whose stored document could not be read at its last load. Stores use it to
    // refuse touching such a record; writes of these keys are dropped so the row stays as it is.
    QSet<QString> unreadable_keys(const QString& table) const override {
        return _unreadable.value(table);
    }
    // Documents written to the database that it rejected for good and that were dropped.
    int rejected() const { return _rejected; }

    // Creates the ten tables unless they exist, in one transaction.
    void setup(BoolCallback done) override;
    // Every row of a table: clave -> datos.
    void load_table(const QString& table, TableCallback done) override;
    // Drops the ten tables if they exist, in one transaction (maintenance; the server never
    // calls it).
    void drop_tables(BoolCallback done);

    // The start-up's database step: setup, then load_table of each of TABLES in order. Answers
    // every table by name, or nothing when setup failed or any table could not be loaded
    // (last_error() then says why).
    using OpenCallback = std::function<void(std::optional<QHash<QString, Table>> tables)>;
    void open(OpenCallback done);

    // --- the server lease (neon_database_lease.cpp) ---
    // One row ("servidor") in a table of its own, LEASE_TABLE, beside the ten and never among
    // them: the server that holds the database, its host, since when and until when. Times are
    // the database's own, so servers on machines with different clocks agree on expiry.
    static inline const QString LEASE_TABLE = QStringLiteral("servidor_activo");
    struct LeaseHolder {
        QString server;
        QString host;
        // UTC date-time text of when it took the lease.
        QString since;
        // Seconds until it expires (negative: already expired).
        double left = 0.0;
    };
    // What asking for the lease gave: taken, or held by `holder` (empty when the row vanished
    // between the two statements).
    struct LeaseAnswer {
        bool taken = false;
        std::optional<LeaseHolder> holder;
    };
    // Creates the lease table unless it exists, then takes the lease for `seconds` in one
    // statement that succeeds only when no row exists or the row has expired, so of two servers
    // asking at once exactly one wins. Nothing when a request failed (last_error() says why).
    void take_lease(const QString& server, const QString& host, double seconds,
                    std::function<void(std::optional<LeaseAnswer>)> done);
    // Moves the expiry `seconds` past now while `server` still holds the row: true when renewed,
    // false when another server holds it now, nothing when the request failed.
    void renew_lease(const QString& server, double seconds,
                     std::function<void(std::optional<bool>)> done);
    // Removes the row when `server` holds it.
    void release_lease(const QString& server, BoolCallback done);

protected:
    void _write(const Batch& batch, BoolCallback done) override;

public:
    // How a request ended, as the writing code needs to know.
    enum class Outcome {
        Ok,
        Transient, // no reply, time-out, 5xx, or a database state that passes: retry later
        Rejected,  // the database refuses this data for good: isolate it and drop it
        Refused,   // refused, but not because of the data (missing table, privileges): keep it
    };

private:
    struct Answer {
        Outcome outcome = Outcome::Transient;
        QJsonObject body;
    };
    using AnswerCallback = std::function<void(const Answer& answer)>;
    // One table's share of a batch: documents to upsert and keys to delete.
    struct Group {
        QString table;
        QMap<QString, QJsonValue> upserts;
        QStringList deletes;
        int size() const { return int(upserts.size() + deletes.size()); }
    };

    QString _table_name(const QString& table) const;
    static QJsonObject _statement(const QString& text, const QJsonArray& params = {});
    static QJsonObject _transaction(const QJsonArray& statements);
    // One statement per table in one transaction; %1 in `pattern` is the table's name.
    void _for_each_table(const QString& pattern, BoolCallback done);
    void _open_from(int i, QHash<QString, Table> tables, OpenCallback done);
    // Lease steps (neon_database_lease.cpp).
    QString _lease_table() const;
    void _insert_lease(const QString& server, const QString& host, double seconds,
                       std::function<void(std::optional<LeaseAnswer>)> done);
    void _read_lease(std::function<void(std::optional<LeaseAnswer>)> done);
    // The rows of a load answer as a table; unreadable documents are left out and listed.
    std::optional<Table> _read_rows(const QString& table, const QJsonObject& answer);
    // The only way a request leaves: POST the body, classify the answer, report any failure.
    void _request(const QJsonObject& body, AnswerCallback done);
    void _on_reply(QNetworkReply* reply, const AnswerCallback& done);
    void _fail(const QString& message);
    QString _scrub(QString text) const;

    // Writing (neon_database_write.cpp).
    QList<Group> _groups_of(const Batch& batch);
    void _append_statements(const Group& group, QJsonArray& statements) const;
    void _send_groups(const QList<Group>& groups, std::function<void(Outcome)> done);
    void _send_each(QList<Group> groups, bool refused, BoolCallback done);
    void _isolate(const Group& group, std::function<void(Outcome)> done);
    void _drop_rejected(const Group& group);

    QString _connection_string;
    QString _prefix;
    QUrl _endpoint;
    QString _endpoint_error;
    QString _last_error;
    double _timeout = TIMEOUT;
    int _rejected = 0;
    QHash<QString, QSet<QString>> _unreadable;
    QNetworkAccessManager* _net = nullptr;
    QSet<QNetworkReply*> _in_flight;
};
