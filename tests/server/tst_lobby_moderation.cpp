/*
 * Writes grants and sanctions the way the operators do, as JSON files, and checks what the lobby
 * makes of them for players who are online, offline or returning. The tests swap a file-backed
 * store into the lobby, call `refresh` after changing a file, and then run `apply_grants` or
 * `apply_sanctions` by hand instead of waiting for the server's own rounds. The emote tests need
 * no files: they cover where an emote may be sent, who sees it, and how long a player who left a
 * finished match can still use one.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "server/grants_store.h"
#include "server/moderation_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/support/lobby_harness.h"

// Grants, sanctions, warnings and emotes, with fake clocks and, where a file matters, the
// operators' files in a temporary folder.
class TestLobbyModeration : public QObject {
    Q_OBJECT

private slots:
    void grants_reach_online_players_once();
    void grant_survives_restart_and_rewritten_file();
    void suspension_ends_the_session_data();
    void suspension_ends_the_session();
    void only_the_newest_warning_once();
    void emote_rules();
    void emotes_after_a_match();

private:
    // Signs a player in completely. The hello has to come first, because it opens the token check
    // that `answer_verify` then settles with the account and name.
    static void greet(LobbyHarness& h, int connection, const QString& uid, const QString& name) {
        h.connect(connection);
        h.hello_token(connection, QStringLiteral("tok-") + uid);
        h.answer_verify(true, uid, name);
    }
    // Builds a row without the "aplicada" mark, so the store takes it as still to be applied.
    static QJsonObject grant(const QString& cuenta, const QString& tipo, const QJsonValue& valor,
                             const QString& creada) {
        return {{"cuenta", cuenta}, {"tipo", tipo}, {"valor", valor}, {"creada", creada}};
    }
};

void TestLobbyModeration::grants_reach_online_players_once() {
    QTemporaryDir dir;
    const QString path = dir.filePath("entregas.json");
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    // Ana gets the item beforehand so that g3 hands her something she already owns.
    h->stats->give("uid-a", "mascota:reno");
    // One row per case: g1 is valid, g2 is worth nothing, g3 repeats an owned item, g4 is for an
    // account that is not connected, and g5 names no account.
    QVERIFY(GrantsStore::write_file(
        path, {{"g1", grant("uid-a", "bits", 300, "2026-01-01")},
               {"g2", grant("uid-a", "bits", 0, "2026-01-02")},
               {"g3", grant("uid-a", "cosmetico", "mascota:reno", "2026-01-03")},
               {"g4", grant("uid-b", "cosmetico", "mascota:reno", "2026-01-04")},
               {"g5", grant("", "bits", 5, "2026-01-05")}}));
    h->grants = std::make_shared<GrantsStore>(path);
    h.clear_sent();
    h->apply_grants();
    // Each valid grant is announced after the fresh profile, the item she owned already too;
    // the grant of 0 bits is not valid and says nothing.
    QCOMPARE(h.types(1), (QStringList{"perfil", "entrega", "perfil", "entrega"}));
    const QList<QJsonObject> announced = h.of_type(1, "entrega");
    QCOMPARE(announced.first().value("tipo").toString(), QString("bits"));
    QCOMPARE(announced.first().value("valor").toInt(), 300);
    QCOMPARE(announced.last().value("tipo").toString(), QString("cosmetico"));
    QCOMPARE(announced.last().value("valor").toString(), QString("mascota:reno"));
    QCOMPARE(h->stats->bits("uid-a"), qint64(300));
    QVERIFY(h->stats->owns("uid-a", "mascota:reno"));
    QVERIFY(h->stats->owns("uid-b", "mascota:reno"));
    // Nothing stays pending, the invalid rows included; otherwise they would come up again on each
    // pass.
    QVERIFY(h->grants->pending().isEmpty());
    // The mark has to reach the disk for all five rows, since the file is what a restarted server
    // reads.
    const QJsonObject on_disk = GrantsStore::read_file(path);
    for (const QString& key : on_disk.keys())
        QVERIFY2(on_disk.value(key).toObject().contains("aplicada"), qPrintable(key));
    // A second pass must change nothing: a repeated g1 would bring the balance to 600 and add an
    // announcement.
    h->apply_grants();
    QCOMPARE(h->stats->bits("uid-a"), qint64(300));
    QCOMPARE(h.of_type(1, "entrega").size(), 2);
}

void TestLobbyModeration::grant_survives_restart_and_rewritten_file() {
    QTemporaryDir dir;
    const QString path = dir.filePath("entregas.json");
    const QJsonObject original{{"g1", grant("uid-a", "bits", 100, "2026-01-01")}};
    QVERIFY(GrantsStore::write_file(path, original));
    LobbyHarness h(true);
    h->grants = std::make_shared<GrantsStore>(path);
    // Nobody is connected in this test; the bits go straight to the account's stats.
    h->apply_grants();
    QCOMPARE(h->stats->bits("uid-a"), qint64(100));

    // The operators' tool writes the file from the copy it read before the mark landed, adding
    // a grant: the next pass applies only the new one and puts the old mark back on disk.
    QJsonObject rewritten = original;
    rewritten.insert("g2", grant("uid-a", "bits", 7, "2026-01-02"));
    QVERIFY(GrantsStore::write_file(path, rewritten));
    h->grants->refresh();
    h->apply_grants();
    // 100 + 7. Had g1 been trusted to be new because the file lost its mark, the balance would be
    // 207.
    QCOMPARE(h->stats->bits("uid-a"), qint64(107));
    h->grants->flush();
    QVERIFY(GrantsStore::read_file(path).value("g1").toObject().contains("aplicada"));

    // A restart reads the file afresh and finds nothing pending.
    LobbyHarness again(true);
    // The second lobby works on the first one's stats, so a grant applied twice would show up in
    // the same balance.
    again->stats = h->stats;
    again->grants = std::make_shared<GrantsStore>(path);
    again->apply_grants();
    QCOMPARE(h->stats->bits("uid-a"), qint64(107));
}

void TestLobbyModeration::suspension_ends_the_session_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("hasta");
    QTest::newRow("suspension") << "suspension" << 1'780'100'000.0;
    QTest::newRow("permanent") << "permanente" << 0.0;
}

// Runs once per row of the data function above, for a suspension with an end and for a permanent
// one.
void TestLobbyModeration::suspension_ends_the_session() {
    QFETCH(QString, tipo);
    QFETCH(double, hasta);
    QTemporaryDir dir;
    const QString path = dir.filePath("sanciones.json");
    LobbyHarness h(true);
    // The store is created while its file does not exist yet; the entry arrives later through
    // `refresh`.
    h->moderation = std::make_shared<ModerationStore>(path);
    greet(h, 1, "uid-a", "Ana");
    greet(h, 2, "uid-b", "Beto");
    const QString a = h.last(1, "bienvenida").value("id_jugador").toString();
    const QString b = h.last(2, "bienvenida").value("id_jugador").toString();
    // The friendship gives Beto a view of Ana's presence, and the plaza gives her a place to be
    // removed from. Both are checked after the sanction.
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", b}});
    h.send(2, {{"t", "responder_amistad"}, {"id_jugador", a}, {"aceptar", true}});
    h.send(1, {{"t", "plaza_entrar"}});
    h.advance(20.0);

    QJsonObject entry{{"tipo", tipo}, {"motivo", "trampa"}, {"hora", h.unix_now}};
    // A permanent sanction is written without an end, and the refusal then reads as 0, the same
    // value the data row carries.
    if (hasta > 0)
        entry.insert("hasta", hasta);
    QVERIFY(ModerationStore::write_file(
        path, {{"uid-a", QJsonObject{{"historial", QJsonArray{entry}}}}}));
    h->moderation->refresh();
    h.clear_sent();
    h->apply_sanctions();
    const QJsonObject refusal = h.last(1, "error");
    QCOMPARE(refusal.value("codigo").toString(), QString("cuenta_suspendida"));
    QCOMPARE(refusal.value("motivo").toString(), QString("trampa"));
    QCOMPARE(refusal.value("hasta").toDouble(), hasta);
    QVERIFY(!h->plazas.has(1));
    // Beto already sees her as disconnected, before the clock has moved and her connection has
    // been closed.
    QCOMPARE(
        h.last(2, "amigos").value("amigos").toArray().at(0).toObject().value("estado").toString(),
        QString("desconectado"));
    // The connection still answers for a moment, but its session is gone: an ordinary request is
    // treated like one from somebody who never said hello.
    h.send(1, {{"t", "tienda"}});
    QCOMPARE(h.errors(1).last(), QString("falta_hola"));
    // The connection is closed on a later step of the clock, after the refusal has been sent.
    // Beto's must stay open.
    h.advance(0.1);
    QVERIFY(h.closed(1));
    QVERIFY(!h.closed(2));
    // The account cannot greet again.
    h.greet_token(3, "tok-again", "uid-a", "Ana");
    QCOMPARE(h.errors(3), QStringList{"cuenta_suspendida"});
}

void TestLobbyModeration::only_the_newest_warning_once() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sanciones.json");
    LobbyHarness h(true);
    h->moderation = std::make_shared<ModerationStore>(path);
    QVERIFY(ModerationStore::write_file(
        path,
        {{"uid-a",
          QJsonObject{
              {"historial",
               QJsonArray{QJsonObject{{"tipo", "aviso"}, {"motivo", "uno"}, {"hora", 10.0}},
                          QJsonObject{{"tipo", "aviso"}, {"motivo", "dos"}, {"hora", 20.0}}}}}}}));
    // The warnings are loaded before Ana signs in, so it is the greeting that delivers one. Of the
    // two, the entry with the later "hora" (20 against 10) wins.
    h->moderation->refresh();
    greet(h, 1, "uid-a", "Ana");
    const QList<QJsonObject> warnings = h.of_type(1, "aviso_moderacion");
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().value("motivo").toString(), QString("dos"));
    // Neither another pass on the same connection nor a new sign-in repeats the warning: delivery
    // is remembered per account, not per connection.
    h->apply_sanctions();
    h.lobby().on_disconnect(1);
    greet(h, 2, "uid-a", "Ana");
    QVERIFY(h.of_type(1, "aviso_moderacion").size() == 1 &&
            h.of_type(2, "aviso_moderacion").isEmpty());
}

void TestLobbyModeration::emote_rules() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    greet(h, 2, "uid-b", "Beto");
    greet(h, 3, "uid-c", "Caro");
    h.send(1, {{"t", "emote"}, {"id", "emote:gg"}});
    QCOMPARE(h.errors(1).last(), QString("sin_sala"));
    for (int c : {1, 2, 3})
        h.send(c, {{"t", "plaza_entrar"}});
    // Caro blocks Ana, so although she stands in the same plaza she must not receive Ana's emote.
    h.send(3, {{"t", "bloquear"}, {"nombre", "Ana"}});
    h.clear_sent();
    // A cosmetic of another kind and an unknown emote get the same refusal. Neither starts the
    // cooldown, as the valid emote sent right after them goes through.
    h.send(1, {{"t", "emote"}, {"id", "pose:gamer"}});
    h.send(1, {{"t", "emote"}, {"id", "emote:noexiste"}});
    QCOMPARE(h.errors(1), (QStringList{"cosmetico_invalido", "cosmetico_invalido"}));
    h.send(1, {{"t", "emote"}, {"id", "emote:gg"}});
    const QJsonObject seen = h.last(2, "emote");
    // In a plaza the message carries the plaza number, an empty room code and seat -1, as there is
    // no match to take a seat from.
    QCOMPARE(seen.value("plaza").toInt(), 1);
    QCOMPARE(seen.value("sala").toString(), QString());
    QCOMPARE(seen.value("nombre").toString(), QString("Ana"));
    QCOMPARE(seen.value("jugador").toInt(), -1);
    // The sender gets her own emote back too.
    QCOMPARE(h.of_type(1, "emote").size(), 1);
    QVERIFY(h.of_type(3, "emote").isEmpty());
    // The cooldown holds across the plaza and a room.
    h.advance(2.0);
    h.send(1, {{"t", "crear_sala"}, {"jugadores", 3}});
    h.send(1, {{"t", "emote"}, {"id", "emote:corazon"}});
    QCOMPARE(h.errors(1).last(), QString("emote_muy_rapido"));
    // The refused attempt at 2 s does not restart the cooldown. At 3.1 s after the first emote the
    // next one passes, only 1.1 s after the refusal.
    h.advance(1.1);
    h.send(1, {{"t", "emote"}, {"id", "emote:corazon"}});
    QCOMPARE(h.last(1, "emote").value("sala").toString(), h->room_of(1)->code);
}

void TestLobbyModeration::emotes_after_a_match() {
    LobbyFixture f(7, true);
    for (int c = 1; c <= 3; ++c)
        f.greet_verified(c, QStringLiteral("uid-%1").arg(c), QStringLiteral("P%1").arg(c));
    const QString code = f.start_private({1, 2, 3}, {{"jugadores", 3}});
    f.load_all({1, 2, 3});
    // Kept from the running match, because the emote sent after it must still carry this seat.
    const int seat = f.seat(1);
    QVERIFY(seat >= 0);
    f.h.send(1, {{"t", "emote"}, {"id", "emote:gg"}});
    QCOMPARE(f.h.errors(1).last(), QString("emote_en_partida"));
    // Nobody answers: the match clock runs out.
    for (int i = 0; i < 40 && f.room(1) != nullptr && f.room(1)->has_match(); ++i)
        f.h.advance(30.0);
    // The match is over but the private room remains, which the rest of the test relies on.
    QVERIFY(f.room(1) != nullptr && !f.room(1)->has_match());
    // Ana leaves, and 60 s later her emote still reaches the room she played in, with its code and
    // her old seat, and comes back to her as well.
    f.h.send(1, {{"t", "salir_sala"}});
    f.h.advance(60.0);
    f.h.clear_sent();
    f.h.send(1, {{"t", "emote"}, {"id", "emote:gg"}});
    const QJsonObject seen = f.h.last(2, "emote");
    QCOMPARE(seen.value("sala").toString(), code);
    QCOMPARE(seen.value("nombre").toString(), QString("P1"));
    QCOMPARE(seen.value("jugador").toInt(), seat);
    QCOMPARE(f.h.of_type(1, "emote").size(), 1);
    // 91 s after leaving, the link to the finished match has lapsed and she counts as having no
    // room.
    f.h.advance(31.0);
    f.h.send(1, {{"t", "emote"}, {"id", "emote:gg"}});
    QCOMPARE(f.h.errors(1).last(), QString("sin_sala"));
}

QTEST_GUILESS_MAIN(TestLobbyModeration)
#include "tst_lobby_moderation.moc"
