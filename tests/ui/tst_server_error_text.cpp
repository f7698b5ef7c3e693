#include "engine/tr.h"
#include "ui/server_error_text.h"

#include <QtTest>

// What a screen shows for a code the server sent, in both languages.
class TstServerErrorText : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { engine::Tr::instance().set_language("es"); }

    // A code of a newer server, which this client has no text for, reads as the general
    // server error, never as a raw key.
    void codes_read_as_sentences_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        for (const char* language : {"es", "en"}) {
            QTest::addRow("%s own text", language) << language << "sesion_invalida"
                                                   << "ERR_SESION_INVALIDA";
            QTest::addRow("%s capitals", language) << language << "SALA_LLENA" << "ERR_SALA_LLENA";
            QTest::addRow("%s no text", language) << language << "codigo_nuevo"
                                                  << "ERR_DESCONOCIDO";
            QTest::addRow("%s empty", language) << language << "" << "ERR_DESCONOCIDO";
        }
    }
    void codes_read_as_sentences() {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, key);
        QVERIFY(engine::Tr::instance().set_language(language));
        QCOMPARE(ServerErrorText::key(code), key);
        QCOMPARE(ServerErrorText::text(code), engine::Tr::t(key));
        QVERIFY(ServerErrorText::text(code) != key);
    }
};

QTEST_GUILESS_MAIN(TstServerErrorText)
#include "tst_server_error_text.moc"
