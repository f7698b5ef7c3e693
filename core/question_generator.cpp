/*
 * Builds questions and hints from a bank, with all chance drawn from one Rng. generate looks up an
 * entry and its pool, draws candidates until one has an unused key, records the choice and lays
 * out the options. Those records steer later draws, so a result depends on the earlier calls as
 * well as on the seed. pick_hint draws from the same Rng, so a hint given between two questions
 * moves the sequence on for the second.
 */
#include "core/question_generator.h"

#include "core/text_util.h"

#include <QFile>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

// Relative to the reference: lengths 130 and 70 against 100 both give 0.3. A reference of zero
// gives 0 instead of a division by zero.
double deviation(qsizetype length, qsizetype reference) {
    if (reference <= 0)
        return 0.0;
    return std::abs(static_cast<double>(length - reference)) / static_cast<double>(reference);
}

} // namespace

QuestionGenerator::QuestionGenerator(const QuestionBank& bank, qint64 seed)
    : asset_exists([](const QString& path) { return QFile::exists(path); }), _bank(bank),
      _rng(Rng::from_seed(seed)) {}

Question QuestionGenerator::generate(const QString& name) {
    const BankEntry& entry = _bank.entry_for(name);
    if (entry.is_empty()) {
        qCritical().noquote()
            << QStringLiteral("QuestionGenerator: el banco no tiene «%1».").arg(name);
        return {};
    }
    const QuestionBank::Pool& pool = _bank.pool_for(name);
    // _choose_wrong needs three distractors to fill its array, and correct_lengths is indexed by a
    // definition's position in entry.correctas, so the two sizes must agree.
    if (pool.distractors.size() < QuestionBank::DISTRACTORS_PER_QUESTION ||
        pool.correct_lengths.size() != entry.correctas.size())
        return {};

    const QString last_correct = _last_correct.value(entry.malware);
    Candidate candidate;
    // Rejected candidates use up draws but leave the records untouched. After 12 tries the last
    // one stands even if used before, so an entry with few combinations repeats itself rather than
    // failing.
    for (int attempt = 0; attempt < COMBO_ATTEMPTS; ++attempt) {
        candidate = _build_candidate(entry, pool, last_correct);
        if (!_used_combos.contains(candidate.key))
            break;
    }
    const BankDefinition& correct = entry.correctas.at(candidate.correct);
    _used_combos.insert(candidate.key);
    _last_correct.insert(entry.malware, correct.id);
    _position_counts[candidate.slot] += 1;

    Question q;
    q.malware = entry.malware;
    q.correcta = candidate.slot;
    q.opciones.reserve(OPTIONS);
    // Free slots take the wrong options from the last chosen to the first.
    qsizetype next_wrong = candidate.wrong.size() - 1;
    // With slot 1 and wrong options a, b, c in the order chosen, the display order is c, correct,
    // b, a.
    for (int i = 0; i < OPTIONS; ++i) {
        if (i == candidate.slot) {
            q.opciones.append(QuestionOption{correct.id, correct.texto});
        } else {
            const qsizetype w = candidate.wrong.at(next_wrong--);
            const BankDistractor& d = pool.distractors.at(w);
            q.opciones.append(QuestionOption{d.id, d.texto});
        }
    }
    q.desviacion = length_deviation(q.opciones, q.correcta);
    return q;
}

QuestionGenerator::Candidate QuestionGenerator::_build_candidate(const BankEntry& entry,
                                                                 const QuestionBank::Pool& pool,
                                                                 const QString& last_correct) {
    // Draws among the definitions other than the card's last correct one, when it has others.
    _definitions.clear();
    // A sole definition stays eligible every time. With two, the one used last is left out, so
    // they alternate.
    for (qsizetype i = 0; i < entry.correctas.size(); ++i)
        if (entry.correctas.size() < 2 || entry.correctas.at(i).id != last_correct)
            _definitions.push_back(i);
    const auto drawn = _rng.randi_range(0, static_cast<std::int64_t>(_definitions.size()) - 1);

    Candidate candidate;
    candidate.correct = _definitions.at(static_cast<std::size_t>(drawn));
    candidate.wrong = _choose_wrong(pool, pool.correct_lengths.at(candidate.correct));
    candidate.slot = _choose_slot();

    // Pointers let the ids be sorted without copying strings; candidate.wrong keeps its order for
    // the display.
    std::array<const QString*, QuestionBank::DISTRACTORS_PER_QUESTION> wrong_ids{};
    for (std::size_t i = 0; i < wrong_ids.size(); ++i)
        wrong_ids[i] = &pool.distractors.at(candidate.wrong[i]).id;
    // Sorted, so the order on screen is no part of the key.
    std::sort(wrong_ids.begin(), wrong_ids.end(),
              [](const QString* a, const QString* b) { return *a < *b; });
    const QString& correct_id = entry.correctas.at(candidate.correct).id;
    qsizetype size = correct_id.size();
    for (const QString* id : wrong_ids)
        size += 1 + id->size();
    candidate.key.reserve(size);
    // Correct c1 with wrong d7, d2, d5 gives "c1|d2|d5|d7". The slot is left out too, so the same
    // four options in other positions count as a repeat.
    candidate.key.append(correct_id);
    for (const QString* id : wrong_ids) {
        candidate.key.append(QLatin1Char('|'));
        candidate.key.append(*id);
    }
    return candidate;
}

QuestionGenerator::Wrong QuestionGenerator::_choose_wrong(const QuestionBank::Pool& pool,
                                                          qsizetype length) {
    const auto count = static_cast<std::size_t>(pool.distractors.size());
    // The pool in shuffled order, by index; the draws depend only on its size.
    _order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        _order[i] = static_cast<qsizetype>(i);
    _rng.shuffle(_order);
    _deviations.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        _deviations[i] = deviation(pool.lengths.at(static_cast<qsizetype>(i)), length);

    // Walking _order rather than 0 to count keeps the shuffled order, which decides below which
    // near distractors are taken.
    _near.clear();
    for (const qsizetype i : _order)
        if (_deviations[static_cast<std::size_t>(i)] <= PREFERRED_DEVIATION)
            _near.push_back(i);
    // For a correct length of 100 and distractors of 90, 120, 150 and 180, only the first two are
    // within 0.3, so the closest three, 90, 120 and 150, are used. The stable sort keeps equal
    // deviations in shuffled order, so ties are still broken by chance.
    if (_near.size() < static_cast<std::size_t>(QuestionBank::DISTRACTORS_PER_QUESTION)) {
        // Too few of about the right length: the closest ones, whatever their deviation.
        std::stable_sort(_order.begin(), _order.end(), [&](qsizetype a, qsizetype b) {
            return _deviations[static_cast<std::size_t>(a)] <
                   _deviations[static_cast<std::size_t>(b)];
        });
        _near.assign(_order.begin(), _order.begin() + QuestionBank::DISTRACTORS_PER_QUESTION);
    }

    // Different concepts first, then whatever is left, each in shuffled order.
    Wrong taken{};
    // If the near distractors have concepts 0, 0, 1, this pass takes the first and third, and the
    // next pass adds the second.
    std::size_t taken_count = 0;
    for (std::size_t i = 0; i < _near.size() && taken_count < taken.size(); ++i) {
        const int concept_number = pool.concepts.at(_near[i]);
        bool seen = false;
        for (std::size_t t = 0; t < taken_count; ++t)
            seen = seen || pool.concepts.at(taken[t]) == concept_number;
        if (!seen)
            taken[taken_count++] = _near[i];
    }
    // _near holds at least three different indices, so this pass fills the array. The search stops
    // at taken_count because unfilled places hold 0, itself a valid index.
    if (taken_count < taken.size()) {
        for (std::size_t i = 0; i < _near.size() && taken_count < taken.size(); ++i) {
            if (std::find(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(taken_count),
                          _near[i]) == taken.begin() + static_cast<std::ptrdiff_t>(taken_count))
                taken[taken_count++] = _near[i];
        }
    }
    return taken;
}

std::array<double, QuestionGenerator::OPTIONS>
QuestionGenerator::slot_weights(const std::array<int, OPTIONS>& counts) {
    // Only the lead over the least used slot counts: 2, 0, 1, 0 and 12, 10, 11, 10 both give
    // weights 1/3, 1, 1/2, 1. No weight reaches zero, so each slot stays possible.
    const int least = *std::min_element(counts.begin(), counts.end());
    std::array<double, OPTIONS> weights{};
    for (int i = 0; i < OPTIONS; ++i)
        weights[i] = 1.0 / (1.0 + counts[i] - least);
    return weights;
}

int QuestionGenerator::_choose_slot() {
    const auto weights = slot_weights(_position_counts);
    double total = 0.0;
    for (double w : weights)
        total += w;
    // Each slot owns a stretch of [0, total) as long as its weight. With weights 1/3, 1, 1/2, 1, a
    // roll of 1.0 passes the first sum, 0.333, and falls under the second, 1.333, giving slot 1.
    const double roll = _rng.randf() * total;
    double running = 0.0;
    for (int i = 0; i < OPTIONS; ++i) {
        running += weights[i];
        if (roll < running)
            return i;
    }
    return OPTIONS - 1;
}

double QuestionGenerator::length_deviation(const QList<QuestionOption>& options, int correct) {
    if (correct < 0 || correct >= options.size())
        return 0.0;
    const qsizetype reference = text::char_length(options.at(correct).texto);
    double largest = 0.0;
    // The right option is measured too but adds 0. Lengths 90, 130 and 75 against 100 give 0.3.
    for (const QuestionOption& o : options)
        largest = std::max(largest, deviation(text::char_length(o.texto), reference));
    return std::round(largest * 1000.0) / 1000.0;
}

Hint QuestionGenerator::pick_hint(const QString& name, const QString& correct_id) {
    const BankEntry& entry = _bank.entry_for(name);
    QList<Hint> candidates;
    for (const BankHint& h : entry.pistas) {
        // An image hint needs its picture, and an unset asset_exists counts as a missing one,
        // since calling an empty std::function throws.
        if (h.modalidad == QStringLiteral("texto"))
            candidates.append(Hint{h.id, h.texto, QString()});
        else if (h.modalidad == QStringLiteral("imagen") && asset_exists && asset_exists(h.asset))
            candidates.append(Hint{h.id, h.texto, h.asset});
    }
    // The help texts step in only when the entry has no usable hint at all, not when its hints
    // have been used up.
    if (candidates.isEmpty()) {
        for (const BankDefinition& d : entry.correctas) {
            if (d.id != correct_id)
                continue;
            for (const BankHelpText& help : d.ayudas)
                candidates.append(Hint{help.id, help.texto, QString()});
        }
    }
    if (candidates.isEmpty())
        return {};

    // Unused hints come first; once all have been given, any candidate may be repeated.
    QList<Hint> fresh;
    for (const Hint& h : candidates)
        if (!_used_hints.contains(h.id))
            fresh.append(h);
    const QList<Hint>& pick_from = fresh.isEmpty() ? candidates : fresh;
    const Hint hint = pick_from.at(_rng.randi_range(0, pick_from.size() - 1));
    _used_hints.insert(hint.id);
    return hint;
}
