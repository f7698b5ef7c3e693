/*
 * Checks the question generator against a small fixture bank and, in the last test, against the
 * packaged one. Tests that draw questions build their own generator with a fixed seed, so results
 * repeat and no generator state passes between tests. Within a test that state matters: earlier
 * draws influence later questions, hints and slot counts, so the order of calls is part of what is
 * tested. Questions are reduced to strings, either with the display order or without it, so that
 * draws can be compared and collected in sets.
 */
#include "core/question_generator.h"

#include <QSet>
#include <QTest>

namespace {

// The file is read once, on the first call; later calls return copies of the same loaded bank, so
// tests can ask for it freely.
QuestionBank fixture_bank() {
    // Not a full bank (too few cards), but every entry in it is accepted.
    static const QuestionBank bank = QuestionBank::load_from_file(
        QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/bank/generador.json"));
    return bank;
}

// The question as one line: right slot, then the option ids in display order.
QString describe(const Question& q) {
    QStringList ids;
    for (const QuestionOption& o : q.opciones)
        ids.append(o.id);
    return QString::number(q.correcta) + QLatin1Char(':') + ids.join(QLatin1Char(','));
}

// Key for what was asked regardless of where it was shown: the right id first, then the wrong ids
// sorted. Shuffling the slots leaves the key unchanged, while swapping one distractor changes it.
QString combination(const Question& q) {
    QStringList wrong;
    for (int i = 0; i < q.opciones.size(); ++i)
        if (i != q.correcta)
            wrong.append(q.opciones.at(i).id);
    wrong.sort();
    return q.opciones.at(q.correcta).id + QLatin1Char('|') + wrong.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies rows to
// the slot of the same name, which then runs once per row.
class TstQuestionGenerator : public QObject {
    Q_OBJECT
private slots:
    void fixture_entries_accepted() {
        const QuestionBank bank = fixture_bank();
        QCOMPARE(bank.concepts().size(), 1);
        // The list comparison is ordered, so the names must also come back in this sequence.
        QCOMPARE(bank.legendary_names(),
                 (QStringList{"Fileless", "Clipper", "Jackware", "Loader", "AV Killer"}));
    }

    // Pinned draws: a change to the order of the draws or to the algorithm changes every
    // seeded match, and must be deliberate.
    void seeded_questions_are_pinned() {
        QuestionGenerator gen(fixture_bank(), 2024);
        QStringList got;
        for (int i = 0; i < 4; ++i)
            got.append(describe(gen.generate("Gusano")));
        got.append(describe(gen.generate("Jackware")));
        // In "3:g-d3,g-d1,g-d0,g-k3" the right slot is 3, counted from 0, so g-k3 is the right
        // option. The Jackware draw comes fifth on the same generator, so its result depends on
        // the four before it.
        QCOMPARE(got, (QStringList{"3:g-d3,g-d1,g-d0,g-k3", "0:g-k1,g-d1,g-d4,g-d5",
                                   "1:g-d4,g-k3,g-d1,g-d2", "3:g-d0,g-d6,g-d2,g-k4",
                                   "1:j-a3,j-k0,j-b,j-a1"}));
        // Drawn after the five questions; moving this call earlier could change both this hint and
        // the pinned list.
        QCOMPARE(gen.pick_hint("Gusano").id, QString("g-p0"));
    }

    void same_seed_same_questions() {
        QuestionGenerator a(fixture_bank(), 99), b(fixture_bank(), 99), c(fixture_bank(), 100);
        bool differs = false;
        for (int i = 0; i < 30; ++i) {
            // Two Gusano questions, then one Clipper, so the match also covers switching between
            // names.
            const QString name = i % 3 == 2 ? QStringLiteral("Clipper") : QStringLiteral("Gusano");
            const Question qa = a.generate(name);
            const Question qb = b.generate(name);
            QCOMPARE(describe(qa), describe(qb));
            QCOMPARE(qa.desviacion, qb.desviacion);
            // Hints are interleaved with questions to show that both generators stay in step when
            // the two kinds of draw are mixed.
            QCOMPARE(a.pick_hint(name, qa.opciones.at(qa.correcta).id).id,
                     b.pick_hint(name, qb.opciones.at(qb.correcta).id).id);
            // Once a difference is found, the short circuit stops drawing from c; one differing
            // question is enough.
            differs = differs || describe(qa) != describe(c.generate(name));
        }
        QVERIFY(differs);
    }

    void question_shape() {
        QuestionGenerator gen(fixture_bank(), 5);
        const BankEntry& entry = fixture_bank().concept_entry("Gusano");
        QSet<QString> correct_ids, wrong_ids;
        for (const BankDefinition& d : entry.correctas)
            correct_ids.insert(d.id);
        for (const BankDistractor& d : entry.distractores)
            wrong_ids.insert(d.id);
        for (int i = 0; i < 40; ++i) {
            const Question q = gen.generate("Gusano");
            QCOMPARE(q.malware, QString("Gusano"));
            QCOMPARE(q.opciones.size(), QuestionGenerator::OPTIONS);
            QVERIFY(q.correcta >= 0 && q.correcta < 4);
            QSet<QString> seen;
            for (int k = 0; k < 4; ++k) {
                const QString id = q.opciones.at(k).id;
                QVERIFY(!seen.contains(id));
                seen.insert(id);
                QVERIFY(k == q.correcta ? correct_ids.contains(id) : wrong_ids.contains(id));
            }
            // The deviation stored in the question must equal the one recomputed from its options
            // in their final slots.
            QCOMPARE(q.desviacion, QuestionGenerator::length_deviation(q.opciones, q.correcta));
        }
    }

    void never_same_definition_twice_in_a_row() {
        QuestionGenerator gen(fixture_bank(), 11);
        QString last;
        for (int i = 0; i < 60; ++i) {
            const Question q = gen.generate("Gusano");
            const QString id = q.opciones.at(q.correcta).id;
            // On the first pass last is still empty, so any non-empty id is accepted.
            QVERIFY(id != last);
            last = id;
        }
    }

    // One definition and three distractors: one combination only, asked again and again.
    void single_combination_repeats() {
        QuestionGenerator gen(fixture_bank(), 3);
        const QString first = combination(gen.generate("Fileless"));
        for (int i = 0; i < 5; ++i) {
            const Question q = gen.generate("Fileless");
            // Having nothing new left to ask must not produce an empty question.
            QVERIFY(!q.is_empty());
            QCOMPARE(q.opciones.at(q.correcta).id, QString("f-k0"));
            QCOMPARE(combination(q), first);
        }
    }

    // Four distractors give four combinations; new ones are found before any repeats.
    void new_combinations_first_data() {
        QTest::addColumn<qint64>("seed");
        for (qint64 seed : {1, 2, 3, 4, 5, 6, 7, 8})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void new_combinations_first() {
        QFETCH(qint64, seed);
        QuestionGenerator gen(fixture_bank(), seed);
        QSet<QString> keys;
        for (int i = 0; i < 4; ++i)
            keys.insert(combination(gen.generate("AV Killer")));
        // With 12 tries each, a repeat among the first four needs a run of bad luck; the seeds
        // above are pinned, so this holds or the draws changed.
        QCOMPARE(keys.size(), 4);
    }

    void closest_lengths_when_few_are_near() {
        QuestionGenerator gen(fixture_bank(), 8);
        for (int i = 0; i < 20; ++i) {
            const Question q = gen.generate("Clipper");
            QCOMPARE(combination(q), QString("c-k0|c-d10|c-d20|c-d30"));
            // Lengths are measured relative to the right option, so 2.0 means the furthest
            // distractor is three times as long. Even that far off, a question is still produced.
            QCOMPARE(q.desviacion, 2.0);
        }
    }

    void different_concepts_preferred() {
        QuestionGenerator gen(fixture_bank(), 21);
        for (int i = 0; i < 30; ++i) {
            const QString key = combination(gen.generate("Jackware"));
            QVERIFY2(key.contains("j-b"), qPrintable(key));
            QVERIFY2(!key.contains("j-far"), qPrintable(key));
        }
    }

    void slot_weights() {
        // Weights follow 1 / (1 + count - lowest count). Here slot 0 is 2 above the lowest, giving
        // 1/3, and the unused slots get 1.
        const auto w = QuestionGenerator::slot_weights({2, 0, 0, 0});
        QCOMPARE(w[0], 1.0 / 3.0);
        QCOMPARE(w[1], 1.0);
        QCOMPARE(w[3], 1.0);
        // The lowest count is 4 here, so 6 gives 1 / (1 + 2) = 1/3. Only the lead over the least
        // used slot matters, not the total, so weights don't shrink as a match goes on.
        const auto v = QuestionGenerator::slot_weights({5, 4, 6, 4});
        QCOMPARE(v[0], 0.5);
        QCOMPARE(v[1], 1.0);
        QCOMPARE(v[2], 1.0 / 3.0);
    }

    void slots_stay_balanced() {
        QuestionGenerator gen(fixture_bank(), 77);
        // Alternating names shows that the slot counts are shared across names.
        for (int i = 0; i < 400; ++i)
            gen.generate(i % 2 ? "Gusano" : "AV Killer");
        const auto& counts = gen.position_counts();
        int total = 0;
        for (int c : counts) {
            total += c;
            // An even split is 100 per slot. Unweighted random slots would have a standard
            // deviation of about 8.7, so a band of 10 either way would often be missed without the
            // weights.
            QVERIFY2(c >= 90 && c <= 110, qPrintable(QString::number(c)));
        }
        QCOMPARE(total, 400);
    }

    void length_deviation_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("correct");
        QTest::addColumn<double>("expected");
        QTest::newRow("equal") << QStringList{"abc", "def", "ghi", "jkl"} << 0 << 0.0;
        // The largest gap counts, not the average: "abcd" and "ab" are each 1 away from length 3,
        // so 1/3, rounded to 0.333.
        QTest::newRow("longer") << QStringList{"abc", "abcd", "ab", "abc"} << 0 << 0.333;
        QTest::newRow("right one short")
            << QStringList{"aaaaaa", "aaa", "aaaaaaa", "aaaaaaaaa"} << 1 << 2.0;
        // Characters, not UTF-16 units: the emoji counts once.
        QTest::newRow("code points") << QStringList{"ab", "a😀", "ab", "ab"} << 0 << 0.0;
        // The gap is 6 against a right length of 7: 0.85714 becomes 0.857. The comparison is tight
        // enough that the unrounded value would fail.
        QTest::newRow("rounding") << QStringList{"aaaaaaa", "a", "aaaaaaa", "aaaaaaa"} << 0
                                  << 0.857;
    }

    void length_deviation() {
        QFETCH(QStringList, texts);
        QFETCH(int, correct);
        QFETCH(double, expected);
        QList<QuestionOption> options;
        for (int i = 0; i < texts.size(); ++i)
            options.append({QString::number(i), texts.at(i)});
        QCOMPARE(QuestionGenerator::length_deviation(options, correct), expected);
    }

    void unknown_name_gives_empty_question() {
        QuestionGenerator gen(fixture_bank(), 1);
        // Qt Test fails the test if this exact message is not logged, so the wording is checked
        // too.
        QTest::ignoreMessage(QtCriticalMsg, "QuestionGenerator: el banco no tiene «Nadie».");
        QVERIFY(gen.generate("Nadie").is_empty());
        QVERIFY(gen.pick_hint("Nadie").is_empty());
    }

    void hints_rotate_and_skip_missing_pictures() {
        QuestionGenerator gen(fixture_bank(), 4);
        QStringList first_two{gen.pick_hint("Gusano").id, gen.pick_hint("Gusano").id};
        // Which hint comes first depends on the seed; sorting leaves only the claim that the two
        // differ.
        first_two.sort();
        // The picture hint's file does not exist, so only the two text hints are offered,
        // each once before any repeats.
        QCOMPARE(first_two, (QStringList{"g-p0", "g-p1"}));
        for (int i = 0; i < 10; ++i) {
            // Passing the right option's id must not widen the choice while the name has usable
            // hints of its own.
            const Hint h = gen.pick_hint("Gusano", "g-k0");
            QVERIFY(h.id == "g-p0" || h.id == "g-p1");
            QVERIFY(h.imagen.isEmpty());
        }
    }

    void picture_hint_missing_falls_back_to_help_texts() {
        QuestionGenerator gen(fixture_bank(), 4);
        QVERIFY(gen.pick_hint("Loader").is_empty()); // no right option given: no help texts
        QStringList ids{gen.pick_hint("Loader", "l-k0").id, gen.pick_hint("Loader", "l-k0").id};
        ids.sort();
        QCOMPARE(ids, (QStringList{"l-a0", "l-a1"}));
        // A right option alone doesn't guarantee a hint; callers must handle an empty one.
        QVERIFY(gen.pick_hint("AV Killer", "v-k0").is_empty());

        // Replacing the check on a generator already in use takes effect at the next pick. With
        // the picture now found, it is chosen ahead of the help texts offered above.
        gen.asset_exists = [](const QString& path) { return path == ":/assets/pistas/loader.png"; };
        const Hint picture = gen.pick_hint("Loader", "l-k0");
        QCOMPARE(picture.id, QString("l-p0"));
        QCOMPARE(picture.imagen, QString(":/assets/pistas/loader.png"));
        QCOMPARE(picture.texto, QString());
    }

    void legendary_with_one_definition() {
        QuestionGenerator gen(fixture_bank(), 6);
        for (int i = 0; i < 5; ++i) {
            const Question q = gen.generate("Loader");
            // With a single definition, the rule against repeating one twice in a row has to give
            // way.
            QCOMPARE(q.opciones.at(q.correcta).texto, QString("Descarga otro malware"));
        }
    }

    void packaged_bank_yields_questions() {
        const QuestionBank bank = QuestionBank::load_from_file();
        QVERIFY(bank.is_valid());
        QuestionGenerator gen(bank, 42);
        QStringList names = bank.legendary_names();
        for (const CardSpec& c : bank.card_specs())
            names.append(c.malware);
        for (const QString& name : names) {
            for (int i = 0; i < 3; ++i) {
                const Question q = gen.generate(name);
                QVERIFY2(!q.is_empty(), qPrintable(name));
                // The right option's id is passed so that help texts can stand in where a name has
                // no usable hint of its own.
                QVERIFY2(!gen.pick_hint(name, q.opciones.at(q.correcta).id).is_empty(),
                         qPrintable(name));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstQuestionGenerator)
#include "tst_question_generator.moc"
