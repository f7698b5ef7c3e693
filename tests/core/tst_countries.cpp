/*
 * Checks the country list two ways: a table of codes shows that matching is exact, so "cr", "Cr"
 * and " CR" fail while "CR" passes, and a second test pins the list's size and one finished key.
 */
#include "core/countries.h"

#include <QtTest>

class TestCountries : public QObject {
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void keys();
};

void TestCountries::validity_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("upper") << "CR" << true;
    QTest::newRow("first") << "AR" << true;
    QTest::newRow("last") << "VE" << true;
    QTest::newRow("lower") << "cr" << false;
    QTest::newRow("mixed") << "Cr" << false;
    QTest::newRow("not listed") << "FR" << false;
    QTest::newRow("padded") << " CR" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCountries::validity() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(Countries::is_valid(code), valid);
}

void TestCountries::keys() {
    // Adding or dropping a code means changing this count.
    QCOMPARE(Countries::CODES.size(), 23);
    QCOMPARE(Countries::key("MX"), "COUNTRY_MX");
}

QTEST_APPLESS_MAIN(TestCountries)
#include "tst_countries.moc"
