/*
 * Pins the name rules, the reading of whole numbers from JSON and a few shared constants through
 * table rows. Two functions treat names differently: clean_name repairs a text as far as it can,
 * while is_valid_name refuses one that holds a forbidden character or is too long. A tab shows the
 * difference, since the first turns it into a space and the second rejects the name.
 */
#include "net/code_rules.h"
#include "net/lobby_rules.h"

#include <QtTest>

// Name rules and request number reading shared by the server and the client.
class TestLobbyRules : public QObject {
    Q_OBJECT

private slots:
    void clean_name_data();
    void clean_name();
    void clean_name_of_non_text();
    void valid_names_data();
    void valid_names();
    void whole_numbers_data();
    void whole_numbers();
    void constants();
};

void TestLobbyRules::clean_name_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("symbols and spaces") << "  Ana!!  Sol  "
                                        << "Ana Sol";
    QTest::newRow("accents and ñ kept")
        << QString::fromUtf8("José Ñandú") << QString::fromUtf8("José Ñandú");
    QTest::newRow("allowed punctuation") << "José_2.0-x"
                                         << "José_2.0-x";
    QTest::newRow("tab becomes a space") << "Ana\tSol"
                                         << "Ana Sol";
    // The first and last letters are Cyrillic look-alikes of the Latin a; only the n in the middle
    // is Latin.
    QTest::newRow("non-Latin letters dropped") << QString::fromUtf8("Аnа") << "n";
    // A forbidden character leaves a space and does not simply vanish, otherwise this would give
    // "SolLuna".
    QTest::newRow("emoji dropped") << QString::fromUtf8("Sol😀Luna") << "Sol Luna";
    // The first 12 characters are 11 letters and a space, so trimming must come again after the
    // cut.
    QTest::newRow("cut to 12 then trimmed") << "Abcdefghijk lmn"
                                            << "Abcdefghijk";
    // Collapsed, the text has 13 characters, and the cut drops the g and leaves a space to trim.
    // Cutting the raw text first would leave only "a b c".
    QTest::newRow("cut after collapsing spaces") << "a    b    c    d    e    f    g"
                                                 << "a b c d e f";
    QTest::newRow("nothing allowed") << "!!!"
                                     << "";
    // QChar::isDigit accepts full-width digits as well, so that test alone cannot decide what is
    // allowed.
    QTest::newRow("full-width digits dropped") << QString::fromUtf8("１２３abc") << "abc";
}

void TestLobbyRules::clean_name() {
    QFETCH(QString, raw);
    QFETCH(QString, cleaned);
    QCOMPARE(LobbyRules::clean_name(raw), cleaned);
    QCOMPARE(LobbyRules::clean_name(QJsonValue(raw)), cleaned);
}

// Values that are not strings give an empty name and are not converted: 42 does not become "42".
void TestLobbyRules::clean_name_of_non_text() {
    QCOMPARE(LobbyRules::clean_name(QJsonValue(42)), QString());
    QCOMPARE(LobbyRules::clean_name(QJsonValue()), QString());
    QCOMPARE(LobbyRules::clean_name(QJsonValue(QJsonArray{"Ana"})), QString());
}

void TestLobbyRules::valid_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // Outer spaces and repeated inner ones do not make a name invalid.
    QTest::newRow("two words with extra spaces") << "  Ana   Sol " << true;
    QTest::newRow("accents, digits and punctuation") << QString::fromUtf8("José_2.0") << true;
    QTest::newRow("ending in !") << "Ana!" << false;
    QTest::newRow("12 characters") << "Abcdefghijkl" << true;
    QTest::newRow("13 characters") << "Abcdefghijklm" << false;
    // The limit counts the trimmed text: 13 letters fail here, while 12 letters with the same
    // spaces around them pass below.
    QTest::newRow("13 after trimming") << "  Abcdefghijklm  " << false;
    QTest::newRow("12 letters with spaces around") << "  Abcdefghijkl  " << true;
    QTest::newRow("tab inside") << "Ana\tSol" << false;
    QTest::newRow("Cyrillic letter") << QString::fromUtf8("Аna") << false;
    QTest::newRow("emoji") << QString::fromUtf8("Ana😀") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only spaces") << "   " << false;
}

void TestLobbyRules::valid_names() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(LobbyRules::is_valid_name(name), valid);
}

void TestLobbyRules::whole_numbers_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("number");
    QTest::newRow("3.0") << QJsonValue(3.0) << qint64(3);
    QTest::newRow("negative") << QJsonValue(-7.0) << qint64(-7);
    QTest::newRow("integer") << QJsonValue(qint64(12)) << qint64(12);
    QTest::newRow("3.5") << QJsonValue(3.5) << qint64(-1);
    QTest::newRow("text") << QJsonValue("3") << qint64(-1);
    // QJsonObject returns Undefined for an absent key, which must lead to the fallback just as
    // null does.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(-1);
    QTest::newRow("null") << QJsonValue() << qint64(-1);
    QTest::newRow("bool") << QJsonValue(true) << qint64(-1);
    // 1e300 does not fit in a qint64, and converting such a double is undefined behaviour in C++,
    // so the range has to be checked before the cast.
    QTest::newRow("too large") << QJsonValue(1e300) << qint64(-1);
}

void TestLobbyRules::whole_numbers() {
    QFETCH(QJsonValue, value);
    QFETCH(qint64, number);
    // The second argument is the fallback for anything that is not a whole number; the table uses
    // -1 for it.
    QCOMPARE(LobbyRules::whole_number(value, -1), number);
}

void TestLobbyRules::constants() {
    // 26 capitals and 10 digits without the look-alikes I, O, 0 and 1 leave 32 characters.
    QCOMPARE(QString::fromLatin1(CodeRules::CHARS).size(), 32);
    for (QChar c : QString::fromLatin1(CodeRules::CHARS))
        QVERIFY(c != 'I' && c != 'O' && c != '0' && c != '1');
    QCOMPARE(LobbyRules::PUBLIC_SIZES, (QList<int>{3, 4}));
    QCOMPARE(LobbyRules::NAME_MAX, 12);
}

QTEST_APPLESS_MAIN(TestLobbyRules)
#include "tst_lobby_rules.moc"
