#pragma once

#include "server/database.h"
#include "server/json_file.h"
#include "server/lookalike_fold.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

class InstitutionStore;

// Every player account (one AccountRecord per identity) and the match log, with the statistics,
// career and ranking views derived from them. Memory mode (nothing saved), file mode (one
// document {"cuentas": {...}, "partidas": {...}}) or database mode (tables "cuentas" and
// "partidas"; each write marks its key for the next batch).
//
// Accounts are kept as stored and normalised on every read, so every operation sees a complete
// record; a write stores the whole normalised record. Write operations ignore an empty identity,
// read operations then answer from a new account. Single-threaded.
class StatsStore {
public:
    static constexpr int BLOCKED_MAX = 200;
    // Fingerprints of the operators' grants an account keeps, newest last.
    static constexpr int GRANTS_KEPT = 200;
    static constexpr int HISTORY_SIZE = 20;
    static constexpr int MATCH_LOG_SIZE = 5000;
    static inline const QStringList COUNTERS = {
        QStringLiteral("partidas"),      QStringLiteral("victorias"), QStringLiteral("respuestas"),
        QStringLiteral("aciertos"),      QStringLiteral("sin_respuesta"), QStringLiteral("pr"),
        QStringLiteral("clasificadas"),  QStringLiteral("racha"),     QStringLiteral("mejor_racha"),
        QStringLiteral("pr_max")};
    static inline const QString ACCOUNTS_TABLE = QStringLiteral("cuentas");
    static inline const QString MATCHES_TABLE = QStringLiteral("partidas");

    explicit StatsStore(const QString& path = QString());
    ~StatsStore();
    StatsStore(const StatsStore&) = delete;
    StatsStore& operator=(const StatsStore&) = delete;

    // ---- storage (stats_store.cpp) ----
    void use_database(Database* database, const Database::Table& accounts,
                      const Database::Table& matches);
    // Nothing while a result is being recorded; otherwise a flush at the end of the frame
    // (database) or a coalesced write of the whole document (file).
    void save();
    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }
    // Unix seconds used for match-log times and the default of add_disconnection.
    void set_clock(std::function<double()> clock) { _clock = std::move(clock); }
    int size() const { return int(_summary.size()); }
    int match_log_size() const { return int(_log_order.size()); }

    // A stored value read as a complete AccountRecord.
    static QJsonObject normalise(const QJsonValue& stored);
    QJsonObject account(const QString& identity) const;
    bool has_account(const QString& identity) const { return _summary.contains(identity); }
    // The identity's stored row exists but could not be read: it reads as a new account and
    // nothing is written to it.
    bool unreadable(const QString& identity) const {
        return _db && _db->unreadable_keys(ACCOUNTS_TABLE).contains(identity);
    }
    Database::Doc account_document(const QString& identity) const;
    Database::Doc match_document(const QString& id) const;

    // ---- names, look, currency, pass, blocks, results, profile (stats_store_accounts.cpp) ----
    void set_name(const QString& identity, const QString& name);
    QString custom_name(const QString& identity) const;
    bool name_taken(const QString& name, const QString& skip) const;
    double name_changed_at(const QString& identity) const;
    void set_custom_name(const QString& identity, const QString& name, double now);

    void set_netizen(const QString& identity, const QString& colour);
    QString netizen(const QString& identity) const;
    QJsonObject equipped(const QString& identity) const;
    void set_equipped(const QString& identity, const QJsonObject& slot_map);
    QString name_style(const QString& identity) const;
    bool owns(const QString& identity, const QString& id) const;
    QJsonArray inventory(const QString& identity) const;
    bool give(const QString& identity, const QString& id);
    // The grants already applied to an account (GrantsStore::fingerprint), kept in the account
    // itself so that neither a restart nor a grants file rewritten without its marks gives one
    // twice.
    bool grant_received(const QString& identity, const QString& fingerprint) const;
    void note_grant(const QString& identity, const QString& fingerprint);

    qint64 bits(const QString& identity) const;
    void add_bits(const QString& identity, qint64 amount);
    bool spend_bits(const QString& identity, qint64 amount);

    QJsonObject pass_progress(const QString& identity, int season) const;
    void add_pass_pts(const QString& identity, int season, qint64 points);
    void set_pass_paid(const QString& identity, int season);
    // {items: [ids given now], bits: coins credited now}
    QJsonObject sync_pass(const QString& identity, int season);

    QStringList blocked(const QString& identity) const;
    bool has_blocked(const QString& identity, const QString& other) const;
    bool set_blocked(const QString& identity, const QString& other, bool on);

    void set_pending_result(const QString& identity, const QJsonObject& result);
    QJsonObject take_pending_result(const QString& identity);
    // Keeps the disconnections of the last REPEATED_WINDOW seconds, adds `now` and answers how
    // many were kept before it. A negative `now` means the clock's current time.
    int add_disconnection(const QString& identity, double now = -1.0);
    double warning_seen(const QString& identity) const;
    void set_warning_seen(const QString& identity, double time);
    double deletion_requested(const QString& identity) const;
    void request_deletion(const QString& identity, double time);
    QJsonArray deletion_requests() const;
    static QJsonArray pending_deletions(const QJsonObject& documents);

    void set_country(const QString& identity, const QString& code);
    void set_institution(const QString& identity, const QString& id);
    QString country(const QString& identity) const;
    QString institution(const QString& identity) const;
    qint64 pr(const QString& identity) const;
    QJsonObject profile(const QString& identity) const;

    // ---- match log, results, career (stats_store_matches.cpp) ----
    void start_match(const QString& id, const QString& mode, const QStringList& identities);
    bool begin_result(const QString& id);
    void end_result(const QString& id);
    QJsonObject match_info(const QString& id) const;
    QStringList interrupted_matches() const;
    void annul_match(const QString& id);
    void record_match(const QString& identity, bool won, qint64 answers, qint64 correct,
                      qint64 timeouts = 0, qint64 points = 0, const QJsonObject& detail = {});
    void apply_ranked(const QString& identity, qint64 change);
    QJsonObject career(const QString& identity) const;

    // ---- ranking (stats_store_ranking.cpp) ----
    QJsonArray leaderboard(int limit, const QString& viewer = QString(),
                           const QString& country = QString()) const;
    int position(const QString& identity, const QString& country = QString()) const;
    int ranked_count(const QString& country = QString()) const;
    QJsonObject players_by_country() const;
    QJsonArray institution_leaderboard(const InstitutionStore& institutions,
                                       const QString& country, int limit,
                                       const QString& viewer = QString()) const;

private:
    struct RankEntry {
        qint64 pr = 0;
        qint64 victorias = 0;
        qint64 clasificadas = 0;
        QString nombre;
        QString identity;
        QString pais;
        QString institucion;
    };
    static bool rank_before(const RankEntry& a, const RankEntry& b);
    static bool by_rank(const RankEntry* a, const RankEntry* b);
    static RankEntry rank_entry(const QString& identity, const QJsonObject& record);

    // Stores the whole normalised record and marks it for saving (callers then save()).
    void _put(const QString& identity, const QJsonObject& record);
    void _put_match(const QString& id, const QJsonObject& entry);
    void _trim_log();
    void _load_accounts(const QJsonObject& all);
    // Splits the file into accounts without parsing them (stats_store_load.cpp); false when
    // its structure is not that of a JSON object.
    bool _load_file_fast(const QByteArray& bytes);
    // The stored value of an account, parsed on first use; undefined when not stored.
    QJsonValue _stored(const QString& identity) const;
    void _load_matches(const QJsonObject& all);
    // Encodes what changed since the last save, then answers a builder of the whole document
    // that works on copies and may run on the file's writer thread.
    std::function<QByteArray()> _snapshot() const;
    QString _now_text() const;
    // Brings the cached ranking order up to date (incrementally for a few changed accounts).
    void _update_order() const;
    void _mark_all_stale();

    // One entry per stored account (its keys are the stored identities), with the keys the
    // ranking order needs, always current.
    QHash<QString, RankEntry> _summary;
    // Lookalike keys of every name name_taken has compared, by name.
    mutable QHash<QString, LookalikeFold::NameKeys> _name_keys;
    // Stored values of the accounts parsed or written since the load.
    mutable QHash<QString, QJsonValue> _parsed;
    QHash<QString, QJsonObject> _matches;
    // Match ids oldest first.
    QList<QString> _log_order;
    bool _holding = false;
    QPointer<Database> _db;
    std::function<double()> _clock;

    // Encoded values of the accounts unchanged since the load or their last encoding: parsed
    // on first use, and written as they are by the next save.
    mutable QHash<QString, QByteArray> _encoded;
    // Stored accounts without an entry in _encoded yet.
    mutable QSet<QString> _unencoded;
    // The file read at start-up: the unchanged accounts' bytes point into it.
    QByteArray _file_bytes;

    // The ranked entries as they stand in _order; node-based, so the pointers in _order stay
    // valid while entries come and go, and moving an entry within the order moves pointers only.
    mutable std::unordered_map<QString, RankEntry> _ranked;
    mutable std::vector<const RankEntry*> _order;
    mutable QSet<QString> _rank_dirty;
    mutable bool _order_stale = true;

    JsonFile _file;
};
