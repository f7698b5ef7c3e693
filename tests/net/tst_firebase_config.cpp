/*
 * Checks which key FirebaseConfig::api_key returns, first with no path and then for JSON files of
 * varied content. The table test writes a row's bytes to a temporary file and reads them back
 * through the path; unusable content or a missing file must give an empty string, not an error.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "net/firebase_config.h"

class TestFirebaseConfig : public QObject {
    Q_OBJECT

private slots:
    void packaged_key_is_the_emulator_placeholder();
    void files_data();
    void files();
    void missing_file_gives_empty();
};

void TestFirebaseConfig::packaged_key_is_the_emulator_placeholder() {
    QCOMPARE(FirebaseConfig::api_key(), FirebaseConfig::EMULATOR_PLACEHOLDER);
}

void TestFirebaseConfig::files_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::newRow("key") << QByteArray(R"({"api_key": "AIzaXYZ"})") << "AIzaXYZ";
    // In a raw string \n stays as two characters, so the JSON parser turns it into a newline,
    // which trimming must remove along with the spaces.
    QTest::newRow("trimmed") << QByteArray(R"({"api_key": "  AIzaXYZ \n"})") << "AIzaXYZ";
    QTest::newRow("blanks only") << QByteArray(R"({"api_key": "   "})") << "";
    QTest::newRow("other keys ignored") << QByteArray(R"({"x": 1, "api_key": "k"})") << "k";
    QTest::newRow("number as text") << QByteArray(R"({"api_key": 12345})") << "12345";
    QTest::newRow("no key") << QByteArray(R"({"clave": "k"})") << "";
    QTest::newRow("not an object") << QByteArray(R"(["k"])") << "";
    QTest::newRow("not json") << QByteArray("api_key = k") << "";
}

void TestFirebaseConfig::files() {
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QTemporaryDir dir;
    QFile file(dir.filePath("firebase.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the buffered bytes; otherwise api_key could read an incomplete file.
    file.close();
    QCOMPARE(FirebaseConfig::api_key(file.fileName()), key);
}

void TestFirebaseConfig::missing_file_gives_empty() {
    QCOMPARE(FirebaseConfig::api_key("/no/such/firebase.json"), QString());
}

QTEST_GUILESS_MAIN(TestFirebaseConfig)
#include "tst_firebase_config.moc"
