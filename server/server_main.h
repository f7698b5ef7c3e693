#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <csignal>

#include <functional>
#include <memory>
#include <optional>

#include "net/protocol.h"
#include "server/data_dir_lock.h"
#include "server/database.h"
#include "server/database_lease.h"

class FirebaseVerifier;
class WsServer;
class QSocketNotifier;
class StatsStore;
class FriendsStore;
class InstitutionStore;
class SalasStore;
class ReportsStore;
class ModerationStore;
class GrantsStore;
class MinigameRecords;
class NeonDatabase;
class QuestionBank;

// The headless game server's composition root: reads the command line, refuses to start without
// a valid question bank or a sign-in key, creates the stores, the verifier, the listener and the
// lobby, applies the operators' notices, re-reads the operators' data every RELOAD_EVERY seconds
// and shuts everything down in order on SIGINT or SIGTERM (stop accepting, write every store,
// exit 0). Fatal start-up problems print a Spanish message on stderr and exit with status 1.
// With DATABASE_URL set every store lives in the Postgres database (NeonDatabase): all tables
// are loaded before the server listens, and shutdown waits until every change is written.
class ServerMain : public QObject {
    Q_OBJECT

public:
    static constexpr double RELOAD_EVERY = 60.0;
    static inline const QString REPORTS_FILE = QStringLiteral("reportes.json");

    struct Options {
        int port = Protocol::DEFAULT_PORT;
        QString address = QStringLiteral("*");
        QString datos, amigos, instituciones, incidentes, salas, avisos, sanciones, entregas,
            minijuegos, reportes;
        int max_connections = 1000;
        // Connections from one address that are not players yet (see WsServer).
        int max_per_address = 50;
        // Connections not signed in yet, from every address; 0: a quarter of max_connections
        // (see WsServer).
        int max_not_signed_in = 0;
        // Past this size the incidents log is moved aside and a new one begun.
        int incidents_max_kb = 10240;
        // Threads that do the sockets' work (see WsServer); 0: as many as the cores suggest.
        int io_threads = 0;
        // Database mode: how long the lease on the database lasts unless renewed, and how often
        // it is renewed (less than its length), in seconds.
        int lease_seconds = DatabaseLease::DEFAULT_SECONDS;
        int lease_renew_seconds = DatabaseLease::DEFAULT_RENEW_SECONDS;
        // Sign-in settings that win over the packaged config/firebase.json; "" when not given.
        QString firebase_key, firebase_project;
        // Empty when the options are usable; else the fatal message.
        QString error;
    };

    // Reads the program's own arguments (those after "--" when present, else all but the
    // program name). Each option is matched by prefix; its value is everything after the first
    // "="; a later occurrence wins; unknown arguments are ignored. Default files lie in
    // `data_dir`. A port that is not a whole number from 0 to 65535 is an error, and so is a
    // limit that is not a whole number of at least 1. The sign-in key and project come from
    // their option, else from ZENTAVO_FIREBASE_API_KEY / ZENTAVO_FIREBASE_PROJECT.
    static Options parse_options(const QStringList& arguments, const QString& data_dir);
    // The per-user data directory (created when missing).
    static QString data_dir();

    explicit ServerMain(const QStringList& arguments, QObject* parent = nullptr);
    ~ServerMain() override;

    // Schedules the start-up sequence once the event loop runs, and routes SIGINT and SIGTERM
    // to shutdown().
    void launch();
    // Stops accepting, closes every connection, writes every store and ends the event loop
    // with 0 (1 when a store could not be written).
    void shutdown();

    WsServer* listener() const { return _ws; }
    // One pass of the reload loop now (the loop itself runs every RELOAD_EVERY seconds).
    void reload_pass() { _reload_pass(); }

private:
    void _start();
    // Database mode: the tables arrived (or not); hands them to the stores and goes on.
    void _on_tables(std::optional<QHash<QString, Database::Table>> tables, const QuestionBank& bank,
                    const QString& key);
    // The rest of the start-up, from the sign-in verifier to the banner.
    void _listen(const QuestionBank& bank, const QString& key);
    void _fail(const QString& message);
    void _open_files(const Options& options);
    // File mode: locks the directories of the files the server writes; false (after _fail)
    // when another server holds one.
    bool _lock_data_dirs();
    // Database mode: another server took the lease over; stops at once without writing.
    void _on_lease_lost(const QString& message);
    void _apply_notices(bool at_start);
    void _reload_pass();
    // Database mode: loads the operators' tables afresh, one after the other from `from`, uses
    // each that arrived and calls `done` once all answered.
    void _reload_tables(int from, std::function<void()> done);
    bool _close_stores();
    void _exit_after_close(bool written);
    void _release_and_exit(bool written);
    void _take_stop_signals();

    QStringList _arguments;
    Options _options;
    // Database mode only; a child of this object.
    NeonDatabase* _db = nullptr;
    DatabaseLease* _lease = nullptr;
    DataDirLock _dir_lock;
    FirebaseVerifier* _verifier = nullptr;
    WsServer* _ws = nullptr;
    QTimer _reload;
    // SIGINT and SIGTERM as a descriptor the loop reads (-1 when they keep their default).
    int _signal_fd = -1;
    sigset_t _old_signal_mask{};
    QSocketNotifier* _signals = nullptr;
    bool _stopping = false;

    std::shared_ptr<StatsStore> _stats;
    std::shared_ptr<FriendsStore> _friends;
    std::shared_ptr<InstitutionStore> _institutions;
    std::shared_ptr<SalasStore> _salas;
    std::shared_ptr<ReportsStore> _reports;
    std::shared_ptr<ModerationStore> _moderation;
    std::shared_ptr<GrantsStore> _grants;
    std::shared_ptr<MinigameRecords> _records;
};
