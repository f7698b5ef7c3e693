// Duel engine: the order of a round's resolution, damage, and every way a duel ends.
#include "fixtures/engines/duel_helpers.h"

#include <QSet>
#include <QTest>
#include <algorithm>

using namespace duel;

namespace {

// A random move that the engine accepts, tried a few times; none when every try was refused.
void random_commit(Recorded& d, int seat, Rng& rng) {
    // Makes up to eight tries, each drawing a card and then a kind of move, and stops at the first
    // one that commit() accepts. If all are refused, the seat has no move and the caller's
    // round_timeout() closes the round for it.
    const auto& me = d.p(seat);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The card is drawn before the kind, even for av() and wildcard(), which ignore it.
        // Reordering or skipping a draw shifts the Rng stream for the rest of the duel and breaks
        // the digest in seeded_duel_is_pinned.
        const QString card = me.hand.value(rng.randi_range(0, me.hand.size() - 1)).malware;
        QJsonObject move;
        // Of the six equal outcomes two are attacks, so an attack is tried twice as often as any
        // other move. A 5 falls to the default branch, which draws once more for the position to
        // take.
        switch (rng.randi_range(0, 5)) {
        case 0:
        case 1:
            move = attack(card);
            break;
        case 2:
            move = av();
            break;
        case 3:
            move = wildcard();
            break;
        case 4:
            move = special({card});
            break;
        default:
            move = swap(card, int(rng.randi_range(0, 3)));
        }
        if (d->commit(seat, move).value("ok").toBool())
            return;
    }
}

// Counts the hand cards that carry the player's own vector. The random duels hold it against 4,
// the size of a complete collection.
int own_vector_cards(const PvpMatch::Player& p) {
    return static_cast<int>(std::count_if(
        p.hand.begin(), p.hand.end(), [&](const CardRecord& c) { return c.vector == p.vector; }));
}

// Plays a whole duel with random moves; 1 in 8 seats lets its clock run out.
void play_out(Recorded& d, Rng& rng) {
    // Loops until the match leaves CHOOSING. The phase is tested again between seats and before
    // the timeout because the second accepted move resolves the round and may end the duel.
    d->start();
    while (d->phase() == PvpMatch::Phase::CHOOSING) {
        // A draw of 0 out of 0..7 skips the seat, so it tries to move 7 times in 8. The draw is
        // taken even if random_commit later gets no move accepted.
        for (int s = 0; s < 2 && d->phase() == PvpMatch::Phase::CHOOSING; ++s)
            if (rng.randi_range(0, 7) != 0)
                random_commit(d, s, rng);
        // If both moves were accepted, the second commit has already closed that round, so the
        // timeout closes the following one with no moves in it. Otherwise it closes the round
        // still waiting for a seat.
        if (d->phase() == PvpMatch::Phase::CHOOSING)
            d->round_timeout();
    }
}

// Turns the move names used in the data rows into real moves, playing the first card of the hand
// where a card is needed. The hand must not be empty then, since first() requires an element.
QJsonObject move_of(const QString& kind, const PvpMatch::Player& p) {
    if (kind == "ataque")
        return attack(p.hand.first().malware);
    if (kind == "av")
        return av();
    if (kind == "comodin")
        return wildcard();
    // Names a card for whatever special the seat holds. Loader gives that card up; the step_order
    // rows show that the other specials are accepted with it too.
    if (kind == "especial")
        return special({p.hand.first().malware});
    if (kind == "roba")
        return swap(p.hand.first().malware, 0);
    // A name outside the list gives an empty object. Callers test for an empty name first and
    // commit nothing in that case.
    return {};
}

} // namespace

// Each slot builds its own Recorded duel from a seed, so slots share no state and can run alone.
// The arrow reaches the match itself, while the dot reaches the recorder's helpers and its event
// list. Qt Test runs a slot once per row of the slot with the same name plus _data.
class TstPvpResolution : public QObject {
    Q_OBJECT
private slots:
    void damage_table_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<bool>("matching");
        QTest::addColumn<bool>("shielded");
        QTest::addColumn<int>("damage");
        // Columns are the card's value, then the damage unmatched, matching, shielded and shielded
        // matching. A match doubles the value, a shield blocks an unmatched hit, and a shield
        // against a match leaves half the value rounded up: 7 gives 7, 14, 0 and 4.
        const int rows[][5] = {
            {3, 3, 6, 0, 2}, {4, 4, 8, 0, 2}, {5, 5, 10, 0, 3}, {7, 7, 14, 0, 4}};
        // Four values with four cases each make 16 rows, tagged like "5 shielded matching", so a
        // failure names its case.
        for (const auto& r : rows) {
            const QByteArray v = QByteArray::number(r[0]);
            QTest::newRow(v + " other") << r[0] << false << false << r[1];
            QTest::newRow(v + " matching") << r[0] << true << false << r[2];
            QTest::newRow(v + " shielded other") << r[0] << false << true << r[3];
            QTest::newRow(v + " shielded matching") << r[0] << true << true << r[4];
        }
    }
    void damage_table() {
        QFETCH(int, valor);
        QFETCH(bool, matching);
        QFETCH(bool, shielded);
        QFETCH(int, damage);
        // The attacking card is fixed to "Web"; the match is switched on and off through the
        // defender's vector alone.
        const CardRecord card{"X", "Web", valor};
        QCOMPARE(PvpMatch::damage_of(card, matching ? "Web" : "USB", shielded), damage);
    }
    void damage_of_cardless_vector() {
        // A card without a vector never matches, not even a defender without one.
        QCOMPARE(PvpMatch::damage_of(CardRecord{"X", "", 5}, "", false), 5);
        QCOMPARE(PvpMatch::damage_of(CardRecord{"X", "", 5}, "", true), 0);
    }

    // Which events one round emits, and in which order, for pairs of moves.
    void step_order_data() {
        // An empty special means that any special will do for that seat, and an empty move means
        // that the seat lets the round time out.
        QTest::addColumn<QString>("special0");
        QTest::addColumn<QString>("special1");
        QTest::addColumn<QString>("move0");
        QTest::addColumn<QString>("move1");
        QTest::addColumn<QStringList>("types");
        // Wraps the listed events between "revelacion" and "ronda", so a row states just what
        // happens in the middle. The rows must therefore not end the duel, or a "fin" would
        // follow.
        auto row = [](const char* name, QString s0, QString s1, QString m0, QString m1,
                      QStringList mid) {
            QTest::newRow(name) << s0 << s1 << m0 << m1
                                << (QStringList{"revelacion"} + mid + QStringList{"ronda"});
        };
        row("attack and attack", "", "", "ataque", "ataque", {"ataque", "ataque"});
        // The wildcard is announced before Fileless acts.
        row("wildcard and Fileless", "", "Fileless", "comodin", "especial",
            {"comodin", "fileless"});
        row("Loader and AV Killer", "Loader", "AV Killer", "especial", "especial",
            {"loader", "av_killer"});
        // The seat 0 antivirus is cancelled by seat 1, so "av_anulado" can come only after
        // "av_killer".
        row("antivirus and AV Killer", "", "AV Killer", "av", "especial",
            {"av_killer", "av_anulado"});
        // Seat 1's special comes before seat 0's attack: the kind of move decides the order here,
        // not the seat number.
        row("attack and AV Killer", "", "AV Killer", "ataque", "especial", {"av_killer", "ataque"});
        // The reverse of the row above: this special waits until the rival's attack has been
        // resolved, though seat 0 played it.
        row("Jackware and attack", "Jackware", "", "especial", "ataque", {"ataque", "jackware"});
        // The missing move of seat 1 is reported before the special of seat 0 takes effect.
        row("Clipper and nothing", "Clipper", "", "especial", "", {"tiempo_agotado", "clipper"});
        row("nothing twice", "", "", "", "", {"tiempo_agotado", "tiempo_agotado"});
        // An antivirus has no event of its own, so the swap stands alone between the reveal and
        // the end of the round.
        row("swap and antivirus", "", "", "roba", "av", {"roba"});
        // Fileless comes first but does not stop a swap; both events appear.
        row("Fileless and swap", "Fileless", "", "especial", "roba", {"fileless", "roba"});
        // The shield shows inside the "ataque" event, in its "con_av" field, and not as a separate
        // step.
        row("antivirus and attack", "", "", "av", "ataque", {"ataque"});
        row("Clipper and Jackware", "Clipper", "Jackware", "especial", "especial",
            {"clipper", "jackware"});
    }
    void step_order() {
        QFETCH(QString, special0);
        QFETCH(QString, special1);
        QFETCH(QString, move0);
        QFETCH(QString, move1);
        QFETCH(QStringList, types);
        // Looks for a seed that deals the wanted specials. Building a Recorded from the same seed
        // deals them again, and a negative result means that no seed was found.
        const qint64 seed = seed_where([&](const PvpMatch& m) {
            return (special0.isEmpty() || m.players()[0].special == special0) &&
                   (special1.isEmpty() || m.players()[1].special == special1);
        });
        QVERIFY(seed >= 0);
        Recorded d(seed);
        d->start();
        // Remembers how many events start() has left behind, so the comparison begins with the
        // first event caused by the moves.
        const qsizetype from = d.events.size();
        if (!move0.isEmpty())
            QVERIFY(d->commit(0, move_of(move0, d.p(0))).value("ok").toBool());
        if (!move1.isEmpty())
            QVERIFY(d->commit(1, move_of(move1, d.p(1))).value("ok").toBool());
        // Two accepted moves have already closed round 1 and opened round 2. A timeout without
        // this test would then close round 2 as well and add its events to the list compared
        // below.
        if (d->round_number() == 1)
            d->round_timeout();
        QStringList got = d.types(from);
        // Confirmations belong to the choosing phase and vary with the number of moves made, so
        // they are left out of the expected lists.
        got.removeAll("confirmo");
        QCOMPARE(got, types);
        // The reveal carries one entry per seat even when a seat did nothing; such a seat has an
        // empty object there.
        const QJsonObject reveal = d.last("revelacion");
        QCOMPARE(reveal.value("ronda").toInt(), 1);
        QCOMPARE(reveal.value("acciones").toArray().size(), 2);
        QCOMPARE(reveal.value("acciones").toArray()[0].toObject().isEmpty(), move0.isEmpty());
    }

    void both_attack_same_round() {
        Recorded d(21);
        d->start();
        // Copies, not references: the second commit resolves the round and both cards leave the
        // hands.
        const CardRecord a = d.p(0).hand.first(), b = d.p(1).hand.first();
        d->commit(0, attack(a.malware));
        d->commit(1, attack(b.malware));
        // The damage depends on the attacker's card and the defender's vector, hence the crossed
        // seats: card a hits seat 1 and card b hits seat 0.
        const int to1 = PvpMatch::damage_of(a, d.p(1).vector, false);
        const int to0 = PvpMatch::damage_of(b, d.p(0).vector, false);
        // Both seats start at 60 when configure() is not called. Both hits land, so neither attack
        // cancels the other.
        QCOMPARE(d.p(0).resistance, 60 - to0);
        QCOMPARE(d.p(1).resistance, 60 - to1);
        // The log ends with seat 0's attack, seat 1's attack and "ronda", so the third event from
        // the end is seat 0's hit.
        const QJsonObject hit = d.events[d.events.size() - 3].second;
        QCOMPARE(hit, (QJsonObject{{"jugador", 0},
                                   {"carta", a.malware},
                                   {"visible", a.malware},
                                   {"vector", a.vector},
                                   {"dano", to1},
                                   {"con_av", false}}));
        // Both attack cards were discarded and replaced from the deck.
        QCOMPARE(d->discard().size(), 2);
        // Of 28 cards, two hands of 4 leave 20 in the deck, and one redraw per attacker leaves 18.
        QCOMPARE(d->deck().size(), 18);
        QCOMPARE(d.p(0).hand.size(), 4);
        QVERIFY(!d.p(0).hand.contains(a));
        // No timeout was needed: the second commit closes the round at once.
        QCOMPARE(d->round_number(), 2);
    }

    void antivirus_shields() {
        Recorded d(22);
        d->start();
        const CardRecord b = d.p(1).hand.first();
        // Seat 1's attack resolves in the same round, so the shield counts from the moment it is
        // played.
        d->commit(0, av());
        d->commit(1, attack(b.malware));
        const QJsonObject hit = d.last("ataque");
        QCOMPARE(hit.value("con_av").toBool(), true);
        QCOMPARE(hit.value("dano").toInt(), PvpMatch::damage_of(b, d.p(0).vector, true));
        QCOMPARE(d.p(0).resistance, 60 - hit.value("dano").toInt());
        // Played in round 1, the antivirus gets 4 as its ready round, the number that the view
        // reports as "av_vuelve" in the next test.
        QCOMPARE(d.p(0).av_ready, 4);
    }

    void av_killer_disables_next_round() {
        const qint64 seed = seed_with_special(0, "AV Killer");
        Recorded d(seed);
        d->start();
        // First duel: the antivirus is played in the very round in which it is disabled, so the
        // cooldown and the disabling overlap.
        d->commit(0, special());
        d->commit(1, av());
        QCOMPARE(d.last("av_anulado").value("jugador").toInt(), 1);
        // Holds the last disabled round. The block covers round 2 and ends with round 3, as the
        // second duel below shows.
        QCOMPARE(d.p(1).av_disabled_until, 2);
        QCOMPARE(d.p(1).av_ready, 4); // the cooldown runs although it did not shield
        QCOMPARE(d->view_for(1).value("av_desactivado").toBool(), true);
        // With the cooldown ending at 4 and the disabling at 3, the view gives the later of the
        // two rounds.
        QCOMPARE(d->view_for(1).value("av_vuelve").toInt(), 4);

        // Second duel from the same seed, so seat 0 holds the same special. Seat 1 attacks
        // instead, which leaves the disabling as the one thing that blocks its antivirus.
        Recorded e(seed);
        e->start();
        e->commit(0, special());
        e->commit(1, attack(e.p(1).hand.first().malware));
        QCOMPARE(e->commit(1, av()).value("error").toString(), QString("av_desactivado"));
        // No cooldown is running, so the return round is one past the disabled round: 2 + 1 = 3.
        QCOMPARE(e->view_for(1).value("av_vuelve").toInt(), 3);
        // Closes round 2. The same move that was refused before is accepted in round 3.
        e->round_timeout();
        QVERIFY(e->commit(1, av()).value("ok").toBool());
    }

    void fileless_cancels_the_attack() {
        const qint64 seed = seed_with_special(0, "Fileless");
        Recorded d(seed);
        d->start();
        const CardRecord b = d.p(1).hand.first();
        d->commit(0, special());
        d->commit(1, attack(b.malware));
        // The flag tells that an attack was really stopped; "objetivo" is the seat that suffers
        // it.
        QCOMPARE(d.last("fileless"),
                 (QJsonObject{{"jugador", 0}, {"objetivo", 1}, {"ataque_anulado", true}}));
        QCOMPARE(d.count("ataque"), 0);
        QCOMPARE(d.p(0).resistance, 60);
        QVERIFY(d.p(1).hand.contains(b)); // no redraw, the card stays
        // The deck still has the 20 cards left after dealing, since a cancelled attack is neither
        // discarded nor replaced.
        QCOMPARE(d->deck().size(), 20);
        // The effect reaches past the round in which it was played: round 2 refuses the attack and
        // round 3, after the timeout, accepts the same card.
        QCOMPARE(d->commit(1, attack(b.malware)).value("error").toString(),
                 QString("ataque_desactivado"));
        QCOMPARE(d->view_for(1).value("ataque_vuelve").toInt(), 3);
        QCOMPARE(d->view_for(1).value("ataque_desactivado").toBool(), true);
        d->round_timeout();
        QVERIFY(d->commit(1, attack(b.malware)).value("ok").toBool());
    }

    void swap_intercepts_the_attack() {
        const qint64 seed = seed_with_special(0, "Clipper");
        Recorded d(seed);
        d->start();
        // Clipper comes first so that seat 0 can choose a card of the rival by its position. Seat
        // 1 answers with an antivirus, which changes no hand and does no damage.
        d->commit(0, special());
        d->commit(1, av());
        // Position 2 of seat 1's hand is the card that both sides now use: seat 0 asks for it and
        // seat 1 attacks with it.
        const CardRecord target = d.p(1).hand[2];
        const CardRecord given = d.p(0).hand[0];
        QVERIFY(d->commit(0, swap(given.malware, 2)).value("ok").toBool());
        QVERIFY(d->commit(1, attack(target.malware)).value("ok").toBool());
        // Four events from the end, the list starts at the second round's reveal and skips the
        // confirmations before it. No "ataque" is among them.
        QStringList got = d.types(d.events.size() - 4);
        QCOMPARE(got, (QStringList{"revelacion", "roba", "intercepcion", "ronda"}));
        QCOMPARE(d.last("roba"), (QJsonObject{{"jugador", 0},
                                              {"con", "rival"},
                                              {"entrega", given.malware},
                                              {"recibe", target.malware}}));
        QCOMPARE(d.last("intercepcion"), (QJsonObject{{"jugador", 0}, {"carta", target.malware}}));
        // Swapped cards are added at the end of the hand and do not take the place of the card
        // that left.
        QCOMPARE(d.p(0).hand.last(), target);
        QCOMPARE(d.p(1).hand.last(), given);
        QCOMPARE(d.p(0).resistance, 60);
        // Neither the swap nor the intercepted attack draws from the deck, which stays at 20.
        QCOMPARE(d->deck().size(), 20);
    }

    void both_swap_data() {
        // The seat that plays Clipper and so gets the card it asks for; "kept" is the seat whose
        // swap survives. In both rows that is the other seat, the one that gives the contested
        // card away.
        QTest::addColumn<int>("seer");
        QTest::addColumn<int>("kept");
        // Seat 1 takes the card that seat 0 gives: only seat 0's swap happens.
        QTest::newRow("seat 1 asks for the gift") << 1 << 0;
        // Seat 0 takes the card that seat 1 gives: only seat 1's swap happens.
        QTest::newRow("seat 0 asks for the gift") << 0 << 1;
    }
    void both_swap() {
        QFETCH(int, seer);
        QFETCH(int, kept);
        const qint64 seed = seed_with_special(seer, "Clipper");
        Recorded d(seed);
        d->start();
        d->commit(seer, special());
        d->commit(1 - seer, av());
        const int other = 1 - seer;
        // The contested card: the other seat offers it, and the seer asks for position 1, where it
        // lies.
        const CardRecord gift = d.p(other).hand[1];
        QVERIFY(d->commit(other, swap(gift.malware, 0)).value("ok").toBool());
        // The seer gives a card the other seat's face-down pick did not take.
        const QString picked = d->actions()[other].value("objetivo").toString();
        // Offering the card that the rival has already picked would add a second conflict to the
        // one under test.
        const QString give = d.p(seer).hand[0].malware == picked ? d.p(seer).hand[1].malware
                                                                 : d.p(seer).hand[0].malware;
        QVERIFY(d->commit(seer, swap(give, 1)).value("ok").toBool());
        QCOMPARE(d.count("roba"), 1);
        QCOMPARE(d.last("roba").value("jugador").toInt(), kept);
        // Both swaps were played in round 2 and both seats get 5 as the ready round, so the
        // cancelled swap costs its cooldown too.
        QCOMPARE(d.p(0).roba_ready, 5);
        QCOMPARE(d.p(1).roba_ready, 5);
        QCOMPARE(d.p(seer).hand.last(), gift);
    }

    void both_swap_different_cards() {
        const qint64 seed = seed_with_special(0, "Clipper");
        Recorded d(seed);
        d->start();
        d->commit(0, special());
        d->commit(1, av());
        // Copies of both hands before the swaps, from which the expected result is rebuilt below.
        const auto h0 = d.p(0).hand, h1 = d.p(1).hand;
        // Seat 1 gives its card 0 and takes a face-down card; seat 0 gives another card and
        // takes the rival's card 3 (seen through Clipper).
        d->commit(1, swap(h1[0].malware, 0));
        const QString taken_by_1 = d->actions()[1].value("objetivo").toString();
        // Gives card 1, or card 2 if seat 1 has picked card 1, so that the two swaps share no
        // card.
        const int give0 = h0[1].malware == taken_by_1 ? 2 : 1;
        d->commit(0, swap(h0[give0].malware, 3));
        QCOMPARE(d.count("roba"), 2);
        // Every card leaves first; arrivals in order: seat 0's swap (given, taken), then seat
        // 1's (given, taken).
        QList<CardRecord> a = h0, b = h1;
        const CardRecord t1 = *std::find_if(
            h0.begin(), h0.end(), [&](const CardRecord& c) { return c.malware == taken_by_1; });
        // Card names are unique in a duel, so removeAll takes out exactly one card here and keeps
        // the order of the rest.
        a.removeAll(h0[give0]);
        a.removeAll(t1);
        b.removeAll(h1[3]);
        b.removeAll(h1[0]);
        // Order matters, as the hands are compared as lists. Seat 1 gets seat 0's gift and then
        // its own pick; seat 0 gets the rival's card 3 and then seat 1's gift.
        b << h0[give0];
        a << h1[3] << h1[0];
        b << t1;
        QCOMPARE(d.p(0).hand, a);
        QCOMPARE(d.p(1).hand, b);
    }

    void loader_replaces_and_counts_the_rest() {
        const qint64 seed = seed_with_specials("Loader", "Clipper");
        QVERIFY(seed >= 0);
        Recorded d(seed);
        d->start();
        // Round 1 only prepares the ground: Clipper lets seat 1 choose by position later, and the
        // antivirus leaves seat 0's hand and its Loader untouched.
        d->commit(0, av());
        d->commit(1, special());
        const auto hand = d.p(0).hand;
        // Seat 1 swaps away seat 0's card 1, which seat 0 names first for Loader.
        d->commit(1, swap(d.p(1).hand[0].malware, 1));
        // Names two cards, of which the swap has already removed hand[1]. One is replaced and the
        // other is counted as cancelled, so "entrega" holds a single name and "anuladas" is 1.
        d->commit(0, special({hand[1].malware, hand[3].malware}));
        QCOMPARE(d.last("loader"), (QJsonObject{{"jugador", 0},
                                                {"con", "mazo"},
                                                {"entrega", QJsonArray{hand[3].malware}},
                                                {"anuladas", 1}}));
        // Only the replaced card is discarded. The swapped one went to the rival, and the specials
        // played do not land in this pile.
        QCOMPARE(d->discard(), QList<CardRecord>{hand[3]});
        QCOMPARE(d->deck().size(), 19);
        QCOMPARE(d.p(0).hand.size(), 4);
        const QStringList order = d.types(d.events.size() - 4);
        QCOMPARE(order, (QStringList{"revelacion", "roba", "loader", "ronda"}));
    }

    void end_reasons_data() {
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("resistance");
        QTest::addColumn<QString>("move0");
        QTest::addColumn<QString>("move1");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("winner");
        // With 1 point of resistance the first unshielded hit is enough to decide the duel, well
        // before the limit of 15 rounds.
        QTest::newRow("rival at 0") << 15 << 1 << "ataque"
                                    << ""
                                    << "resistencia" << 0;
        QTest::newRow("both at 0") << 15 << 1 << "ataque"
                                   << "ataque"
                                   << "empate" << -1;
        QTest::newRow("last round, equal") << 1 << 60 << "av"
                                           << "av"
                                           << "rondas" << -1;
        // Seat 0 does nothing and takes a hit in the single round, so seat 1 wins with its 60
        // points intact. A winner of -1 in the other rows means a draw.
        QTest::newRow("last round, higher wins") << 1 << 60 << ""
                                                 << "ataque"
                                                 << "rondas" << 1;
    }
    void end_reasons() {
        QFETCH(int, rounds);
        QFETCH(int, resistance);
        QFETCH(QString, move0);
        QFETCH(QString, move1);
        QFETCH(QString, reason);
        QFETCH(int, winner);
        Recorded d(23);
        d->configure(rounds, resistance);
        d->start();
        if (!move0.isEmpty())
            d->commit(0, move_of(move0, d.p(0)));
        if (!move1.isEmpty())
            d->commit(1, move_of(move1, d.p(1)));
        // With one move, the round is still open and needs the timeout; with two, the duel has
        // already finished.
        if (d->phase() == PvpMatch::Phase::CHOOSING)
            d->round_timeout();
        QCOMPARE(d->phase(), PvpMatch::Phase::FINISHED);
        QCOMPARE(d->finish_reason(), reason);
        QCOMPARE(d->winner(), winner);
        QCOMPARE(d.types().last(), QString("fin"));
        const QJsonObject fin = d.last("fin");
        QCOMPARE(fin.value("motivo").toString(), reason);
        QCOMPARE(fin.value("ganador").toInt(), winner);
        QCOMPARE(fin.value("resistencias").toArray(),
                 (QJsonArray{d.p(0).resistance, d.p(1).resistance}));
        // The collection field belongs to the ending by collection and must be absent from all the
        // endings tested here.
        QVERIFY(!fin.contains("coleccion"));
        QCOMPARE(d.count("ronda"), 1);
        // Late calls on a finished duel must change nothing: neither a timeout nor a forfeit may
        // add a second "fin".
        d->round_timeout();
        d->forfeit(0);
        QCOMPARE(d.count("fin"), 1);
    }

    void empty_deck_ends_by_resistance() {
        bool seen = false;
        for (qint64 seed = 30; seed < 60 && !seen; ++seed) {
            Recorded d(seed);
            // Limits far out of reach, 100 rounds and 1000 resistance, leave the deck or a
            // collection to end the duel.
            d->configure(100, 1000);
            d->start();
            while (d->phase() == PvpMatch::Phase::CHOOSING) {
                d->commit(0, attack(d.p(0).hand.first().malware));
                if (d->phase() == PvpMatch::Phase::CHOOSING)
                    d->commit(1, attack(d.p(1).hand.last().malware));
            }
            // Redraws may complete a collection before the deck runs out. Such a seed proves
            // nothing here, so the next one is tried, up to seed 59.
            if (d->finish_reason() != "mazo")
                continue;
            seen = true;
            QVERIFY(d->deck().isEmpty());
            // Two attacks a round draw two cards, so the 20 cards last exactly 10 rounds.
            QCOMPARE(d->round_number(), 10);
            const int r0 = d.p(0).resistance, r1 = d.p(1).resistance;
            QCOMPARE(d->winner(), r0 == r1 ? -1 : (r0 > r1 ? 0 : 1));
        }
        QVERIFY(seen);
    }

    // Seat 0 starts with three cards of its vector, the fourth in the deck: it attacks with
    // its other card until a redraw completes the collection.
    void collection_by_redraw() {
        const qint64 seed = seed_where([](const PvpMatch& m) {
            const auto& p = m.players()[0];
            int own = 0;
            for (const auto& c : p.hand)
                own += c.vector == p.vector;
            int in_deck = 0;
            for (const auto& c : m.deck())
                in_deck += c.vector == p.vector;
            // Three own cards in a hand of four leave exactly one card to attack with, and the
            // fourth own card can still be drawn.
            return own == 3 && in_deck == 1;
        });
        QVERIFY(seed >= 0);
        Recorded d(seed);
        // High limits keep the duel from ending by rounds or resistance before the missing card is
        // drawn.
        d->configure(40, 1000);
        d->start();
        const QString mine = d.p(0).vector;
        while (d->phase() == PvpMatch::Phase::CHOOSING) {
            const auto& hand = d.p(0).hand;
            const auto other = std::find_if(hand.begin(), hand.end(),
                                            [&](const CardRecord& c) { return c.vector != mine; });
            // The duel ends as soon as the fourth own card arrives, so while the loop runs the
            // hand still has a card of another vector.
            QVERIFY(other != hand.end());
            QVERIFY(d->commit(0, attack(other->malware)).value("ok").toBool());
            // Seat 1 never moves, so each round is closed by the clock and just one card leaves
            // the deck per round.
            d->round_timeout();
        }
        QCOMPARE(d->finish_reason(), QString("coleccion"));
        QCOMPARE(d->winner(), 0);
        const QJsonObject fin = d.last("fin");
        QJsonArray expected;
        // Rebuilds the announced cards in hand order, which the comparison with "coleccion"
        // requires.
        for (const auto& c : d.p(0).hand)
            if (c.vector == mine)
                expected.append(c.to_json());
        QCOMPARE(fin.value("coleccion").toArray(), expected);
        QCOMPARE(fin.value("vector").toString(), mine);
        QCOMPARE(fin.value("ganador").toInt(), 0);
    }

    void absence_data() {
        QTest::addColumn<bool>("both");
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<int>("end_round");
        QTest::addColumn<int>("winner");
        QTest::newRow("one absent") << false << false << 3 << 0;
        QTest::newRow("both absent") << true << false << 3 << -1;
        // Rounds 1 and 2 are missed, round 3 is played connected, and rounds 4, 5 and 6 are missed
        // in a row. Without the reset, the duel would end sooner.
        QTest::newRow("back in time") << false << true << 6 << 0;
    }
    void absence() {
        QFETCH(bool, both);
        QFETCH(bool, reconnect);
        QFETCH(int, end_round);
        QFETCH(int, winner);
        Recorded d(24);
        d->start();
        d->set_connected(1, false);
        if (both)
            d->set_connected(0, false);
        // The last event is about seat 0 when both leave, because seat 1 was disconnected first.
        QCOMPARE(d.last("conexion"),
                 (QJsonObject{{"jugador", both ? 0 : 1}, {"conectado", false}}));
        d->set_connected(1, false); // no change, no event
        QCOMPARE(d.count("conexion"), both ? 2 : 1);
        while (d->phase() == PvpMatch::Phase::CHOOSING) {
            if (reconnect && d->round_number() == 3) {
                // Two missed rounds are on the count, one short of the end. Coming back clears
                // them at once, before the round closes.
                QCOMPARE(d.p(1).absent_rounds, 2);
                d->set_connected(1, true);
                QCOMPARE(d.p(1).absent_rounds, 0);
                d->round_timeout();
                d->set_connected(1, false);
                continue;
            }
            d->round_timeout();
        }
        QCOMPARE(d->finish_reason(), QString("desconexion"));
        // The round number does not move on after the last round, so it names the round in which
        // the duel ended.
        QCOMPARE(d->round_number(), end_round);
        QCOMPARE(d->winner(), winner);
    }

    // Random duels: cards are never lost or doubled, every ending agrees with the state, and
    // over the seeds every kind of ending comes up.
    void random_duels_keep_the_rules() {
        QSet<QString> reasons;
        for (qint64 seed = 0; seed < 600; ++seed) {
            Recorded d(seed);
            // A third of the seeds keep the defaults, a third get 60 rounds and 300 resistance so
            // that duels run long, and a third get 15 and 15 so that they end by damage sooner.
            const int config = static_cast<int>(seed % 3);
            if (config == 1)
                d->configure(60, 300);
            if (config == 2)
                d->configure(15, 15);
            Rng rng(seed * 7 + 1);
            play_out(d, rng);
            // Two checks together: 28 different names and a total of 28 cards mean that each card
            // is in exactly one place. The total alone would accept one card lost and another
            // doubled.
            QSet<QString> cards;
            for (const auto& c : d->deck() + d->discard() + d.p(0).hand + d.p(1).hand)
                cards.insert(c.malware);
            QCOMPARE(cards.size(), 28);
            QCOMPARE(d->deck().size() + d->discard().size() + d.p(0).hand.size() +
                         d.p(1).hand.size(),
                     28);
            QCOMPARE(d.count("fin"), 1);
            QCOMPARE(d.types().last(), QString("fin"));
            const QString reason = d->finish_reason();
            reasons.insert(reason);
            const int w = d->winner();
            const QJsonObject fin = d.last("fin");
            if (reason == "coleccion") {
                QVERIFY(w >= 0);
                // A hand may hold more than 4 own cards, yet the final event shows exactly 4.
                QVERIFY(own_vector_cards(d.p(w)) >= 4);
                QVERIFY(own_vector_cards(d.p(1 - w)) < 4 && d.p(w).resistance > 0);
                const QJsonArray shown = fin.value("coleccion").toArray();
                QCOMPARE(shown.size(), 4);
                for (const QJsonValue& c : shown)
                    QCOMPARE(c.toObject().value("vector").toString(), d.p(w).vector);
                QCOMPARE(fin.value("vector").toString(), d.p(w).vector);
            } else if (reason == "resistencia") {
                QVERIFY(w >= 0);
                // Resistance stops at 0, even if the last hit was larger than what was left.
                QCOMPARE(d.p(1 - w).resistance, 0);
                QVERIFY(d.p(w).resistance > 0);
            } else if (reason == "empate") {
                QCOMPARE(w, -1);
            } else if (reason == "rondas" || reason == "mazo") {
                // Both endings share the rule for the winner, higher resistance or -1 when equal,
                // and differ in what must have run out.
                QVERIFY(reason == "mazo" ? d->deck().isEmpty()
                                         : d->round_number() == d->max_rounds());
                const int r0 = d.p(0).resistance, r1 = d.p(1).resistance;
                QCOMPARE(w, r0 == r1 ? -1 : (r0 > r1 ? 0 : 1));
            } else {
                // play_out never disconnects or forfeits a seat, so any other reason is a failure.
                QFAIL(qPrintable("unexpected ending " + reason));
            }
            // Rounds are numbered 1, 2, 3... without gaps.
            int expected = 1;
            for (const auto& e : d.events)
                if (e.first == "ronda")
                    QCOMPARE(e.second.value("numero").toInt(), expected++);
        }
        // These four endings must turn up somewhere in the 600 seeds. A change to the seeds, the
        // configurations or random_commit can fail here with the engine untouched.
        for (const char* r : {"resistencia", "rondas", "mazo", "empate"})
            QVERIFY2(reasons.contains(r), r);
    }

    // The same seed and the same moves give the same duel, event for event.
    void seeded_duel_is_pinned() {
        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            // The duel and the moves have separate generators, and both are rebuilt in each run so
            // that nothing carries over from the first.
            Recorded d(2024);
            Rng rng(99);
            play_out(d, rng);
            const QByteArray text = transcript(d.events);
            if (run == 0)
                first = text;
            QCOMPARE(text, first);
        }
        // Pins the whole transcript. A change in the events, their fields, the order of the
        // engine's draws or the draws in random_commit gives another digest, so it may be renewed
        // only when that change is intended.
        QCOMPARE(digest(first), QByteArray("b37c18cf32f9219dfb3ebc94c8f1068628755e49"));
    }
};

// Supplies a main() without a GUI application. The moc include after it is needed because a
// Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstPvpResolution)
#include "tst_pvp_match_resolution.moc"
