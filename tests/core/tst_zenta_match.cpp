// Trivia engine: set-up, turn rules, answers, help, stop and steal cards, connections.
#include "fixtures/engines/trivia_helpers.h"

#include <QSet>
#include <QTest>
#include <functional>

using namespace trivia;

using Move = std::function<QJsonObject(ZentaMatch&, int seat)>;
// Registers the function type with Qt's meta-type system, so that QTest can store a Move in a data
// column and QFETCH can read it back. It has to stand before the first use of the type in
// addColumn.
Q_DECLARE_METATYPE(Move)

namespace {
// Gives an empty string when the reply has no "error" key, so comparing with "" checks that a move
// was accepted.
QString error_of(const QJsonObject& r) {
    return r.value("error").toString();
}

// One row per player move, shared by the tests that expect every move to be refused for the same
// reason. The arguments are fixed and may be wrong for the seat, such as seat 0 stealing from
// itself. The turn and phase checks must therefore come before the argument checks, or the tests
// would see another error. A new move on the match needs a row here to get the same coverage.
void add_moves() {
    QTest::addColumn<Move>("move");
    QTest::newRow("help") << Move([](ZentaMatch& m, int s) { return m.use_help(s); });
    QTest::newRow("answer") << Move([](ZentaMatch& m, int s) { return m.answer(s, 0); });
    QTest::newRow("stop") << Move([](ZentaMatch& m, int s) { return m.select_alto(s); });
    QTest::newRow("steal") << Move([](ZentaMatch& m, int s) { return m.select_roba(s, 0, 0); });
    QTest::newRow("confirm") << Move([](ZentaMatch& m, int s) { return m.confirm(s); });
    QTest::newRow("cancel") << Move([](ZentaMatch& m, int s) { return m.cancel_action(s); });
}

} // namespace

// Each test builds its own match, mostly through Recorded, whose arguments are the seed, the
// number of seats (3 when left out), a switch for the legendary chances and a question bank. The
// arrow reaches the match itself, `events` holds the emitted events as pairs of type and payload,
// and play() answers the current question right or wrong. Tests that check a slice of events note
// the list size first and compare from there.
class TstZentaMatch : public QObject {
    Q_OBJECT
private slots:
    void setup_failures_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<bool>("valid_bank");
        QTest::addColumn<QString>("error");
        QTest::newRow("two seats") << 2 << true << "se necesitan de 3 a 4 jugadores";
        QTest::newRow("five seats") << 5 << true << "se necesitan de 3 a 4 jugadores";
        QTest::newRow("invalid bank") << 3 << false << "el banco de preguntas no es válido";
    }
    void setup_failures() {
        QFETCH(int, seats);
        QFETCH(bool, valid_bank);
        QFETCH(QString, error);
        const QuestionBank b = valid_bank ? bank() : QuestionBank::from_data(QJsonArray{});
        // Five names in all, cut down to the wanted number of seats below.
        QStringList n = names(4) << "Eli";
        // The constructor reports the problem as a critical message, so the expectation must be
        // set before the match is built. QTest also fails the test if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("ZentaMatch: " + error));
        ZentaMatch m(b, n.mid(0, seats), 1);
        int events = 0;
        // Connected after construction, so this counts just the events caused by the calls below.
        // A match that failed its set-up must stay silent through the clock, the turn timer and
        // connection changes.
        connect(&m, &ZentaMatch::event, [&] { ++events; });
        QCOMPARE(m.setup_error(), error);
        QCOMPARE(m.phase(), ZentaMatch::Phase::FINISHED);
        QCOMPARE(m.finish_reason(), QString("configuracion_invalida"));
        QCOMPARE(error_of(m.start()), QString("no_se_puede_iniciar"));
        QCOMPARE(error_of(m.answer(0, 0)), QString("partida_terminada"));
        m.time_up();
        m.turn_timeout();
        m.set_connected(0, false);
        QCOMPARE(events, 0);
    }

    // The last three columns are the help, stop and steal cards each seat starts with. Three seats
    // get 2, 2 and 1, four seats get one of each. The format changes the deck size, not these
    // numbers.
    void setup_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("help");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("steal");
        QTest::newRow("3 seats") << 3 << 5 << 2 << 2 << 1;
        QTest::newRow("4 seats") << 4 << 5 << 1 << 1 << 1;
        QTest::newRow("4 seats, format 4") << 4 << 4 << 1 << 1 << 1;
    }
    void setup() {
        QFETCH(int, seats);
        QFETCH(int, format);
        QFETCH(int, help);
        QFETCH(int, stop);
        QFETCH(int, steal);
        const QuestionBank b = test_banks::bank(test_banks::format(format));
        QSet<QString> orders;
        // Several seeds are needed because a single shuffle may happen to keep the given order;
        // across the twelve, at least two orders must differ.
        for (qint64 seed = 0; seed < 12; ++seed) {
            ZentaMatch m(b, names(seats), seed);
            QVERIFY(m.setup_error().isEmpty());
            QCOMPARE(m.phase(), ZentaMatch::Phase::NOT_STARTED);
            QCOMPARE(m.current(), -1);
            QCOMPARE(m.round_number(), 0);
            QStringList seen;
            QSet<QString> vectors;
            for (const auto& p : m.players()) {
                seen << p.name;
                QVERIFY(b.vectors().contains(p.vector));
                vectors.insert(p.vector);
                QCOMPARE(p.ayuda, help);
                QCOMPARE(p.alto, stop);
                QCOMPARE(p.roba, steal);
                QVERIFY(p.connected);
            }
            orders.insert(seen.join(','));
            // A set as large as the number of seats means that no two seats share a vector. The
            // scoring relies on this, as a card counts double for its own vector.
            QCOMPARE(vectors.size(), seats);
            // Sorting undoes the shuffle, which shows that no name was lost or repeated. It works
            // because names() gives its list in sorted order.
            seen.sort();
            QCOMPARE(seen, names(seats));
            QCOMPARE(m.deck().size(), format == 5 ? 28 : 20);
            QCOMPARE(m.card_total(), m.deck().size());
            QCOMPARE(m.index_of(m.players()[1].name), 1);
            QCOMPARE(m.index_of("Nadie"), -1);
            QCOMPARE(m.legendary_chances().size(), 5);
            QCOMPARE(m.legendary_chances()[0].first, QuestionBank::LEGENDARIES[0]);
            // One chance of 0.006 and four of 0.002 add up to 0.014 per turn.
            for (const auto& c : m.legendary_chances())
                QCOMPARE(c.second, c.first == "Fileless" ? 0.006 : 0.002);
        }
        QVERIFY(orders.size() > 1); // the seat order is shuffled
        test_banks::Options plain;
        plain.legendaries = false;
        ZentaMatch m(test_banks::bank(plain), names(3), 1);
        QVERIFY(m.legendary_chances().isEmpty());
    }

    void start_emits_and_begins() {
        Recorded d(1);
        QVERIFY(d->start().value("ok").toBool());
        // The round is announced before the first turn, and clients get the seats before either of
        // them.
        QCOMPARE(d.types(), (QStringList{"partida_iniciada", "ronda", "turno"}));
        const QJsonArray seats = d.events[0].second.value("jugadores").toArray();
        QCOMPARE(seats.size(), 3);
        QCOMPARE(seats[2].toObject(),
                 (QJsonObject{{"nombre", d.p(2).name}, {"vector", d.p(2).vector}}));
        QCOMPARE(d.events[1].second, (QJsonObject{{"numero", 1}}));
        QCOMPARE(d.events[2].second.value("jugador").toInt(), 0);
        QCOMPARE(d.events[2].second.value("pregunta").toObject(), d->public_question());
        QCOMPARE(d->phase(), ZentaMatch::Phase::QUESTION);
        QCOMPARE(d->current(), 0);
        QCOMPARE(d->round_number(), 1);
        // One of the 28 cards has left the deck to become the question of seat 0.
        QCOMPARE(d->deck().size(), 27);
        QCOMPARE(error_of(d->start()), QString("no_se_puede_iniciar"));
        QVERIFY(d->phase() == ZentaMatch::Phase::QUESTION);
    }

    // The public question carries no option ids and no right answer.
    void public_question_hides_the_answer() {
        Recorded d(2);
        // Empty until a question is open; it is empty again once the match has finished.
        QVERIFY(d->public_question().isEmpty());
        d->start();
        for (int turn = 0; turn < 30 && d->phase() == ZentaMatch::Phase::QUESTION; ++turn) {
            const QJsonObject q = d->public_question();
            // QJsonObject keeps its keys sorted, so the expected list is in alphabetical order. An
            // added key fails here, which forces a decision on whether players may see it.
            QCOMPARE(QStringList(q.keys()),
                     (QStringList{"legendaria", "malware", "opciones", "valor", "vector"}));
            const QByteArray text = QJsonDocument(q).toJson(QJsonDocument::Compact);
            // The id of a right option contains "/ok", so a single leaked id would give the answer
            // away. The search runs over the whole serialized text to catch an id in any field.
            for (const QuestionOption& o : d->question().opciones) {
                QVERIFY(!text.contains(o.id.toUtf8()));
                QVERIFY(q.value("opciones").toArray().contains(o.texto));
            }
            QCOMPARE(q.value("valor").toInt(), d->turn().carta.valor);
            QCOMPARE(q.value("vector").toString(), d->turn().carta.vector);
            QCOMPARE(d.last("turno").value("pregunta").toObject(), q);
            // Alternates right and wrong answers, so questions are checked both after a card was
            // won and after one went back to the deck.
            d.play(turn % 2 == 0);
        }
    }

    void before_start_data() { add_moves(); }
    void before_start() {
        QFETCH(Move, move);
        Recorded d(3);
        // Seat -1 matters here: current() is also -1 before the start, so comparing the two
        // numbers is not enough to refuse the move.
        for (int seat = -1; seat < 4; ++seat)
            QCOMPARE(error_of(move(*d.m, seat)), QString("no_es_tu_turno"));
        QVERIFY(d.events.isEmpty());
    }

    void not_your_turn_data() { add_moves(); }
    void not_your_turn() {
        QFETCH(Move, move);
        Recorded d(4);
        d->start();
        const qsizetype before = d.events.size();
        // Seat 0 is to move. Seats 1 and 2 exist but must wait, while 7 and -1 do not exist; all
        // four get the same error and no event is emitted.
        for (int seat : {1, 2, 7, -1})
            QCOMPARE(error_of(move(*d.m, seat)), QString("no_es_tu_turno"));
        QCOMPARE(d.events.size(), before);
    }

    void after_the_end_data() { add_moves(); }
    void after_the_end() {
        QFETCH(Move, move);
        Recorded d(5);
        d->start();
        // The clock alone does not end the match; the round is played out first. Wrong answers do
        // that without emptying the deck.
        d->time_up();
        while (d->phase() != ZentaMatch::Phase::FINISHED)
            d.play(false);
        QCOMPARE(error_of(move(*d.m, d.cur())), QString("partida_terminada"));
    }

    void answer_right_wins_the_card() {
        Recorded d(6);
        d->start();
        // The card and the right index must be read before play(), which moves the match on to the
        // next question.
        const CardRecord card = d->turn().carta;
        const int right = d.right();
        const QJsonObject r = d.play(true);
        QCOMPARE(r, (QJsonObject{{"ok", true}, {"correcta", true}, {"indice_correcto", right}}));
        QCOMPARE(d.p(0).cards, QList<CardRecord>{card});
        QCOMPARE(d.p(0).correct_answers, 1);
        QCOMPARE(d.p(0).answers, 1);
        QCOMPARE(d.p(0).answer_log.size(), 1);
        QCOMPARE(
            d.p(0).answer_log[0].to_json(),
            (QJsonObject{{"malware", card.malware}, {"vector", card.vector}, {"correcta", true}}));
        QCOMPARE(d->cards_won(), 1);
        // From 28 cards, one was won by seat 0 and one is now drawn for seat 1.
        QCOMPARE(d->deck().size(), 26);
        // The first three events come from start(), so the answer begins at index 3.
        QCOMPARE(d.types(3), (QStringList{"respuesta", "fin_turno", "turno"}));
        QCOMPARE(d.events[3].second, (QJsonObject{{"jugador", 0},
                                                  {"opcion", right},
                                                  {"correcta", true},
                                                  {"indice_correcto", right}}));
        QCOMPARE(d.events[4].second, (QJsonObject{{"jugador", 0}}));
        QCOMPARE(d->current(), 1);
    }

    void answer_wrong_puts_the_card_back() {
        Recorded d(7);
        d->start();
        const CardRecord card = d->turn().carta;
        // Options run from 0 to 3. An index outside that range leaves the turn open and is not
        // counted: after the real answer below, `answers` is 1 and not 3.
        QCOMPARE(d->answer(0, 4).value("error").toString(), QString("opcion_invalida"));
        QCOMPARE(d->answer(0, -1).value("error").toString(), QString("opcion_invalida"));
        const QJsonObject r = d.play(false);
        QCOMPARE(r.value("correcta").toBool(), false);
        QVERIFY(d.p(0).cards.isEmpty());
        QCOMPARE(d.p(0).answers, 1);
        QCOMPARE(d.p(0).correct_answers, 0);
        QCOMPARE(d->cards_won(), 0);
        // Back in the deck (the next turn has drawn one card again).
        QCOMPARE(d->deck().size() + 1, 28);
        QVERIFY(d->deck().contains(card) || d->turn().carta == card);
    }

    // A card put back may come up on the very next turn, or lie anywhere below.
    void card_put_back_anywhere() {
        // With 200 seeds, at least one card must return at once, and fewer than half may do so.
        // Always putting the card on top would leave `later` at 0, and always putting it at the
        // bottom would leave `next` at 0.
        int next = 0, later = 0;
        for (qint64 seed = 0; seed < 200; ++seed) {
            Recorded d(seed);
            d->start();
            const CardRecord card = d->turn().carta;
            d.play(false);
            (d->turn().carta == card ? next : later)++;
        }
        QVERIFY2(next > 0 && later > next, qPrintable(QString("%1/%2").arg(next).arg(later)));
    }

    void help_card() {
        Recorded d(8);
        d->start();
        const QJsonObject r = d->use_help(0);
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("pista").toString(), "Pista sobre " + d->question().malware);
        QCOMPARE(r.value("imagen").toString(), QString());
        // Three seats start with two help cards each, so one is left. The flag on the turn, not
        // this number, blocks a second use below.
        QCOMPARE(d.p(0).ayuda, 1);
        QVERIFY(d->turn().ayuda);
        QCOMPARE(d.last("ayuda"),
                 (QJsonObject{{"jugador", 0}, {"pista", r.value("pista")}, {"imagen", ""}}));
        // Once per turn, even with a card left.
        QCOMPARE(error_of(d->use_help(0)), QString("ya_uso_ayuda"));
        QCOMPARE(d.p(0).ayuda, 1);
        d.play(true);
        // The flag belongs to the turn, so the next seat starts with it cleared.
        QVERIFY(!d->turn().ayuda);
    }

    void help_without_cards() {
        Recorded d(9, 4); // one help card each
        d->start();
        QVERIFY(d->use_help(0).value("ok").toBool());
        // Four wrong answers bring the turn back to seat 0. The once-per-turn flag is cleared by
        // then, so the refusal below comes from having no cards and not from a repeated use.
        for (int k = 0; k < 4; ++k)
            d.play(false);
        QCOMPARE(d.cur(), 0);
        QCOMPARE(error_of(d->use_help(0)), QString("sin_cartas"));
    }

    void help_falls_back_to_definition_help() {
        test_banks::Options o;
        o.hints = false;
        Recorded d(10, 3, false, test_banks::bank(o));
        d->start();
        // The fallback text depends on which right option was dealt. An id ending in "/ok2" gives
        // k = "2", and the hint must then start with "Ayuda 2 de".
        const QString id = d->question().opciones[d.right()].id; // "<card>/ok<k>"
        const QString k = id.section("/ok", 1);
        QCOMPARE(d->use_help(0).value("pista").toString(),
                 QString("Ayuda %1 de %2").arg(k, d->question().malware));
    }

    void help_without_hints() {
        test_banks::Options o;
        o.hints = false;
        o.help = false;
        Recorded d(11, 3, false, test_banks::bank(o));
        d->start();
        QCOMPARE(error_of(d->use_help(0)), QString("sin_pistas"));
        // A refused help costs nothing: both cards remain and the turn is not marked as helped.
        QCOMPARE(d.p(0).ayuda, 2);
        QVERIFY(!d->turn().ayuda);
    }

    // A stop takes two steps. select_alto() names the next connected seat as the target and stores
    // the action in the turn; confirm() spends the card, ends the turn without an answer and makes
    // the target lose its next turn.
    void stop_card() {
        Recorded d(12);
        d->start();
        QVERIFY(d->can_use_alto(0));
        QCOMPARE(d->select_alto(0), (QJsonObject{{"ok", true}, {"objetivo", 1}}));
        QCOMPARE(d->turn().accion.tipo, QString("alto"));
        QCOMPARE(d.p(0).alto, 2); // nothing spent yet
        const CardRecord card = d->turn().carta;
        const qsizetype from = d.events.size();
        QCOMPARE(d->confirm(0), (QJsonObject{{"ok", true}, {"alto", 1}}));
        QCOMPARE(d.p(0).alto, 1);
        QCOMPARE(d.p(0).answers, 0);
        // The skip happens inside the same confirm() call, between the end of this turn and the
        // start of seat 2's turn.
        QCOMPARE(d.types(from), (QStringList{"alto", "fin_turno", "turno_saltado", "turno"}));
        QCOMPARE(d.events[from].second, (QJsonObject{{"jugador", 0}, {"objetivo", 1}}));
        QCOMPARE(d.events[from + 2].second, (QJsonObject{{"jugador", 1}, {"motivo", "alto"}}));
        QCOMPARE(d.cur(), 2);
        // The skip mark is used up as soon as the seat is passed over, so seat 1 plays as usual in
        // the next round.
        QVERIFY(!d.p(1).skip_next);
        QVERIFY(d->deck().contains(card) || d->turn().carta == card);
        // The unanswered card went back, making 28 again, and one was drawn for seat 2.
        QCOMPARE(d->deck().size(), 27);
    }

    // Answering with a stop selected simply discards it. The card is kept, no "alto" event is sent
    // and seat 1 plays next.
    void answer_replaces_a_selected_stop() {
        Recorded d(13);
        d->start();
        d->select_alto(0);
        d.play(true);
        QCOMPARE(d.p(0).alto, 2);
        QVERIFY(!d.p(1).skip_next);
        QCOMPARE(d.cur(), 1);
        QCOMPARE(d.count("alto"), 0);
    }

    void cancel_clears_the_selection() {
        Recorded d(14);
        d->start();
        // confirm() needs a stored action. Without one it is refused and the turn goes on, both
        // before a selection and after a cancelled one.
        QCOMPARE(error_of(d->confirm(0)), QString("sin_accion"));
        d->select_alto(0);
        QVERIFY(d->cancel_action(0).value("ok").toBool());
        QVERIFY(d->turn().accion.is_empty());
        QCOMPARE(error_of(d->confirm(0)), QString("sin_accion"));
        QCOMPARE(d.cur(), 0);
    }

    // The end of the match clock removes a stop that was selected but not confirmed, and forbids
    // new ones. No card is lost by it.
    void time_up_drops_the_stop() {
        Recorded d(15);
        d->start();
        d->select_alto(0);
        d->time_up();
        QVERIFY(d->turn().accion.is_empty());
        QCOMPARE(error_of(d->confirm(0)), QString("sin_accion"));
        QVERIFY(!d->can_use_alto(0));
        QCOMPARE(error_of(d->select_alto(0)), QString("alto_no_permitido"));
        QCOMPARE(d.p(0).alto, 2);
    }

    void stop_follows_the_connected_seats() {
        Recorded d(16, 4);
        d->start();
        d->select_alto(0);
        d->set_connected(1, false);
        // The target is worked out again at confirmation. Seat 1 was chosen, but it has left
        // since, so the stop now falls on seat 2 and seat 3 plays next.
        QCOMPARE(d->confirm(0).value("alto").toInt(), 2);
        QVERIFY(d.p(2).skip_next == false); // its turn was skipped at once
        QCOMPARE(d.last("turno_saltado"), (QJsonObject{{"jugador", 2}, {"motivo", "alto"}}));
        QCOMPARE(d.cur(), 3);

        // Here both rivals leave after the selection, so no target remains. The confirmation is
        // refused, the stored action is dropped and the card is kept.
        Recorded e(17);
        e->start();
        QCOMPARE(e->select_alto(0).value("objetivo").toInt(), 1);
        e->set_connected(1, false);
        e->set_connected(2, false);
        QCOMPARE(error_of(e->confirm(0)), QString("alto_no_permitido"));
        QVERIFY(e->turn().accion.is_empty());
        QCOMPARE(e.p(0).alto, 2);
        QCOMPARE(e.cur(), 0); // the turn goes on
        QVERIFY(e.play(true).value("ok").toBool());
        // Alone now: its next turn comes at once, the others are passed over.
        QCOMPARE(e.types(e.events.size() - 5),
                 (QStringList{"fin_turno", "turno_saltado", "turno_saltado", "ronda", "turno"}));
        QCOMPARE(e.last("turno_saltado").value("motivo").toString(), QString("desconectado"));
        QCOMPARE(e.cur(), 0);
    }

    void stop_without_cards() {
        Recorded d(18, 4); // one stop card each
        d->start();
        d->select_alto(0);
        d->confirm(0); // seat 1 is skipped
        d.play(false); // seat 2
        d.play(false); // seat 3
        QCOMPARE(d.cur(), 0);
        // Having no stop cards gives the same error as a stop after the clock has run out, unlike
        // help and steal, which report "sin_cartas".
        QVERIFY(!d->can_use_alto(0));
        QCOMPARE(error_of(d->select_alto(0)), QString("alto_no_permitido"));
    }

    void steal_refusals_data() {
        QTest::addColumn<int>("victim");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("error");
        QTest::newRow("itself") << 0 << 0 << "rival_invalido";
        QTest::newRow("out of range") << 3 << 0 << "rival_invalido";
        QTest::newRow("negative") << -1 << 0 << "rival_invalido";
        // The rival is checked before the slot: a seat with no cards is an invalid rival, not a
        // bad position.
        QTest::newRow("no cards") << 2 << 0 << "rival_invalido";
        QTest::newRow("slot too big") << 1 << 1 << "posicion_invalida";
        QTest::newRow("slot negative") << 1 << -1 << "posicion_invalida";
        // An empty error means that the steal is accepted.
        QTest::newRow("valid") << 1 << 0 << "";
    }
    void steal_refusals() {
        QFETCH(int, victim);
        QFETCH(int, slot);
        QFETCH(QString, error);
        Recorded d(19);
        d->start();
        d.play(false); // seat 0
        d.play(true);  // seat 1 wins one card
        d.play(false); // seat 2
        QCOMPARE(d.cur(), 0);
        QCOMPARE(d.p(1).cards.size(), 1);
        QVERIFY(d->can_use_roba(0));
        QCOMPARE(error_of(d->select_roba(0, victim, slot)), error);
        // The action is stored exactly when the selection was accepted, so a refused one leaves
        // nothing that confirm() could carry out.
        QCOMPARE(d->turn().accion.is_empty(), !error.isEmpty());
    }

    void steal_without_cards_or_targets() {
        Recorded d(20);
        d->start();
        QVERIFY(!d->can_use_roba(0)); // nobody holds a card
        d.play(true);
        QVERIFY(d->can_use_roba(1));
        QVERIFY(d->select_roba(1, 0, 0).value("ok").toBool());
        QVERIFY(d->confirm(1).value("ok").toBool()); // seat 1 spends its only steal card
        // Seats 2 and 0 answer wrong, which brings the turn back to seat 1.
        d.play(false);
        d.play(false);
        QCOMPARE(d.cur(), 1);
        QVERIFY(!d->can_use_roba(1));
        // Seat 0 has no cards left either, so the error shows that the thief's own steal cards are
        // checked before the rival.
        QCOMPARE(error_of(d->select_roba(1, 0, 0)), QString("sin_cartas"));
    }

    void steal_card() {
        Recorded d(21);
        d->start();
        const CardRecord won = d->turn().carta;
        d.play(true); // seat 0 wins a card
        // The thief's own question is given up by a steal, so its card must return to the deck. It
        // is read now because confirm() moves on to the next turn.
        const CardRecord turn_card = d->turn().carta;
        QVERIFY(d->select_roba(1, 0, 0).value("ok").toBool());
        QCOMPARE(d.p(1).roba, 1); // nothing spent yet
        const qsizetype from = d.events.size();
        // The reply and the event both name the card that changed hands.
        QCOMPARE(d->confirm(1), (QJsonObject{{"ok", true}, {"carta", won.malware}}));
        QCOMPARE(d.types(from), (QStringList{"roba", "fin_turno", "turno"}));
        QCOMPARE(d.events[from].second,
                 (QJsonObject{{"jugador", 1}, {"objetivo", 0}, {"carta", won.malware}}));
        QVERIFY(d.p(0).cards.isEmpty());
        QCOMPARE(d.p(1).cards, QList<CardRecord>{won});
        QCOMPARE(d.p(1).roba, 0);
        QCOMPARE(d->cards_won(), 1); // a steal moves a card, it wins none
        QVERIFY(d->deck().contains(turn_card) || d->turn().carta == turn_card);
    }

    // A face-down slot may hide any of the victim's cards.
    void steal_slot_takes_any_card() {
        QSet<QString> taken;
        for (qint64 seed = 0; seed < 60; ++seed) {
            Recorded d(seed);
            d->start();
            // Seat 0 wins three cards; the others answer wrong.
            for (int guard = 0; d.p(0).cards.size() < 3 && guard < 300; ++guard)
                d.play(d.cur() == 0);
            // Wrong answers pass the turn on without changing who holds what, so seat 0 still has
            // three cards when seat 1 is to move.
            while (d.cur() != 1)
                d.play(false);
            QCOMPARE(d.p(0).cards.size(), 3);
            QVERIFY(d->select_roba(1, 0, 2).value("ok").toBool());
            // The real index is drawn when the steal is selected and kept in the action. It has to
            // be read before a confirmation ends the turn.
            const int index = d->turn().accion.indice;
            QVERIFY(index >= 0 && index < 3);
            taken.insert(QString::number(index));
        }
        // The same slot, 2, was asked for with every seed, yet indices 0, 1 and 2 all turned up.
        // The slot number therefore does not tell the thief which card it will get.
        QCOMPARE(taken.size(), 3);
    }

    void current_seat_disconnects() {
        Recorded d(22);
        d->start();
        const qsizetype from = d.events.size();
        d->set_connected(0, false);
        // Leaving during one's own turn closes it like an expired turn timer, and counts as a
        // timeout, so the others need not wait. The connection change is reported first.
        QCOMPARE(d.types(from), (QStringList{"conexion", "tiempo_agotado", "fin_turno", "turno"}));
        QCOMPARE(d.events[from].second, (QJsonObject{{"jugador", 0}, {"conectado", false}}));
        QCOMPARE(d.events[from + 1].second, (QJsonObject{{"jugador", 0}, {"respondio", false}}));
        QCOMPARE(d.p(0).timeouts, 1);
        QCOMPARE(d.cur(), 1);
        d->set_connected(0, false); // no change, no event
        QCOMPARE(d.count("conexion"), 1);
        d.play(false);
        d.play(false);
        // The new round is announced before the absent seat 0 is passed over, so the skip belongs
        // to the round in which it happens.
        QCOMPARE(d.types(d.events.size() - 3), (QStringList{"ronda", "turno_saltado", "turno"}));
        QCOMPARE(d.cur(), 1);
        d->set_connected(0, true);
        QCOMPARE(d.last("conexion"), (QJsonObject{{"jugador", 0}, {"conectado", true}}));
        QCOMPARE(d.cur(), 1); // another seat's connection leaves the turn alone
    }

    void turn_timeout() {
        Recorded d(23);
        d->turn_timeout(); // before the start: nothing
        QVERIFY(d.events.isEmpty());
        d->start();
        d->select_alto(0);
        const CardRecord card = d->turn().carta;
        const qsizetype from = d.events.size();
        // An expired turn drops the selected stop without spending it, puts the card back and
        // passes the turn on.
        d->turn_timeout();
        QCOMPARE(d.types(from), (QStringList{"tiempo_agotado", "fin_turno", "turno"}));
        QCOMPARE(d.p(0).timeouts, 1);
        QCOMPARE(d.p(0).alto, 2);
        QVERIFY(!d.p(1).skip_next);
        QVERIFY(d->deck().contains(card) || d->turn().carta == card);
    }

    void nobody_left() {
        Recorded d(24);
        d->start();
        // Seats 1 and 2 are not to move, so their leaving sends just a connection event. Seat 0
        // goes last: its open turn is closed first, and with no connected seat left the match ends
        // instead of starting another turn.
        d->set_connected(1, false);
        d->set_connected(2, false);
        d->set_connected(0, false);
        QCOMPARE(d->phase(), ZentaMatch::Phase::FINISHED);
        QCOMPARE(d->finish_reason(), QString("sin_jugadores"));
        QCOMPARE(d.types(d.events.size() - 4),
                 (QStringList{"conexion", "tiempo_agotado", "fin_turno", "fin"}));
        QCOMPARE(d.last("fin").value("motivo").toString(), QString("sin_jugadores"));
        d->set_connected(0, true); // finished: ignored
        QCOMPARE(d.count("conexion"), 3);
        QVERIFY(d->public_question().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstZentaMatch)
#include "tst_zenta_match.moc"
