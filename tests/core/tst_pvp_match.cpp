// Duel engine: set-up, dealing, commits with their codes, and what each seat may see.
#include "fixtures/engines/duel_helpers.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace duel;

Q_DECLARE_METATYPE(QJsonObject)

namespace {
// Returns the hand's first card without comparing values; the tests just need some card the seat
// holds. The hand must not be empty, since first() requires an element.
QString lowest_card(const PvpMatch::Player& p) {
    return p.hand.first().malware;
}
} // namespace

// Each test builds its own seeded Recorded duel, so a failure repeats with the same deal. The
// arrow reaches the match itself (commit, round_timeout, view_for), while the dot members read
// what was recorded: events as name and payload pairs, and p(seat) for a player's state.
class TstPvpMatch : public QObject {
    Q_OBJECT
private slots:
    void setup_failures_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        const QString bank_error = "el PvP necesita el banco v5 (catálogo de 33 cartas)";
        QTest::newRow("format 4 bank") << 4 << QStringList{"A", "B"} << bank_error;
        // Format 0 is a marker for setup_failures, which then builds the bank from an empty
        // object. The rows about names use format 5, so that the number of players is the one
        // thing wrong.
        QTest::newRow("invalid bank") << 0 << QStringList{"A", "B"} << bank_error;
        QTest::newRow("three names")
            << 5 << QStringList{"A", "B", "C"} << "el PvP es de 2 jugadores";
        QTest::newRow("one name") << 5 << QStringList{"A"} << "el PvP es de 2 jugadores";
    }
    void setup_failures() {
        QFETCH(int, format);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        QuestionBank b = format == 0 ? QuestionBank::from_data(QJsonObject{})
                                     : test_banks::bank(test_banks::format(format));
        // Has to come before the duel is built, so that a message logged during construction is
        // matched. QTest also fails the test if the message does not arrive.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("PvpMatch: " + error));
        Recorded d(1, b, names);
        QCOMPARE(d->setup_error(), error);
        // A duel that cannot be set up is finished from the outset. That is why start and commit
        // are refused below, and why a forfeit and a timeout leave the event list empty.
        QCOMPARE(d->phase(), PvpMatch::Phase::FINISHED);
        QCOMPARE(d->finish_reason(), QString("configuracion_invalida"));
        QCOMPARE(d->start().value("error").toString(), QString("no_se_puede_iniciar"));
        QCOMPARE(d->commit(0, av()).value("error").toString(), QString("fuera_de_ronda"));
        d->forfeit(0);
        d->round_timeout();
        QVERIFY(d.events.isEmpty());
    }

    void deal_and_seats() {
        QSet<QString> specials_seen;
        // Forty deals check rules that must hold for any seed: the two seats differ in vector,
        // special and wildcard, and the 28 catalog cards split into 20 in the deck and 4 in each
        // hand.
        for (qint64 seed = 0; seed < 40; ++seed) {
            Recorded d(seed);
            QVERIFY(d->setup_error().isEmpty());
            const auto& a = d.p(0);
            const auto& b = d.p(1);
            QVERIFY(a.vector != b.vector);
            QVERIFY(a.special != b.special);
            QVERIFY(a.wildcard != b.wildcard);
            QVERIFY(PvpMatch::PLAYABLE_SPECIALS.contains(a.special));
            QVERIFY(QuestionBank::PRINCIPAL_VECTORS.contains(a.vector));
            specials_seen.insert(a.special);
            QCOMPARE(a.hand.size(), 4);
            QCOMPARE(b.hand.size(), 4);
            QCOMPARE(d->deck().size(), 20);
            QCOMPARE(d->catalog().size(), 28);
            QCOMPARE(a.resistance, 60);
            // Every card is in exactly one place.
            QSet<QString> all;
            for (const auto& c : d->deck())
                all.insert(c.malware);
            for (const auto& c : a.hand + b.hand)
                all.insert(c.malware);
            // The set drops repeats, so a card dealt twice would leave fewer than 28 names even
            // though the sizes above still add up.
            QCOMPARE(all.size(), 28);
        }
        // Counts the specials seat 0 received over all the seeds. It relies on the range being
        // wide enough for each of the five to turn up, so cutting the number of seeds can break
        // it.
        QCOMPARE(specials_seen.size(), 5);
    }

    void start_and_configure() {
        Recorded d(3);
        // Settings count until the duel starts. The later configure(9, 99) comes after start and
        // must change nothing, so the limit stays at 5 rounds and the resistance at 30.
        d->configure(5, 30);
        QCOMPARE(d->max_rounds(), 5);
        QCOMPARE(d.p(0).resistance, 30);
        QVERIFY(d->start().value("ok").toBool());
        QCOMPARE(d.types(), (QStringList{"partida_iniciada", "ronda"}));
        QCOMPARE(d.events[0].second.value("jugadores").toArray(), (QJsonArray{"Ana", "Beto"}));
        QCOMPARE(d.events[1].second.value("numero").toInt(), 1);
        QCOMPARE(d->start().value("error").toString(), QString("no_se_puede_iniciar"));
        d->configure(9, 99);
        QCOMPARE(d->max_rounds(), 5);
        QCOMPARE(d.p(1).resistance, 30);
        QCOMPARE(d->start_resistance(), 30);
    }

    void forfeit_ends_at_once() {
        Recorded d(4);
        d->forfeit(1); // before the start too
        QCOMPARE(d->winner(), 0);
        QCOMPARE(d->finish_reason(), QString("abandono"));
        QCOMPARE(d.types(), QStringList{"fin"});
        QCOMPARE(d.last("fin").value("resistencias").toArray(), (QJsonArray{60, 60}));
        // The duel is already over, so the other seat's forfeit must neither change the result nor
        // add a second "fin".
        d->forfeit(0);
        QCOMPARE(d.count("fin"), 1);
        Recorded e(4);
        // A seat outside 0 and 1 is ignored: no event, and so no finished duel.
        e->forfeit(7);
        QVERIFY(e.events.isEmpty());
    }

    // Single-round refusals: each row is a fresh duel in round 1 and one commit by seat 0.
    void commit_refusals_data() {
        QTest::addColumn<QJsonObject>("move");
        QTest::addColumn<int>("seat");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown type") << QJsonObject{{"tipo", "baile"}} << 0 << "accion_invalida";
        QTest::newRow("no type") << QJsonObject{} << 0 << "accion_invalida";
        QTest::newRow("seat 2") << av() << 2 << "jugador_invalido";
        QTest::newRow("seat -1") << av() << -1 << "jugador_invalido";
        QTest::newRow("attack unknown") << attack("Nada") << 0 << "carta_invalida";
        QTest::newRow("attack not text")
            << QJsonObject{{"tipo", "ataque"}, {"carta", 3}} << 0 << "carta_invalida";
        // "@own" and "@rival" are placeholders, because the rows are written before any hand is
        // dealt. commit_refusals replaces them with a real card from seat 0 or seat 1.
        QTest::newRow("attack rival card") << attack("@rival") << 0 << "carta_invalida";
        QTest::newRow("swap gives unknown") << swap("Nada", 0) << 0 << "carta_invalida";
        QTest::newRow("swap slot -1") << swap("@own", -1) << 0 << "posicion_invalida";
        QTest::newRow("swap slot 4") << swap("@own", 4) << 0 << "posicion_invalida";
        QTest::newRow("swap slot text") << swap("@own", "1") << 0 << "posicion_invalida";
        QTest::newRow("swap slot missing")
            << QJsonObject{{"tipo", "roba_rival"}, {"entrega", "@own"}} << 0 << "posicion_invalida";
        // A number far beyond the integer range must be refused like any other bad slot, not
        // wrapped or clamped into 0 to 3.
        QTest::newRow("swap slot huge") << swap("@own", 1e300) << 0 << "posicion_invalida";
    }
    void commit_refusals() {
        QFETCH(QJsonObject, move);
        QFETCH(int, seat);
        QFETCH(QString, error);
        Recorded d(5);
        d->start();
        for (const QString key : {"carta", "entrega"}) {
            if (move.value(key) == "@own")
                move[key] = lowest_card(d.p(0));
            if (move.value(key) == "@rival")
                move[key] = lowest_card(d.p(1));
        }
        // Counted after start, so the opening events are left out. A refusal must add no event and
        // store no move, which leaves the seat free to try again.
        const qsizetype before = d.events.size();
        const QJsonObject r = d->commit(seat, move);
        QCOMPARE(r.value("ok").toBool(), false);
        QCOMPARE(r.value("error").toString(), error);
        QCOMPARE(d.events.size(), before);
        QVERIFY(d->actions()[0].isEmpty());
    }

    void commit_before_twice_and_after() {
        Recorded d(6);
        QCOMPARE(d->commit(0, av()).value("error").toString(), QString("fuera_de_ronda"));
        d->start();
        QVERIFY(d->commit(0, av()).value("ok").toBool());
        // types(2) skips the two events that start produces, "partida_iniciada" and "ronda".
        QCOMPARE(d.types(2), QStringList{"confirmo"});
        // One accepted move per round: the second is refused although it is of another kind. Seat
        // 1 learns that its rival has confirmed, and the round stays open until it moves too.
        QCOMPARE(d->commit(0, wildcard()).value("error").toString(), QString("ya_confirmaste"));
        QCOMPARE(d->view_for(0).value("confirmaste").toBool(), true);
        QCOMPARE(d->view_for(1).value("rival_confirmo").toBool(), true);
        d->forfeit(0);
        QCOMPARE(d->commit(1, av()).value("error").toString(), QString("fuera_de_ronda"));
    }

    // A fractional slot is cut to its integer part, so 2.9 counts as slot 2 and is accepted,
    // unlike the text "1" in the refusal table. The stored move names the card to take in
    // "objetivo".
    void swap_slot_integer_part() {
        Recorded d(7);
        d->start();
        QVERIFY(d->commit(0, swap(lowest_card(d.p(0)), 2.9)).value("ok").toBool());
        QCOMPARE(d->actions()[0].value("tipo").toString(), QString("roba_rival"));
        QVERIFY(!d->actions()[0].value("objetivo").toString().isEmpty());
    }

    void stored_moves() {
        Recorded d(8);
        d->start();
        const CardRecord card = d.p(0).hand[1];
        d->commit(0, attack(card.malware));
        // The move is stored with the card's valor and vector added, so the expected object holds
        // more than the type and name needed to ask for an attack.
        QCOMPARE(d->actions()[0], (QJsonObject{{"tipo", "ataque"},
                                               {"carta", card.malware},
                                               {"valor", card.valor},
                                               {"vector", card.vector}}));
        // The second commit closes the round at once, so "revelacion" is already recorded on the
        // next line. Its "acciones" are indexed by seat.
        d->commit(1, wildcard());
        const QJsonArray revealed = d.last("revelacion").value("acciones").toArray();
        // The expected name is read after the round has closed, so a used wildcard must stay
        // readable on the player. A used special differs: its field becomes empty.
        QCOMPARE(revealed[1].toObject(),
                 (QJsonObject{{"tipo", "comodin"}, {"comodin", d.p(1).wildcard}}));
        // A used wildcard is gone.
        QCOMPARE(d->commit(1, wildcard()).value("error").toString(), QString("sin_comodin"));
    }

    void special_is_spent() {
        // The special depends on the deal, so the test looks for a seed that gives seat 0 the one
        // it needs. A negative result means that no seed was found.
        const qint64 seed = seed_with_special(0, "Clipper");
        QVERIFY(seed >= 0);
        Recorded d(seed);
        d->start();
        d->commit(0, special());
        QCOMPARE(d->actions()[0], (QJsonObject{{"tipo", "especial"}, {"especial", "Clipper"}}));
        d->commit(1, av());
        QCOMPARE(d.p(0).special, QString());
        // The rival's view tells whether a special is left, not which one it is.
        QCOMPARE(d->view_for(1).value("rival_tiene_especial").toBool(), false);
        QCOMPARE(d->commit(0, special()).value("error").toString(), QString("sin_especial"));
    }

    // "@n" stands for the card at index n of seat 0's hand, filled in by loader_lists once the
    // hand is known. One or two different cards from the hand are accepted; an empty list, three
    // cards, a repeat or a card not held is refused.
    void loader_lists_data() {
        QTest::addColumn<QJsonValue>("cartas");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << QJsonValue() << "cartas_invalidas";
        QTest::newRow("not a list") << QJsonValue("@0") << "cartas_invalidas";
        QTest::newRow("empty") << QJsonValue(QJsonArray{}) << "cartas_invalidas";
        QTest::newRow("three") << QJsonValue(QJsonArray{"@0", "@1", "@2"}) << "cartas_invalidas";
        QTest::newRow("twice") << QJsonValue(QJsonArray{"@1", "@1"}) << "cartas_invalidas";
        QTest::newRow("not in hand") << QJsonValue(QJsonArray{"@0", "Nada"}) << "cartas_invalidas";
        QTest::newRow("not text") << QJsonValue(QJsonArray{5}) << "cartas_invalidas";
        QTest::newRow("one") << QJsonValue(QJsonArray{"@2"}) << "";
        QTest::newRow("two") << QJsonValue(QJsonArray{"@3", "@0"}) << "";
    }
    void loader_lists() {
        QFETCH(QJsonValue, cartas);
        QFETCH(QString, error);
        const qint64 seed = seed_with_special(0, "Loader");
        QVERIFY(seed >= 0);
        Recorded d(seed);
        d->start();
        // Swaps "@n" for the real card name and passes everything else through, so "Nada" and 5
        // reach the engine as written. In the "not a list" row "@0" becomes a real card, which
        // leaves the missing array as the only reason to refuse.
        auto resolve = [&](QJsonValue v) -> QJsonValue {
            if (v.isString() && v.toString().startsWith('@'))
                return d.p(0).hand[v.toString().mid(1).toInt()].malware;
            return v;
        };
        QJsonObject move = special();
        if (cartas.isArray()) {
            QJsonArray list;
            for (const QJsonValue& v : cartas.toArray())
                list.append(resolve(v));
            move.insert("cartas", list);
        } else if (!cartas.isUndefined() && !cartas.isNull()) {
            // A null value adds no key at all, so the "missing" row sends a special without
            // "cartas".
            move.insert("cartas", resolve(cartas));
        }
        const QJsonObject r = d->commit(0, move);
        QCOMPARE(r.value("error").toString(), error);
        // Arrays compare in order, so the row with "@3" before "@0" also checks that the chosen
        // order is kept.
        if (error.isEmpty())
            QCOMPARE(d->actions()[0].value("cartas"), move.value("cartas"));
    }

    void antivirus_cooldown() {
        Recorded d(9);
        d->start();
        const QString a1 = d.p(1).hand.first().malware;
        d->commit(0, attack(d.p(0).hand.first().malware));
        // Both seats have now moved, so round 1 closes without a timeout and the next commit
        // belongs to round 2.
        d->commit(1, attack(a1)); // round 1
        QVERIFY(d->commit(0, av()).value("ok").toBool());
        d->round_timeout(); // round 2: seat 0 plays the antivirus
        // The antivirus played in round 2 comes back in round 5, so rounds 3 and 4 refuse it.
        // "av_vuelve" names the round of return, not the rounds left, and so reads 5 both times.
        for (int round = 3; round <= 4; ++round) {
            QCOMPARE(d->round_number(), round);
            QCOMPARE(d->commit(0, av()).value("error").toString(), QString("av_en_espera"));
            const QJsonObject v = d->view_for(0);
            QCOMPARE(v.value("av_listo").toBool(), false);
            QCOMPARE(v.value("av_vuelve").toInt(), 5);
            d->round_timeout();
        }
        QCOMPARE(d->round_number(), 5);
        QCOMPARE(d->view_for(0).value("av_listo").toBool(), true);
        QVERIFY(d->commit(0, av()).value("ok").toBool());
    }

    void swap_cooldown() {
        Recorded d(10);
        d->start();
        QVERIFY(d->commit(0, swap(lowest_card(d.p(0)), 0)).value("ok").toBool());
        d->round_timeout();
        // A swap in round 1 is ready again in round 4, so rounds 2 and 3 refuse it. The first card
        // is read afresh for each attempt, because the swap changes the hand.
        QCOMPARE(d.p(0).roba_ready, 4);
        for (int round = 2; round <= 3; ++round) {
            QCOMPARE(d->commit(0, swap(lowest_card(d.p(0)), 0)).value("error").toString(),
                     QString("roba_en_espera"));
            QCOMPARE(d->view_for(0).value("roba_vuelve").toInt(), 4);
            d->round_timeout();
        }
        QVERIFY(d->commit(0, swap(lowest_card(d.p(0)), 0)).value("ok").toBool());
    }

    // Jackware blocks one card: attacking with it, giving it and naming it for Loader are refused.
    void blocked_card() {
        // Both specials matter: seat 0 needs Jackware to block a card, and seat 1 needs Loader so
        // that naming the blocked card fails because of the block and not for lack of a special.
        const qint64 seed = seed_where([](const PvpMatch& m) {
            return m.players()[0].special == "Jackware" && m.players()[1].special == "Loader";
        });
        QVERIFY(seed >= 0);
        Recorded d(seed);
        d->start();
        d->commit(0, special());
        d->commit(1, av());
        const QString blocked = d.last("jackware").value("carta").toString();
        QCOMPARE(d.last("jackware").value("objetivo").toInt(), 1);
        QVERIFY(!blocked.isEmpty());
        // Jackware acts in round 1 and the block covers rounds 2 and 3, both included. The card is
        // free again in round 4.
        QCOMPARE(d.p(1).blocked_from, 2);
        QCOMPARE(d.p(1).blocked_until, 3);
        QCOMPARE(d->view_for(1).value("carta_bloqueada").toString(), blocked);
        // Three refusals in a row fit in one round because a refused commit does not use up the
        // seat's move.
        QCOMPARE(d->commit(1, attack(blocked)).value("error").toString(),
                 QString("carta_bloqueada"));
        QCOMPARE(d->commit(1, swap(blocked, 0)).value("error").toString(),
                 QString("carta_bloqueada"));
        QCOMPARE(d->commit(1, special({blocked})).value("error").toString(),
                 QString("carta_bloqueada"));
        d->round_timeout();
        QCOMPARE(d->commit(1, attack(blocked)).value("error").toString(),
                 QString("carta_bloqueada"));
        d->round_timeout();
        QCOMPARE(d->round_number(), 4);
        QCOMPARE(d->view_for(1).value("carta_bloqueada").toString(), QString());
        // The blocked card has stayed in the hand all along, so the same attack goes through once
        // the block ends.
        QVERIFY(d->commit(1, attack(blocked)).value("ok").toBool());
    }

    // The rival's hand, options and moves never reach a seat's view, except the hand while its
    // own Clipper shows it.
    void views_hide_the_rival() {
        for (qint64 seed = 0; seed < 60; ++seed) {
            Recorded d(seed);
            // The moves come from a generator of their own, so picking them takes no draws from
            // the duel's. Each seed still replays the same game.
            Rng mover(seed + 1000);
            d->start();
            while (d->phase() == PvpMatch::Phase::CHOOSING) {
                for (int s = 0; s < 2; ++s) {
                    const QJsonObject v = d->view_for(s);
                    // The whole view is searched as text, so a rival's card, wildcard or special
                    // is caught under any key, including nested ones.
                    const QByteArray text = QJsonDocument(v).toJson(QJsonDocument::Compact);
                    const auto& rival = d.p(1 - s);
                    const bool clipper = d->sees_rival_hand(s);
                    QCOMPARE(v.contains("mano_rival"), clipper);
                    if (!clipper) {
                        for (const CardRecord& c : rival.hand)
                            QVERIFY2(!text.contains(c.malware.toUtf8()), text.constData());
                    }
                    QVERIFY(!text.contains(rival.wildcard.toUtf8()));
                    if (!rival.special.isEmpty())
                        QVERIFY(!text.contains(rival.special.toUtf8()));
                    // The rival's vector appears only in the round stored in vector_seen_round, so
                    // the key must vanish when the round moves on.
                    QCOMPARE(v.contains("vector_rival"),
                             d.p(s).vector_seen_round == d->round_number());
                    QCOMPARE(v.value("cartas_rival").toInt(), rival.hand.size());
                    QCOMPARE(v.value("mano").toArray().size(), d.p(s).hand.size());
                }
                // Random moves; anything refused counts as no move.
                for (int s = 0; s < 2 && d->phase() == PvpMatch::Phase::CHOOSING; ++s) {
                    const auto& me = d.p(s);
                    const QString card =
                        me.hand.value(mover.randi_range(0, me.hand.size() - 1)).malware;
                    // The special carries a card list because Loader needs one.
                    const QList<QJsonObject> options = {attack(card), av(), wildcard(),
                                                        special({card}),
                                                        swap(card, int(mover.randi_range(0, 3)))};
                    d->commit(s, options[mover.randi_range(0, options.size() - 1)]);
                }
                // Closes the round when a move was refused, so the loop cannot stall on a seat
                // that has not moved. If both moves were accepted, a new round is already open and
                // this ends it without moves.
                if (d->phase() == PvpMatch::Phase::CHOOSING)
                    d->round_timeout();
            }
        }
    }

    void view_fields() {
        Recorded d(11);
        QCOMPARE(d->view_for(0).value("fase").toString(), QString("not_started"));
        QVERIFY(!d->view_for(0).contains("vector_rival"));
        QCOMPARE(d->view_for(0).value("tu_vector_expuesto").toBool(), false);
        // A seat that does not exist gets an empty view.
        QVERIFY(d->view_for(2).isEmpty());
        d->start();
        const QJsonObject v = d->view_for(1);
        QCOMPARE(v.value("ronda").toInt(), 1);
        QCOMPARE(v.value("fase").toString(), QString("choosing"));
        QCOMPARE(v.value("tu_vector").toString(), d.p(1).vector);
        QCOMPARE(v.value("especial").toString(), d.p(1).special);
        QCOMPARE(v.value("comodin").toString(), d.p(1).wildcard);
        QCOMPARE(v.value("mazo").toInt(), 20);
        QCOMPARE(v.value("av_listo").toBool(), true);
        QCOMPARE(v.value("roba_listo").toBool(), true);
        QCOMPARE(v.value("ataque_desactivado").toBool(), false);
        // These fields hold the round in which the action is available, so with nothing on hold
        // they read 1 in round 1.
        QCOMPARE(v.value("ataque_vuelve").toInt(), 1);
        QCOMPARE(v.value("av_vuelve").toInt(), 1);
        // The wildcard shows the rival's vector in the next round only.
        d->commit(0, wildcard());
        d->commit(1, av());
        QCOMPARE(d.last("comodin"), (QJsonObject{{"jugador", 0},
                                                 {"comodin", d.p(0).wildcard},
                                                 {"objetivo", 1},
                                                 {"vector", d.p(1).vector}}));
        // Both commits closed round 1, so this view belongs to round 2, the one round that shows
        // the vector. The exposed seat is told so, but does not see the other's vector in return.
        QCOMPARE(d->view_for(0).value("vector_rival").toString(), d.p(1).vector);
        QCOMPARE(d->view_for(1).value("tu_vector_expuesto").toBool(), true);
        QVERIFY(!d->view_for(1).contains("vector_rival"));
        d->round_timeout();
        QVERIFY(!d->view_for(0).contains("vector_rival"));
        QCOMPARE(d->view_for(1).value("tu_vector_expuesto").toBool(), false);
        // Only round 2 ran out of time. Round 1 closed through two commits and must not count as a
        // timeout for either seat.
        QCOMPARE(d.p(0).timeouts, 1);
        QCOMPARE(d.p(1).timeouts, 1);
    }

    // While Clipper shows the rival's hand, a swap slot is the card at that index; otherwise
    // the slot says nothing about which card it takes.
    void swap_slot_with_and_without_clipper() {
        const qint64 seed = seed_with_special(0, "Clipper");
        Recorded d(seed);
        d->start();
        d->commit(0, special());
        d->commit(1, av());
        QCOMPARE(d.last("clipper"), (QJsonObject{{"jugador", 0}, {"rondas", 2}}));
        for (int round = 2; round <= 3; ++round) {
            const QJsonObject v = d->view_for(0);
            // Clipper played in round 1 lasts two rounds: the counter reads 2 in round 2 and 1 in
            // round 3. In round 4 both the counter and the hand are gone from the view.
            QCOMPARE(v.value("clipper_rondas").toInt(), 4 - round);
            QCOMPARE(v.value("mano_rival").toArray().size(), d.p(1).hand.size());
            QVERIFY(!d->view_for(1).contains("mano_rival"));
            if (round == 3) {
                QVERIFY(d->commit(0, swap(lowest_card(d.p(0)), 2)).value("ok").toBool());
                // Read before the round closes, while the rival's hand is still in the order that
                // the view showed.
                QCOMPARE(d->actions()[0].value("objetivo").toString(), d.p(1).hand[2].malware);
            }
            d->round_timeout();
        }
        QVERIFY(!d->view_for(0).contains("mano_rival"));
        QVERIFY(!d->view_for(0).contains("clipper_rondas"));

        int at_index = 0;
        for (qint64 seed = 0; seed < 80; ++seed) {
            Recorded e(seed);
            e->start();
            QVERIFY(e->commit(0, swap(lowest_card(e.p(0)), 1)).value("ok").toBool());
            const QString taken = e->actions()[0].value("objetivo").toString();
            QVERIFY(std::any_of(e.p(1).hand.begin(), e.p(1).hand.end(),
                                [&](const CardRecord& c) { return c.malware == taken; }));
            // The comparison adds 1 when slot 1 took the card at index 1, and 0 otherwise.
            at_index += e.p(1).hand[1].malware == taken;
        }
        // A slot that always named the card at that index would give 80.
        QVERIFY2(at_index > 5 && at_index < 40, qPrintable(QString::number(at_index)));
    }
};

QTEST_GUILESS_MAIN(TstPvpMatch)
#include "tst_pvp_match.moc"
