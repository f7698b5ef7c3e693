#include "core/question_generator.h"

#include "core/text_util.h"

#include <QFile>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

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
    const QList<BankDistractor> pool = QuestionBank::safe_distractors(entry);
    if (pool.size() < QuestionBank::DISTRACTORS_PER_QUESTION)
        return {};

    Candidate candidate;
    for (int attempt = 0; attempt < COMBO_ATTEMPTS; ++attempt) {
        candidate = _build_candidate(entry, pool);
        if (!_used_combos.contains(candidate.key))
            break;
    }
    _used_combos.insert(candidate.key);
    _last_correct.insert(entry.malware, candidate.correct_id);
    _position_counts[candidate.slot] += 1;
    return candidate.question;
}

QuestionGenerator::Candidate
QuestionGenerator::_build_candidate(const BankEntry& entry, const QList<BankDistractor>& pool) {
    QList<BankDefinition> definitions = entry.correctas;
    if (definitions.size() >= 2) {
        const QString last = _last_correct.value(entry.malware);
        definitions.removeIf([&](const BankDefinition& d) { return d.id == last; });
    }
    const BankDefinition correct = definitions.at(_rng.randi_range(0, definitions.size() - 1));
    const QList<BankDistractor> wrong = _choose_wrong(pool, text::char_length(correct.texto));
    const int slot = _choose_slot();

    Candidate candidate;
    candidate.slot = slot;
    candidate.correct_id = correct.id;
    Question& q = candidate.question;
    q.malware = entry.malware;
    q.correcta = slot;
    // Free slots take the wrong options from the last chosen to the first.
    qsizetype next_wrong = wrong.size() - 1;
    for (int i = 0; i < OPTIONS; ++i) {
        if (i == slot) {
            q.opciones.append(QuestionOption{correct.id, correct.texto});
        } else {
            const BankDistractor& d = wrong.at(next_wrong--);
            q.opciones.append(QuestionOption{d.id, d.texto});
        }
    }
    q.desviacion = length_deviation(q.opciones, slot);

    QStringList wrong_ids;
    for (const BankDistractor& d : wrong)
        wrong_ids.append(d.id);
    // Sorted, so the order on screen is no part of the key.
    std::sort(wrong_ids.begin(), wrong_ids.end());
    candidate.key = correct.id + QLatin1Char('|') + wrong_ids.join(QLatin1Char('|'));
    return candidate;
}

QList<BankDistractor> QuestionGenerator::_choose_wrong(const QList<BankDistractor>& pool,
                                                       qsizetype length) {
    QList<BankDistractor> shuffled = pool;
    _rng.shuffle(shuffled);

    QList<BankDistractor> near;
    for (const BankDistractor& d : shuffled)
        if (deviation(text::char_length(d.texto), length) <= PREFERRED_DEVIATION)
            near.append(d);
    if (near.size() < QuestionBank::DISTRACTORS_PER_QUESTION) {
        // Too few of about the right length: the closest ones, whatever their deviation.
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [&](const BankDistractor& a, const BankDistractor& b) {
                             return deviation(text::char_length(a.texto), length) <
                                    deviation(text::char_length(b.texto), length);
                         });
        near = shuffled.mid(0, QuestionBank::DISTRACTORS_PER_QUESTION);
    }

    QList<BankDistractor> taken;
    QList<bool> used(near.size(), false);
    QStringList concepts;
    for (qsizetype i = 0; i < near.size() && taken.size() < QuestionBank::DISTRACTORS_PER_QUESTION;
         ++i) {
        if (concepts.contains(near.at(i).concepto_descrito))
            continue;
        taken.append(near.at(i));
        concepts.append(near.at(i).concepto_descrito);
        used[i] = true;
    }
    for (qsizetype i = 0; i < near.size() && taken.size() < QuestionBank::DISTRACTORS_PER_QUESTION;
         ++i) {
        if (!used.at(i)) {
            taken.append(near.at(i));
            used[i] = true;
        }
    }
    return taken;
}

std::array<double, QuestionGenerator::OPTIONS>
QuestionGenerator::slot_weights(const std::array<int, OPTIONS>& counts) {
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
    for (const QuestionOption& o : options)
        largest = std::max(largest, deviation(text::char_length(o.texto), reference));
    return std::round(largest * 1000.0) / 1000.0;
}

Hint QuestionGenerator::pick_hint(const QString& name, const QString& correct_id) {
    const BankEntry& entry = _bank.entry_for(name);
    QList<Hint> candidates;
    for (const BankHint& h : entry.pistas) {
        if (h.modalidad == QStringLiteral("texto"))
            candidates.append(Hint{h.id, h.texto, QString()});
        else if (h.modalidad == QStringLiteral("imagen") && asset_exists && asset_exists(h.asset))
            candidates.append(Hint{h.id, h.texto, h.asset});
    }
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

    QList<Hint> fresh;
    for (const Hint& h : candidates)
        if (!_used_hints.contains(h.id))
            fresh.append(h);
    const QList<Hint>& pick_from = fresh.isEmpty() ? candidates : fresh;
    const Hint hint = pick_from.at(_rng.randi_range(0, pick_from.size() - 1));
    _used_hints.insert(hint.id);
    return hint;
}
