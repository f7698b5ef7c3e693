// Institution store: adding, codes, lookups and the operators' file.
#include "net/code_rules.h"
#include "server/institution_store.h"

#include "fixtures/stores/backends.h"

#include <QJsonDocument>
#include <QtTest>

using namespace stores;

// Covers the store alone in memory, over a file and over a database. Slots ending in _data supply
// rows, and Qt Test runs the slot of the same name once for each row.
class TstInstitutionStore : public QObject {
    Q_OBJECT

private slots:
    void add_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("stored"); // "" when refused
        QTest::newRow("plain") << "Escuela Norte" << "MX" << "Escuela Norte";
        QTest::newRow("spaces collapsed") << "  Escuela    del   Sur " << "AR"
                                          << "Escuela del Sur";
        // A long name is shortened, not refused: 60 characters go in and the first 48 are kept.
        QTest::newRow("cut to 48") << QString(60, 'x') << "MX" << QString(48, 'x');
        QTest::newRow("blank") << "    " << "MX" << "";
        QTest::newRow("bad country") << "Escuela" << "ZZ" << "";
        QTest::newRow("no country") << "Escuela" << "" << "";
    }
    void add() {
        QFETCH(QString, name);
        QFETCH(QString, country);
        QFETCH(QString, stored);
        InstitutionStore s(QString(), 3);
        const QJsonObject r = s.add(name, country);
        // A refusal is an empty object and leaves nothing behind in the store.
        if (stored.isEmpty()) {
            QCOMPARE(r, QJsonObject());
            QVERIFY(s.ids().isEmpty());
            return;
        }
        const QString id = r.value("id").toString();
        QCOMPARE(id, QString("inst_1"));
        QCOMPARE(s.display_name(id), stored);
        QCOMPARE(s.country(id), country);
        const QString code = r.value("codigo").toString();
        QCOMPARE(code.size(), CodeRules::INSTITUTION_LENGTH);
        for (QChar c : code)
            QVERIFY(QString::fromLatin1(CodeRules::CHARS).contains(c));
        // Codes are typed by people, so case and surrounding spaces do not matter in a lookup.
        QCOMPARE(s.find_by_code("  " + code.toLower() + " "), id);
        // An empty code must match nothing.
        QCOMPARE(s.find_by_code(""), QString());
        QCOMPARE(s.find_by_code("AAAAAAAA"), QString());
    }

    void ids_skip_taken_ones() {
        QTemporaryDir dir;
        const QString path = dir.filePath("instituciones.json");
        write_all(path, R"({"inst_1": {"nombre": "A", "pais": "MX", "codigo": "AAAAAAAA"},
                            "inst_3": {"nombre": "C", "pais": "MX", "codigo": "CCCCCCCC"}})");
        InstitutionStore s(path, 1);
        // With two institutions stored, the next id would be inst_3. It is taken, so an underscore
        // is added; the gap at inst_2 is not filled.
        QCOMPARE(s.add("Nueva", "MX").value("id").toString(), QString("inst_3_"));
        QCOMPARE(s.find_by_code("cccccccc"), QString("inst_3"));
        QVERIFY(s.exists("inst_1"));
        QCOMPARE(s.display_name("nada"), QString());
    }

    void codes_are_unique() {
        InstitutionStore s(QString(), 11);
        QSet<QString> codes;
        for (int i = 0; i < 300; ++i)
            codes.insert(s.add(QString("I%1").arg(i), "MX").value("codigo").toString());
        // A set drops repeats, so 300 entries after 300 adds mean that no code was given twice.
        QCOMPARE(codes.size(), 300);
    }

    void restart_finds_what_was_saved_data() { saved_backend_rows(); }
    void restart_finds_what_was_saved() {
        QFETCH(int, backend);
        // Env takes one function that opens a store on a path and one that attaches a store to a
        // database, so the same steps run on each backend.
        Env<InstitutionStore> env(
            Backend(backend), "instituciones.json",
            [](const QString& p) { return std::make_unique<InstitutionStore>(p, 5); },
            [](InstitutionStore& s, Database& db) { s.use_database(&db, load(db, "instituciones")); });
        auto s = env.open();
        const QJsonObject a = s->add("Escuela Uno", "CL");
        const QJsonObject b = s->add("Escuela Dos", "PE");
        // The old store is moved into restart() and must not be used afterwards. The checks below
        // ask the new one, with the codes and ids handed out before.
        s = env.restart(std::move(s));
        QCOMPARE(s->ids().size(), 2);
        QCOMPARE(s->find_by_code(a.value("codigo").toString()), a.value("id").toString());
        QCOMPARE(s->display_name(b.value("id").toString()), QString("Escuela Dos"));
        QCOMPARE(s->country(b.value("id").toString()), QString("PE"));
        // Operators edit this file by hand, so it is kept on separate lines indented with tabs.
        // The database has no such text to check.
        if (Backend(backend) == Backend::File)
            QVERIFY(read_all(env.path()).contains("\n\t\""));
    }

    void replace_all_adopts_a_reload() {
        InstitutionStore s;
        Database db;
        s.use_database(&db, {});
        s.add("Vieja", "MX");
        // The reload replaces "Vieja" instead of merging with it, and the code lookup has to
        // follow the new set, again in either case.
        s.replace_all({{"x", QJsonObject{{"nombre", "Nueva"}, {"pais", "AR"}, {"codigo", "ZZZZZZZZ"}}}});
        QCOMPARE(s.ids(), QStringList({"x"}));
        QCOMPARE(s.find_by_code("zzzzzzzz"), QString("x"));
    }

    // The file is the operators': one that does not parse is copied aside and never replaced.
    void damaged_file_is_never_rewritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath("instituciones.json");
        const QByteArray damaged = R"({"inst_1": {"nombre": "A",)";
        write_all(path, damaged);
        // Announced before the constructor runs, because it is the constructor that reads the file
        // and complains.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("InstitutionStore: .* no es JSON"));
        InstitutionStore s(path, 1);
        QVERIFY(s.ids().isEmpty());
        // The store still accepts institutions in memory after a bad read.
        QVERIFY(!s.add("Nueva", "MX").isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se reemplaza"));
        // close() returns false because the new institution could not be saved: writing it would
        // have replaced the damaged text.
        QVERIFY(!s.close());
        QCOMPARE(read_all(path), damaged);
        QCOMPARE(read_all(path + ".danado"), damaged);
    }
};

// The .moc file holds the meta-object code for the class above, through which Qt Test finds the
// slots to run.
QTEST_GUILESS_MAIN(TstInstitutionStore)
#include "tst_institution_store.moc"
