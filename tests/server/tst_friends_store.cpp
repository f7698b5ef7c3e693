// Friends store: requests, limits, removal, and the file behaviour shared by every store file.
#include "server/friends_store.h"

#include "fixtures/stores/backends.h"

#include <QDir>
#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// For the database backend the table is read first and its rows are handed over together with the
// database; the file backend gets only a path.
Env<FriendsStore> env_for(Backend b) {
    return Env<FriendsStore>(
        b, "amigos.json", [](const QString& p) { return std::make_unique<FriendsStore>(p); },
        [](FriendsStore& s, Database& db) { s.use_database(&db, load(db, FriendsStore::TABLE)); });
}

// id(3) is "u3", so generated players never collide with the "a" and "b" that the limit tests add
// on top.
QString id(int n) { return QStringLiteral("u%1").arg(n); }

} // namespace

class TstFriendsStore : public QObject {
    Q_OBJECT

private slots:
    void restart_finds_what_was_saved_data() { backend_rows(); }
    // Leaves one accepted friendship and one open request behind, so a restart has to bring back
    // both kinds as well as names and the player id index.
    void restart_finds_what_was_saved() {
        QFETCH(int, backend);
        auto env = env_for(Backend(backend));
        auto s = env.open();
        s->register_player("a", "P-A", "Ana");
        s->register_player("b", "P-B", "Beto");
        s->register_player("c", "P-C", "Cata");
        QCOMPARE(s->send_request("a", "b"), QString("enviada"));
        // The first argument is the player who answers, the second the one who asked. An empty
        // string means success; anything else is a reason.
        QCOMPARE(s->respond("b", "a", true), QString());
        QCOMPARE(s->send_request("c", "a"), QString("enviada"));
        // Memory alone has nothing to read back after a restart.
        if (Backend(backend) == Backend::Memory)
            return;
        // The old store is handed over by move and must not be used again; the result is checked
        // before use.
        s = env.restart(std::move(s));
        QVERIFY(s);
        QCOMPARE(s->identity_of("P-B"), QString("b"));
        QCOMPARE(s->name_of("c"), QString("Cata"));
        QCOMPARE(s->friends("a"), QStringList({"b"}));
        QCOMPARE(s->friends("b"), QStringList({"a"}));
        QCOMPARE(s->requests("a"), QStringList({"c"}));
        QVERIFY(s->requests("b").isEmpty());
    }

    void send_request_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("friends_a");
        QTest::addColumn<QStringList>("requests_b");
        QTest::newRow("new request") << "" << "enviada" << QStringList() << QStringList({"a"});
        QTest::newRow("asked twice") << "a>b" << "solicitud_pendiente" << QStringList()
                                     << QStringList({"a"});
        // The request from b is already waiting at a, so a asking b counts as accepting it and no
        // request is left on either side.
        QTest::newRow("crossed requests become friends")
            << "b>a" << "aceptada" << QStringList({"b"}) << QStringList();
        // The setup alone makes them friends: b asks a, then a asks b. The request under test is
        // the third one.
        QTest::newRow("already friends") << "b>a,a>b" << "ya_son_amigos" << QStringList({"b"})
                                         << QStringList();
    }
    // Each setup step "x>y" means that x asks y. Skipping empty parts matters for the rows without
    // setup, which would otherwise run one step with empty names.
    void send_request() {
        QFETCH(QString, setup);
        QFETCH(QString, answer);
        QFETCH(QStringList, friends_a);
        QFETCH(QStringList, requests_b);
        FriendsStore s;
        for (const QString& step : setup.split(',', Qt::SkipEmptyParts))
            s.send_request(step.section('>', 0, 0), step.section('>', 1, 1));
        QCOMPARE(s.send_request("a", "b"), answer);
        QCOMPARE(s.friends("a"), friends_a);
        QCOMPARE(s.requests("b"), requests_b);
        QVERIFY(s.requests("a").isEmpty());
    }

    // Fills b exactly to each limit and then tries one more. Requests are counted at the receiver,
    // while a full friend list blocks new requests in both directions and leaves nothing pending.
    void limits() {
        FriendsStore s;
        for (int i = 0; i < FriendsStore::MAX_REQUESTS; ++i)
            QCOMPARE(s.send_request(id(i), "b"), QString("enviada"));
        QCOMPARE(s.send_request("a", "b"), QString("limite_solicitudes"));
        QCOMPARE(s.requests("b").size(), FriendsStore::MAX_REQUESTS);

        FriendsStore full;
        for (int i = 0; i < FriendsStore::MAX_FRIENDS; ++i) {
            // Each request is accepted at once, so b never has more than one waiting and the
            // request limit cannot interfere with the friend limit.
            full.send_request(id(i), "b");
            QCOMPARE(full.respond("b", id(i), true), QString());
        }
        QCOMPARE(full.friends("b").size(), FriendsStore::MAX_FRIENDS);
        QCOMPARE(full.send_request("a", "b"), QString("limite_amigos"));
        QCOMPARE(full.send_request("b", "a"), QString("limite_amigos"));
        QVERIFY(full.requests("a").isEmpty());
        QVERIFY(full.requests("b").isEmpty());
    }

    // The asker's limit counts as well: b has no friends yet, but accepting would give a one more
    // than MAX_FRIENDS. The refusal leaves the request in place, so it can still be answered
    // later.
    void accept_when_full_keeps_request() {
        // The request was made before A filled up.
        FriendsStore t;
        t.send_request("a", "b");
        for (int i = 0; i < FriendsStore::MAX_FRIENDS; ++i) {
            t.send_request(id(i), "a");
            t.respond("a", id(i), true);
        }
        QCOMPARE(t.respond("b", "a", true), QString("limite_amigos"));
        QCOMPARE(t.requests("b"), QStringList({"a"}));
        QVERIFY(!t.are_friends("a", "b"));
    }

    // Refusing uses up the request without creating a friendship, which is why remove() then finds
    // nothing and returns false. A friendship holds in both directions, and either side can end it
    // for both.
    void respond_and_remove() {
        FriendsStore s;
        QCOMPARE(s.respond("b", "a", false), QString("sin_solicitud"));
        s.send_request("a", "b");
        QCOMPARE(s.respond("b", "a", false), QString());
        QVERIFY(s.requests("b").isEmpty());
        QVERIFY(!s.remove("a", "b"));
        s.send_request("a", "b");
        s.respond("b", "a", true);
        QVERIFY(s.are_friends("a", "b") && s.are_friends("b", "a"));
        QVERIFY(s.remove("b", "a"));
        QVERIFY(s.friends("a").isEmpty() && s.friends("b").isEmpty());
    }

    // An empty identity is ignored and repeating the same values changes nothing, so neither costs
    // a write. end_frame() lets the queued save run before the counter is read.
    void register_indexes_and_skips_unchanged() {
        QTemporaryDir dir;
        FriendsStore s(dir.filePath("amigos.json"));
        s.register_player("", "P", "x");
        end_frame();
        QCOMPARE(s.file().writes(), 0);
        s.register_player("a", "P-A", "Ana");
        end_frame();
        QCOMPARE(s.file().writes(), 1);
        s.register_player("a", "P-A", "Ana");
        end_frame();
        QCOMPARE(s.file().writes(), 1);
        QCOMPARE(s.identity_of("P-A"), QString("a"));
        QCOMPARE(s.player_id_of("a"), QString("P-A"));
        QCOMPARE(s.identity_of("nadie"), QString());
    }

    void reading_keeps_only_what_fits() {
        QTemporaryDir dir;
        const QString path = dir.filePath("amigos.json");
        // Works on a copy, because a store may write to the path it is given.
        QVERIFY(QFile::copy(fixture("amigos_mixed.json"), path));
        FriendsStore s(path);
        QCOMPARE(s.friends("a"), QStringList({"b"}));
        QCOMPARE(s.requests("a"), QStringList({"c"}));
        QCOMPARE(s.player_id_of("a"), QString("12"));
        QCOMPARE(s.identity_of("12"), QString("a"));
        QVERIFY(s.friends("x").isEmpty());
        QCOMPARE(s.name_of("x"), QString());
    }

    // Any number of changes in one frame cost one write; the lobby's per-frame flush does the
    // same work earlier and the queued save then finds nothing to do.
    void one_write_per_frame() {
        // The write count goes 0 after thirty registrations, 1 after flush, still 1 at the end of
        // the frame, 2 after two requests in the next frame, and still 2 after close, which finds
        // nothing unsaved.
        QTemporaryDir dir;
        FriendsStore s(dir.filePath("amigos.json"));
        for (int i = 0; i < 30; ++i)
            s.register_player(id(i), "P" + QString::number(i), "N");
        QCOMPARE(s.file().writes(), 0);
        QVERIFY(s.flush());
        QCOMPARE(s.file().writes(), 1);
        end_frame();
        QCOMPARE(s.file().writes(), 1);
        s.send_request(id(1), id(2));
        s.send_request(id(3), id(2));
        end_frame();
        QCOMPARE(s.file().writes(), 2);
        QVERIFY(s.close());
        QCOMPARE(s.file().writes(), 2);
    }

    void missing_file_starts_empty_and_writes_nothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("amigos.json");
        {
            // The inner scope makes the destructor run before the file is looked for, so a write
            // on destruction would be noticed too.
            FriendsStore s(path);
            QVERIFY(s.friends("a").isEmpty());
            QVERIFY(s.close());
        }
        QVERIFY(!QFile::exists(path));
    }

    // A damaged file is copied aside before anything replaces it; a second incident gets a copy
    // of its own instead of overwriting the first.
    void damaged_file_is_kept() {
        QTemporaryDir dir;
        const QString path = dir.filePath("amigos.json");
        QVERIFY(write_all(path, "{\"a\": [1, 2"));
        {
            FriendsStore s(path);
            QVERIFY(s.friends("a").isEmpty());
            // A change is needed here: without one, closing would leave the damaged file in place.
            s.register_player("a", "P-A", "Ana");
            QVERIFY(s.close());
        }
        QCOMPARE(read_all(path + ".danado"), QByteArray("{\"a\": [1, 2"));
        // This is valid JSON, but a list at the top level instead of an object, which counts as
        // damaged as well.
        QVERIFY(write_all(path, "[\"second\"]"));
        {
            // Opening is enough to make the copy; no change or save has to follow.
            FriendsStore s(path);
            QVERIFY(s.identity_of("P-A").isEmpty());
        }
        QCOMPARE(read_all(path + ".danado"), QByteArray("{\"a\": [1, 2"));
        QCOMPARE(read_all(path + ".danado.2"), QByteArray("[\"second\"]"));
        // Not replaced yet: nothing changed, so the damaged file stays as it was.
        QCOMPARE(read_all(path), QByteArray("[\"second\"]"));
    }

    // A failed write is not reported as saved, keeps everything in memory and goes out whole
    // with the next save.
    void failed_write_is_kept_for_next_save() {
        QTemporaryDir dir;
        // The folder does not exist yet, so writing fails until mkpath creates it. This gives a
        // failure that can be switched off in the middle of the test.
        const QString sub = dir.filePath("datos");
        const QString path = sub + "/amigos.json";
        FriendsStore s(path);
        s.register_player("a", "P-A", "Ana");
        // Has to come before the call that logs. The test also fails if the expected message never
        // appears.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("FriendsStore: no se pudo escribir"));
        QVERIFY(!s.flush());
        QVERIFY(s.file().dirty());
        QCOMPARE(s.file().writes(), 0);
        QVERIFY(QDir().mkpath(sub));
        // A new change queues the next save, which writes the whole content: one write brings both
        // players to disk. The failed attempt was not counted.
        s.register_player("b", "P-B", "Beto");
        end_frame();
        QCOMPARE(s.file().writes(), 1);
        QVERIFY(!s.file().dirty());
        FriendsStore again(path);
        QCOMPARE(again.identity_of("P-A"), QString("a"));
        QCOMPARE(again.identity_of("P-B"), QString("b"));
    }

    // After a failed save only a new change or close() tries again. flush() returns false while
    // unsaved data remains, so its result can be relied on to mean saved.
    void close_retries_a_failed_write() {
        QTemporaryDir dir;
        const QString sub = dir.filePath("datos");
        FriendsStore s(sub + "/amigos.json");
        s.register_player("a", "P-A", "Ana");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no se pudo escribir"));
        end_frame();
        QVERIFY(s.file().dirty());
        QVERIFY(QDir().mkpath(sub));
        // Nothing new was asked for: the per-frame flush does not retry every frame, and does
        // not claim the data is saved.
        QVERIFY(!s.flush());
        QVERIFY(s.file().dirty());
        QCOMPARE(s.file().writes(), 0);
        QVERIFY(s.close());
        QVERIFY(!s.file().dirty());
        QCOMPARE(FriendsStore(sub + "/amigos.json").name_of("a"), QString("Ana"));
    }

    // Neither flush, close nor the end of a frame comes in between, so the destructor alone must
    // have written the file.
    void destruction_writes_unsaved_changes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("amigos.json");
        {
            FriendsStore s(path);
            s.register_player("a", "P-A", "Ana");
        }
        QCOMPARE(FriendsStore(path).name_of("a"), QString("Ana"));
    }

    // A request is stored with its receiver, under "solicitudes", so only b's entry is marked for
    // writing. The asker a was never registered and gets no entry. The end of the frame sends the
    // marked entries, after which nothing is pending and the table can be read back.
    void database_marks_changed_entries() {
        Database db;
        FriendsStore s;
        s.use_database(&db, {});
        s.send_request("a", "b");
        QCOMPARE(db.marked("amigos"), QSet<QString>({"b"}));
        end_frame();
        QVERIFY(!db.pending());
        const Database::Table t = load(db, "amigos");
        QCOMPARE(t.value("b").toObject().value("solicitudes").toArray().size(), 1);
        QVERIFY(!t.contains("a"));
    }
};

QTEST_GUILESS_MAIN(TstFriendsStore)
#include "tst_friends_store.moc"
