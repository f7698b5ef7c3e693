/*
 * Checks how cosmetic ids turn into colours, text keys and pictures, and how a name style is put
 * on a label, kept in time and taken off again. The name-style tests place labels in a local
 * SceneTree, swap the time source where exact times matter, and drive the shared name clock by
 * hand through name_clock_pass(). The time source, that clock and Motion::reduced all outlive a
 * single test, so cleanup() and ReducedMotion put them back. The renders_ tests assert nothing
 * themselves and only compose pictures for snapshot().
 */
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/name_material.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QtTest>

namespace {

// Sets the global motion flag for one scope. The destructor restores the old value even when a
// failed QVERIFY or QCOMPARE returns from the test early, so the setting can't leak into the next
// test.
struct ReducedMotion {
    explicit ReducedMotion(bool on) : _was(Motion::reduced) { Motion::reduced = on; }
    ~ReducedMotion() { Motion::reduced = _was; }
    bool _was;
};

// Frame durations are relative weights, so their sum divided by the animation speed gives seconds:
// seven frames of weight 1 at speed 8 would last 7 / 8 = 0.875 s. The animation must have a
// non-zero speed.
double total_seconds(const engine::SpriteFrames& f, const QString& anim) {
    double sum = 0;
    for (int i = 0; i < f.frame_count(anim); ++i)
        sum += f.frame_duration(anim, i);
    return sum / f.animation_speed(anim);
}

QImage solid(QSize size, QColor c) {
    QImage img(size, QImage::Format_RGBA8888);
    img.fill(c);
    return img;
}

// Gives the label its size before the caller decorates it, so the material starts out at 80 x 20.
// Tests that use this leave the label to the tree, except where they delete one on purpose to see
// how the clock copes.
engine::Label* named_label(engine::SceneTree& tree, const QString& text = "Nombre") {
    auto* label = new engine::Label(text, "Etiqueta");
    label->set_size({80, 20});
    tree.add_child(label);
    return label;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. The name and type in each QFETCH must match
// an addColumn call.
class TstCosmeticArt : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and data row, when the locals of the test are
    // already gone. The source has to be dropped here because clock_passes installs a lambda that
    // refers to its own local variable.
    void cleanup() {
        CosmeticArt::set_name_time_source({});
        // Let the clock see every label of the finished test gone.
        CosmeticArt::name_clock_pass();
    }

    // The argument is the bare colour value. A full id with its "color:" prefix is not a skin,
    // even when the value after the prefix is one.
    void is_skin_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("skin");
        QTest::newRow("skin") << "galaxia" << true;
        QTest::newRow("last skin") << "fresa" << true;
        QTest::newRow("base colour") << "azul" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("id, not a colour") << "color:galaxia" << false;
    }
    void is_skin() {
        QFETCH(QString, colour);
        QFETCH(bool, skin);
        QCOMPARE(CosmeticArt::is_skin(colour), skin);
    }

    void rarity_color_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("hex");
        QTest::newRow("free colour") << "color:verde"
                                     << "#5adc6e";
        // An id that is not in the catalogue gets the same colour as a free item, so callers need
        // no special case for it.
        QTest::newRow("unknown") << "mascota:no_such"
                                 << "#5adc6e";
        QTest::newRow("rara") << "mascota:bichito"
                              << "#3c8cff";
        QTest::newRow("epica") << "marco:neon"
                               << "#aa50f0";
        QTest::newRow("legendaria") << "marco:arcade"
                                    << "#ffb428";
    }
    void rarity_color() {
        QFETCH(QString, id);
        QFETCH(QString, hex);
        // QColor::name() gives lower-case "#rrggbb", so the expected strings must be written that
        // way too.
        QCOMPARE(CosmeticArt::rarity_color(id).name(), hex);
    }

    // Two key families are covered. Base colours and built-in accessories use NETIZEN_C_ and
    // NETIZEN_A_ plus the value; the other rows use COSM_, the kind and the value, all in upper
    // case, so "mascota:gato_hacker" gives COSM_MASCOTA_GATO_HACKER.
    void display_key_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("base colour") << "color:azul"
                                     << "NETIZEN_C_AZUL";
        QTest::newRow("skin") << "color:cebra"
                              << "COSM_COLOR_CEBRA";
        QTest::newRow("built-in accessory") << "accesorio:gorra"
                                            << "NETIZEN_A_GORRA";
        QTest::newRow("two-word accessory") << "accesorio:lentes_sol"
                                            << "NETIZEN_A_LENTES_SOL";
        QTest::newRow("catalogued accessory") << "accesorio:corona"
                                              << "COSM_ACCESORIO_CORONA";
        QTest::newRow("pet") << "mascota:gato_hacker"
                             << "COSM_MASCOTA_GATO_HACKER";
        // The kind counts as well as the value: "azul" has a NETIZEN_C_ key as a colour, but as a
        // background it takes the general form.
        QTest::newRow("a base colour's name under another kind") << "fondo:azul"
                                                                 << "COSM_FONDO_AZUL";
    }
    void display_key() {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QCOMPARE(CosmeticArt::display_key(id), key);
        QCOMPARE(CosmeticArt::display_name(id), engine::Tr::t(key));
    }

    void name_styles_are_the_catalogue_s() {
        QStringList catalogue;
        for (const QString& id : Cosmetics::of_type("nombre"))
            catalogue << Cosmetics::value(id);
        QStringList styles = CosmeticArt::NAME_STYLES();
        // Both lists are sorted copies, so this comparison ignores order but still fails on a
        // missing, extra or repeated style.
        catalogue.sort();
        styles.sort();
        QCOMPARE(styles, catalogue);
        // Position matters as well, because the index in NAME_STYLES() is the style number that a
        // material reports and style_color() takes. Inserting a style in the middle would renumber
        // those after it.
        QCOMPARE(CosmeticArt::NAME_STYLES().indexOf("volcan"), 19);
        QCOMPARE(CosmeticArt::NAME_STYLES().indexOf("liga_oro"), 0);
    }

    // Follows one label through its whole life: decorated, restyled, then cleared with an empty
    // style. Each stage checks the material child and the shadow that goes with it.
    void decorate_then_remove() {
        engine::SceneTree tree;
        // A constant source makes the time handed to the new material exact, so it can be compared
        // below without a tolerance.
        CosmeticArt::set_name_time_source([] { return 12.5; });
        auto* label = named_label(tree);
        CosmeticArt::decorate_name(label, "volcan");
        NameMaterial* m = CosmeticArt::name_material(label);
        QVERIFY(m);
        QCOMPARE(m->estilo(), 19);
        QCOMPARE(m->tamano(), QSizeF(80, 20));
        QCOMPARE(m->tiempo(), 12.5);
        // The meta entry marks a shadow that the decoration added itself. Clearing the style
        // removes both the mark and the shadow; own_shadow_is_kept covers a label that brought its
        // own.
        QVERIFY(label->has_meta("sombra_nombre"));
        QCOMPARE(label->theme_color("font_shadow_color"), Palette::BG_DEEP);
        QCOMPARE(label->theme_constant("shadow_offset_x"), 1);
        QCOMPARE(label->theme_constant("shadow_offset_y"), 1);
        QVERIFY(CosmeticArt::name_clock_running());

        // A new style replaces the material, never stacks a second one.
        CosmeticArt::decorate_name(label, "arcoiris");
        // The children are counted after a flush, so an old material whose removal is put off
        // until then is not counted as a second one.
        tree.flush();
        int materials = 0;
        for (QGraphicsItem* child : label->childItems())
            materials += dynamic_cast<NameMaterial*>(child) ? 1 : 0;
        QCOMPARE(materials, 1);
        QCOMPARE(CosmeticArt::name_material(label)->estilo(), 11);

        CosmeticArt::decorate_name(label, "");
        tree.flush();
        QVERIFY(!CosmeticArt::name_material(label));
        QVERIFY(!label->has_meta("sombra_nombre"));
        // An alpha of 0 means that no shadow is drawn, whatever the other colour channels hold.
        QCOMPARE(label->theme_color("font_shadow_color").alpha(), 0);
    }

    // Both rows must end in the same state: an uncatalogued style strips the existing decoration
    // just as an empty one does.
    void own_shadow_is_kept_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("removed") << "";
        QTest::newRow("uncatalogued") << "oro"; // an old name, no longer a style
    }
    void own_shadow_is_kept() {
        QFETCH(QString, second);
        engine::SceneTree tree;
        auto* label = named_label(tree);
        // The shadow has to be set before decorating, since that is when the decoration finds one
        // already there and leaves it alone. Red with an offset of 2 can't be confused with the
        // decoration's own BG_DEEP shadow with an offset of 1.
        label->set_shadow(QColor(200, 0, 0), 2, 2);
        CosmeticArt::decorate_name(label, "matrix");
        QVERIFY(!label->has_meta("sombra_nombre"));
        QCOMPARE(label->theme_color("font_shadow_color"), QColor(200, 0, 0));
        CosmeticArt::decorate_name(label, second);
        tree.flush();
        QVERIFY(!CosmeticArt::name_material(label));
        QCOMPARE(label->theme_color("font_shadow_color"), QColor(200, 0, 0));
        QCOMPARE(label->theme_constant("shadow_offset_x"), 2);
    }

    void player_name_sets_text_colour_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("decorated");
        QTest::newRow("style") << "tico" << true << true;
        QTest::newRow("none") << "" << false << false;
        QTest::newRow("uncatalogued") << "no_such" << false << false;
    }
    void player_name_sets_text_colour() {
        QFETCH(QString, style);
        QFETCH(bool, plain);
        QFETCH(bool, decorated);
        engine::SceneTree tree;
        auto* label = named_label(tree);
        // Cyan serves as a marker. It survives when player_name() rejects the style or gets an
        // empty one, and gives way to Palette::TEXT when a style is really applied.
        label->set_font_color(Palette::NEON_CYAN);
        CosmeticArt::player_name(label, style);
        QCOMPARE(label->theme_color("font_color"), plain ? Palette::TEXT : Palette::NEON_CYAN);
        QCOMPARE(CosmeticArt::name_material(label) != nullptr, decorated);
        // Removing the style keeps the colour player_name set.
        CosmeticArt::player_name(label, "");
        QCOMPARE(label->theme_color("font_color"), plain ? Palette::TEXT : Palette::NEON_CYAN);
    }

    void resize_updates_size() {
        engine::SceneTree tree;
        auto* label = named_label(tree);
        CosmeticArt::decorate_name(label, "oleaje");
        CosmeticArt::decorate_name(label, "chicle"); // connected once, still follows
        // The size changes only after both decorations, so the new value can reach the material
        // only by following the label's resize.
        label->set_size({120, 24});
        QCOMPARE(CosmeticArt::name_material(label)->tamano(), QSizeF(120, 24));
    }

    // Walks the shared clock through its states: a visible label gets new time, a hidden one keeps
    // its old time, a deleted one is dropped, and the clock stops once no decorated label is left.
    void clock_passes() {
        engine::SceneTree tree;
        double now = 1.0;
        // The lambda captures by reference, so assigning to now moves the time that the next pass
        // reads.
        CosmeticArt::set_name_time_source([&now] { return now; });
        auto* shown = named_label(tree, "A");
        auto* hidden = named_label(tree, "B");
        auto* freed = named_label(tree, "C");
        for (auto* l : {shown, hidden, freed})
            CosmeticArt::decorate_name(l, "glitch");
        hidden->hide();
        // Deleted directly, without removing the decoration first. The next pass must get by
        // without touching the dead label.
        delete freed;
        now = 2.0;
        CosmeticArt::name_clock_pass();
        QVERIFY(CosmeticArt::name_clock_running());
        QCOMPARE(CosmeticArt::name_material(shown)->tiempo(), 2.0);
        // The hidden label still has the 1.0 it was given when it was decorated, while the visible
        // one has moved on to 2.0.
        QCOMPARE(CosmeticArt::name_material(hidden)->tiempo(), 1.0);

        // Only a hidden decorated label left: the clock goes on, giving it no time.
        CosmeticArt::decorate_name(shown, "");
        tree.flush();
        now = 3.0;
        CosmeticArt::name_clock_pass();
        QVERIFY(CosmeticArt::name_clock_running());
        QCOMPARE(CosmeticArt::name_material(hidden)->tiempo(), 1.0);

        delete hidden;
        // Deleting the last decorated label does not have to stop the clock at once; the pass that
        // finds none left does.
        CosmeticArt::name_clock_pass();
        QVERIFY(!CosmeticArt::name_clock_running());
        // The next decoration starts it again.
        CosmeticArt::decorate_name(shown, "toxico");
        QVERIFY(CosmeticArt::name_clock_running());
    }

    void name_time_wraps_hourly() {
        // No test source is installed here, so this reads the default time. The range is
        // half-open: 0 is allowed, 3600 is not.
        const double t = CosmeticArt::name_time();
        QVERIFY(t >= 0 && t < 3600);
    }

    // The material recolours text pixels only; outline and shadow come from the label.
    void material_recolours_text() {
        const QColor text = Palette::TEXT;
        QImage img(20, 10, QImage::Format_ARGB32);
        // Three kinds of pixel lie side by side on a transparent ground: full text colour, shadow
        // colour, and text colour at half alpha as on a smoothed glyph edge.
        img.fill(Qt::transparent);
        img.setPixelColor(10, 5, text);
        img.setPixelColor(11, 5, Palette::BG_DEEP);
        QColor half = text;
        half.setAlpha(128);
        img.setPixelColor(12, 5, half);
        const QSizeF size(4, 0); // the label's own size inside the margin
        const QImage out = NameMaterial::recolour(img, text, 11, size, 0.0);
        // The colour is taken at the centre of the pixel in label coordinates: subtract the
        // 8-pixel margin and add half a pixel, so image pixel (10, 5) becomes (2.5, -2.5). The
        // width fits this too, 4 + 2 x 8 = 20.
        const QColor expect = NameMaterial::style_color(11, 10 - 8 + 0.5, 5 - 8 + 0.5, size, 0.0);
        QCOMPARE(out.pixelColor(10, 5).rgb(), expect.rgb());
        // A pixel in another colour than the text is cleared rather than copied, while a
        // half-transparent text pixel keeps its alpha. Without that, smoothed edges would turn
        // hard.
        QCOMPARE(out.pixelColor(11, 5).alpha(), 0);
        QCOMPARE(out.pixelColor(12, 5).alpha(), 128);
        QCOMPARE(out.pixelColor(0, 0).alpha(), 0);
    }

    void styles_animate_and_differ() {
        const QSizeF size(100, 20);
        QSet<QRgb> looks;
        for (int s = 0; s < 20; ++s) {
            bool moves = false;
            // Samples 33 columns, x = 2 to 98, at three later times. One differing sample is
            // enough, so a style that moves in only part of the label, or happens to look as it
            // did at time 0 at one of those times, still passes.
            for (int x = 2; x < 100 && !moves; x += 3)
                for (double t : {0.7, 1.4, 2.1})
                    moves = moves || NameMaterial::style_color(s, x, 10, size, 0.0) !=
                                         NameMaterial::style_color(s, x, 10, size, t);
            QVERIFY2(moves, qPrintable(CosmeticArt::NAME_STYLES()[s]));
            looks.insert(NameMaterial::style_color(s, 30, 10, size, 0.3).rgb());
        }
        // The styles are compared at a single point and moment, where two different ones may
        // happen to share a colour, so 15 distinct colours out of 20 are enough.
        QVERIFY(looks.size() >= 15);
    }

    void renders_names() {
        use_snapshot_dir();
        engine::SceneTree tree;
        CosmeticArt::set_name_time_source([] { return 0.4; });
        const QStringList styles = CosmeticArt::NAME_STYLES();
        QList<engine::Label*> labels;
        for (int i = 0; i < styles.size(); ++i) {
            auto* l = new engine::Label(styles[i]);
            l->set_font_size(20);
            l->set_size({150, 26});
            // Two columns, 160 px apart, with rows 28 px apart. The twenty styles fill ten rows,
            // and the last ends at 4 + 9 x 28 + 26 = 282, inside the 290 px of the picture.
            l->setPos(4 + (i % 2) * 160, 4 + (i / 2) * 28);
            tree.add_child(l);
            CosmeticArt::player_name(l, styles[i]);
        }
        tree.flush();
        QImage img(320, 290, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(20, 16, 40));
        QPainter p(&img);
        tree.render(&p, QRectF(0, 0, 320, 290), QRectF(0, 0, 320, 290));
        // The painter must let go of the image before it is passed on.
        p.end();
        snapshot("names", img, 3);
    }

    // With an empty strip, every animation is built from the still picture alone by shifting it up
    // by 0, 1 or 2 pixels. Frames are therefore two rows taller than the still: 20 x 18 becomes 20
    // x 20.
    void mascot_frames_from_still() {
        const QImage still = solid({20, 18}, Qt::red);
        const engine::SpriteFrames f = CosmeticArt::mascot_frames_from(still, {});
        for (const char* anim : {"descansar", "celebrar", "sorpresa"})
            QCOMPARE(f.frame_texture(anim, 0).size(), QSize(20, 20));
        QCOMPARE(f.frame_count("celebrar"), 7);
        QVERIFY(!f.animation_loop("celebrar"));
        QCOMPARE(total_seconds(f, "celebrar"), 0.875);
        QVERIFY(f.animation_loop("descansar"));
        QCOMPARE(total_seconds(f, "descansar"), 3.0);
        QCOMPARE(total_seconds(f, "sorpresa"), 1.0);
        QVERIFY(!f.animation_loop("sorpresa"));
        // Lift 0 rests on the bottom edge, lift 2 touches the top.
        const QImage rest = f.frame_texture("descansar", 0);
        QCOMPARE(rest.pixelColor(5, 1).alpha(), 0);
        QCOMPARE(rest.pixelColor(5, 2), QColor(Qt::red));
        QCOMPARE(rest.pixelColor(5, 19), QColor(Qt::red));
        // Lift 1 puts the 18 picture rows on rows 1 to 18, which leaves rows 0 and 19 clear.
        const QImage bob = f.frame_texture("descansar", 1);
        QCOMPARE(bob.pixelColor(5, 0).alpha(), 0);
        QCOMPARE(bob.pixelColor(5, 1), QColor(Qt::red));
        QCOMPARE(bob.pixelColor(5, 19).alpha(), 0);
        // Lift 2 puts the picture on rows 0 to 17, so row 18 is already clear.
        const QImage hop = f.frame_texture("celebrar", 1);
        QCOMPARE(hop.pixelColor(5, 0), QColor(Qt::red));
        QCOMPARE(hop.pixelColor(5, 18).alpha(), 0);
    }

    // A cell is as wide as the still, here 16: a strip of 48 gives 3 cells, and one of 40 gives 2
    // with the last 8 pixels dropped. A strip of 10 holds no whole cell, so the resting animation
    // falls back to the four lifted frames.
    void mascot_strip_data() {
        QTest::addColumn<int>("strip_width");
        QTest::addColumn<int>("frames");
        QTest::newRow("three cells") << 48 << 3;
        QTest::newRow("whole cells only") << 40 << 2;
        QTest::newRow("narrower than a cell") << 10 << 4; // the lifted rest
    }
    void mascot_strip() {
        QFETCH(int, strip_width);
        QFETCH(int, frames);
        const engine::SpriteFrames f = CosmeticArt::mascot_frames_from(
            solid({16, 16}, Qt::blue), solid({strip_width, 18}, Qt::green));
        QCOMPARE(f.frame_count("descansar"), frames);
        // A count of 4 marks the fallback row, where neither the strip's speed nor its green
        // pixels apply.
        if (frames != 4) {
            QCOMPARE(f.animation_speed("descansar"), 6.0);
            // Green in the very first row shows that a strip cell fills the frame as it is,
            // without the clear rows a lifted still would have.
            QCOMPARE(f.frame_texture("descansar", 0).pixelColor(0, 0), QColor(Qt::green));
        }
        // The strip replaces the resting animation only; the celebration keeps its seven frames.
        QCOMPARE(f.frame_count("celebrar"), 7);
    }

    // An unknown name, a path leading out of the pet folder and an empty name all give a drawable
    // frame of 16 x 18 transparent pixels: a 16-pixel square plus the two lift rows.
    void missing_pet_is_empty_16() {
        for (const QString& pet : {QString("no_such_pet"), QString("../emotes/gg"), QString()}) {
            const engine::SpriteFrames f = CosmeticArt::mascot_frames(pet);
            const QImage first = f.frame_texture("descansar", 0);
            QCOMPARE(first.size(), QSize(16, 18));
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    QCOMPARE(first.pixelColor(x, y).alpha(), 0);
        }
    }

    void every_pet_has_a_picture() {
        for (const QString& id : Cosmetics::of_type("mascota")) {
            const QString pet = Cosmetics::value(id);
            const QImage still(":/assets/arte/mascotas/" + pet + ".png");
            QVERIFY2(!still.isNull(), qPrintable(pet));
            const engine::SpriteFrames f = CosmeticArt::mascot_frames(pet);
            // Even a pet that brings its own strip must have frames two rows taller than its
            // still, so that all its animations share one size.
            QCOMPARE(f.frame_texture("descansar", 0).size(), still.size() + QSize(0, 2));
            // Equal cache keys mean that both calls returned the same shared image data, so the
            // second call did not build the picture again.
            QCOMPARE(CosmeticArt::mascot_frames(pet).frame_texture("descansar", 0).cacheKey(),
                     f.frame_texture("descansar", 0).cacheKey());
        }
    }

    void mascot_sprite_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("plays") << false;
        QTest::newRow("reduced") << true;
    }
    void mascot_sprite() {
        QFETCH(bool, reduced);
        // Must come before the sprite is made, since whether it plays is settled at creation.
        ReducedMotion motion(reduced);
        // This sprite never enters a tree, so the test owns it and has to free it.
        std::unique_ptr<engine::AnimatedSprite> s(CosmeticArt::mascot_sprite("rana", "celebrar"));
        QCOMPARE(s->objectName(), QString("Mascota"));
        QCOMPARE(s->animation(), QString("celebrar"));
        QVERIFY(!s->is_centered());
        // Under reduced motion the requested animation is still selected, it just doesn't run.
        QCOMPARE(s->is_playing(), !reduced);
    }

    void emotes_data() {
        QTest::addColumn<QString>("emote");
        // Catalogue entries are full ids such as "emote:gg" and need value() to get the bare name,
        // while FREE_EMOTES already holds bare names.
        for (const QString& id : Cosmetics::of_type("emote"))
            QTest::newRow(qPrintable(id)) << Cosmetics::value(id);
        for (const QString& id : Cosmetics::FREE_EMOTES)
            QTest::newRow(qPrintable(id)) << id;
    }
    void emotes() {
        QFETCH(QString, emote);
        const QImage img = CosmeticArt::emote_texture(emote);
        QCOMPARE(img.size(), QSize(14, 14));
        // Outlined art: some night-coloured pixels, a transparent corner.
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        bool outline = false;
        for (int y = 0; y < 14 && !outline; ++y)
            for (int x = 0; x < 14 && !outline; ++x)
                outline = img.pixelColor(x, y) == QColor(0x0d, 0x0a, 0x1f);
        QVERIFY(outline);
    }

    // Unlike a missing pet, which gives transparent frames, a missing emote gives a null image, so
    // callers can test for it.
    void missing_emote_has_no_picture() {
        QVERIFY(CosmeticArt::emote_texture("no_such").isNull());
        QVERIFY(CosmeticArt::emote_texture("../fondos/fondo_luna").isNull());
        QVERIFY(CosmeticArt::emote_texture("").isNull());
    }

    void thumbnails_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("k");
        QTest::addColumn<QSizeF>("size");
        // Emotes are 14 x 14 and shown at twice the scale given, so k = 1 makes 28 and k = 2 makes
        // 56. Pets are shown at k itself: 16 x 18 at k = 3 makes 48 x 54.
        QTest::newRow("emote") << "emote:gg" << 1 << QSizeF(28, 28);
        QTest::newRow("emote x2") << "emote:fuego" << 2 << QSizeF(56, 56);
        QTest::newRow("pet") << "mascota:rana" << 1 << QSizeF(16, 18);
        QTest::newRow("pet x3") << "mascota:rana" << 3 << QSizeF(48, 54);
    }
    void thumbnails() {
        QFETCH(QString, id);
        QFETCH(int, k);
        QFETCH(QSizeF, size);
        std::unique_ptr<engine::CenterContainer> box(CosmeticArt::thumbnail(id, k));
        QCOMPARE(box->objectName(), QString("Miniatura"));
        // Neither the box nor its picture takes mouse input, so a thumbnail doesn't get in the way
        // of the control it sits on.
        QCOMPARE(box->mouse_filter(), engine::Control::MouseFilter::Ignore);
        auto* picture = box->find<engine::TextureRect>("Imagen");
        QVERIFY(picture);
        QCOMPARE(picture->minimum_size(), size);
        QCOMPARE(picture->mouse_filter(), engine::Control::MouseFilter::Ignore);
        QVERIFY(!picture->texture().isNull());
    }

    void portrait_thumbnails_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("child"); // what the look adds to the box, if anything
        QTest::newRow("background") << "fondo:luna"
                                    << "Fondo";
        QTest::newRow("frame") << "marco:neon"
                               << "Marco";
        QTest::newRow("skin") << "color:galaxia"
                              << "";
        QTest::newRow("accessory") << "accesorio:corona"
                                   << "";
        QTest::newRow("pose") << "pose:cafe"
                              << "";
    }
    void portrait_thumbnails() {
        QFETCH(QString, id);
        QFETCH(QString, child);
        std::unique_ptr<engine::CenterContainer> box(CosmeticArt::thumbnail(id, 2));
        auto* portrait = box->find<engine::Control>("Retrato");
        QVERIFY(portrait);
        // The portrait area of 28 x 30 is scaled by k, then a fixed 4 pixels are added each way:
        // 60 x 64 at k = 2.
        QCOMPARE(portrait->size(), QSizeF(28 * 2 + 4, 30 * 2 + 4));
        QCOMPARE(portrait->mouse_filter(), engine::Control::MouseFilter::Ignore);
        if (!child.isEmpty())
            QVERIFY(portrait->find_node(child));
        // A look must not bring in the other decoration: the background row checks that there is
        // no frame, the other rows that there is no background.
        QVERIFY(!portrait->find_node(child == "Fondo" ? "Marco" : "Fondo"));
    }

    void renders_portraits() {
        use_snapshot_dir();
        engine::SceneTree tree;
        const QStringList looks = {
            "galaxia|fondo=luna|marco=neon",         "oro|fondo=synthwave|marco=oro",
            "fresa|fondo=corazones|marco=corazones", "circuito|fondo=codigo|marco=circuito",
            "cebra|fondo=nieve|marco=hielo",         "lava|fondo=firewall|marco=llamas"};
        QImage img(6 * 48, 48, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(20, 16, 40));
        for (int i = 0; i < looks.size(); ++i) {
            engine::Control* box = NetizenArt::portrait_box(looks[i], 1);
            // Each portrait gets a 48-pixel column and starts 8 pixels into it, which leaves room
            // for frames that draw outside their box.
            box->setPos(8 + i * 48, 7);
            tree.add_child(box);
        }
        tree.flush();
        QPainter p(&img);
        tree.render(&p, QRectF(0, 0, img.width(), img.height()),
                    QRectF(0, 0, img.width(), img.height()));
        p.end();
        snapshot("portraits", img, 4);
    }

    void name_thumbnail_styles_once_in_tree() {
        engine::SceneTree tree;
        auto* box = CosmeticArt::thumbnail("nombre:arcade", 2);
        auto* label = box->find<engine::Label>("Nombre");
        QVERIFY(label);
        QCOMPARE(label->text_key(), QString("COSM_SAMPLE_NAME"));
        QCOMPARE(label->theme_type_variation(), QString("Titulo"));
        QCOMPARE(label->font_size(), 15);
        // The thumbnail is built without its name style. The material appears only once the box is
        // in a tree and the tree has been flushed, so code that looks for it earlier finds none.
        QVERIFY(!CosmeticArt::name_material(label));
        tree.add_child(box);
        tree.flush();
        QVERIFY(CosmeticArt::name_material(label));
        // Style 16 is the position of "arcade" in NAME_STYLES().
        QCOMPARE(CosmeticArt::name_material(label)->estilo(), 16);
    }

    // Covers an id with an unknown kind and one with no colon at all. Both still give a named box,
    // so a caller can place the result without checking it for null.
    void other_kinds_give_an_empty_box_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown kind") << "zerorodas:250";
        QTest::newRow("no kind") << "nada";
    }
    void other_kinds_give_an_empty_box() {
        QFETCH(QString, id);
        std::unique_ptr<engine::CenterContainer> box(CosmeticArt::thumbnail(id));
        QCOMPARE(box->objectName(), QString("Miniatura"));
        QVERIFY(box->childItems().isEmpty());
    }

    void renders_art() {
        use_snapshot_dir();
        const QStringList pets = Cosmetics::of_type("mascota");
        // Adding 7 before dividing rounds the row count up: 9 pets give 16 / 8 = 2 rows. A 16 x 18
        // frame in a 20 x 22 cell has 2 clear pixels on every side.
        QImage board(8 * 20, ((pets.size() + 7) / 8) * 22, QImage::Format_ARGB32_Premultiplied);
        board.fill(QColor(40, 34, 70));
        QPainter p(&board);
        for (int i = 0; i < pets.size(); ++i)
            p.drawImage((i % 8) * 20 + 2, (i / 8) * 22 + 2,
                        CosmeticArt::mascot_frames(Cosmetics::value(pets[i]))
                            .frame_texture("descansar", 0));
        p.end();
        snapshot("pets", board, 5);
    }
};

// The moc file has to be included here because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TstCosmeticArt)
#include "tst_cosmetic_art.moc"
