// Computer players: the trivia BotBrain and the duel PvpBot, alone and against each other.
#include "fixtures/engines/duel_helpers.h"
#include "fixtures/engines/trivia_helpers.h"
#include "server/bot_brain.h"
#include "server/pvp_bot.h"

#include <QSet>
#include <QTest>
#include <functional>
#include <vector>

namespace {

QJsonObject card(const QString& name, const QString& vector, int valor) {
    return QJsonObject{{"malware", name}, {"vector", vector}, {"valor", valor}};
}

// A duel view as PvpMatch::view_for gives it, with everything ready.
QJsonObject view(const QJsonArray& hand) {
    // Tests start from this view and override single keys. There is no vector_rival key, so the
    // rival's vector counts as not exposed until a test adds it.
    return QJsonObject{
        {"mano", hand},           {"carta_bloqueada", ""}, {"ataque_desactivado", false},
        {"av_listo", true},       {"roba_listo", true},    {"especial", "Loader"},
        {"comodin_usado", false}, {"cartas_rival", 4}};
}

// The expected moves below rest on these values: C (3) is the lowest card, D (4) the next lowest,
// B (7) the highest, and A (5) beats D among the two Web cards.
const QJsonArray HAND = {card("A", "Web", 5), card("B", "USB", 7), card("C", "Red", 3),
                         card("D", "Web", 4)};

// Counts the decisions' kinds over many calls.
QMap<QString, int> tally(int calls, const std::function<QString()>& decide) {
    // A kind that never came up has no entry, and value() then reads it as 0, which the callers
    // compare against.
    QMap<QString, int> out;
    for (int i = 0; i < calls; ++i)
        ++out[decide()];
    return out;
}

// Wins cards for the seats in `wanted` (seat -> number of cards) by answering right only for
// them; the others answer wrong. Stops on the turn of `stop_at`.
void deal_cards(trivia::Recorded& d, const QMap<int, int>& wanted, int stop_at) {
    auto done = [&] {
        for (auto it = wanted.begin(); it != wanted.end(); ++it)
            if (d.p(it.key()).cards.size() < it.value())
                return false;
        return true;
    };
    // Play goes on after the cards are won until the turn reaches stop_at, since the tests then
    // act for that seat. The guard ends the loop if the two conditions never meet.
    for (int guard = 0; guard < 3000 && (!done() || d.cur() != stop_at); ++guard) {
        const int s = d.cur();
        // With {{1, 2}}, seat 1 answers right while it holds fewer than two cards and wrong
        // afterwards; a seat not in the map has a target of 0 and so answers wrong from the start.
        d.play(d.p(s).cards.size() < wanted.value(s, 0));
    }
    QVERIFY(done());
    QCOMPARE(d.cur(), stop_at);
}

// Plays a trivia match with computer players in every seat, the way the lobby does: think,
// act, and the match clock runs on the think times.
void bots_play_trivia(trivia::Recorded& d, Rng& rng) {
    std::vector<BotBrain> bots;
    // Built in seat order, so the current seat number is also the index of its bot. They share one
    // generator, which makes the order of their calls part of the result.
    for (int s = 0; s < d->players().size(); ++s)
        bots.emplace_back(s, rng);
    d->start();
    // The match clock is kept here as a plain number and lowered by think times, so a whole match
    // runs without real waiting.
    double left = ZentaMatch::match_seconds(static_cast<int>(d->players().size()));
    while (d->phase() == ZentaMatch::Phase::QUESTION) {
        BotBrain& bot = bots[d.cur()];
        left -= bot.think_time(*d.m);
        // Time-up is reported once. It does not leave the loop: turns go on until the match itself
        // leaves the QUESTION phase.
        if (left <= 0 && !d->is_time_up())
            d->time_up();
        const QJsonObject action = bot.next_action(*d.m, left);
        const QString tipo = action.value("tipo").toString();
        // Stays false when the bot chose to answer and also when the match refused the selection,
        // so in both cases the bot answers and the turn still moves on.
        bool selected = false;
        if (tipo == "roba")
            selected = d->select_roba(bot.seat, action.value("objetivo").toInt(),
                                      action.value("posicion").toInt())
                           .value("ok")
                           .toBool();
        else if (tipo == "alto")
            selected = d->select_alto(bot.seat).value("ok").toBool();
        // Selecting only marks the action; it needs this confirm to be carried out, and a
        // selection that was accepted must also be confirmable.
        if (selected)
            QVERIFY(d->confirm(bot.seat).value("ok").toBool());
        else
            QVERIFY(d->answer(bot.seat, bot.next_answer(*d.m)).value("ok").toBool());
    }
}

// Two computer players duel; a refused move falls back to an attack with the first card.
void bots_play_duel(duel::Recorded& d, Rng& rng) {
    PvpBot bots[2] = {PvpBot(0, rng), PvpBot(1, rng)};
    d->start();
    while (d->phase() == PvpMatch::Phase::CHOOSING) {
        for (PvpBot& bot : bots) {
            // The first bot's move can take the match out of CHOOSING, and the second must not
            // commit then.
            if (d->phase() != PvpMatch::Phase::CHOOSING)
                break;
            const double wait = bot.think_time();
            QVERIFY(wait >= 2.0 && wait < 6.0);
            // The fallback's own result is not checked; it only gives the seat a second try with a
            // plain attack.
            if (!d->commit(bot.seat, bot.choose(*d.m)).value("ok").toBool())
                d->commit(bot.seat, duel::attack(d.p(bot.seat).hand.first().malware));
        }
        if (d->phase() == PvpMatch::Phase::CHOOSING)
            d->round_timeout();
    }
}

} // namespace

// Bot decisions are random, so the tests either force a case and expect the same move on every
// call, or count many calls and check shares within a tolerance. The generators have fixed seeds,
// which makes the counts repeat from run to run.
class TstBots : public QObject {
    Q_OBJECT
private slots:
    void names() {
        QCOMPARE(BotBrain::NAMES.size(), 30);
        // A set drops duplicates, so 30 entries here mean that all the names differ.
        QCOMPARE(QSet<QString>(BotBrain::NAMES.begin(), BotBrain::NAMES.end()).size(), 30);
        QCOMPARE(BotBrain::NAMES.first(), QString("Valeria"));
        QCOMPARE(BotBrain::NAMES.last(), QString("Luna"));
    }

    void skill_and_think_time() {
        Rng rng(1);
        trivia::Recorded d(1);
        for (int i = 0; i < 200; ++i) {
            // The skill is read straight after construction, so a new bot on each pass samples its
            // range; one bot would show a single value.
            BotBrain bot(0, rng);
            QVERIFY(bot.skill >= 0.55 && bot.skill < 0.68);
            const double before = bot.think_time(*d.m); // not started: an action delay
            QVERIFY(before >= 1.5 && before < 3.5);
        }
        d->start();
        BotBrain bot(0, rng);
        // With a question open the range is longer than before the start. The same bot is asked
        // again and again because the time is drawn on each call.
        for (int i = 0; i < 200; ++i) {
            const double t = bot.think_time(*d.m);
            QVERIFY(t >= 6.0 && t < 15.0);
        }
    }

    void card_points_data() {
        QTest::addColumn<QList<int>>("own");   // values of cards of the player's vector
        QTest::addColumn<QList<int>>("other"); // values of other cards
        QTest::addColumn<QStringList>("legendaries");
        QTest::addColumn<int>("points");
        // Cards of the player's own vector count double and others once: 7 gives 14, and 5 + 3
        // gives 8. In the last row 4 doubled is 8, so the legendary adds 9 to reach 17.
        QTest::newRow("nothing") << QList<int>{} << QList<int>{} << QStringList{} << 0;
        QTest::newRow("own vector twice") << QList<int>{7} << QList<int>{} << QStringList{} << 14;
        QTest::newRow("other vector once")
            << QList<int>{} << QList<int>{5, 3} << QStringList{} << 8;
        QTest::newRow("legendary at base")
            << QList<int>{4} << QList<int>{} << QStringList{"Loader"} << 17;
    }
    void card_points() {
        QFETCH(QList<int>, own);
        QFETCH(QList<int>, other);
        QFETCH(QStringList, legendaries);
        QFETCH(int, points);
        ZentaMatch::Player p;
        // Fixes which cards below count as own: the Web ones match this vector and the USB ones do
        // not.
        p.vector = "Web";
        for (int v : own)
            p.cards.append(CardRecord{"x", "Web", v});
        for (int v : other)
            p.cards.append(CardRecord{"y", "USB", v});
        p.legendaries = legendaries;
        QCOMPARE(BotBrain::card_points(p), points);
    }

    void never_steals_without_a_chance() {
        trivia::Recorded d(2);
        d->start();
        Rng rng(3);
        BotBrain bot(0, rng);
        // Nobody holds cards yet; the seat after it holds as much as it does (nothing): stops.
        const auto kinds =
            tally(400, [&] { return bot.next_action(*d.m, 10).value("tipo").toString(); });
        QCOMPARE(kinds.value("roba"), 0);
        // At 55 %, 400 calls give about 220 stops; the wide band leaves room for the spread of the
        // draws.
        QVERIFY(kinds.value("alto") > 150 && kinds.value("alto") < 290); // 55 %
    }

    void steal_needs_two_cards_unless_late_data() {
        QTest::addColumn<double>("seconds_left");
        QTest::addColumn<bool>("time_up");
        QTest::addColumn<bool>("steals");
        // The first two rows sit on either side of 150 seconds. The third has plenty of time left,
        // so only the time-up flag can allow its steal.
        QTest::newRow("151 s left") << 151.0 << false << false;
        QTest::newRow("149 s left") << 149.0 << false << true;
        QTest::newRow("time up") << 300.0 << true << true;
    }
    void steal_needs_two_cards_unless_late() {
        QFETCH(double, seconds_left);
        QFETCH(bool, time_up);
        QFETCH(bool, steals);
        trivia::Recorded d(4);
        d->start();
        // Seat 1 ends with exactly one card and the other seats with none, which leaves one
        // possible target and one possible position, 0. It is below the two cards otherwise
        // needed.
        deal_cards(d, {{1, 1}}, 0);
        if (time_up)
            d->time_up();
        Rng rng(5);
        BotBrain bot(0, rng);
        int stolen = 0;
        for (int i = 0; i < 300; ++i) {
            const QJsonObject a = bot.next_action(*d.m, seconds_left);
            if (a.value("tipo") == "roba") {
                ++stolen;
                QCOMPARE(a.value("objetivo").toInt(), 1);
                QCOMPARE(a.value("posicion").toInt(), 0);
            }
        }
        QCOMPARE(stolen > 0, steals);
        // 300 calls at 55 % give about 165 steals.
        if (steals)
            QVERIFY(stolen > 120 && stolen < 210); // 55 %
    }

    void steal_target_is_the_richest_then_the_lowest_seat() {
        // Seats 1 and 2 each hold two cards; the target is the one with more points, the
        // lower seat on equal points.
        for (qint64 seed = 0; seed < 30; ++seed) {
            trivia::Recorded d(seed);
            d->start();
            // Two cards each make both seats valid targets even at the 200 seconds used below,
            // where a seat with one card would not be.
            deal_cards(d, {{1, 2}, {2, 2}}, 0);
            const int p1 = BotBrain::card_points(d.p(1)), p2 = BotBrain::card_points(d.p(2));
            Rng rng(seed);
            BotBrain bot(0, rng);
            QSet<int> targets;
            for (int i = 0; i < 50; ++i) {
                const QJsonObject a = bot.next_action(*d.m, 200);
                if (a.value("tipo") == "roba") {
                    targets.insert(a.value("objetivo").toInt());
                    QVERIFY(a.value("posicion").toInt() >= 0 && a.value("posicion").toInt() < 2);
                }
            }
            // Comparing whole sets checks two things: at least one of the 50 calls was a steal,
            // and none of them went to another seat. With equal points p2 > p1 is false, so seat 1
            // is expected.
            QCOMPARE(targets, QSet<int>{p2 > p1 ? 2 : 1});
        }
    }

    void no_steal_or_stop_cards_left() {
        trivia::Recorded d(6, 4); // one stop and one steal card each
        d->start();
        deal_cards(d, {{1, 2}}, 0);
        // The steal card is spent first, while seat 1 holds cards to take; the stop card follows
        // on a later turn of seat 0.
        QVERIFY(d->select_roba(0, 1, 0).value("ok").toBool());
        d->confirm(0);
        // The other seats answer wrong so that they win no cards on the way back to seat 0.
        while (d.cur() != 0)
            d.play(false);
        QVERIFY(d->select_alto(0).value("ok").toBool());
        d->confirm(0);
        while (d.cur() != 0)
            d.play(false);
        Rng rng(7);
        BotBrain bot(0, rng);
        // Ten seconds left would otherwise favour a steal or a stop, as the tests above show, so
        // 300 plain answers come from having no action cards.
        const auto kinds =
            tally(300, [&] { return bot.next_action(*d.m, 10).value("tipo").toString(); });
        QCOMPARE(kinds.value("responder"), 300);
    }

    void no_stop_after_time_up_or_against_a_poorer_seat() {
        trivia::Recorded d(8);
        d->start();
        Rng rng(9);
        BotBrain bot(0, rng);
        d->time_up();
        // An equally empty table gave stops in about 55 % of calls before time-up; here there must
        // be none.
        auto kinds = tally(200, [&] { return bot.next_action(*d.m, 0).value("tipo").toString(); });
        QCOMPARE(kinds.value("alto"), 0);

        trivia::Recorded e(10);
        e->start();
        // The match goes back to seat 0 holding one card while the others hold none, so there is
        // neither a richer next seat to stop nor anything to steal.
        deal_cards(e, {{0, 1}}, 0); // seat 0 richer than seat 1
        BotBrain other(0, rng);
        kinds = tally(200, [&] { return other.next_action(*e.m, 299).value("tipo").toString(); });
        QCOMPARE(kinds.value("alto"), 0);
        QCOMPARE(kinds.value("roba"), 0);
    }

    void a_selected_action_means_answering() {
        trivia::Recorded d(11);
        d->start();
        // Selected but not confirmed, so the choice is still pending when the bot is asked.
        d->select_alto(0);
        Rng rng(12);
        BotBrain bot(0, rng);
        const auto kinds =
            tally(100, [&] { return bot.next_action(*d.m, 10).value("tipo").toString(); });
        QCOMPARE(kinds.value("responder"), 100);
    }

    void answers_right_as_often_as_its_skill() {
        trivia::Recorded d(13);
        d->start();
        Rng rng(14);
        BotBrain bot(0, rng);
        // Replaces the drawn skill with a known value, so the expected shares can be worked out.
        bot.skill = 0.6;
        const int right = d->question().correcta;
        QList<int> counts(4, 0);
        const int n = 20000;
        // The match is not advanced, so every draw answers the same question and the right index
        // stays valid.
        for (int i = 0; i < n; ++i)
            ++counts[bot.next_answer(*d.m)];
        QVERIFY(qAbs(counts[right] / double(n) - 0.6) < 0.02);
        // The remaining 0.4 must be spread evenly over the three wrong options, about 0.133 each.
        for (int k = 0; k < 4; ++k)
            if (k != right)
                QVERIFY(qAbs(counts[k] / double(n) - 0.4 / 3) < 0.015);
    }

    void duel_exposed_vector_attack() {
        Rng rng(15);
        PvpBot bot(1, rng);
        QJsonObject v = view(HAND);
        // A (5) is the stronger of the two Web cards. B (7) is higher but of another vector, so
        // the exposed vector must outweigh plain value.
        v.insert("vector_rival", "Web");
        for (int i = 0; i < 200; ++i)
            QCOMPARE(bot.choose_from_view(v), (QJsonObject{{"tipo", "ataque"}, {"carta", "A"}}));
        // No card of the exposed vector: the usual choice.
        v.insert("vector_rival", "Navegador");
        QSet<QString> kinds;
        for (int i = 0; i < 200; ++i)
            kinds.insert(bot.choose_from_view(v).value("tipo").toString());
        // The five kinds are attack, antivirus, swap, special and wildcard. The rarest has a share
        // of about 7.5 %, roughly 15 of 200 calls, so each one should turn up.
        QCOMPARE(kinds.size(), 5);
    }

    void duel_forced_cases_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QJsonObject>("expected");
        // With no playable card there is nothing to attack with or hand over, which leaves the
        // antivirus.
        QTest::newRow("only the blocked card")
            << QJsonObject{{"mano", QJsonArray{card("B", "USB", 7)}}, {"carta_bloqueada", "B"}}
            << QJsonObject{{"tipo", "av"}};
        QTest::newRow("attacks off, antivirus ready")
            << QJsonObject{{"ataque_desactivado", true}} << QJsonObject{{"tipo", "av"}};
        // Together with the row above this shows the order when attacks are off: antivirus first,
        // then the swap, then the special, and an empty move when none is left. One rival card
        // leaves only position 0.
        QTest::newRow("attacks off, swap ready")
            << QJsonObject{{"ataque_desactivado", true}, {"av_listo", false}, {"cartas_rival", 1}}
            << QJsonObject{{"tipo", "roba_rival"}, {"entrega", "C"}, {"posicion", 0}};
        // Position 0 is expected here too: an empty rival hand must not produce a position outside
        // the valid range or stop the move.
        QTest::newRow("attacks off, swap ready, rival hand empty")
            << QJsonObject{{"ataque_desactivado", true}, {"av_listo", false}, {"cartas_rival", 0}}
            << QJsonObject{{"tipo", "roba_rival"}, {"entrega", "C"}, {"posicion", 0}};
        QTest::newRow("attacks off, special left")
            << QJsonObject{{"ataque_desactivado", true}, {"av_listo", false}, {"roba_listo", false}}
            << QJsonObject{{"tipo", "especial"}, {"cartas", QJsonArray{"C"}}};
        QTest::newRow("attacks off, nothing ready") << QJsonObject{{"ataque_desactivado", true},
                                                                   {"av_listo", false},
                                                                   {"roba_listo", false},
                                                                   {"especial", ""}}
                                                    << QJsonObject{};
        QTest::newRow("blocked lowest card is never given")
            << QJsonObject{{"ataque_desactivado", true},
                           {"av_listo", false},
                           {"roba_listo", false},
                           {"carta_bloqueada", "C"}}
            << QJsonObject{{"tipo", "especial"}, {"cartas", QJsonArray{"D"}}};
    }
    void duel_forced_cases() {
        QFETCH(QJsonObject, changes);
        QFETCH(QJsonObject, expected);
        QJsonObject v = view(HAND);
        // insert() overwrites a key that is already there, so a row lists only what differs from
        // the fully ready view.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v.insert(it.key(), it.value());
        Rng rng(16);
        PvpBot bot(0, rng);
        // Repeated calls show that the move does not depend on a random draw.
        for (int i = 0; i < 50; ++i)
            QCOMPARE(bot.choose_from_view(v), expected);
    }

    // Outside the forced cases: special 20 %, antivirus 20 %, swap 10 %, and of the other half
    // the wildcard 15 %; the card given or played is always the lowest playable one.
    void duel_choice_shares() {
        Rng rng(17);
        PvpBot bot(0, rng);
        const QJsonObject v = view(HAND);
        QMap<QString, int> kinds;
        int best = 0, attacks = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const QJsonObject a = bot.choose_from_view(v);
            const QString tipo = a.value("tipo").toString();
            ++kinds[tipo];
            if (tipo == "especial")
                QCOMPARE(a.value("cartas").toArray(), QJsonArray{"C"});
            if (tipo == "roba_rival") {
                QCOMPARE(a.value("entrega").toString(), QString("C"));
                // The upper bound is the cartas_rival value of the view, 4.
                QVERIFY(a.value("posicion").toInt() >= 0 && a.value("posicion").toInt() < 4);
            }
            if (tipo == "ataque") {
                ++attacks;
                // Adds 1 when the attack uses B, the strongest card of the hand, and 0 otherwise.
                best += a.value("carta") == "B";
            }
        }
        auto share = [&](const char* k) { return kinds.value(k) / double(n); };
        QVERIFY(qAbs(share("especial") - 0.2) < 0.015);
        QVERIFY(qAbs(share("av") - 0.2) < 0.015);
        QVERIFY(qAbs(share("roba_rival") - 0.1) < 0.015);
        // 15 % of the half left after the other kinds is 0.075. Attacks keep 0.425, about 8500 of
        // the 20000 calls, and that count is the base of the next share.
        QVERIFY(qAbs(share("comodin") - 0.075) < 0.015);
        // The strongest card: 60 % by choice plus a quarter of the random 40 %.
        QVERIFY(qAbs(best / double(attacks) - 0.7) < 0.02);
    }

    void duel_bot_reads_its_own_view() {
        const qint64 seed = duel::seed_where([](const PvpMatch& m) {
            // The bot's hand holds a card of the rival's vector.
            for (const auto& c : m.players()[1].hand)
                if (c.vector == m.players()[0].vector)
                    return true;
            return false;
        });
        // A negative seed means that no deal met the condition, and the rest of the test would
        // then have nothing to check.
        QVERIFY(seed >= 0);
        duel::Recorded d(seed);
        d->start();
        Rng rng(18);
        PvpBot bot(1, rng);
        // Neither side attacks in this round; the wildcard is what reveals the rival's vector to
        // seat 1.
        d->commit(1, duel::wildcard());
        d->commit(0, duel::av());
        // Round 2: the rival's vector is exposed; the highest card of it is played.
        const QString rival_vector = d.p(0).vector;
        // Below any card value, so the first matching card is taken. The strict comparison keeps
        // the earlier card when two are equal.
        int top = -1;
        QString expected;
        for (const auto& c : d.p(1).hand)
            if (c.vector == rival_vector && c.valor > top) {
                top = c.valor;
                expected = c.malware;
            }
        QCOMPARE(bot.choose(*d.m), (QJsonObject{{"tipo", "ataque"}, {"carta", expected}}));
        // The bot is asked a second time for the same position; the exposed vector forces the
        // move, so it is the one just compared, and the match must accept it.
        QVERIFY(d->commit(1, bot.choose(*d.m)).value("ok").toBool());
    }

    void bots_finish_trivia_matches() {
        QSet<QString> reasons;
        int actions = 0;
        for (qint64 seed = 0; seed < 40; ++seed) {
            QByteArray first;
            for (int run = 0; run < 2; ++run) {
                // Even seeds play with 3 seats and odd ones with 4. The match and the generator
                // are rebuilt from the seed on each run, otherwise the second run could not repeat
                // the first.
                trivia::Recorded d(seed, 3 + seed % 2, true);
                Rng rng(seed);
                bots_play_trivia(d, rng);
                QCOMPARE(d->phase(), ZentaMatch::Phase::FINISHED);
                QCOMPARE(d.count("fin"), 1);
                reasons.insert(d->finish_reason());
                actions += d.count("alto") + d.count("roba");
                const QByteArray text = trivia::transcript(d.events);
                if (run == 0)
                    first = text;
                // On run 0 this compares the text with itself; run 1 is the real check that equal
                // seeds give an equal course of play.
                QCOMPARE(text, first);
            }
        }
        QVERIFY(reasons.contains("tiempo"));
        // Counted over 80 matches, as both runs of each of the 40 seeds add to the sum.
        QVERIFY(actions > 40); // they do play their action cards
    }

    void bots_play_on_the_packaged_bank() {
        const QuestionBank packaged = QuestionBank::load_from_file();
        QVERIFY2(packaged.is_valid(), qPrintable(packaged.errors().join('\n')));
        trivia::Recorded t(5, 4, true, packaged);
        // The duel below goes on with this same generator, so its course also depends on how many
        // draws the trivia match used.
        Rng rng(5);
        bots_play_trivia(t, rng);
        QCOMPARE(t.count("fin"), 1);
        QVERIFY(t.count("turno") > 10);
        // Duels are played only when the bank has this format; with another one the test ends
        // after the trivia match.
        if (packaged.format() == 5) {
            duel::Recorded d(5, packaged);
            bots_play_duel(d, rng);
            QCOMPARE(d.count("fin"), 1);
        }
    }

    void bots_finish_duels() {
        QSet<QString> reasons;
        for (qint64 seed = 0; seed < 60; ++seed) {
            QByteArray first;
            for (int run = 0; run < 2; ++run) {
                duel::Recorded d(seed);
                // Both runs of a seed get the same setting, so their transcripts stay comparable.
                if (seed % 2) // as an event room may set it: short enough to knock out
                    d->configure(15, 25);
                Rng rng(seed);
                bots_play_duel(d, rng);
                QCOMPARE(d->phase(), PvpMatch::Phase::FINISHED);
                QCOMPARE(d.count("fin"), 1);
                reasons.insert(d->finish_reason());
                const QByteArray text = duel::transcript(d.events);
                if (run == 0)
                    first = text;
                QCOMPARE(text, first);
            }
        }
        // Needs at least two different endings over all the duels; a failure prints the ones that
        // did occur.
        QVERIFY2(reasons.size() >= 2, qPrintable(QStringList(reasons.values()).join(",")));
    }
};

// Runs the tests with a core application, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstBots)
#include "tst_bots.moc"
