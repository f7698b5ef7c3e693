/*
 * Writes small files of sections and keys, reads them back and checks which values, order and
 * errors come out. Values travel as JSON types, and outcomes are reported as Result codes, with a
 * line number for text that can't be parsed. Files go into a temporary directory that is removed
 * with its test.
 */
#include "engine/config_file.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

class TstConfigFile : public QObject {
    Q_OBJECT
private slots:
    void round_trip_keeps_types_and_order() {
        QTemporaryDir dir;
        const QString path = dir.filePath("ajustes.cfg");
        ConfigFile cfg;
        cfg.set_value("audio", "musica", 0.5);
        cfg.set_value("audio", "silencio", false);
        // Quotes, an equals sign and a non-ASCII letter would each upset a writer or reader that
        // split lines naively or skipped escaping.
        cfg.set_value("cuenta", "nombre", "Neti \"42\" = ñ");
        cfg.set_value("cuenta", "lista", QJsonArray{1, "dos", QJsonObject{{"tres", 3}}});
        // Written after the other section was started, yet musica must still come first in audio.
        cfg.set_value("audio", "musica", 0.75); // replaced in place
        QCOMPARE(cfg.save(path), ConfigFile::Result::Ok);

        ConfigFile back;
        QCOMPARE(back.load(path), ConfigFile::Result::Ok);
        QCOMPARE(back.sections(), (QStringList{"audio", "cuenta"}));
        QCOMPARE(back.keys("audio"), (QStringList{"musica", "silencio"}));
        QCOMPARE(back.value("audio", "musica").toDouble(), 0.75);
        // Compared as a JSON value, so a 0 or the text "false" would not pass.
        QCOMPARE(back.value("audio", "silencio"), QJsonValue(false));
        QCOMPARE(back.value("cuenta", "nombre").toString(), QString("Neti \"42\" = ñ"));
        QCOMPARE(back.value("cuenta", "lista").toArray().at(2).toObject().value("tres").toInt(), 3);
        QCOMPARE(back.value("cuenta", "falta", 9).toInt(), 9);
        back.erase_key("audio", "musica");
        QVERIFY(!back.has_key("audio", "musica"));
        back.erase_section("cuenta");
        QVERIFY(!back.has_section("cuenta"));
    }

    void bad_files_are_reported_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("not json") << "[a]\nclave = hola\n" << 2;
        QTest::newRow("no key") << "[a]\n = 1\n" << 2;
        QTest::newRow("open section") << "; nota\n[a\n" << 2;
        QTest::newRow("two values") << "[a]\nx = 1, 2\n" << 2;
    }
    void bad_files_are_reported() {
        QFETCH(QString, text);
        QFETCH(int, line);
        ConfigFile cfg;
        QCOMPARE(cfg.parse(text), ConfigFile::Result::ParseError);
        QCOMPARE(cfg.error_line(), line);
        // Most rows open a valid section before the bad line; a failed parse must not leave it
        // behind.
        QVERIFY(cfg.sections().isEmpty());
    }

    void missing_file_and_failed_write_change_nothing() {
        QTemporaryDir dir;
        ConfigFile cfg;
        QCOMPARE(cfg.load(dir.filePath("no.cfg")), ConfigFile::Result::Missing);
        const QString path = dir.filePath("viejo.cfg");
        cfg.set_value("a", "x", 1);
        QCOMPARE(cfg.save(path), ConfigFile::Result::Ok);
        cfg.set_value("a", "x", 2);
        // The parent directories don't exist, so the file can't be created. Memory now holds 2,
        // while the file saved earlier must still hold 1.
        QCOMPARE(cfg.save(dir.filePath("no/existe/aqui.cfg")), ConfigFile::Result::WriteFailed);
        ConfigFile back;
        QCOMPARE(back.load(path), ConfigFile::Result::Ok);
        QCOMPARE(back.value("a", "x").toInt(), 1);
    }
};

QTEST_MAIN(TstConfigFile)
#include "tst_config_file.moc"
