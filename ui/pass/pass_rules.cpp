/*
 * Turns the server's JSON into bounded numbers and works out where each box lies and what state it
 * is in. Numbers pass through positive(), which makes anything unusable 0, and each reader then
 * applies its own cap or fallback. next_level(), has_free_box() and box_rect() have to agree on
 * the free track's spacing, or the highlight would fall on a level that has no box.
 */
#include "ui/pass/pass_rules.h"

#include "core/cosmetics.h"
#include "net/wire.h"

#include <cmath>

namespace {

const QString PAID = QStringLiteral("pagado");

// A whole number above 0, or 0.
qint64 positive(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The range is checked before the cast, because converting a double that does not fit is
    // undefined. 2.5, -3 and 1e20 all give 0.
    return std::isfinite(d) && d >= 1 && d == std::floor(d) && d < 9.0e15 ? qint64(d) : 0;
}

} // namespace

PassRules::Progress PassRules::progress(const QJsonObject& profile) {
    const QJsonObject pase = profile.value(QStringLiteral("pase")).toObject();
    Progress p;
    p.points = positive(pase.value(wire::key::PASS_POINTS));
    // Capped while still 64 bits wide, so the narrowing to int cannot wrap.
    p.level = int(std::min<qint64>(positive(pase.value(wire::key::LEVEL)), 1'000'000));
    p.paid = pase.value(PAID).toBool(false);
    p.season = int(std::min<qint64>(positive(pase.value(wire::key::SEASON)), 1'000'000));
    return p;
}

int PassRules::level_count(const QJsonObject& pass) {
    const qint64 n = positive(pass.value(wire::key::LEVELS));
    return n == 0 ? Cosmetics::LEVELS : int(std::min<qint64>(n, Cosmetics::LEVELS));
}

int PassRules::season_shown(const QJsonObject& pass, const Progress& progress) {
    // A reply's 0 means no season is running, whatever the profile remembers.
    if (!pass.contains(wire::key::SEASON))
        return progress.season;
    return int(std::min<qint64>(positive(pass.value(wire::key::SEASON)), 1'000'000));
}

int PassRules::price(const QJsonObject& pass) {
    const qint64 p = positive(pass.value(wire::key::PRICE));
    return p > 0 ? int(std::min<qint64>(p, 1'000'000'000)) : DEFAULT_PRICE;
}

QJsonObject PassRules::rewards(const QJsonObject& pass, int season_shown, double unix_now) {
    const QJsonObject given = pass.value(wire::key::REWARDS).toObject();
    if (!given.isEmpty())
        return given;
    const int season = season_shown > 0 ? season_shown : Cosmetics::season_at(unix_now);
    return Cosmetics::rewards_message(std::max(1, season));
}

int PassRules::next_level(const QString& track, int level, int levels) {
    if (level >= levels)
        return 0;
    if (track == PAID)
        return level + 1;
    const int every = Cosmetics::FREE_EVERY;
    // Integer division finds the last free level passed. With one every 2 levels, level 4 gives (4
    // / 2 + 1) * 2 = 6; on a road of 7, level 6 gives 8, which becomes 7.
    const int next = (level / every + 1) * every;
    return next > levels ? levels : next;
}

bool PassRules::has_free_box(int n, int levels) {
    return n % Cosmetics::FREE_EVERY == 0 || n == levels;
}

QRectF PassRules::box_rect(const QString& track, int n, int levels) {
    const double x = (n - 1) * STEP;
    if (track == PAID)
        return {x, 0, double(COL_W), double(BOX_H)};
    const int every = Cosmetics::FREE_EVERY;
    // A last level off the spacing gets a box one column wide, as the column before it belongs to
    // the previous free box.
    if (n % every != 0 && n == levels)
        return {x, double(FREE_Y), double(COL_W), double(BOX_H)};
    // The wide box ends at the right edge of its own column. With a spacing of 2, box 4 starts at
    // 162 - 54 = 108 and is 104 wide, ending at 212.
    return {x - STEP * (every - 1), double(FREE_Y), double(COL_W * every + GAP * (every - 1)),
            double(BOX_H)};
}

QString PassRules::box_state(const QString& track, int n, const Progress& progress) {
    const bool reached = progress.level >= n;
    // The free track needs only the level, so "pase" can come up on the paid track alone.
    if (reached && (track != PAID || progress.paid))
        return QStringLiteral("tuyo");
    return reached ? QStringLiteral("pase") : QStringLiteral("falta");
}
