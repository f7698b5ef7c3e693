#include "server/json_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

// The background writer of big documents: a frame never waits for the disk, changes made while
// a write is in flight go out together right after it, and nothing is lost at shutdown.
class TstJsonFile : public QObject {
    Q_OBJECT

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void changes_during_a_write_coalesce_into_one() {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.json");
        int version = 1;
        int encodes = 0;
        JsonFile file("Prueba", [&] {
            ++encodes;
            return QByteArray("{\"v\":") + QByteArray::number(version) + "}";
        });
        file.set_path(path);
        file.set_background_bytes(1);

        file.save_soon();
        QVERIFY(!file.flush()); // handed to the writer: not on disk yet
        QVERIFY(file.writing());
        for (version = 2; version <= 5; ++version)
            file.save_soon();
        version = 5;
        QVERIFY(!file.flush()); // nothing new starts while a write is in flight
        QCOMPARE(encodes, 1);

        QTRY_VERIFY(!file.dirty() && !file.writing());
        QCOMPARE(read(path), QByteArray("{\"v\":5}"));
        QCOMPARE(file.writes(), 2);
        QCOMPARE(encodes, 2);
    }

    void close_waits_and_writes_the_rest() {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.json");
        QByteArray doc = "{\"a\":1}";
        JsonFile file("Prueba", [&] { return doc; });
        file.set_path(path);
        file.set_background_bytes(1);
        file.save_soon();
        file.flush();
        doc = "{\"a\":2}";
        file.save_soon();
        QVERIFY(file.close());
        QVERIFY(!file.writing());
        QCOMPARE(read(path), QByteArray("{\"a\":2}"));
    }

    void a_failed_background_write_stays_pending() {
        QTemporaryDir dir;
        const QString path = dir.filePath("no_existe/datos.json");
        JsonFile file("Prueba", [] { return QByteArray("{}"); });
        file.set_path(path);
        file.set_background_bytes(1);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^Prueba: no se pudo escribir .*datos.json"));
        file.save_soon();
        file.flush();
        QTRY_VERIFY(!file.writing());
        QCOMPARE(file.failures(), 1);
        QCOMPARE(file.writes(), 0);
        QVERIFY(file.dirty());

        // Once the folder exists the pending document goes out.
        QVERIFY(QDir(dir.path()).mkdir("no_existe"));
        QVERIFY(file.close());
        QCOMPARE(read(path), QByteArray("{}"));
    }

    void destroying_the_file_mid_write_keeps_the_document() {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.json");
        {
            JsonFile file("Prueba", [] { return QByteArray(8 << 20, ' ') + "{}"; });
            file.set_path(path);
            file.save_soon();
            file.flush(); // big enough for the background on its own
            QVERIFY(file.writing());
        }
        QCOMPARE(read(path).size(), qsizetype((8 << 20) + 2));
        QCoreApplication::processEvents(); // the finished write's notice finds nobody
    }

    // A preparer's builder runs on the writer's thread, from the snapshot taken at the save.
    void prepared_documents_build_off_the_owners_thread() {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.json");
        QByteArray data = "{\"n\":1}";
        std::thread::id built_on;
        JsonFile file("Prueba", [] { return QByteArray(); });
        file.set_preparer([&]() -> std::function<QByteArray()> {
            return [snapshot = data, &built_on] {
                built_on = std::this_thread::get_id();
                return snapshot;
            };
        });
        file.set_path(path);
        file.set_background_bytes(1);
        QVERIFY(JsonFile::write(path, "{}")); // the size found at start chooses the background
        file.save_soon();
        file.flush();
        data = "{\"n\":2}"; // after the snapshot: not in this write
        file.wait();
        QCOMPARE(read(path), QByteArray("{\"n\":1}"));
        QVERIFY(built_on != std::thread::id());
        QVERIFY(built_on != std::this_thread::get_id());
    }

    void small_documents_are_written_at_once() {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.json");
        JsonFile file("Prueba", [] { return QByteArray("{\"x\":true}"); });
        file.set_path(path);
        file.save_soon();
        QVERIFY(file.flush());
        QVERIFY(!file.writing());
        QCOMPARE(read(path), QByteArray("{\"x\":true}"));
    }
};

QTEST_GUILESS_MAIN(TstJsonFile)
#include "tst_json_file.moc"
