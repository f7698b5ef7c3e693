// Trivia engine: legendary cards, the match clock, scores, winners and every way a match ends.
#include "fixtures/engines/trivia_helpers.h"

#include <QTest>
#include <functional>

using namespace trivia;

namespace {

// Answers right where `take` says so and wrong elsewhere, until `done`.
void steer(Recorded& d, const std::function<bool(int seat, const CardRecord&)>& take,
           const std::function<bool()>& done) {
    // Stops when the goal is met, when the match ends or after 5000 turns. It does not report
    // which, so callers must check the state they wanted. `done` is tested before each turn, so
    // play stops as soon as the goal holds and the next question stays open.
    for (int guard = 0; guard < 5000 && !done() && d->phase() == ZentaMatch::Phase::QUESTION;
         ++guard)
        d.play(take(d.cur(), d->turn().carta));
}

int count_of(const QList<CardRecord>& cards, const std::function<bool(const CardRecord&)>& f) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), f));
}

// Plays a whole match with random moves, the clock running out after `turns` turns.
void play_random(Recorded& d, Rng& rng, int turns) {
    // Half of the draws (4 to 7) go straight to a random answer. Help is followed by an answer in
    // the same turn, and a refused stop or steal falls through to one too, so each pass of the
    // loop ends a turn. The order of the random draws matters: changing it changes the moves and
    // with them the digest in seeded_match_is_pinned().
    d->start();
    for (int turn = 0; d->phase() == ZentaMatch::Phase::QUESTION; ++turn) {
        if (turn == turns)
            d->time_up();
        const int s = d.cur();
        switch (rng.randi_range(0, 7)) {
        case 0:
            d->use_help(s);
            break;
        case 1:
            // A confirmed stop has already ended the turn, so answering for `s` as well would be a
            // move out of turn.
            if (d->select_alto(s).value("ok").toBool() && d->confirm(s).value("ok").toBool())
                continue;
            break;
        case 2: {
            // The victim may be the seat itself and the slot may be too high. Such picks are meant
            // to be refused, which also exercises those paths.
            const int victim = static_cast<int>(rng.randi_range(0, d->players().size() - 1));
            const int slot = static_cast<int>(rng.randi_range(0, 2));
            if (d->select_roba(s, victim, slot).value("ok").toBool() &&
                d->confirm(s).value("ok").toBool())
                continue;
            break;
        }
        case 3:
            d->turn_timeout();
            continue;
        default:
            break;
        }
        d->answer(s, static_cast<int>(rng.randi_range(0, 3)));
    }
}

} // namespace

class TstZentaScoring : public QObject {
    Q_OBJECT
private slots:
    void statics() {
        QCOMPARE(ZentaMatch::match_seconds(3), 300);
        QCOMPARE(ZentaMatch::match_seconds(4), 300);
        // Seat counts that a match would not accept still give the same 300 seconds.
        QCOMPARE(ZentaMatch::match_seconds(1), 300);
        QCOMPARE(ZentaMatch::match_seconds(9), 300);
        QCOMPARE(ZentaMatch::legendary_chance("Fileless"), 0.006);
        QCOMPARE(ZentaMatch::legendary_chance("Loader"), 0.002);
        QCOMPARE(ZentaMatch::golden_points("Fileless"), 3);
        QCOMPARE(ZentaMatch::golden_points("AV Killer"), 4);
        QCOMPARE(ZentaMatch::golden_points("Clipper"), 5);
        QCOMPARE(ZentaMatch::golden_points("Jackware"), 7);
        QCOMPARE(ZentaMatch::golden_points("Loader"), 9);
        // An unknown name scores like the highest group.
        QCOMPARE(ZentaMatch::golden_points("Otra"), 9);
        // 3 for Fileless plus 9 for Loader.
        QCOMPARE(ZentaMatch::golden_total({"Fileless", "Loader"}), 12);
        QCOMPARE(ZentaMatch::golden_total({}), 0);
    }

    void no_legendary_when_every_chance_is_zero() {
        Recorded d(1);
        d->start();
        // Wrong answers return their cards, so the deck cannot run out during the 300 turns.
        for (int turn = 0; turn < 300 && d->phase() == ZentaMatch::Phase::QUESTION; ++turn)
            d.play(false);
        QCOMPARE(d.count("legendaria"), 0);
        QVERIFY(d->legendaries_done().isEmpty());
    }

    void legendary_turn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("points");
        // A won legendary counts twice its golden points: 3 gives 6 for Fileless, and 9 gives 18
        // for Loader. A lost one gives nothing.
        QTest::newRow("Fileless won") << "Fileless" << true << 6;
        QTest::newRow("Loader won") << "Loader" << true << 18;
        QTest::newRow("Clipper lost") << "Clipper" << false << 0;
    }
    void legendary_turn() {
        QFETCH(QString, name);
        QFETCH(bool, right);
        QFETCH(int, points);
        Recorded d(2);
        // A chance of 1.0 forces the legendary on the first turn. The setter returns false for an
        // unknown name and, as checked after start(), for any change once the match runs.
        QVERIFY(d->set_legendary_chance(name, 1.0));
        QVERIFY(!d->set_legendary_chance("Nada", 1.0));
        d->start();
        QVERIFY(!d->set_legendary_chance(name, 0.0)); // fixed once started
        QCOMPARE(d.types(), (QStringList{"partida_iniciada", "ronda", "legendaria", "turno"}));
        QCOMPARE(d.events[2].second, (QJsonObject{{"jugador", 0}, {"carta", name}}));
        const QJsonObject q = d->public_question();
        QCOMPARE(q.value("malware").toString(), name);
        QCOMPARE(q.value("legendaria").toString(), name);
        QCOMPARE(q.value("vector").toString(), QString());
        QCOMPARE(q.value("valor").toInt(), ZentaMatch::golden_points(name));
        QVERIFY(d->turn().carta.is_empty());
        QCOMPARE(d->deck().size(), 28); // no card drawn
        // Listed as soon as it appears, before the answer, so a lost legendary is used up as well.
        QCOMPARE(d->legendaries_done(), QStringList{name});
        d.play(right);
        // A legendary has no vector, and the log keeps that field empty.
        QCOMPARE(d.p(0).answer_log[0].vector, QString());
        QCOMPARE(d.p(0).legendaries, right ? QStringList{name} : QStringList{});
        QVERIFY(d.p(0).cards.isEmpty());
        QCOMPARE(d->cards_won(), 0);
        QCOMPARE(d->scores()[0].legendarias, points);
        QCOMPARE(d->deck().size(), 27); // nothing went back; seat 1 drew a card
        // At most one legendary per match, whatever came of it.
        for (int turn = 0; turn < 100 && d->phase() == ZentaMatch::Phase::QUESTION; ++turn)
            d.play(false);
        QCOMPARE(d.count("legendaria"), 1);
    }

    void default_chances_bring_a_legendary_rarely() {
        int matches_with = 0;
        for (qint64 seed = 0; seed < 100; ++seed) {
            // The third argument keeps the default chances, which the other tests here mostly
            // leave switched off.
            Recorded d(seed, 3, true);
            d->start();
            for (int turn = 0; turn < 50; ++turn)
                d.play(false);
            QVERIFY(d.count("legendaria") <= 1);
            matches_with += d.count("legendaria");
        }
        // 50 turns at 1.4 % each: about half of the matches (a wide band).
        QVERIFY2(matches_with > 25 && matches_with < 75, qPrintable(QString::number(matches_with)));
    }

    // The turns left after the current one are seats - 1 - at_seat: for four seats and seat 2 that
    // is 4 - 1 - 2 = 1, and for the last seat it is 0.
    void time_up_lets_the_round_finish_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("at_seat");
        QTest::addColumn<int>("turns_after");
        QTest::newRow("4 seats, seat 0") << 4 << 0 << 3;
        QTest::newRow("4 seats, seat 2") << 4 << 2 << 1;
        QTest::newRow("3 seats, last seat") << 3 << 2 << 0;
    }
    void time_up_lets_the_round_finish() {
        QFETCH(int, seats);
        QFETCH(int, at_seat);
        QFETCH(int, turns_after);
        Recorded d(3, seats);
        d->start();
        for (int k = 0; k < seats; ++k)
            d.play(false); // round 1
        while (d.cur() != at_seat)
            d.play(false);
        QCOMPARE(d->round_number(), 2);
        // The second call must change nothing, so a repeated timer signal cannot send the event
        // twice.
        d->time_up();
        d->time_up();
        QCOMPARE(d.count("tiempo_general"), 1);
        QCOMPARE(d.last("tiempo_general"), (QJsonObject{{"ronda", 2}}));
        QVERIFY(d->is_time_up());
        // The open turn is not cut short by the clock; its seat may still answer.
        d.play(false);
        for (int k = 0; k < turns_after; ++k) {
            QCOMPARE(d->phase(), ZentaMatch::Phase::QUESTION);
            QCOMPARE(d.cur(), at_seat + 1 + k);
            d.play(false);
        }
        QCOMPARE(d->phase(), ZentaMatch::Phase::FINISHED);
        QCOMPARE(d->finish_reason(), QString("tiempo"));
        QCOMPARE(d.types(d.events.size() - 3), (QStringList{"respuesta", "fin_turno", "fin"}));
        // The match ends before a third round is announced.
        QCOMPARE(d.count("ronda"), 2);
        d->time_up();
        QCOMPARE(d.count("tiempo_general"), 1);
    }

    // The answer that wins the last card ends the match at once, in the middle of a round.
    void last_card_ends_the_match() {
        Recorded d(4);
        d->start();
        while (d->phase() == ZentaMatch::Phase::QUESTION)
            d.play(true);
        QCOMPARE(d->finish_reason(), QString("mazo_agotado"));
        QCOMPARE(d->cards_won(), 28);
        QVERIFY(d->deck().isEmpty());
        QCOMPARE(d.types(d.events.size() - 2), (QStringList{"respuesta", "fin"}));
        // The winning answer goes straight to "fin" with no "fin_turno", so 28 turns give 27 of
        // them.
        QCOMPARE(d.count("fin_turno"), 27);
        QCOMPARE(d.cur(), 0); // 28 turns: the last one falls on seat 0 of round 10
        QVERIFY(d->public_question().isEmpty());
        QVERIFY(d->phase() == ZentaMatch::Phase::FINISHED);
        int held = 0;
        for (const auto& p : d->players())
            held += p.cards.size();
        QCOMPARE(held, 28);
    }

    // Each row's `alto` counts the unspent stop cards of the seat before it, named in `alto_de`,
    // and is taken off the total. Keeping a stop card therefore costs the next seat a point. For
    // seat 0 the previous seat is the last one.
    void stop_penalty_comes_from_the_previous_seat() {
        Recorded d(5);
        d->start();
        const QList<ZentaMatch::ScoreRow> start = d->scores();
        for (const auto& row : start) {
            QCOMPARE(row.ayuda, 2);
            QCOMPARE(row.alto, 2);
            QCOMPARE(row.total, 0);
        }
        QCOMPARE(start[0].alto_de, d.p(2).name);
        QCOMPARE(start[2].alto_de, d.p(1).name);
        d.play(false);     // seat 0
        d->select_alto(1); // seat 1 spends one stop card on seat 2
        d->confirm(1);
        d.play(false);  // seat 0 (seat 2 was skipped)
        d->use_help(1); // seat 1 spends a help card
        d.play(false);
        const QList<ZentaMatch::ScoreRow> rows = d->scores();
        QCOMPARE(rows[2].alto, 1);
        QCOMPARE(rows[2].alto_de, d.p(1).name);
        QCOMPARE(rows[0].alto, 2);
        QCOMPARE(rows[1].ayuda, 1);
        // One help card left for seat 1, minus two stop cards still held by seat 0, gives -1. Seat
        // 2 gets 2 - 1 = 1, as seat 1 has spent a stop card.
        QCOMPARE(rows[1].total, 1 - 2);
        QCOMPARE(rows[2].total, 2 - 1);
    }

    // A card of the seat's own vector scores twice; a stolen card scores by the thief's vector.
    void card_points_by_vector() {
        Recorded d(6);
        d->start();
        const QString v0 = d.p(0).vector;
        auto own = [&](const CardRecord& c) { return c.vector == v0; };
        steer(
            d, [&](int seat, const CardRecord& c) { return seat == 0 && own(c); },
            [&] { return count_of(d.p(0).cards, own) == 1; });
        const CardRecord mine = d.p(0).cards[0];
        QCOMPARE(d->scores()[0].malware, mine.valor * 2);
        while (d.cur() != 1)
            d.play(false);
        // Seat 0 holds a single card, so slot 0 can take no other and the outcome does not depend
        // on the seed.
        d->select_roba(1, 0, 0);
        d->confirm(1);
        QCOMPARE(d->scores()[0].malware, 0);
        QCOMPARE(d->scores()[1].malware,
                 mine.vector == d.p(1).vector ? 2 * mine.valor : mine.valor);
        // Right answers stay with the seat that gave them; a stolen card brings points but no
        // right answer.
        QCOMPARE(d->scores()[1].aciertos, 0);
    }

    void winners_and_ties_data() {
        QTest::addColumn<int>("cards1");
        QTest::addColumn<QList<int>>("expected");
        // Seat 0: one 3-point card of its own vector (6 points, 1 right answer).
        // Seat 1: two 3-point cards of other vectors (6 points, 2 right answers) wins alone.
        QTest::newRow("more right answers") << 2 << QList<int>{1};
        // Seat 1: one 7-point card of another vector (7 points).
        QTest::newRow("higher total") << 1 << QList<int>{1};
    }
    void winners_and_ties() {
        QFETCH(int, cards1);
        QFETCH(QList<int>, expected);
        Recorded d(7);
        d->start();
        QCOMPARE(d->winners(), (QList<int>{0, 1, 2})); // everyone at 0: a full tie
        const QString v0 = d.p(0).vector, v1 = d.p(1).vector;
        // Two cards of 3 points make 6, level with seat 0's doubled 3, so right answers decide, 2
        // against 1. One card of 7 wins on points alone. Nobody spends help or stop cards, so
        // those cancel out as 2 - 2 in every row.
        const int wanted1 = cards1 == 2 ? 3 : 7;
        auto goal0 = [&](const CardRecord& c) { return c.vector == v0 && c.valor == 3; };
        // Cards of seat 0's vector are left out too, so that seat 1 cannot take the one seat 0
        // needs.
        auto goal1 = [&](const CardRecord& c) {
            return c.vector != v1 && c.vector != v0 && c.valor == wanted1;
        };
        steer(
            d,
            [&](int seat, const CardRecord& c) {
                // The limits on cards held stop a seat from winning more than planned while the
                // other is still waiting for its card.
                return (seat == 0 && d.p(0).cards.isEmpty() && goal0(c)) ||
                       (seat == 1 && d.p(1).cards.size() < cards1 && goal1(c));
            },
            [&] { return !d.p(0).cards.isEmpty() && d.p(1).cards.size() == cards1; });
        const QList<ZentaMatch::ScoreRow> rows = d->scores();
        QCOMPARE(rows[0].total, 6);
        QCOMPARE(rows[1].total, cards1 == 2 ? 6 : 7);
        QCOMPARE(d->winners(), expected);
    }

    void full_tie_shares_the_win() {
        Recorded d(8);
        d->start();
        const QString v0 = d.p(0).vector, v1 = d.p(1).vector;
        auto other = [&](const CardRecord& c) {
            // Neither seat doubles these cards, so two of them give 3 + 3 = 6 points and two right
            // answers to both. Points and right answers are then equal, and the win is shared.
            return c.vector != v0 && c.vector != v1 && c.valor == 3;
        };
        steer(
            d,
            [&](int seat, const CardRecord& c) {
                return seat < 2 && d.p(seat).cards.size() < 2 && other(c);
            },
            [&] { return d.p(0).cards.size() == 2 && d.p(1).cards.size() == 2; });
        QCOMPARE(d->scores()[0].total, 6);
        QCOMPARE(d->scores()[1].total, 6);
        QCOMPARE(d->winners(), (QList<int>{0, 1}));
        // The final event carries the same rows and winners.
        d->time_up();
        // Wrong answers cost no points, so playing out the round leaves the tie as it was.
        while (d->phase() == ZentaMatch::Phase::QUESTION)
            d.play(false);
        const QJsonObject fin = d.last("fin");
        QCOMPARE(fin.value("motivo").toString(), QString("tiempo"));
        QCOMPARE(fin.value("ganadores").toArray(), (QJsonArray{0, 1}));
        const QJsonArray rows = fin.value("puntajes").toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].toObject(), d->scores()[1].to_json());
        QCOMPARE(QStringList(rows[1].toObject().keys()),
                 (QStringList{"aciertos", "alto", "alto_de", "ayuda", "jugador", "legendarias",
                              "malware", "nombre", "total"}));
    }

    void negative_totals() {
        Recorded d(9);
        d->start();
        d->use_help(0);
        d.play(false);
        d->use_help(1);
        d.play(false);
        d->use_help(2);
        d.play(false);
        d->use_help(0);
        d.play(false);
        // Seat 0 has no help left and seat 2 still holds two stop cards.
        QCOMPARE(d->scores()[0].total, -2);
        QCOMPARE(d->winners(), (QList<int>{1, 2}));
    }

    // Random matches always end with one "fin", and what it says agrees with the state.
    void random_matches_end_properly() {
        for (qint64 seed = 0; seed < 150; ++seed) {
            Recorded d(seed, 3 + seed % 2, true);
            // The moves have their own generator, separate from the one seeded inside the match.
            // The clock runs out after 20 to 59 turns, depending on the seed.
            Rng rng(seed + 500);
            play_random(d, rng, 20 + static_cast<int>(seed % 40));
            QCOMPARE(d.count("fin"), 1);
            QCOMPARE(d.types().last(), QString("fin"));
            QVERIFY(d->finish_reason() == "tiempo" || d->finish_reason() == "mazo_agotado");
            int held = 0;
            for (const auto& p : d->players())
                held += p.cards.size();
            QCOMPARE(held, d->cards_won());
            // No card is ever lost: at the end each one is either held by a seat or back in the
            // deck, whatever mix of answers, steals, stops and timeouts was played.
            QCOMPARE(held + d->deck().size(), d->card_total());
            if (d->finish_reason() == "tiempo") {
                QCOMPARE(d.count("tiempo_general"), 1);
                // A match ended by time has finished its round, so the turn has already wrapped
                // round to seat 0.
                QCOMPARE(d.cur(), 0);
            }
            QVERIFY(d.count("legendaria") <= 1);
        }
    }

    // The same seed and the same moves give the same match, event for event.
    void seeded_match_is_pinned() {
        QByteArray first;
        // The first run sets the reference and the second must repeat it, which would expose any
        // state carried over between matches.
        for (int run = 0; run < 2; ++run) {
            Recorded d(2024, 4, true);
            Rng rng(77);
            play_random(d, rng, 40);
            const QByteArray text = transcript(d.events);
            if (run == 0)
                first = text;
            QCOMPARE(text, first);
        }
        // The digest also fixes the result across builds. It changes with the events' content or
        // order, with the random draws in the match, and with the moves made by play_random().
        QCOMPARE(digest(first), QByteArray("81f22dbcfe26a205ec88460b03a965720405fe75"));
    }
};

// The .moc include has to follow because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(TstZentaScoring)
#include "tst_zenta_match_scoring.moc"
