// Plays seeded trivia matches and duels to the end with random legal moves on one core and
// prints complete matches per second of each kind. A server of 1,000 players needs the
// engines to manage at least 2,000 of each per second.
#include "core/pvp_match.h"
#include "core/question_bank.h"
#include "core/zenta_match.h"
#include "tests/fixtures/engines/test_banks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {

// Measures how many complete trivia matches and duels the engines play per second of this thread's
// CPU time. measure() runs a play function in batches until the CPU budget is spent, passing a new
// match seed to each call and one shared generator for the moves. The play functions drive a match
// through its public calls until its phase says it is over, and return the number of events it
// emitted. Refused moves are part of the load, so the drivers need a way forward when nothing is
// accepted.
constexpr double MEASURE_SECONDS = 2.0;

// One trivia match with a simulated clock: each turn takes 2 to 30 s of match time.
qint64 play_trivia(const QuestionBank& bank, qint64 seed, Rng& rng) {
    // Even seeds give three players and odd seeds four, so a run mixes both table sizes evenly.
    ZentaMatch m(bank, QStringList{"Ana", "Beto", "Caro", "Dani"}.mid(0, 3 + seed % 2), seed);
    qint64 events = 0;
    // Connected before start(), so that events emitted while starting are counted too.
    QObject::connect(&m, &ZentaMatch::event,
                     [&events](const QString&, const QJsonObject&) { ++events; });
    m.start();
    double clock = 0;
    const double length = ZentaMatch::match_seconds(static_cast<int>(m.players().size()));
    while (m.phase() == ZentaMatch::Phase::QUESTION) {
        // Only this number advances; nothing waits, so a long match costs just the work of its
        // turns.
        clock += rng.randf_range(2.0, 30.0);
        if (clock >= length)
            m.time_up();
        const int s = m.current();
        // Draws 4 to 9 go straight to an answer. Help, or a card that cannot be played, leaves the
        // switch and is followed by an answer too, while a confirmed card or a timeout goes on to
        // the next pass.
        switch (rng.randi_range(0, 9)) {
        case 0:
            m.use_help(s);
            break;
        case 1:
            if (m.can_use_alto(s) && m.select_alto(s).value("ok").toBool()) {
                m.confirm(s);
                continue;
            }
            break;
        case 2:
            if (m.can_use_roba(s)) {
                // Tries the other seats in order with a random card slot and stops at the first
                // accepted choice. The inner break leaves just this loop, so the pending action is
                // checked afterwards to learn whether anything was selected.
                for (int v = 0; v < m.players().size(); ++v) {
                    if (v != s && !m.players()[v].cards.isEmpty()) {
                        const int slot =
                            static_cast<int>(rng.randi_range(0, m.players()[v].cards.size() - 1));
                        if (m.select_roba(s, v, slot).value("ok").toBool())
                            break;
                    }
                }
                if (!m.turn().accion.is_empty()) {
                    m.confirm(s);
                    continue;
                }
            }
            break;
        case 3:
            m.turn_timeout();
            continue;
        default:
            break;
        }
        m.answer(s, static_cast<int>(rng.randi_range(0, 3)));
    }
    return events;
}

// Proposes a move without checking that it is legal; commit() decides. Draws 4 and 5 both mean an
// attack, which makes it twice as likely as any other kind.
QJsonObject random_move(const PvpMatch& m, int seat, Rng& rng) {
    const auto& me = m.players()[seat];
    const QString card = me.hand.value(rng.randi_range(0, me.hand.size() - 1)).malware;
    switch (rng.randi_range(0, 5)) {
    case 0:
        return {{"tipo", "av"}};
    case 1:
        return {{"tipo", "comodin"}};
    case 2:
        return {{"tipo", "especial"}, {"cartas", QJsonArray{card}}};
    case 3:
        return {{"tipo", "roba_rival"},
                {"entrega", card},
                {"posicion", static_cast<int>(rng.randi_range(0, 3))}};
    default:
        return {{"tipo", "ataque"}, {"carta", card}};
    }
}

// Gives each seat up to six random proposals per round. The phase is tested again before the
// second seat because the first commit may change it. The timeout moves the round on when a seat
// had all its proposals refused, which would otherwise stall the loop.
qint64 play_duel(const QuestionBank& bank, qint64 seed, Rng& rng) {
    PvpMatch m(bank, {"Ana", "Beto"}, seed);
    qint64 events = 0;
    QObject::connect(&m, &PvpMatch::event,
                     [&events](const QString&, const QJsonObject&) { ++events; });
    m.start();
    while (m.phase() == PvpMatch::Phase::CHOOSING) {
        for (int s = 0; s < 2 && m.phase() == PvpMatch::Phase::CHOOSING; ++s) {
            (void)m.view_for(s); // what the server sends each seat every round
            for (int attempt = 0; attempt < 6; ++attempt)
                if (m.commit(s, random_move(m, s, rng)).value("ok").toBool())
                    break;
        }
        if (m.phase() == PvpMatch::Phase::CHOOSING)
            m.round_timeout();
    }
    return events;
}

// CPU time of this thread: the rate on one core, whatever else the machine is running.
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Both kinds start from the same generator seed, and match seeds count up from 0. The clock is
// read once per 50 matches, which keeps its cost small but lets the run overshoot the budget by up
// to one batch.
template <typename Play> void measure(const char* label, const QuestionBank& bank, Play play) {
    Rng rng(12345);
    qint64 matches = 0, events = 0;
    QElapsedTimer wall;
    wall.start();
    const double start = thread_seconds();
    while (thread_seconds() - start < MEASURE_SECONDS) {
        for (int k = 0; k < 50; ++k)
            events += play(bank, matches++, rng);
    }
    // Read again because of that overshoot: 5,000 matches in 2.5 s of CPU are 2,000 per second,
    // not 2,500.
    const double cpu = thread_seconds() - start;
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    std::printf("%-14s %8.0f complete matches/s of CPU  (%8.0f/s wall; %lld matches, %.1f "
                "events each)\n",
                label, static_cast<double>(matches) / cpu, static_cast<double>(matches) / elapsed,
                static_cast<long long>(matches),
                static_cast<double>(events) / static_cast<double>(matches));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QuestionBank bank = QuestionBank::load_from_file();
    const char* source = "packaged bank";
    // Falls back to the in-memory bank when the packaged one is invalid or not format 5, and
    // prints which was used, since rates from different banks are not comparable.
    if (!bank.is_valid() || bank.format() != 5) {
        bank = test_banks::bank();
        source = "in-memory test bank";
    }
    std::printf("bench_engines: one core, %s, %.0f s of CPU per kind\n", source, MEASURE_SECONDS);
    measure("trivia (3-4)", bank, play_trivia);
    measure("duel", bank, play_duel);
    return 0;
}
