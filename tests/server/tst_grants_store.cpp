// Grants store: pending order, applying once, and writing back into the operators' file.
#include "server/grants_store.h"

#include "fixtures/stores/backends.h"

#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// The result has no "aplicada" field, and it is that field which takes a grant out of pending(),
// so a grant built here starts as still to be applied. Pass "valor" when the default of 10 bits
// does not fit the case.
QJsonObject grant(const char* cuenta, const char* creada, const QJsonValue& valor = 10) {
    return {{"cuenta", cuenta}, {"tipo", "bits"}, {"valor", valor}, {"creada", creada}};
}

// Reads the file itself rather than asking the store, so a check made through it proves what
// reached the disk. Text that does not parse gives an empty object, and lookups in it then yield
// 0.
QJsonObject file_object(const QString& path) {
    return QJsonDocument::fromJson(read_all(path)).object();
}

} // namespace

class TstGrantsStore : public QObject {
    Q_OBJECT

private slots:
    void valid_data() {
        QTest::addColumn<QJsonObject>("doc");
        QTest::addColumn<bool>("ok");
        QTest::newRow("bits") << QJsonObject{{"tipo", "bits"}, {"valor", 5}} << true;
        QTest::newRow("zero bits") << QJsonObject{{"tipo", "bits"}, {"valor", 0}} << false;
        QTest::newRow("fractional bits") << QJsonObject{{"tipo", "bits"}, {"valor", 2.5}} << false;
        // The number must be a JSON number: "5" is not converted.
        QTest::newRow("bits as text") << QJsonObject{{"tipo", "bits"}, {"valor", "5"}} << false;
        QTest::newRow("cosmetic") << QJsonObject{{"tipo", "cosmetico"}, {"valor", "mascota:chip"}}
                                  << true;
        QTest::newRow("unknown cosmetic")
            << QJsonObject{{"tipo", "cosmetico"}, {"valor", "mascota:nada"}} << false;
        // An item can be refused although the kind and the form of the value are right, so valid()
        // checks more than the "slot:name" shape.
        QTest::newRow("free cosmetic") << QJsonObject{{"tipo", "cosmetico"}, {"valor", "color:verde"}}
                                       << false;
        QTest::newRow("other kind") << QJsonObject{{"tipo", "gemas"}, {"valor", 5}} << false;
    }
    void valid() {
        QFETCH(QJsonObject, doc);
        QFETCH(bool, ok);
        QCOMPARE(GrantsStore::valid(doc), ok);
    }

    void pending_in_creation_order() {
        GrantsStore s;
        // The ids are chosen so that id order (a, m, z) differs from creation order. An empty
        // "creada" sorts before every date, which puts "m" first, then January's "z", then
        // February's "a". "done" is left out because it carries "aplicada", and "junk" because it
        // is not an object.
        s.set_docs({{"z", grant("a", "2027-01-01T00:00:00")},
                    {"a", grant("b", "2027-02-01T00:00:00")},
                    {"m", grant("c", "")},
                    {"done", QJsonObject{{"aplicada", 5.0}}},
                    {"junk", 7}});
        QCOMPARE(s.pending(), QStringList({"m", "z", "a"}));
        // The mark counts at once in memory: pending() and doc() both show it with no end of frame
        // in between.
        s.mark_applied("z", 100);
        QCOMPARE(s.pending(), QStringList({"m", "a"}));
        QCOMPARE(s.doc("z").value("aplicada").toDouble(), 100.0);
        // A reload that brings the document back without "aplicada" does not apply it again.
        s.set_docs({{"z", grant("a", "2027-01-01T00:00:00")}});
        // The new set replaces the old one, so "m" and "a" are gone too.
        QVERIFY(s.pending().isEmpty());
    }

    // `aplicada` is written into the file as it is on disk, so grants the operators added since
    // the last read survive; several in one frame cost one write.
    void mark_applied_merges_into_file() {
        QTemporaryDir dir;
        const QString path = dir.filePath("entregas.json");
        write_all(path, QJsonDocument(QJsonObject{{"g1", grant("a", "1")}, {"g2", grant("b", "2")}})
                            .toJson());
        GrantsStore s(path);
        QCOMPARE(s.pending(), QStringList({"g1", "g2"}));
        // The file changes behind the store's back and there is no refresh(), so the store does
        // not know "g3" when it comes to write. Writing out its own copy would lose that grant.
        write_all(path, QJsonDocument(QJsonObject{{"g1", grant("a", "1")},
                                                  {"g2", grant("b", "2")},
                                                  {"g3", grant("c", "3")}})
                            .toJson());
        s.mark_applied("g1", 50);
        s.mark_applied("g2", 51);
        // Both marks were made before this point, so the single write counted below has to carry
        // 50 and 51 together.
        end_frame();
        QCOMPARE(s.file().writes(), 1);
        const QJsonObject on_disk = file_object(path);
        QCOMPARE(on_disk.value("g1").toObject().value("aplicada").toDouble(), 50.0);
        QCOMPARE(on_disk.value("g2").toObject().value("aplicada").toDouble(), 51.0);
        // The whole object is compared, so the merge may neither drop "g3" nor add fields to it.
        QCOMPARE(on_disk.value("g3").toObject(), grant("c", "3"));
        s.refresh();
        QCOMPARE(s.pending(), QStringList({"g3"}));
        // A second store has no memory of the marks, so this answer comes from the file alone.
        QCOMPARE(GrantsStore(path).pending(), QStringList({"g3"}));
    }

    // A version that does not parse changes nothing and is never written over; the times wait
    // in memory and reach the file once a readable version is back.
    void damaged_file_is_never_rewritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath("entregas.json");
        write_all(path, QJsonDocument(QJsonObject{{"g1", grant("a", "1")}}).toJson());
        GrantsStore s(path);
        const QByteArray damaged = "{\"g1\": {\"cuenta\": \"a\", ";
        write_all(path, damaged);
        // The expected warning has to be announced before the call that prints it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("se mantienen las entregas"));
        s.refresh();
        // The grants from the last good read stay in use.
        QCOMPARE(s.pending(), QStringList({"g1"}));
        s.mark_applied("g1", 70);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se escribe"));
        end_frame();
        QCOMPARE(read_all(path), damaged);
        // The unsaved mark keeps the file dirty, so a later frame can try again, while in memory
        // "g1" already counts as applied.
        QVERIFY(s.file().dirty());
        QVERIFY(s.pending().isEmpty());

        write_all(path, QJsonDocument(QJsonObject{{"g1", grant("a", "1")}, {"g2", grant("b", "2")}})
                            .toJson());
        // The readable version has "g1" without "aplicada". The 70 held in memory is laid over it,
        // so only the new "g2" is pending.
        s.refresh();
        QCOMPARE(s.pending(), QStringList({"g2"}));
        QCOMPARE(s.doc("g1").value("aplicada").toDouble(), 70.0);
        end_frame();
        QVERIFY(!s.file().dirty());
        QCOMPARE(file_object(path).value("g1").toObject().value("aplicada").toDouble(), 70.0);
    }

    void missing_file_reads_empty() {
        QTemporaryDir dir;
        GrantsStore s(dir.filePath("entregas.json"));
        QVERIFY(s.pending().isEmpty());
        // Marking an id that no document has must not bring a file into being.
        s.mark_applied("nada", 1);
        end_frame();
        QVERIFY(!QFile::exists(dir.filePath("entregas.json")));
    }

    void database_mode_marks_the_grant() {
        Database db;
        // The grant is put in the database first, because use_database() is handed documents that
        // are already loaded.
        db.write_now({{"entregas", {{"g1", QJsonValue(grant("a", "1"))}}}}, [](bool) {});
        GrantsStore s;
        s.use_database(&db, load(db, "entregas"));
        QCOMPARE(s.pending(), QStringList({"g1"}));
        s.mark_applied("g1", 9);
        // The store marks only the id that changed; the new value can be read back from the
        // database after the end of the frame.
        QCOMPARE(db.marked("entregas"), QSet<QString>({"g1"}));
        end_frame();
        QCOMPARE(load(db, "entregas").value("g1").toObject().value("aplicada").toDouble(), 9.0);
        GrantsStore again;
        again.use_database(&db, load(db, "entregas"));
        QVERIFY(again.pending().isEmpty());
    }
};

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TstGrantsStore)
#include "tst_grants_store.moc"
