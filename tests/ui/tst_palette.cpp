/*
 * Checks Palette through its static functions, comparing what they return with fixed colours,
 * sizes and keys. The glow tests build boxes, change the global effects level and then read the
 * same boxes again, so they show that a change reaches boxes already handed out. That level and
 * the registry of glowing boxes are shared by the whole process, which is why the level is put
 * back after each test and registry counts are taken relative to a starting value. The lookups run
 * from one table of rows, sent to the right function by a kind string.
 */
#include "ui/palette.h"

#include <QtTest>

// Colour lookups and the neon boxes' glow intensity.
class TstPalette : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row. Without it the last row of the
    // glow test would leave effects at 0 for the tests that follow.
    void cleanup() { Palette::set_effects(1.0); }

    void neon_box_defaults() {
        auto box = Palette::neon_box(Palette::NEON_CYAN);
        QCOMPARE(box->border_color, Palette::NEON_CYAN);
        QCOMPARE(box->border, (std::array<int, 4>{2, 2, 2, 2}));
        QCOMPARE(box->radius_of, (std::array<int, 4>{4, 4, 4, 4}));
        QCOMPARE(box->corner_detail, 1);
        QVERIFY(!box->anti_aliased);
        QCOMPARE(box->content_margins, QMarginsF(4, 4, 4, 4));
        // The default panel colour is compared exactly, alpha included, so any change to the
        // default background has to be made here too.
        QCOMPARE(box->bg_color, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.88f));
        QCOMPARE(box->shadow_size, 3);
        // QColor keeps alpha as an integer, so 0.35 does not come back exactly; hence the
        // tolerance.
        QVERIFY(std::abs(box->shadow_color.alphaF() - 0.35) < 0.01);
        // rgb() reports an opaque value whatever the alpha, so this compares the hue alone and the
        // faded shadow still matches the border colour.
        QCOMPARE(box->shadow_color.rgb(), Palette::NEON_CYAN.rgb());
    }

    void effects_rescale_every_live_glow_data() {
        QTest::addColumn<double>("effects");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("size_glow6");
        QTest::addColumn<int>("size_glow8");
        // The sizes fit glow / 2 * effects, rounded to nearest. At 0.6 a glow of 6 gives 1.8, so
        // 2, and a glow of 8 gives 2.4, also 2; cutting off the fraction would fail the first and
        // rounding up the second.
        QTest::newRow("full") << 1.0 << 1.0 << 3 << 4;
        QTest::newRow("phone") << 0.6 << 0.6 << 2 << 2;
        // Values outside 0 to 1 are clamped when stored: 2.0 acts as 1.0 and -1.0 as 0.0, which
        // removes the shadow.
        QTest::newRow("above one") << 2.0 << 1.0 << 3 << 4;
        QTest::newRow("below zero") << -1.0 << 0.0 << 0 << 0;
    }
    void effects_rescale_every_live_glow() {
        QFETCH(double, effects);
        QFETCH(double, stored);
        QFETCH(int, size_glow6);
        QFETCH(int, size_glow8);
        // These boxes are made before the level changes and held by the locals, so their new sizes
        // can only come from set_effects reaching live boxes.
        auto six = Palette::neon_box(Palette::RED);
        auto eight = Palette::neon_box(Palette::GREEN, Palette::PANEL, 2, 8);
        auto none = Palette::neon_box(Palette::GOLD, Palette::PANEL, 2, 0);
        Palette::set_effects(effects);
        QCOMPARE(Palette::effects(), stored);
        QCOMPARE(six->shadow_size, size_glow6);
        QCOMPARE(eight->shadow_size, size_glow8);
        QVERIFY(std::abs(six->shadow_color.alphaF() - 0.35 * stored) < 0.01);
        QCOMPARE(none->shadow_size, 0);
        // A box made after the change must start at the current level, not at full glow.
        auto later = Palette::neon_box(Palette::GREEN, Palette::PANEL, 2, 8);
        QCOMPARE(later->shadow_size, size_glow8);
    }

    void registry_holds_only_weak_references() {
        // Counting from a baseline keeps the test independent of whatever the registry already
        // holds.
        const int before = Palette::registered_boxes();
        {
            auto a = Palette::neon_box(Palette::RED);
            auto b = Palette::neon_box(Palette::RED, Palette::PANEL, 2, 0); // no glow: not kept
            QCOMPARE(Palette::registered_boxes(), before + 1);
        }
        QCOMPARE(Palette::registered_boxes(), before);
        std::vector<std::shared_ptr<engine::StyleBoxFlat>> keep;
        // Each temporary dies at the end of its statement, so the loop creates more dead entries
        // than the prune threshold while none stays alive. Only the box kept afterwards may add to
        // the count.
        for (int i = 0; i < Palette::REGISTRY_PRUNE_AT + 50; ++i)
            Palette::neon_box(Palette::RED); // dropped at once
        keep.push_back(Palette::neon_box(Palette::RED));
        QVERIFY(Palette::registered_boxes() <= before + 1);
    }

    void lookups_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The part list after the colon must not keep the skin's colour from being found.
        QTest::newRow("skin galaxia with parts") << "netizen"
                                                 << "galaxia:brillo|gorra|marco"
                                                 << "#6c3ccf";
        QTest::newRow("base colour") << "netizen"
                                     << "azul"
                                     << "#4a86ff";
        QTest::newRow("unknown look") << "netizen"
                                      << "nada"
                                      << "#4cc25a";
        QTest::newRow("vector") << "vector_color"
                                << "USB"
                                << "#4a86ff";
        // An empty vector and an unknown one have different fallback colours, so the two cases
        // cannot be merged.
        QTest::newRow("empty vector") << "vector_color"
                                      << ""
                                      << "#b9b4d6";
        QTest::newRow("unknown vector") << "vector_color"
                                        << "Otro"
                                        << "#e8b923";
        QTest::newRow("vector key") << "vector_key"
                                    << "Web"
                                    << "VEC_WEB";
        // An unknown vector has no key, so the input itself comes back.
        QTest::newRow("unknown key") << "vector_key"
                                     << "Otro"
                                     << "Otro";
        QTest::newRow("vector icon") << "vector_icon"
                                     << "Correo electrónico"
                                     << "correo";
        QTest::newRow("unknown icon") << "vector_icon"
                                      << "Otro"
                                      << "capucha";
        QTest::newRow("league") << "league_color"
                                << "oro"
                                << "#f2d43d";
        QTest::newRow("unknown league") << "league_color"
                                        << "madera"
                                        << "#d6cff2";
        QTest::newRow("league key") << "league_key"
                                    << "diamante"
                                    << "LEAGUE_DIAMANTE";
    }
    // name() gives lower-case #rrggbb without alpha, so the expected colours must be written that
    // way. A kind that matches no branch falls through to league_key.
    void lookups() {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        if (kind == "netizen")
            got = Palette::netizen_color(input).name();
        else if (kind == "vector_color")
            got = Palette::vector_color(input).name();
        else if (kind == "vector_key")
            got = Palette::vector_key(input);
        else if (kind == "vector_icon")
            got = Palette::vector_icon(input);
        else if (kind == "league_color")
            got = Palette::league_color(input).name();
        else
            got = Palette::league_key(input);
        QCOMPARE(got, expected);
    }

    void tables_are_complete() {
        // The counts are pinned: adding or removing a table entry means changing the number here.
        QCOMPARE(Palette::VECTORS().size(), 9);
        QCOMPARE(Palette::NETIZENS().size(), 13);
        QCOMPARE(Palette::NETIZEN_SKINS().size(), 42);
        QCOMPARE(Palette::LEAGUES().size(), 5);
        QCOMPARE(Palette::ACTIONS().value("roba"), Palette::ORANGE);
    }
};

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstPalette)
#include "tst_palette.moc"
