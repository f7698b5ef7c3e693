#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class NeonDatabase;

// The guard that keeps a second server off a database one server is using: the running server
// holds the lease (NeonDatabase::take_lease) and renews it every `renew_seconds`; a server that
// finds a live lease refuses to start, one that finds an expired lease (its holder was killed)
// takes it over. A clean stop releases it, so the next server may start at once.
//
// Single-threaded, on the owner's thread. The lease is the database's: its times are the
// database's clock, so hosts with different clocks agree on when it expires.
class DatabaseLease : public QObject {
    Q_OBJECT

public:
    static constexpr int DEFAULT_SECONDS = 30;
    static constexpr int DEFAULT_RENEW_SECONDS = 10;

    DatabaseLease(NeonDatabase* db, int seconds, int renew_seconds, QObject* parent = nullptr);

    // This run's holder id: host, process id and random digits.
    QString id() const { return _id; }
    QString host() const { return _host; }
    bool held() const { return _held; }

    // Takes the lease; `done` gets "" when it is ours (renewal starts), else the message that
    // stops the start-up (the holder, its host and how long its lease has left, or why the
    // database could not be asked).
    void acquire(std::function<void(const QString& refusal)> done);
    // Gives the lease up when held; `done` runs once the database answered (or at once).
    void release(std::function<void()> done);

signals:
    // Another server holds the lease now (ours expired and was taken over): this server must
    // stop without writing anything more. The text is the operator's message.
    void lost(const QString& message);

private:
    void _take(int attempts, std::function<void(const QString& refusal)> done);
    void _renew();

    NeonDatabase* _db;
    int _seconds;
    QString _id;
    QString _host;
    QTimer _renewal;
    bool _held = false;
    bool _renewing = false;
};
