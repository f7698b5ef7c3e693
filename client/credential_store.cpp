/*
 * Runs each keychain operation as its own asynchronous job, parented to the store, and hands the
 * outcome to the caller's callback when the job finishes. Destroying the store first drops the
 * pending callbacks.
 */
#include "client/credential_store.h"

#include <qt6keychain/keychain.h>

SystemCredentialStore::SystemCredentialStore(QString service, QObject* parent)
    : CredentialStore(parent), _service(std::move(service)) {}

void SystemCredentialStore::read(const QString& key, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        // Any error, a missing entry included, becomes found = false with an empty secret, so
        // callers cannot tell the two apart.
        bool found = job->error() == QKeychain::NoError;
        if (done)
            done(found, found ? job->textData() : QString());
    });
    job->start();
}

void SystemCredentialStore::write(const QString& key, const QString& secret, WriteDone done) {
    auto* job = new QKeychain::WritePasswordJob(_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        if (done)
            done(job->error() == QKeychain::NoError);
    });
    job->start();
}

void SystemCredentialStore::remove(const QString& key, WriteDone done) {
    auto* job = new QKeychain::DeletePasswordJob(_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        // Removing a key that isn't there counts as success, since the state the caller wants
        // already holds.
        if (done)
            done(job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    });
    job->start();
}
