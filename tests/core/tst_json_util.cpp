/*
 * Pins how JSON values turn into integers and text: one conversion refuses inexact input, another
 * clamps or falls back, and a third writes text with a caller's fallback. The first and third run
 * as data tables, where Qt calls the _data method first and then the test once per row. A last
 * test counts characters by code point, not by UTF-16 unit.
 */
#include "core/json_util.h"
#include "core/text_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <cmath>

class TstJsonUtil : public QObject {
    Q_OBJECT
private slots:
    void exact_int_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("whole") << QJsonValue(42) << true << qint64(42);
        QTest::newRow("negative") << QJsonValue(-3.0) << true << qint64(-3);
        QTest::newRow("fraction") << QJsonValue(1.5) << false << qint64(0);
        QTest::newRow("huge") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("nan") << QJsonValue(std::nan("")) << false << qint64(0);
        QTest::newRow("string") << QJsonValue("4") << false << qint64(0);
        QTest::newRow("bool") << QJsonValue(true) << false << qint64(0);
        QTest::newRow("null") << QJsonValue() << false << qint64(0);
    }
    void exact_int() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        auto got = json::exact_int(value);
        QCOMPARE(got.has_value(), ok);
        // In the refused rows expected is a filler 0, so it is compared just when a number is due.
        // The check above returns on a mismatch, so got holds a value here.
        if (ok)
            QCOMPARE(*got, expected);
    }
    void text_of_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("string kept as is") << QJsonValue(" Ana ") << QString(" Ana ");
        QTest::newRow("whole number") << QJsonValue(42) << QString("42");
        QTest::newRow("negative whole") << QJsonValue(-7.0) << QString("-7");
        QTest::newRow("whole past 1e15") << QJsonValue(1e17) << QString("100000000000000000");
        // 0.1 has no exact double, so 17 digits show the stored tail, while 2.5 is exact and stays
        // short.
        QTest::newRow("fraction, 17 digits") << QJsonValue(0.1) << QString("0.10000000000000001");
        QTest::newRow("short fraction") << QJsonValue(2.5) << QString("2.5");
        QTest::newRow("beyond 64 bits") << QJsonValue(1e300) << QString("1.0000000000000001e+300");
        QTest::newRow("true") << QJsonValue(true) << QString("true");
        QTest::newRow("false") << QJsonValue(false) << QString("false");
        QTest::newRow("null falls back") << QJsonValue() << QString("?");
        QTest::newRow("missing falls back") << QJsonValue(QJsonValue::Undefined) << QString("?");
        QTest::newRow("array falls back") << QJsonValue(QJsonArray{1}) << QString("?");
        QTest::newRow("object falls back") << QJsonValue(QJsonObject{{"a", 1}}) << QString("?");
    }
    void text_of() {
        QFETCH(QJsonValue, value);
        QTEST(json::text_of(value, QStringLiteral("?")), "text");
    }

    void to_int_clamps_and_falls_back() {
        QCOMPARE(json::to_int(QJsonValue(1e300)), std::numeric_limits<qint64>::max());
        QCOMPARE(json::to_int(QJsonValue(-1e300)), std::numeric_limits<qint64>::min());
        // The fraction is cut off here, whereas exact_int refuses one.
        QCOMPARE(json::to_int(QJsonValue(2.9)), qint64(2));
        QCOMPARE(json::to_int(QJsonValue("x"), 7), qint64(7));
    }
    void char_length_counts_code_points() {
        QCOMPARE(text::char_length(QStringLiteral("año")), 3);
        // The literal is split because a hex escape takes every hex digit that follows, and the b
        // would otherwise join \x80.
        QCOMPARE(text::char_length(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                     "b")),
                 3);
        // One code point is kept, yet size() is 2 because the emoji is a surrogate pair.
        QCOMPARE(text::left_chars(QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 1).size(),
                 2);
    }
};

QTEST_GUILESS_MAIN(TstJsonUtil)
#include "tst_json_util.moc"
