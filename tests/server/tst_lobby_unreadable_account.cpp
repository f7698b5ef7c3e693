// An account whose stored row could not be read is refused at the greeting, with nothing created
// for it and nothing of other sessions ended.
#include <QCoreApplication>
#include <QtTest>

#include "server/database.h"
#include "server/friends_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"

namespace {

// The in-memory back end, with rows the last load could not read.
class UnreadableRowsDatabase : public Database {
public:
    QSet<QString> broken;
    QSet<QString> unreadable_keys(const QString& table) const override {
        return table == StatsStore::ACCOUNTS_TABLE ? broken : QSet<QString>();
    }
};

} // namespace

class TestLobbyUnreadableAccount : public QObject {
    Q_OBJECT

private slots:
    // A readable account next to it greets as usual; the unreadable one gets the error, an
    // incident, and no session, account, player id or write.
    void refused_without_creating_anything() {
        LobbyFixture f(7, true);
        UnreadableRowsDatabase db;
        db.broken = {"uid-roto"};
        f.lobby().stats->use_database(&db, {}, {});

        f.greet_verified(1, "uid-sano", "Ana");
        QCOMPARE(f.h.types(1).first(), QString("bienvenida"));

        f.greet_verified(2, "uid-roto", "Beto");
        QCOMPARE(f.h.types(2), QStringList({"error"}));
        QCOMPARE(f.h.last(2, "error").value("codigo").toString(),
                 QString("cuenta_no_disponible"));
        QVERIFY(f.h.known(2));
        QVERIFY(!f.lobby().peer(2)->greeted());
        QVERIFY(f.lobby().peer(2)->player_id.isEmpty());

        QVERIFY(!f.lobby().stats->has_account("uid-roto"));
        QVERIFY(f.lobby().friends->player_id_of("uid-roto").isEmpty());
        QCoreApplication::sendPostedEvents(); // the end of the frame: the pending batch
        QVERIFY(!db.marked(StatsStore::ACCOUNTS_TABLE).contains("uid-roto"));

        const QJsonObject incident = f.lobby().incidents.last();
        QCOMPARE(incident.value("tipo").toString(), QString("cuenta_ilegible"));
        QCOMPARE(incident.value("cuenta").toString(), QString("uid-roto"));
    }

    // A session greeted before the row became unreadable (a reload) keeps going; the new
    // connection is refused, and after the hello limit it is closed.
    void older_session_kept_and_hello_limit_applies() {
        LobbyFixture f(7, true);
        UnreadableRowsDatabase db;
        f.lobby().stats->use_database(&db, {}, {});
        f.greet_verified(1, "uid-roto", "Beto");
        QVERIFY(f.lobby().peer(1)->greeted());

        db.broken = {"uid-roto"};
        f.h.clear_sent();
        f.h.connect(2);
        for (int attempt = 1; attempt <= LobbyServer::MAX_FAILED_HELLOS; ++attempt) {
            f.h.hello_token(2, "tok");
            f.h.answer_verify(true, "uid-roto", "Beto");
            QCOMPARE(f.h.errors(2).size(), attempt);
            QCOMPARE(f.h.closed(2), attempt == LobbyServer::MAX_FAILED_HELLOS);
        }
        QCOMPARE(f.h.errors(2),
                 QStringList(LobbyServer::MAX_FAILED_HELLOS, "cuenta_no_disponible"));
        QVERIFY(f.h.sent(1).isEmpty()); // no "sesion_en_otro_lugar"
        QVERIFY(!f.h.closed(1));
        QVERIFY(f.lobby().peer(1)->greeted());
    }
};

QTEST_GUILESS_MAIN(TestLobbyUnreadableAccount)
#include "tst_lobby_unreadable_account.moc"
