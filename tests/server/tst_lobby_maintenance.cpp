#include <QtTest>

#include "server/stats_store.h"
#include "server/support/lobby_harness.h"

// Maintenance announced, repeated and lifted; matches a previous run left open.
class TestLobbyMaintenance : public QObject {
    Q_OBJECT

private slots:
    void announcing_cancels_searches_and_tells_everyone();
    void greeting_during_maintenance();
    void interrupted_matches_reach_their_players_after_the_welcome();

private:
    static void greet(LobbyHarness& h, int connection, const QString& uid) {
        h.connect(connection);
        h.hello_token(connection, QStringLiteral("tok-") + uid);
        h.answer_verify(true, uid, QStringLiteral("Ana"));
    }
};

void TestLobbyMaintenance::announcing_cancels_searches_and_tells_everyone() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a");
    greet(h, 2, "uid-b");
    greet(h, 3, "uid-c");
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    h.send(2, {{"t", "buscar_partida"}, {"jugadores", 4}});
    QCOMPARE(h->peer(1)->queue, 4);
    h.clear_sent();
    h->set_maintenance(h.unix_now + 300.4);
    for (int c : {1, 2}) {
        QStringList types = h.types(c);
        types.removeAll("en_cola"); // the queue's new state for those still in it
        QCOMPARE(types, (QStringList{"busqueda_cancelada", "error", "mantenimiento"}));
        QCOMPARE(h.errors(c), QStringList{"mantenimiento"});
        QCOMPARE(h->peer(c)->queue, 0);
    }
    QCOMPARE(h.types(3), QStringList{"mantenimiento"});
    QCOMPARE(h.last(3, "mantenimiento").value("segundos").toInteger(), 300);

    h.clear_sent();
    h->set_maintenance(h.unix_now + 300.4);
    QVERIFY(h.sent(3).isEmpty());
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    h.send(1, {{"t", "cambiar_nombre"}, {"nombre", "Otra"}});
    QCOMPARE(h.errors(1), (QStringList{"mantenimiento", "mantenimiento_tienda"}));

    h.clear_sent();
    h->set_maintenance(0);
    QCOMPARE(h.last(3, "mantenimiento").value("segundos").toInteger(), -1);
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    QVERIFY(h.errors(1).isEmpty());
    QCOMPARE(h->peer(1)->queue, 4);
}

void TestLobbyMaintenance::greeting_during_maintenance() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a");
    QVERIFY(h.of_type(1, "mantenimiento").isEmpty());
    h->set_maintenance(h.unix_now + 60);
    h.pass_time(100);
    greet(h, 2, "uid-b");
    QCOMPARE(h.types(2).mid(0, 2), (QStringList{"bienvenida", "mantenimiento"}));
    // The time passed: the countdown stays at 0 until the operators lift it.
    QCOMPARE(h.last(2, "mantenimiento").value("segundos").toInteger(), 0);
}

void TestLobbyMaintenance::interrupted_matches_reach_their_players_after_the_welcome() {
    LobbyHarness h(true);
    h->stats->start_match("ABCDE-1-00000001", "pvp", {"uid-a", "uid-b"});
    h->stats->start_match("FGHJK-2-00000002", "educativo", {"uid-c"});
    h->stats->start_match("LMNPQ-3-00000003", "educativo", {"uid-d"});
    QVERIFY(h->stats->begin_result("LMNPQ-3-00000003"));
    h->stats->end_result("LMNPQ-3-00000003");
    h->recover_interrupted();
    QVERIFY(h->stats->interrupted_matches().isEmpty());
    QCOMPARE(h->stats->match_info("ABCDE-1-00000001").value("estado").toString(),
             QString("anulada"));
    QCOMPARE(h->stats->match_info("LMNPQ-3-00000003").value("estado").toString(),
             QString("terminada"));
    QStringList kinds;
    for (const QJsonObject& e : h->incidents)
        kinds << e.value("tipo").toString() + ":" + e.value("partida").toString();
    QCOMPARE(kinds, (QStringList{"reinicio_servidor:ABCDE-1-00000001",
                                 "reinicio_servidor:FGHJK-2-00000002"}));

    greet(h, 1, "uid-b");
    const QStringList types = h.types(1);
    QVERIFY(types.indexOf("resultado_pendiente") > types.indexOf("bienvenida"));
    const QJsonObject result = h.last(1, "resultado_pendiente");
    QCOMPARE(result.value("modo").toString(), QString("pvp"));
    QCOMPARE(result.value("anulada").toBool(), true);
    QCOMPARE(result.value("motivo").toString(), QString("falla_servidor"));
    QVERIFY(!result.value("fecha").toString().isEmpty());
    // Taken out when sent.
    h.lobby().on_disconnect(1);
    greet(h, 2, "uid-b");
    QVERIFY(h.of_type(2, "resultado_pendiente").isEmpty());
    greet(h, 3, "uid-d");
    QVERIFY(h.of_type(3, "resultado_pendiente").isEmpty());
}

QTEST_GUILESS_MAIN(TestLobbyMaintenance)
#include "tst_lobby_maintenance.moc"
