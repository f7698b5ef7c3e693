#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "server/grants_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_harness.h"

// Grants across restarts: the operators' tool may rewrite the grants file without the server's
// marks, and the server may restart before it puts them back. The account's own record of the
// grants it received must keep each grant from being applied twice.
class TestLobbyGrants : public QObject {
    Q_OBJECT

private slots:
    void restart_after_rewrite_data();
    void restart_after_rewrite();
    void account_keeps_its_grants_across_save_and_load();
    void older_accounts_load_unchanged();

private:
    static QJsonObject grant(const QString& tipo, const QJsonValue& valor, const QString& creada) {
        return {{"cuenta", "uid-a"}, {"tipo", tipo}, {"valor", valor}, {"creada", creada}};
    }
    // A lobby as the server builds it at start-up: the stores read from the files.
    static void start(LobbyHarness& h, const QString& stats_path, const QString& grants_path) {
        h->stats = std::make_shared<StatsStore>(stats_path);
        h->grants = std::make_shared<GrantsStore>(grants_path);
        h.greet_token(1, "tok-a", "uid-a", "Ana");
        h.clear_sent();
    }
};

void TestLobbyGrants::restart_after_rewrite_data() {
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<QJsonObject>("rewritten");
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("announced");

    const QJsonObject bits{{"g1", grant("bits", 300, "2026-01-01T10:00:00Z")}};
    const QJsonObject item{{"g1", grant("cosmetico", "mascota:reno", "2026-01-01T10:00:00Z")}};
    QTest::newRow("bits") << bits << bits << qint64(300) << 0 << 0;
    QTest::newRow("cosmetic") << item << item << qint64(0) << 1 << 0;
    QJsonObject beside = bits;
    beside.insert("g2", grant("bits", 7, "2026-01-02T10:00:00Z"));
    QTest::newRow("a new grant beside it") << bits << beside << qint64(307) << 0 << 1;
    // The tool starts its keys over: same key, a different grant, which is still due.
    const QJsonObject reused{{"g1", grant("bits", 50, "2026-02-01T10:00:00Z")}};
    QTest::newRow("key reused for another grant") << bits << reused << qint64(350) << 0 << 1;
}

void TestLobbyGrants::restart_after_rewrite() {
    QFETCH(QJsonObject, first);
    QFETCH(QJsonObject, rewritten);
    QFETCH(qint64, bits);
    QFETCH(int, items);
    QFETCH(int, announced);
    QTemporaryDir dir;
    const QString stats_path = dir.filePath("estadisticas.json");
    const QString grants_path = dir.filePath("entregas.json");
    QVERIFY(GrantsStore::write_file(grants_path, first));
    {
        LobbyHarness h(true);
        start(h, stats_path, grants_path);
        h->apply_grants();
        QCOMPARE(h.of_type(1, "entrega").size(), 1);
        QVERIFY(GrantsStore::read_file(grants_path).value("g1").toObject().contains("aplicada"));
        QVERIFY(h->stats->flush());
    }

    // Rewritten without the mark while the server was down.
    QVERIFY(GrantsStore::write_file(grants_path, rewritten));
    LobbyHarness h(true);
    start(h, stats_path, grants_path);
    h->apply_grants();
    QCOMPARE(h.of_type(1, "entrega").size(), announced);
    QCOMPARE(h.of_type(1, "perfil").size(), announced);
    QCOMPARE(h->stats->bits("uid-a"), bits);
    QCOMPARE(h->stats->inventory("uid-a").size(), items);
    QVERIFY(h->grants->pending().isEmpty());
    QVERIFY(h->grants->flush());
    const QJsonObject on_disk = GrantsStore::read_file(grants_path);
    for (const QString& key : on_disk.keys())
        QVERIFY2(on_disk.value(key).toObject().contains("aplicada"), qPrintable(key));

    // And once more: nothing changes on a later pass or a further restart.
    h->apply_grants();
    QVERIFY(h->stats->flush());
    LobbyHarness later(true);
    start(later, stats_path, grants_path);
    later->apply_grants();
    QVERIFY(later.of_type(1, "entrega").isEmpty());
    QCOMPARE(later->stats->bits("uid-a"), bits);
}

void TestLobbyGrants::account_keeps_its_grants_across_save_and_load() {
    QTemporaryDir dir;
    const QString path = dir.filePath("estadisticas.json");
    const int extra = 5;
    {
        StatsStore stats(path);
        for (int i = 0; i < StatsStore::GRANTS_KEPT + extra; ++i)
            stats.note_grant("uid-a", QStringLiteral("fp%1").arg(i));
        stats.note_grant("", "fp-nobody");
        QVERIFY(stats.flush());
    }
    {
        // Loaded, then written again by an operation that knows nothing of grants.
        StatsStore stats(path);
        QCOMPARE(stats.size(), 1);
        stats.add_bits("uid-a", 10);
        QVERIFY(stats.flush());
    }
    StatsStore stats(path);
    const QJsonArray kept = stats.account("uid-a").value("entregas_aplicadas").toArray();
    QCOMPARE(kept.size(), StatsStore::GRANTS_KEPT);
    QCOMPARE(kept.first().toString(), QStringLiteral("fp%1").arg(extra));
    QCOMPARE(kept.last().toString(),
             QStringLiteral("fp%1").arg(StatsStore::GRANTS_KEPT + extra - 1));
    QVERIFY(!stats.grant_received("uid-a", "fp0"));
    QVERIFY(stats.grant_received("uid-a", QStringLiteral("fp%1").arg(extra)));
    QCOMPARE(stats.bits("uid-a"), qint64(10));
    // Only the server needs them: the player's profile does not carry them.
    QVERIFY(!stats.profile("uid-a").contains("entregas_aplicadas"));
}

void TestLobbyGrants::older_accounts_load_unchanged() {
    QTemporaryDir dir;
    const QString path = dir.filePath("estadisticas.json");
    const QJsonObject old{
        {"nombre", "Ana"}, {"bits", 40}, {"inventario", QJsonArray{"mascota:reno"}}};
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"cuentas", QJsonObject{{"uid-a", old}}}}).toJson());
    }
    {
        StatsStore stats(path);
        QCOMPARE(stats.account("uid-a"), StatsStore::normalise(old));
        QVERIFY(!stats.account("uid-a").contains("entregas_aplicadas"));
        stats.add_bits("uid-a", 2);
        QVERIFY(stats.flush());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll())
                                   .object()
                                   .value("cuentas")
                                   .toObject()
                                   .value("uid-a")
                                   .toObject();
    QCOMPARE(stored.value("bits").toInt(), 42);
    QVERIFY(!stored.contains("entregas_aplicadas"));
    // A malformed list is dropped as it was before the key existed; bad entries are skipped.
    QVERIFY(!StatsStore::normalise(QJsonObject{{"entregas_aplicadas", "x"}})
                 .contains("entregas_aplicadas"));
    QCOMPARE(
        StatsStore::normalise(QJsonObject{{"entregas_aplicadas", QJsonArray{"a", 3, "", "a", "b"}}})
            .value("entregas_aplicadas")
            .toArray(),
        (QJsonArray{"a", "b"}));
}

QTEST_GUILESS_MAIN(TestLobbyGrants)
#include "tst_lobby_grants.moc"
