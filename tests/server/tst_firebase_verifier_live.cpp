/*
 * Creates accounts in the Auth emulator and checks what the verifier reports for their tokens:
 * uid, name, whether the name comes from a linked provider, and refusal for a foreign project, a
 * malformed token or a disabled account. The emulator's address has to be in the environment
 * beforehand, which is checked first.
 */
#include <QtTest>

#include "server/firebase_verifier.h"
#include "server/support/auth_emulator.h"

// The verifier against the real Auth emulator.
class TestFirebaseVerifierLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accounts();

private:
    static FirebaseVerifier::VerifyResult lookup(const QString& token, const QString& project = {});
};

void TestFirebaseVerifierLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
}

// Turns the callback into a return value by running the event loop for up to 15 s. The base URL is
// left at its default, which follows the emulator variable.
FirebaseVerifier::VerifyResult TestFirebaseVerifierLive::lookup(const QString& token,
                                                               const QString& project) {
    FirebaseVerifier verifier("zentavo-emulator-placeholder");
    verifier.set_project(project);
    // Tells "no answer yet" apart from a refusal, and also works when the callback runs before
    // verify returns.
    std::optional<FirebaseVerifier::VerifyResult> got;
    verifier.verify(token, [&](const FirebaseVerifier::VerifyResult& r) { got = r; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 15000))
        return {};
    return *got;
}

void TestFirebaseVerifierLive::accounts() {
    const auto email = auth_emulator::sign_up("ver", "Ana");
    QVERIFY(email);
    FirebaseVerifier::VerifyResult r = lookup(email->id_token);
    QVERIFY(r.ok);
    QCOMPARE(r.uid, email->uid);
    QCOMPARE(r.nombre, QString("Ana"));
    QVERIFY(!r.nombre_real);
    // The emulator's tokens name the project it runs as (tools/services.sh).
    QVERIFY(lookup(email->id_token, "demo-zentavo").ok);
    QVERIFY(!lookup(email->id_token, "zentavo-otro").ok);

    const auto google = auth_emulator::sign_in_google("verg", "Ana Real");
    QVERIFY(google);
    r = lookup(google->id_token);
    QVERIFY(r.ok);
    QCOMPARE(r.uid, google->uid);
    QVERIFY(r.nombre_real);

    QVERIFY(!lookup("no-es-un-token").ok);
    QVERIFY(!lookup("").ok);

    // Has to stay last, since it makes this account's lookups fail from here on. The token is the
    // one accepted above, so the refusal comes from the account's state.
    QVERIFY(auth_emulator::set_disabled(*email, true));
    QVERIFY(!lookup(email->id_token).ok);
}

QTEST_GUILESS_MAIN(TestFirebaseVerifierLive)
#include "tst_firebase_verifier_live.moc"
