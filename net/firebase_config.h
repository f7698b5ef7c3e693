#pragma once

#include <QString>

// The packaged sign-in configuration: config/firebase.json, one JSON object whose "api_key"
// holds the Firebase Web API key. Both programs read the key through here.
class FirebaseConfig {
public:
    static inline const QString PATH = QStringLiteral(":/config/firebase.json");
    // The key the repository ships: only the local Auth emulator accepts it.
    static inline const QString EMULATOR_PLACEHOLDER =
        QStringLiteral("zentavo-emulator-placeholder");

    // The "api_key" value as text, trimmed; "" when the file is missing, is not a JSON object
    // or lacks the key. Read afresh on every call.
    static QString api_key(const QString& path = PATH);

    // The root of one Firebase REST service ("identitytoolkit.googleapis.com",
    // "securetoken.googleapis.com"), ending in "/": the local emulator's when
    // FIREBASE_AUTH_EMULATOR_HOST is set, as Firebase's own SDKs do, else the service's own.
    static QString service_base(const QString& service);
};
