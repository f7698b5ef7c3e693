#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The system's protected credential store, where the refresh token lives. Calls answer
// asynchronously on the main thread. Where the system offers no store, reads give nothing and
// writes fail, so the sign-in is simply not kept across restarts: a secret is never written
// in the clear instead.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    using ReadDone = std::function<void(bool found, const QString& secret)>;
    using WriteDone = std::function<void(bool ok)>;

    explicit CredentialStore(QObject* parent = nullptr) : QObject(parent) {}
    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& secret, WriteDone done) = 0;
    virtual void remove(const QString& key, WriteDone done) = 0;
};

// The keychain, keystore or secret service of the system, through QtKeychain.
class SystemCredentialStore : public CredentialStore {
    Q_OBJECT
public:
    explicit SystemCredentialStore(QString service, QObject* parent = nullptr);
    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

private:
    QString _service;
};
