// Looks, body frame sets, random casts, sprites and the festive switch.
#include "ui/arte/netizen_art.h"

#include "core/cosmetics.h"
#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QDateTime>
#include <QPainter>

namespace {

// The draws that only keep figures side by side out of step: not seeded.
Rng& start_rng() {
    // Kept apart from the seeded generator in variety, so starting a sprite cannot change a seeded
    // cast.
    static Rng rng = Rng::unpredictable();
    return rng;
}

} // namespace

// A row holds the name, the row on the body sheet, the speed, whether it loops and the durations
// of its four frames. frames() cuts the sheet by these numbers, so a new animation needs a
// matching row in every body and accessory sheet, and the array size must grow with it.
const std::array<NetizenArt::Animation, 6>& NetizenArt::ANIMATIONS() {
    static const std::array<Animation, 6> table = {{
        {"descansar", 0, 4.0, true, {3.0, 2.0, 3.0, 0.6}},
        {"caminar", 1, 8.0, true, {1.0, 1.0, 1.0, 1.0}},
        {"escribir", 2, 6.0, true, {1.0, 1.0, 1.0, 1.0}},
        {"reparar", 3, 5.0, true, {1.0, 1.0, 1.0, 1.0}},
        {"celebrar", 4, 7.0, false, {1.0, 1.5, 2.0, 1.0}},
        {"sorpresa", 5, 6.0, false, {1.0, 1.5, 3.0, 1.0}},
    }};
    return table;
}

const QHash<QString, QList<QPair<int, double>>>& NetizenArt::PORTRAIT_STEPS() {
    static const QHash<QString, QList<QPair<int, double>>> table = {
        {"", {{0, 3.0}, {1, 0.5}, {0, 0.5}, {1, 0.5}, {2, 3.0}, {3, 0.6}}},
        {"enamorado", {{0, 1.5}, {1, 1.0}, {2, 1.5}}},
        {"cafe", {{0, 1.5}, {2, 1.5}, {0, 1.5}, {1, 3.5}, {2, 1.0}}},
        {"hacker", {{0, 1.0}, {1, 1.0}, {2, 1.0}}},
        {"fiesta", {{0, 1.0}, {1, 1.0}, {2, 1.0}}},
        {"escudo", {{0, 3.0}, {1, 0.6}, {2, 0.8}}},
        {"dormido", {{0, 3.0}, {1, 3.0}, {2, 3.0}}},
        {"carta", {{0, 3.0}, {1, 0.5}, {2, 3.0}, {1, 0.5}}},
        {"gamer", {{0, 0.5}, {1, 0.5}, {0, 0.5}, {2, 0.5}}},
        {"detective", {{0, 1.5}, {1, 1.5}, {2, 2.0}}},
        {"pizza", {{0, 1.5}, {1, 1.0}, {2, 2.0}}},
        {"selfie", {{0, 2.0}, {1, 1.0}, {2, 0.5}, {1, 1.0}}},
        {"musica", {{0, 0.5}, {1, 0.5}, {2, 0.5}, {1, 0.5}}},
        {"cazabugs", {{0, 0.8}, {1, 0.8}, {2, 0.8}}},
    };
    return table;
}

// Head shifts in pixels for frames 0 to 2 of a pose, with negative y pointing up. Four poses share
// one nod that lifts the head by a pixel in the middle frame. Poses without an entry keep the head
// still, which pose_head takes care of.
const QHash<QString, std::array<QPoint, 3>>& NetizenArt::POSE_HEAD() {
    static const QHash<QString, std::array<QPoint, 3>> table = [] {
        QHash<QString, std::array<QPoint, 3>> t;
        const std::array<QPoint, 3> nod = {QPoint(0, 0), QPoint(0, -1), QPoint(0, 0)};
        for (const char* pose : {"enamorado", "cafe", "fiesta", "pizza"})
            t.insert(QString::fromLatin1(pose), nod);
        t.insert("dormido", {QPoint(0, 0), QPoint(0, 1), QPoint(0, 1)});
        t.insert("gamer", {QPoint(0, 0), QPoint(-1, 0), QPoint(1, 0)});
        t.insert("musica", {QPoint(-1, 0), QPoint(0, 0), QPoint(1, 0)});
        t.insert("selfie", {QPoint(0, 0), QPoint(1, 0), QPoint(1, 0)});
        return t;
    }();
    return table;
}

// Each emote is a picture of five rows of five characters, paired with the name of a colour. Rows
// must stay equally long to keep the picture square.
const QHash<QString, QPair<QStringList, QString>>& NetizenArt::EMOTES() {
    static const QHash<QString, QPair<QStringList, QString>> table = {
        {"celebrar", {{"..Y..", ".YYY.", "YYYYY", ".Y.Y.", "Y...Y"}, "amarillo"}},
        {"sorpresa", {{"..R..", "..R..", "..R..", ".....", "..R.."}, "rojo_3"}},
    };
    return table;
}

QString NetizenArt::festive_now() {
    return festive_at(static_cast<double>(QDateTime::currentSecsSinceEpoch()));
}

QString NetizenArt::festive_at(double unix_time) {
    // A value set by hand wins over the calendar and is returned as it is, whatever the time.
    if (!festive.isEmpty())
        return festive;
    if (Cosmetics::active_events(unix_time).contains(QStringLiteral("navidad")))
        return QStringLiteral("navidad");
    return {};
}

bool NetizenArt::is_skin(const QString& colour) {
    return Palette::NETIZEN_SKINS().contains(colour);
}

// Reads the part before the first '|' as colour and optional accessory, split at the first ':'. An
// unknown colour becomes verde and an unknown accessory is dropped, each without affecting the
// other, so "nope:x" still keeps x if x is known. The rest of the look is left to style().
QPair<QString, QString> NetizenArt::parse(const QString& look) {
    const QString base = look.section(QLatin1Char('|'), 0, 0);
    const qsizetype colon = base.indexOf(QLatin1Char(':'));
    QString colour = colon < 0 ? base : base.left(colon);
    QString accessory = colon < 0 ? QString() : base.mid(colon + 1);
    if (!COLORS.contains(colour) && !is_skin(colour))
        colour = QStringLiteral("verde");
    // An accessory counts as known if it is in the fixed list or in the cosmetics catalogue.
    if (!accessory.isEmpty() && !ACCESSORIES.contains(accessory) &&
        !Cosmetics::in_catalog(QStringLiteral("accesorio:") + accessory))
        accessory.clear();
    return {colour, accessory};
}

QHash<QString, QString> NetizenArt::style(const QString& look) {
    QHash<QString, QString> out;
    const QStringList pieces = look.split(QLatin1Char('|'));
    // Starts at 1, since piece 0 is the colour and accessory handled by parse.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString slot = pieces[i].left(eq);
        const QString value = pieces[i].mid(eq + 1);
        // Unknown slots and values are skipped silently. If a slot appears twice, the last valid
        // value stays.
        if (STYLE_SLOTS.contains(slot) && Cosmetics::in_catalog(slot + QLatin1Char(':') + value))
            out.insert(slot, value);
    }
    return out;
}

// Inverse of parse for a valid pair. Leaving out the ':' when there is no accessory gives each
// pair a single spelling, which frames() relies on for its cache key.
QString NetizenArt::netizen(const QString& colour, const QString& accessory) {
    return accessory.isEmpty() ? colour : colour + QLatin1Char(':') + accessory;
}

QPoint NetizenArt::pose_head(const QString& pose, int frame) {
    const auto it = POSE_HEAD().constFind(pose);
    if (it == POSE_HEAD().constEnd())
        return {0, 0};
    // A frame out of range gets the pose's first shift, not zero: "musica" at frame 5 gives (-1,
    // 0).
    return frame >= 0 && frame < 3 ? (*it)[frame] : (*it)[0];
}

QImage NetizenArt::load(const QString& path) {
    QImage image(QStringLiteral(":/") + path);
    // The pixel loops below read rows as QRgb, which needs this 32-bit format. A null image passes
    // through as the sign of a missing file.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Source-over blending on straight alpha with integers. The two shortcuts cover the opaque and
// empty pixels exactly and skip the division.
QRgb NetizenArt::over(QRgb dst, QRgb src) {
    const int sa = qAlpha(src);
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    const int da = qAlpha(dst);
    const int out_a = sa + da * (255 - sa) / 255;
    if (out_a == 0)
        return 0;
    auto mix = [&](int s, int d) {
        // Colours are weighted by their share of the final alpha, and half the divisor is added to
        // round to nearest. Source 200 at alpha 128 over an opaque 100 gives 150. The largest sums
        // stay near 33 million, well within an int.
        return (s * sa * 255 + d * da * (255 - sa) + out_a * 255 / 2) / (out_a * 255);
    };
    return qRgba(mix(qRed(src), qRed(dst)), mix(qGreen(src), qGreen(dst)),
                 mix(qBlue(src), qBlue(dst)), out_a);
}

// Lays the overlay on a copy of the sheet, so neither input changes. Without an overlay the body
// comes back as it is, which lets a netizen whose accessory image fails to load still appear.
QImage NetizenArt::compose_body(const QImage& sheet, const QImage& overlay) {
    QImage out = sheet.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull() || overlay.isNull())
        return out;
    const QImage top = overlay.convertToFormat(QImage::Format_ARGB32);
    // Sizes may differ; only the shared area is touched.
    const int w = qMin(out.width(), top.width());
    const int h = qMin(out.height(), top.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        // A pixel that equals ERASE exactly cuts a hole in the body instead of being drawn, so an
        // accessory can remove what lies under it.
        for (int x = 0; x < w; ++x)
            dst[x] = src[x] == ERASE ? 0 : over(dst[x], src[x]);
    }
    return out;
}

QImage NetizenArt::_body_sheet(const QString& colour, const QString& accessory) {
    QImage sheet;
    if (is_skin(colour))
        sheet = CosmeticArt::skin_sheet(colour, false);
    else if (colour == QStringLiteral("verde"))
        sheet = load(SHEET);
    else
        sheet = load(DIR + QStringLiteral("netizen_%1.png").arg(colour));
    if (accessory.isEmpty())
        return sheet.convertToFormat(QImage::Format_ARGB32);
    return compose_body(sheet, load(DIR + QStringLiteral("accesorio_%1.png").arg(accessory)));
}

engine::SpriteFrames NetizenArt::frames(const QString& look) {
    const auto [colour, accessory] = parse(look);
    // Built from the parsed pair, so looks that differ only in style pieces, or that fall back to
    // verde, share one cached set.
    const QString key = netizen(colour, accessory);
    const auto cached = _frames.constFind(key);
    if (cached != _frames.constEnd())
        return *cached;
    const QImage sheet = _body_sheet(colour, accessory);
    engine::SpriteFrames set;
    for (const Animation& a : ANIMATIONS()) {
        const QString name = QString::fromLatin1(a.name);
        set.add_animation(name);
        set.set_animation_speed(name, a.fps);
        set.set_animation_loop(name, a.loop);
        for (int i = 0; i < 4; ++i)
            set.add_frame(
                name,
                sheet.copy(i * SIZE.width(), a.row * SIZE.height(), SIZE.width(), SIZE.height()),
                a.durations[static_cast<size_t>(i)]);
    }
    _frames.insert(key, set);
    return set;
}

// Draws a cast that depends on the count, the seed and the festive setting. Colours are taken from
// a bag without putting them back, so none repeats until the whole list has been used. COLORS must
// not be empty, since its size is a divisor here.
QStringList NetizenArt::variety(int count, qint64 color_seed) {
    Rng rng = Rng::from_seed(color_seed);
    QStringList out;
    QStringList bag;
    while (out.size() < count) {
        if (bag.isEmpty())
            bag = COLORS;
        const std::uint32_t r = rng.next_u32();
        const QString colour = bag.takeAt(static_cast<qsizetype>(r % bag.size()));
        QString accessory;
        if (rng.randf() < 0.35) {
            const std::uint32_t r2 = rng.next_u32();
            accessory = ACCESSORIES[static_cast<qsizetype>(r2 % ACCESSORIES.size())];
        }
        // Applied after the random draws on purpose: skipping them would shift the sequence and
        // change the colours for the same seed. It reads the manual setting, not the calendar, so
        // the result does not depend on the date.
        if (festive == QStringLiteral("navidad"))
            accessory = QStringLiteral("santa");
        out.append(netizen(colour, accessory));
    }
    return out;
}

// The sprite is returned without a parent, so the caller has to place it in a tree or delete it.
engine::AnimatedSprite* NetizenArt::sprite(const QString& animation, const QString& look) {
    auto* s = new engine::AnimatedSprite(frames(look));
    s->set_centered(false);
    // Set even when nothing plays, so reduced motion still shows the right animation as a still
    // picture.
    s->set_animation(animation);
    if (!Motion::reduced) {
        s->play(animation);
        s->set_random_frame(start_rng(), 0, 3);
    }
    return s;
}

engine::AnimatedSprite* NetizenArt::portrait(const QString& look) {
    auto* s = new engine::AnimatedSprite(portrait_frames(look));
    s->set_centered(false);
    s->set_animation(PORTRAIT_ANIMATION);
    if (!Motion::reduced) {
        s->play(PORTRAIT_ANIMATION);
        // Starts at a random frame so that portraits side by side do not move in step.
        s->set_random_frame(start_rng());
    }
    return s;
}
