#include "core/json_util.h"
#include "core/text_util.h"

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
        if (ok)
            QCOMPARE(*got, expected);
    }
    void to_int_clamps_and_falls_back() {
        QCOMPARE(json::to_int(QJsonValue(1e300)), std::numeric_limits<qint64>::max());
        QCOMPARE(json::to_int(QJsonValue(-1e300)), std::numeric_limits<qint64>::min());
        QCOMPARE(json::to_int(QJsonValue(2.9)), qint64(2));
        QCOMPARE(json::to_int(QJsonValue("x"), 7), qint64(7));
    }
    void char_length_counts_code_points() {
        QCOMPARE(text::char_length(QStringLiteral("año")), 3);
        QCOMPARE(text::char_length(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                     "b")),
                 3);
        QCOMPARE(text::left_chars(QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 1).size(),
                 2);
    }
};

QTEST_GUILESS_MAIN(TstJsonUtil)
#include "tst_json_util.moc"
