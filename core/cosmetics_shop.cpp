/*
 * Works out the weekly shop from the time alone, so equal times give equal offers. The time
 * becomes a week number, which slides a window over event items first and then over a fixed
 * shuffled pool.
 */
#include "core/cosmetics.h"

#include "core/rng.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Weeks before SHOP_EPOCH are negative, and % keeps the sign: -1 with n = 5 must give index 4.
qint64 positive_mod(qint64 a, qint64 n) {
    const qint64 r = a % n;
    return r < 0 ? r + n : r;
}

QStringList compute_pool() {
    QSet<QString> added;
    for (const auto& place : Cosmetics::SHOP_ADDED) {
        for (const QString& id : place.second)
            added.insert(id);
    }
    QStringList pool;
    for (const auto& item : Cosmetics::CATALOG) {
        const QString id = QString::fromLatin1(item.id);
        if (QLatin1String(item.origen) == QLatin1String("tienda") && !added.contains(id))
            pool.append(id);
    }
    // Ids are ASCII, so UTF-16 order is code-point order.
    std::sort(pool.begin(), pool.end());
    // The rotation is fixed by the project's PCG32 generator seeded with SHOP_SEED and its
    // Fisher-Yates shuffle; changing either would change every shop players have seen.
    Rng rng(Cosmetics::SHOP_SEED);
    rng.shuffle(pool);
    auto places = Cosmetics::SHOP_ADDED;
    // Inserting from the lowest position up keeps later insertions from shifting ids already
    // placed.
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& place : places) {
        for (qsizetype k = 0; k < place.second.size(); ++k) {
            const QString& id = place.second[k];
            if (Cosmetics::origin(id) != QLatin1String("tienda"))
                continue;
            pool.insert(std::min<qsizetype>(place.first + k, pool.size()), id);
        }
    }
    return pool;
}

} // namespace

qint64 Cosmetics::shop_week(double time) {
    if (std::isnan(time))
        return 0;
    // Clamped so the rotation arithmetic below cannot overflow.
    const double weeks = std::floor((time - static_cast<double>(SHOP_EPOCH)) / WEEK);
    return static_cast<qint64>(std::clamp(weeks, -1e12, 1e12));
}

QStringList Cosmetics::shop_pool() {
    static const QStringList pool = compute_pool();
    return pool;
}

QStringList Cosmetics::shop_mix(const QStringList& items, int slot_count, qint64 week) {
    if (slot_count <= 0 || items.isEmpty())
        return {};
    QHash<QString, QStringList> groups;
    for (const QString& id : items)
        groups[rarity(id)].append(id);
    // One round of quotas per six slots, rounded up: 6 slots give 1, 7 give 2.
    const qint64 times = (slot_count + 5) / 6;
    QStringList chosen;
    for (const auto& [rareza, quota] : SHOP_MIX) {
        const QStringList group = groups.value(rareza);
        if (group.isEmpty())
            continue;
        const qint64 take = std::min<qint64>(quota * times, group.size());
        // The window moves by take each week. With 5 items and take 2, week 1 picks indexes 2 and
        // 3, week 2 picks 4 and 0.
        for (qint64 i = 0; i < take && chosen.size() < slot_count; ++i)
            chosen.append(group[positive_mod(week * take + i, group.size())]);
    }
    const qsizetype target = std::min<qsizetype>(slot_count, items.size());
    // Fills slots the quotas left open, whatever the rarity, skipping ids already chosen.
    for (qsizetype i = 0; chosen.size() < target && i < items.size(); ++i) {
        const QString& id = items[positive_mod(week * slot_count + i, items.size())];
        if (!chosen.contains(id))
            chosen.append(id);
    }
    return chosen;
}

QStringList Cosmetics::shop(double time) {
    const qint64 week = shop_week(time);
    QStringList offer;
    // Overlapping events share EVENT_SLOTS in order; once it is used up, shop_mix gets 0 and
    // returns nothing.
    for (const QString& event : active_events(time))
        offer += shop_mix(event_items(event), EVENT_SLOTS - static_cast<int>(offer.size()), week);
    for (const QString& id :
         shop_mix(shop_pool(), SHOP_SIZE - static_cast<int>(offer.size()), week)) {
        if (!offer.contains(id))
            offer.append(id);
    }
    return offer;
}

double Cosmetics::shop_changes_at(double time) {
    double next = static_cast<double>(SHOP_EPOCH + (shop_week(time) + 1) * WEEK);
    for (const auto& event : EVENTS) {
        const QString id = QString::fromLatin1(event.id);
        const QList<double> window = event_window(id, time);
        // A running event changes the shop when it ends, any other when it next starts; the
        // earliest change wins.
        next = std::min(next, window.isEmpty() ? next_event_start(id, time) : window[1]);
    }
    return next;
}
