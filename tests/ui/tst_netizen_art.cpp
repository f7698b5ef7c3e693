/*
 * Checks the pixel art of the netizens from the look string to the finished sprite. A look such as
 * "rosa:visor|pose=dormido" is split by parse() and style(); its sheet, accessory overlay and held
 * item are composed pixel by pixel, cut into timed frames and shown as sprites, portraits or
 * boxes. The composing functions are tested on small images made by hand, and the packaged sheets
 * are then compared with the results of frames() and portrait_frames(). Motion::reduced and
 * NetizenArt::festive are static switches that change these results, so they are reset around each
 * test. Snapshots are taken of several results as well.
 */
#include "engine/animated_sprite.h"
#include "engine/control.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QtTest>

using engine::AnimatedSprite;

namespace {
const QColor BACKDROP(40, 36, 70); // under the pictures written to be looked at

// Lays out one animation per row with one empty pixel after each frame, for the snapshots. Four
// frames of 16 x 24 take 68 x 25, and six such rows are 150 high. Animations with no frames take
// no space.
QImage strip(const engine::SpriteFrames& set, const QStringList& animations) {
    int w = 0, h = 0;
    for (const QString& a : animations) {
        int row_w = 0;
        for (int i = 0; i < set.frame_count(a); ++i)
            row_w += set.frame_texture(a, i).width() + 1;
        w = qMax(w, row_w);
        h += set.frame_count(a) ? set.frame_texture(a, 0).height() + 1 : 0;
    }
    // At least 1 x 1, because a QImage with a side of 0 is null and cannot be painted on.
    QImage out(qMax(w, 1), qMax(h, 1), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    int y = 0;
    for (const QString& a : animations) {
        int x = 0;
        for (int i = 0; i < set.frame_count(a); ++i) {
            const QImage f = set.frame_texture(a, i);
            p.drawImage(x, y, f);
            x += f.width() + 1;
        }
        // Must advance by the same amount as the measuring loop above, or the lower rows would not
        // fit the image.
        y += set.frame_count(a) ? set.frame_texture(a, 0).height() + 1 : 0;
    }
    return out;
}

// Reads a sheet through the loader NetizenArt itself offers, so an expected image goes through the
// same loading as the one under test.
QImage packaged(const QString& file) {
    return NetizenArt::load(NetizenArt::DIR + file);
}

QImage filled(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_ARGB32);
    // With a 32-bit format the value is stored as it is, alpha included, so a translucent colour
    // is not blended with anything.
    img.fill(c);
    return img;
}

} // namespace

class TestNetizenArt : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around each test function and each data row. Because
    // cleanup() also runs after a failed check has left a test early, a switch set in one test
    // cannot reach the next.
    void init() {
        Motion::reduced = false;
        NetizenArt::festive.clear();
    }
    void cleanup() {
        Motion::reduced = false;
        NetizenArt::festive.clear();
    }

    void parse_data() {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("accessory");
        // An unknown colour or one left out becomes "verde", and an unknown accessory becomes
        // empty, so parse() gives a pair that can be drawn for each of these inputs. What follows
        // the first bar belongs to style() and is ignored here.
        QTest::newRow("pose ignored") << "rosa:visor|pose=dormido"
                                      << "rosa"
                                      << "visor";
        QTest::newRow("no such colour") << "dorado"
                                        << "verde"
                                        << "";
        QTest::newRow("no such accessory") << "azul:sombrero"
                                           << "azul"
                                           << "";
        QTest::newRow("empty") << ""
                               << "verde"
                               << "";
        QTest::newRow("skin and catalogue accessory") << "galaxia:corona"
                                                      << "galaxia"
                                                      << "corona";
        QTest::newRow("free accessory") << "lima:gorro"
                                        << "lima"
                                        << "gorro";
        // Only the first colon separates, so the accessory read here is "gorra:x". That is not a
        // known name and is dropped whole; it is not shortened to "gorra".
        QTest::newRow("second colon stays in accessory") << "rojo:gorra:x"
                                                         << "rojo"
                                                         << "";
        // Accessory names are part of sheet names such as accesorio_gorra.png, so text that is not
        // a listed name must not pass through parse().
        QTest::newRow("path-like accessory") << "azul:../x"
                                             << "azul"
                                             << "";
        QTest::newRow("empty colour") << ":gorra"
                                      << "verde"
                                      << "gorra";
    }
    void parse() {
        QFETCH(QString, look);
        QFETCH(QString, colour);
        QFETCH(QString, accessory);
        const auto [c, a] = NetizenArt::parse(look);
        QCOMPARE(c, colour);
        QCOMPARE(a, accessory);
    }

    void style_data() {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QStringList>("expected"); // "slot=value", sorted
        // The second pose replaces the first, because a slot holds one value. The slot mascota is
        // left out of the result even though the piece is well formed.
        QTest::newRow("later pose wins, pet dropped")
            << "azul|pose=dormido|marco=neon|mascota=chip|pose=gamer"
            << QStringList{"marco=neon", "pose=gamer"};
        // Each piece is refused for its own reason: a value that is not in the catalogue, no
        // equals sign, no slot name and no value. One bad piece is skipped without an error.
        QTest::newRow("uncatalogued and malformed")
            << "azul|fondo=nada|nombre|=x|pose=" << QStringList{};
        QTest::newRow("background") << "rojo:gorra|fondo=luna" << QStringList{"fondo=luna"};
        QTest::newRow("no pieces") << "verde" << QStringList{};
    }
    void style() {
        QFETCH(QString, look);
        QFETCH(QStringList, expected);
        const QHash<QString, QString> got = NetizenArt::style(look);
        QStringList flat;
        // QHash has no fixed order, so the pairs are flattened to text and sorted before the
        // comparison; the expected lists must be written in sorted order too.
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            flat << it.key() + QLatin1Char('=') + it.value();
        flat.sort();
        QCOMPARE(flat, expected);
    }

    void pose_head_data() {
        QTest::addColumn<QString>("pose");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QPoint>("offset");
        // The offset says how far the head has moved in that drawing, so that an accessory can
        // follow it: (-1, 0) is one pixel to the left and (0, 1) one pixel down. An index past the
        // end takes the pose's first entry, and a pose with no entry does not move.
        QTest::newRow("gamer 1") << "gamer" << 1 << QPoint(-1, 0);
        QTest::newRow("dormido 2") << "dormido" << 2 << QPoint(0, 1);
        QTest::newRow("beyond the list takes the first") << "musica" << 5 << QPoint(-1, 0);
        QTest::newRow("pose without entry") << "hacker" << 1 << QPoint(0, 0);
        QTest::newRow("no pose") << "" << 0 << QPoint(0, 0);
    }
    void pose_head() {
        QFETCH(QString, pose);
        QFETCH(int, frame);
        QFETCH(QPoint, offset);
        QCOMPARE(NetizenArt::pose_head(pose, frame), offset);
    }

    void body_frames_follow_the_animation_table() {
        const engine::SpriteFrames set = NetizenArt::frames(QStringLiteral("azul"));
        QCOMPARE(set.animation_names().size(), 6);
        // Counts, speeds, looping and durations are compared with the table instead of with
        // numbers written here, so a change of timing needs no change in this test. A fifth frame
        // or a seventh animation does.
        for (const auto& a : NetizenArt::ANIMATIONS()) {
            const QString name = QString::fromLatin1(a.name);
            QCOMPARE(set.frame_count(name), 4);
            QCOMPARE(set.animation_speed(name), a.fps);
            QCOMPARE(set.animation_loop(name), a.loop);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(set.frame_texture(name, i).size(), NetizenArt::SIZE);
                QCOMPARE(set.frame_duration(name, i), a.durations[static_cast<size_t>(i)]);
            }
        }
        // The cell of row 4 (celebrar), column 2 is cut from its place in the sheet.
        const QImage sheet = packaged(QStringLiteral("netizen_azul.png"));
        // Cells are 16 x 24, so column 2 starts at x 32 and row 4 at y 96.
        QCOMPARE(set.frame_texture(QStringLiteral("celebrar"), 2), sheet.copy(32, 96, 16, 24));
        // Style pieces play no part in the body: one cached set.
        QCOMPARE(NetizenArt::frames(QStringLiteral("azul|pose=gamer"))
                     .frame_texture(QStringLiteral("descansar"), 0)
                     .cacheKey(),
                 set.frame_texture(QStringLiteral("descansar"), 0).cacheKey());
        // An unknown colour draws the verde sheet, "netizen_base.png".
        QCOMPARE(NetizenArt::frames(QStringLiteral("dorado")).frame_texture("descansar", 0),
                 NetizenArt::load(NetizenArt::SHEET).copy(0, 0, 16, 24));
        snapshot(
            QStringLiteral("cuerpo_azul"),
            strip(set, {"descansar", "caminar", "escribir", "reparar", "celebrar", "sorpresa"}), 6,
            BACKDROP);
    }

    void accessory_overlay_erases_and_covers() {
        // The cap's overlay holds erase pixels; every pixel of the composed sheet follows the
        // overlay: erased, covered, or the bare sheet.
        const QImage sheet = packaged(QStringLiteral("netizen_rojo.png"));
        const QImage overlay = packaged(QStringLiteral("accesorio_gorra.png"));
        QVERIFY(!sheet.isNull() && !overlay.isNull());
        const engine::SpriteFrames set = NetizenArt::frames(QStringLiteral("rojo:gorra"));
        // Both counters must end above 0. Otherwise an overlay without erase marks or opaque
        // pixels would pass without testing those branches.
        int erased = 0, covered = 0;
        for (const auto& a : NetizenArt::ANIMATIONS()) {
            for (int i = 0; i < 4; ++i) {
                const QImage f = set.frame_texture(QString::fromLatin1(a.name), i);
                for (int y = 0; y < 24; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        // The table's own row number is used and not the position in the loop, as
                        // this is what places the animation in the sheet.
                        const QPoint at(i * 16 + x, a.row * 24 + y);
                        const QRgb top = overlay.pixel(at);
                        // The erase mark is tested before the alpha branches, since it is an
                        // instruction and not a colour to draw. Partly transparent overlay pixels
                        // match none of the branches; their blending is tested separately on a
                        // small image.
                        if (top == NetizenArt::ERASE) {
                            QCOMPARE(qAlpha(f.pixel(x, y)), 0);
                            ++erased;
                        } else if (qAlpha(top) == 255) {
                            QCOMPARE(f.pixel(x, y), top);
                            ++covered;
                        } else if (qAlpha(top) == 0) {
                            QCOMPARE(f.pixel(x, y), sheet.pixel(at));
                        }
                    }
                }
            }
        }
        QVERIFY(erased > 0);
        QVERIFY(covered > 0);
        snapshot(QStringLiteral("cuerpo_rojo_gorra"), strip(set, {"descansar", "celebrar"}), 6,
                 BACKDROP);
    }

    void compose_body_blends_translucent_pixels() {
        QImage sheet = filled(4, 2, qRgba(0, 0, 255, 255));
        QImage overlay(4, 2, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        // Red at alpha 128 over opaque blue gives 255 * 128 / 255 = 128 for red and 127 for blue.
        // The checks allow a difference of 1 for rounding, and the result must stay fully opaque.
        overlay.setPixel(0, 0, qRgba(255, 0, 0, 128));
        overlay.setPixel(1, 0, NetizenArt::ERASE);
        const QImage out = NetizenArt::compose_body(sheet, overlay);
        const QColor mixed = QColor::fromRgba(out.pixel(0, 0));
        QCOMPARE(mixed.alpha(), 255);
        QVERIFY(qAbs(mixed.red() - 128) <= 1 && qAbs(mixed.blue() - 127) <= 1);
        // Erasing leaves a pixel with all channels at 0, not just a transparent one that keeps its
        // old colour.
        QCOMPARE(out.pixel(1, 0), qRgba(0, 0, 0, 0));
        QCOMPARE(out.pixel(2, 1), qRgba(0, 0, 255, 255));
        // A missing overlay leaves the sheet as it is.
        QCOMPARE(NetizenArt::compose_body(sheet, QImage()), sheet);
        // An overlay larger than the sheet leaves the sheet's size alone.
        QCOMPARE(NetizenArt::compose_body(sheet, filled(9, 9, qRgba(1, 2, 3, 255))).size(),
                 sheet.size());
    }

    void skin_with_accessory_composes_over_the_recoloured_sheet() {
        // The skin's colours come from CosmeticArt and not from a packaged file. It is converted
        // to the same format as the other sheets before the comparison.
        const QImage skin = CosmeticArt::skin_sheet(QStringLiteral("galaxia"), false)
                                .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!skin.isNull());
        const QImage overlay = packaged(QStringLiteral("accesorio_corona.png"));
        const QImage f =
            NetizenArt::frames(QStringLiteral("galaxia:corona")).frame_texture("descansar", 0);
        int covered = 0, bare = 0;
        // The first frame of "descansar" is the top left cell of the sheet, so overlay and skin
        // can be read at the same x and y with no offset.
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb top = overlay.pixel(x, y);
                if (qAlpha(top) == 255) {
                    QCOMPARE(f.pixel(x, y), top);
                    ++covered;
                } else if (qAlpha(top) == 0 && qAlpha(skin.pixel(x, y)) == 255) {
                    // Bare pixels are compared only where the skin is fully opaque, and counted so
                    // that the test cannot pass without having compared any.
                    QCOMPARE(f.pixel(x, y), skin.pixel(x, y));
                    ++bare;
                }
            }
        }
        QVERIFY(covered > 0 && bare > 0);
        snapshot(QStringLiteral("cuerpo_galaxia_corona"),
                 strip(NetizenArt::frames(QStringLiteral("galaxia:corona")),
                       {"descansar", "caminar", "celebrar"}),
                 6, BACKDROP);
    }

    void portrait_row_moves_the_accessory_and_keeps_the_hands() {
        // Two rows: the plain bust (grey) and the pose "enamorado" (index 0, blue).
        QImage sheet(112, 60, QImage::Format_ARGB32);
        sheet.fill(qRgba(90, 90, 90, 255));
        for (int y = 30; y < 60; ++y)
            for (int x = 0; x < 112; ++x)
                sheet.setPixel(x, y, qRgba(0, 0, 200, 255));
        QImage overlay(112, 30, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        // The head moves by (0, -1) in frame 1 of this pose. The red pixel therefore lands at y 4
        // and leaves the sheet showing at y 5, while the green one would land at y -1, outside its
        // cell, and must not be drawn.
        overlay.setPixel(28 + 5, 5, qRgba(255, 0, 0, 255)); // cell 1: moved up by one
        overlay.setPixel(28 + 8, 0, qRgba(0, 255, 0, 255)); // moved outside: skipped
        overlay.setPixel(10, 10, NetizenArt::ERASE);        // cell 0: clears
        overlay.setPixel(12, 12, qRgba(255, 255, 0, 255));
        QImage held(112, 30, QImage::Format_ARGB32);
        held.fill(Qt::transparent);
        // The held picture is applied last. At (12, 12) the overlay has already put yellow, and
        // KEEP brings back the blue of the sheet, so a hand can be in front of an accessory. Other
        // held pixels replace what is there, alpha included.
        held.setPixel(12, 12, NetizenArt::KEEP);          // takes the accessory away
        held.setPixel(20, 20, qRgba(250, 250, 250, 100)); // replaces, no blending
        // Starts with the opposite of the expected answer, so the check fails if the function
        // never writes to it.
        bool posed = false;
        const QImage row = NetizenArt::compose_portrait_row(sheet, overlay, held,
                                                            QStringLiteral("enamorado"), &posed);
        QVERIFY(posed);
        QCOMPARE(row.size(), QSize(112, 30));
        QCOMPARE(row.pixel(28 + 5, 4), qRgba(255, 0, 0, 255));
        QCOMPARE(row.pixel(28 + 5, 5), qRgba(0, 0, 200, 255));
        QCOMPARE(row.pixel(28 + 8, 0), qRgba(0, 0, 200, 255));
        QCOMPARE(qAlpha(row.pixel(10, 10)), 0);
        QCOMPARE(row.pixel(12, 12), qRgba(0, 0, 200, 255));
        QCOMPARE(row.pixel(20, 20), qRgba(250, 250, 250, 100));
    }

    void portrait_pose_beyond_the_sheet_falls_back_to_the_plain_row() {
        // The pose needs row 6, which would begin at y 180, but this sheet is only 60 high.
        // Reading it anyway would give pixels from outside the image.
        QImage sheet(112, 60, QImage::Format_ARGB32); // rows 0 and 1 only
        sheet.fill(qRgba(90, 90, 90, 255));
        QImage overlay(112, 30, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        overlay.setPixel(28 + 5, 5, qRgba(255, 0, 0, 255));
        const QImage held = filled(112, 30, qRgba(1, 2, 3, 255));
        bool posed = true;
        const QString pose = QStringLiteral("dormido"); // row 6
        const QImage row = NetizenArt::compose_portrait_row(sheet, overlay, held, pose, &posed);
        QVERIFY(!posed);
        // When the row falls back, the extras of the pose must go with it. A head offset or a held
        // item made for another drawing would not match the plain bust.
        QCOMPARE(row.pixel(28 + 5, 5), qRgba(255, 0, 0, 255)); // no head offset
        QCOMPARE(row.pixel(0, 0), qRgba(90, 90, 90, 255));     // no held item
        const engine::SpriteFrames set = NetizenArt::portrait_set(row, pose);
        const QString anim = NetizenArt::PORTRAIT_ANIMATION;
        // The timing depends on the pose asked for and not on the row found, so the plain bust is
        // still played with the three steps of "dormido".
        QCOMPARE(set.frame_count(anim), 3); // still the pose's own steps
        QCOMPARE(set.frame_duration(anim, 1), 3.0);
        QCOMPARE(set.animation_speed(anim), 4.0);
        QVERIFY(set.animation_loop(anim));
    }

    void packaged_portraits_follow_their_steps() {
        const QString anim = NetizenArt::PORTRAIT_ANIMATION;
        const engine::SpriteFrames plain = NetizenArt::portrait_frames(QStringLiteral("cian"));
        // Six steps are played from a row of four drawings, so drawings repeat. Step 4 shows the
        // cell at x 56, which is column 2.
        QCOMPARE(plain.frame_count(anim), 6);
        const QImage sheet = packaged(QStringLiteral("retrato_cian.png"));
        QCOMPARE(plain.frame_texture(anim, 4), sheet.copy(56, 0, 28, 30));
        const engine::SpriteFrames posed =
            NetizenArt::portrait_frames(QStringLiteral("rosa:visor|pose=dormido"));
        QCOMPARE(posed.frame_count(anim), 3);
        QCOMPARE(posed.frame_texture(anim, 0).size(), NetizenArt::PORTRAIT_SIZE);
        // The posed row differs from the plain one; style pieces outside the pose share it.
        QVERIFY(posed.frame_texture(anim, 0) !=
                NetizenArt::portrait_frames(QStringLiteral("rosa:visor")).frame_texture(anim, 0));
        // A frame around the portrait does not change the bust, so this look must give the very
        // same cached image, not an equal copy.
        QCOMPARE(NetizenArt::portrait_frames(QStringLiteral("rosa:visor|pose=dormido|marco=oro"))
                     .frame_texture(anim, 0)
                     .cacheKey(),
                 posed.frame_texture(anim, 0).cacheKey());

        // Six columns of 28 + 2 pixels and four rows of 30 + 2. The width is fixed for six looks,
        // so a longer list would be painted outside the image.
        QImage all(30 * 6, 32 * 4, QImage::Format_ARGB32);
        all.fill(Qt::transparent);
        QPainter p(&all);
        const QStringList looks = {"verde",
                                   "rosa:visor|pose=dormido",
                                   "galaxia:corona|pose=cafe",
                                   "azul:santa|pose=gamer",
                                   "naranja:audifonos|pose=musica",
                                   "negro:gorra|pose=selfie"};
        for (int i = 0; i < looks.size(); ++i) {
            const engine::SpriteFrames set = NetizenArt::portrait_frames(looks[i]);
            for (int f = 0; f < qMin(4, set.frame_count(anim)); ++f)
                p.drawImage(i * 30, f * 32, set.frame_texture(anim, f));
        }
        // Painting has to end before the image is handed on, because the painter is still at work
        // on it until then.
        p.end();
        snapshot(QStringLiteral("retratos"), all, 6, BACKDROP);
    }

    void variety_is_seeded_and_fair() {
        // The first argument is how many looks are wanted and the second is the seed. Thirteen
        // looks have thirteen different colours, and a colour repeats only from the fourteenth on.
        const QStringList cast = NetizenArt::variety(13, 5);
        QCOMPARE(cast.size(), 13);
        QCOMPARE(NetizenArt::variety(13, 5), cast);
        QSet<QString> colours;
        for (const QString& look : cast) {
            colours.insert(NetizenArt::parse(look).first);
            // Building a look from its parsed parts must give the same text back, so the cast
            // contains only names that parse() accepts, written in the form netizen() uses.
            QCOMPARE(
                NetizenArt::netizen(NetizenArt::parse(look).first, NetizenArt::parse(look).second),
                look);
        }
        QCOMPARE(colours.size(), 13);
        const QStringList longer = NetizenArt::variety(14, 5);
        // Asking for one more look must not change the first thirteen, so a group can grow without
        // its members changing appearance.
        QCOMPARE(longer.mid(0, 13), cast);
        QVERIFY(colours.contains(NetizenArt::parse(longer[13]).first));
        QVERIFY(NetizenArt::variety(40, 6) != NetizenArt::variety(40, 7));
        QVERIFY(NetizenArt::variety(0, 5).isEmpty());
        // Over many looks about a third wear an accessory, only built-in ones.
        const QStringList many = NetizenArt::variety(1300, 11);
        int dressed = 0;
        for (const QString& look : many) {
            const QString a = NetizenArt::parse(look).second;
            if (!a.isEmpty()) {
                QVERIFY(NetizenArt::ACCESSORIES.contains(a));
                ++dressed;
            }
        }
        // A third of 1300 is about 433. The limits of 350 and 560, about 27 and 43 per cent, leave
        // room for chance but catch a clearly different share.
        QVERIFY2(dressed > 350 && dressed < 560, qPrintable(QString::number(dressed)));

        NetizenArt::festive = QStringLiteral("navidad");
        const QStringList christmas = NetizenArt::variety(13, 5);
        for (int i = 0; i < christmas.size(); ++i) {
            // The festive accessory replaces whatever was drawn, but the random draws are still
            // made. Skipping them would shift the sequence and give the same seed other colours.
            QVERIFY(christmas[i].endsWith(QStringLiteral(":santa")));
            // The same draws happen: the colours do not change.
            QCOMPARE(NetizenArt::parse(christmas[i]).first, NetizenArt::parse(cast[i]).first);
        }
    }

    void festive_switch() {
        const double july = 1783000000;     // 2026-07-02
        const double december = 1798400000; // 2026-12-27
        // init() has emptied the switch, so here the time given decides. Once the switch has a
        // value, it wins over the date: a December time then gives "halloween". festive_now() is
        // checked only with the switch set, so the test does not depend on the day it runs.
        QCOMPARE(NetizenArt::festive_at(july), QString());
        QCOMPARE(NetizenArt::festive_at(december), QStringLiteral("navidad"));
        NetizenArt::festive = QStringLiteral("halloween");
        QCOMPARE(NetizenArt::festive_at(december), QStringLiteral("halloween"));
        QCOMPARE(NetizenArt::festive_now(), QStringLiteral("halloween"));
    }

    void sprites_start_unless_motion_is_reduced() {
        // These sprites are never added to a tree, so the test owns them and unique_ptr frees
        // them.
        std::unique_ptr<AnimatedSprite> moving(
            NetizenArt::sprite(QStringLiteral("caminar"), QStringLiteral("azul")));
        QVERIFY(moving->is_playing());
        QCOMPARE(moving->animation(), QStringLiteral("caminar"));
        // Only the range of the first frame is checked, since a moving sprite need not start at
        // frame 0. With reduced motion it must be frame 0, and stopped.
        QVERIFY(moving->frame() >= 0 && moving->frame() <= 3);
        QVERIFY(!moving->is_centered());
        Motion::reduced = true;
        std::unique_ptr<AnimatedSprite> still(NetizenArt::portrait(QStringLiteral("rojo")));
        QVERIFY(!still->is_playing());
        QCOMPARE(still->frame(), 0);
        QCOMPARE(still->animation(), NetizenArt::PORTRAIT_ANIMATION);
    }

    void emote_texture_pixels() {
        const QImage star = NetizenArt::emote_texture(QStringLiteral("celebrar"));
        QCOMPARE(star.size(), QSize(9, 10));
        const QRgb noche = ArtPalette::c(QStringLiteral("noche")).rgba();
        // These points follow the outline: empty corners, a dark edge, and a tip in the lowest row
        // where only x 4 is filled and x 3 is not.
        QCOMPARE(qAlpha(star.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(star.pixel(8, 7)), 0);
        QCOMPARE(star.pixel(1, 0), noche);
        QCOMPARE(star.pixel(0, 6), noche);
        QCOMPARE(star.pixel(4, 8), qRgba(255, 255, 255, 255));
        QCOMPARE(star.pixel(4, 9), noche);
        QCOMPARE(qAlpha(star.pixel(3, 9)), 0);
        QCOMPARE(star.pixel(4, 1), ArtPalette::c(QStringLiteral("amarillo")).rgba());
        QCOMPARE(star.pixel(2, 1), qRgba(255, 255, 255, 255));
        const QImage mark = NetizenArt::emote_texture(QStringLiteral("sorpresa"));
        // The two symbols differ in colour and shape, so each has points of its own to check. A
        // name without a symbol gives a null image, which _emote() has to handle.
        QCOMPARE(mark.pixel(4, 5), ArtPalette::c(QStringLiteral("rojo_3")).rgba());
        QCOMPARE(mark.pixel(4, 4), qRgba(255, 255, 255, 255));
        QVERIFY(NetizenArt::emote_texture(QStringLiteral("saludar")).isNull());
        snapshot(QStringLiteral("burbujas"), star, 8, BACKDROP);
    }

    void react_plays_once_and_returns() {
        engine::SceneTree tree;
        AnimatedSprite* s = NetizenArt::sprite(QStringLiteral("escribir"), QStringLiteral("lima"));
        tree.add_child(s);
        NetizenArt::react(s, QStringLiteral("celebrar"));
        QCOMPARE(s->animation(), QStringLiteral("celebrar"));
        auto* bubble = s->find<engine::Sprite>(QStringLiteral("Burbuja"));
        QVERIFY(bubble);
        // The bubble is a child of the sprite, so this position is relative to it and the bubble
        // moves along with it.
        QCOMPARE(bubble->pos(), QPointF(13, 0));
        // A second reaction while one plays does nothing.
        NetizenArt::react(s, QStringLiteral("sorpresa"));
        QCOMPARE(s->animation(), QStringLiteral("celebrar"));
        int bubbles = 0;
        for (QGraphicsItem* child : s->childItems())
            bubbles += engine::NodeBase::of(child)->name() == QStringLiteral("Burbuja");
        QCOMPARE(bubbles, 1);
        double lowest = 0;
        // Half a second of frames, keeping the smallest y, because up is negative. The hop is read
        // from the sprite's offset, so its position in the tree is not touched.
        for (int i = 0; i < 30; ++i) {
            tree.clock()->step(1.0 / 60.0);
            lowest = qMin(lowest, s->offset().y());
        }
        QVERIFY(lowest <= -3.5);
        // Stops as soon as the animation changes, with one more second as the limit. The offset
        // must then be exactly 0, or each reaction would leave the sprite a little out of place.
        for (int i = 0; i < 60 && s->animation() == QStringLiteral("celebrar"); ++i)
            tree.clock()->step(1.0 / 60.0);
        QCOMPARE(s->animation(), QStringLiteral("escribir"));
        QVERIFY(s->is_playing());
        QCOMPARE(s->offset(), QPointF(0, 0));
        // The bubble may outlast the animation, so it gets one more second before it must be gone.
        for (int i = 0; i < 60; ++i)
            tree.clock()->step(1.0 / 60.0);
        QVERIFY(!s->find<engine::Sprite>(QStringLiteral("Burbuja")));
    }

    void react_respects_reactions_motion_and_freed_sprites() {
        engine::SceneTree tree;
        // A sprite whose normal animation is itself a reaction is not interrupted, and shows no
        // bubble either.
        AnimatedSprite* s = NetizenArt::sprite(QStringLiteral("sorpresa"), QStringLiteral("azul"));
        tree.add_child(s);
        NetizenArt::react(s, QStringLiteral("celebrar"));
        QCOMPARE(s->animation(), QStringLiteral("sorpresa"));
        QVERIFY(!s->find<engine::Sprite>(QStringLiteral("Burbuja")));

        AnimatedSprite* calm = NetizenArt::sprite(QStringLiteral("descansar"));
        tree.add_child(calm);
        // Reduced motion stops the whole reaction, bubble included. It is turned off again below
        // because the delayed reactions need it off.
        Motion::reduced = true;
        NetizenArt::react(calm, QStringLiteral("celebrar"));
        QCOMPARE(calm->animation(), QStringLiteral("descansar"));
        QVERIFY(!calm->find<engine::Sprite>(QStringLiteral("Burbuja")));
        Motion::reduced = false;

        // Delayed: nothing until the delay is over; a sprite freed meanwhile is left alone.
        NetizenArt::react(calm, QStringLiteral("sorpresa"), 0.5);
        // 0.3 s is short of the 0.5 s delay and nothing has changed; after the second step 0.6 s
        // have passed and the reaction has begun.
        tree.clock()->step(0.3);
        QCOMPARE(calm->animation(), QStringLiteral("descansar"));
        tree.clock()->step(0.3);
        QCOMPARE(calm->animation(), QStringLiteral("sorpresa"));
        AnimatedSprite* gone = NetizenArt::sprite(QStringLiteral("descansar"));
        tree.add_child(gone);
        NetizenArt::react(gone, QStringLiteral("celebrar"), 0.2);
        // QPointer becomes null when the sprite is deleted, so the test can see that it is gone
        // before the delay of 0.2 s ends. The next step takes the time to 0.4 s, and the waiting
        // reaction must then not touch the freed sprite.
        QPointer<AnimatedSprite> watch(gone);
        gone->release();
        tree.clock()->step(0.1);
        QVERIFY(!watch);
        tree.clock()->step(0.3);
        // A null sprite must be accepted and ignored; the check is simply that the call returns.
        NetizenArt::react(nullptr, QStringLiteral("celebrar"));
    }

    void emote_without_symbol_shows_nothing() {
        engine::SceneTree tree;
        AnimatedSprite* s = NetizenArt::sprite(QStringLiteral("descansar"));
        tree.add_child(s);
        // _emote() shows just the bubble and leaves the animation alone, unlike react(). With no
        // picture for the name it must not add an empty child.
        NetizenArt::_emote(s, QStringLiteral("saludar"));
        QVERIFY(!s->find<engine::Sprite>(QStringLiteral("Burbuja")));
        NetizenArt::_emote(s, QStringLiteral("sorpresa"));
        QVERIFY(s->find<engine::Sprite>(QStringLiteral("Burbuja")));
        QCOMPARE(s->animation(), QStringLiteral("descansar"));
    }

    void portrait_box_data() {
        QTest::addColumn<QString>("look");
        QTest::addColumn<int>("scale");
        QTest::newRow("plain x2") << "turquesa" << 2;
        QTest::newRow("dressed x3") << "galaxia:corona|pose=hacker|fondo=galaxia|marco=neon" << 3;
        QTest::newRow("bad scale") << "rojo" << 0;
    }
    void portrait_box() {
        QFETCH(QString, look);
        QFETCH(int, scale);
        // Repeats the rule the box should follow: a scale below 1 counts as 1. For scale 0 the
        // smallest size is 32 x 34, and for scale 3 it is 88 x 94, which is the enlarged bust plus
        // 4 pixels each way.
        const int k = qMax(1, scale);
        engine::SceneTree tree;
        engine::Control* box = NetizenArt::portrait_box(look, scale);
        tree.add_child(box);
        // Work the tree has put off is carried out here, so that the sizes and children read below
        // are settled.
        tree.flush();
        QCOMPARE(box->name(), QStringLiteral("Retrato"));
        QVERIFY(box->minimum_size().width() >= 28 * k + 4);
        QVERIFY(box->minimum_size().height() >= 30 * k + 4);
        // The portrait is decoration, so it must not take clicks meant for the control it is
        // placed on.
        QCOMPARE(box->mouse_filter(), engine::Control::MouseFilter::Ignore);
        // The bust has no name to look up here, so it is found by its type among the direct
        // children; if there were several, the last would be kept.
        AnimatedSprite* bust = nullptr;
        for (QGraphicsItem* child : box->childItems())
            if (auto* a = dynamic_cast<AnimatedSprite*>(child))
                bust = a;
        QVERIFY(bust);
        QCOMPARE(bust->pos(), QPointF(2, 3));
        QCOMPARE(bust->scale_xy(), QPointF(k, k));
        const bool framed = NetizenArt::style(look).contains(QStringLiteral("marco"));
        QCOMPARE(box->find_node(QStringLiteral("Marco")) != nullptr, framed);
        QCOMPARE(box->find_node(QStringLiteral("Fondo")) != nullptr,
                 NetizenArt::style(look).contains(QStringLiteral("fondo")));
        // Without a frame, children are cut off at the edge of the box. With one there is no
        // clipping, so the parts of a frame that reach past the edge stay visible.
        QCOMPARE(bool(box->flags() & QGraphicsItem::ItemClipsChildrenToShape), !framed);
        const QSize size = box->size().toSize();
        // Eight pixels are added on each side, hence 16 in each direction, so the picture also
        // shows what is drawn outside the box. Spaces in the row's name become underscores, as in
        // "caja_plain_x2".
        tree.setSceneRect(QRectF(QPointF(-8, -8), QSizeF(size + QSize(16, 16))));
        snapshot(QStringLiteral("caja_") + QString::fromLatin1(QTest::currentDataTag())
                                               .replace(QLatin1Char(' '), QLatin1Char('_')),
                 tree.grab(size + QSize(16, 16)), 3, BACKDROP);
    }
};

QTEST_MAIN(TestNetizenArt)
#include "tst_netizen_art.moc"
