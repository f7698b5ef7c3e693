/*
 * Checks the text side of the engine: packaged fonts, translation catalogues, and labels from
 * layout to the pixels they paint. Layout tests put a Label in a tree and compare its sizes and
 * lines with Qt's font metrics; drawing tests grab the tree, or paint the label onto an image, and
 * examine the pixels. Tr and the global theme are shared by all the tests, and changes to them
 * last beyond the test that makes them. Tests that depend on the language therefore choose it
 * first.
 */
#include "engine/font_bank.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/theme.h"
#include "engine/tr.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

using namespace engine;

// Labels, fonts and translation.
class TstText : public QObject {
    Q_OBJECT

    static QSet<QString> placeholders(const QString& text) {
        // Matches names in braces and the positional forms %d, %s and %.Nf.
        static const QRegularExpression re(R"(\{[A-Za-z_][A-Za-z0-9_]*\}|%(?:d|s|\.\d+f))");
        QSet<QString> out;
        // Named placeholders may move and repeat freely in a translation, so they go in the set
        // one by one. Positional ones are joined in order into a single entry: "{a} %d de %s"
        // gives "{a}" and "%d,%s", and swapping the last two gives a different set.
        QStringList positional;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QString m = it.next().captured(0);
            if (m.startsWith('%'))
                positional << m;
            else
                out << m;
        }
        out << positional.join(','); // order matters for positional ones
        return out;
    }

private slots:
    void pixel_fonts_are_packaged() {
        const QStringList families = FontBank::load();
        QVERIFY2(families.contains(FontBank::PIXEL_FAMILY), qPrintable(families.join(",")));
        // One cell is one pixel at 10 px: "A" is 5 cells wide plus 1 of spacing.
        const QFontMetricsF fm(FontBank::font({}, 10));
        QCOMPARE(fm.horizontalAdvance("A"), 6.0);
        QCOMPARE(fm.horizontalAdvance("AB"), 12.0);
        QVERIFY(fm.inFont(QChar(0xf1)) && fm.inFont(QChar(0xbf))); // ñ ¿
    }

    void catalogues_hold_the_same_keys_and_placeholders() {
        QHash<QString, QString> es, en;
        QVERIFY(Tr::read_catalogue(":/data/i18n/es.json", &es));
        QVERIFY(Tr::read_catalogue(":/data/i18n/en.json", &en));
        QVERIFY(!es.isEmpty());
        const QStringList es_keys = es.keys(), en_keys = en.keys();
        // Compared as sets because a QHash returns its keys in no fixed order.
        QCOMPARE(QSet<QString>(es_keys.begin(), es_keys.end()),
                 QSet<QString>(en_keys.begin(), en_keys.end()));
        // The key sets are equal by now, so going through one catalogue covers both. On a failure
        // the message names the key.
        for (auto it = es.constBegin(); it != es.constEnd(); ++it)
            QVERIFY2(placeholders(it.value()) == placeholders(en.value(it.key())),
                     qPrintable(it.key()));
    }

    void translation_placeholders_and_missing_keys() {
        // A key that no catalogue has comes back as it is.
        QCOMPARE(Tr::t("NO_EXISTE_ESTA_CLAVE"), QString("NO_EXISTE_ESTA_CLAVE"));
        // A name without a value and a brace that is never closed both stay as written, while
        // every {name} is replaced.
        QCOMPARE(Tr::fill("Hola {name}, {x} {name}{rest", {{"name", "Ana"}}),
                 QString("Hola Ana, {x} Ana{rest"));
        // Arguments are used up from left to right; %% takes none, and the last %d, with none
        // left, stays. 2.25 is exact in binary, so this is a true tie, and it goes up to 2.3.
        QCOMPARE(Tr::format("%d de %s: 100%% %.1f %d", {3, "ti", 2.25}),
                 QString("3 de ti: 100% 2.3 %d"));
    }

    void label_retranslates_when_the_language_changes() {
        SceneTree tree;
        auto* label = new Label;
        tree.add_child(label);
        QVERIFY(Tr::instance().set_language("es"));
        label->set_text_key("VEC_EMAIL");
        QCOMPARE(label->text(), QString("Correo electrónico"));
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(label->text(), QString("Email"));
        // An unknown language is refused and the one in use stays.
        QVERIFY(!Tr::instance().set_language("xx"));
        QCOMPARE(Tr::instance().language(), QString("en"));
        label->set_text("fijo"); // plain text ends the link to the key
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(label->text(), QString("fijo"));
    }

    void composed_text_is_composed_again_in_the_new_language() {
        SceneTree tree;
        auto* label = new Label;
        tree.add_child(label);
        QVERIFY(Tr::instance().set_language("es"));
        // Counts the calls to the first composer, to show later that the label has let go of it.
        int asked = 0;
        // The label keeps the function, not just its result, and runs it again when the language
        // changes.
        label->set_text_with([&asked] {
            ++asked;
            return QStringLiteral("● ") + Tr::t("VEC_EMAIL");
        });
        QCOMPARE(label->text(), QString("● Correo electrónico"));
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(label->text(), QString("● Email"));
        // A key, then a plain text, each end the composition: it is never asked again.
        label->set_text_key("VEC_WEB");
        label->set_text_with([] { return Tr::t("VEC_EMAIL") + "!"; });
        label->set_text("fijo");
        // Taken just before the language changes, so any later call to the first composer would
        // show as a difference.
        const int before = asked;
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(label->text(), QString("fijo"));
        QCOMPARE(asked, before);
        // A key after a composition follows the language on its own.
        label->set_text_with([] { return Tr::t("VEC_EMAIL") + "!"; });
        // The result below has no "!", so the key has replaced the composition and not joined it.
        label->set_text_key("VEC_EMAIL");
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(label->text(), QString("Email"));
        QVERIFY(Tr::instance().set_language("es"));
    }

    void wrap_max_lines_and_ellipsis() {
        SceneTree tree;
        auto* label = new Label("uno dos tres cuatro cinco seis siete ocho");
        label->set_font_size(10);
        tree.add_child(label);
        // Measured before wrapping, while the minimum width is still that of the whole text on one
        // line.
        const double one_line = label->minimum_size().width();
        QVERIFY(one_line > 100);
        label->set_autowrap(true);
        label->set_size(QSizeF(60, 10));
        QVERIFY(label->line_count() >= 4);
        // A wrapped label can be made as narrow as its container wants, so it asks for no width,
        // only for the height of its lines.
        QCOMPARE(label->minimum_size().width(), 0.0);
        const double line_h = QFontMetricsF(label->theme_qfont()).height();
        // The height is rounded up to a whole number, so the last line is not cut by a fraction of
        // a pixel.
        QCOMPARE(label->minimum_size().height(), std::ceil(label->line_count() * line_h));
        label->set_max_lines(2);
        label->set_ellipsis(true);
        const QStringList lines = label->visible_lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QString::fromUtf8("…")));
        const QFontMetricsF fm(label->theme_qfont());
        // The ellipsis has to fit in the 60 as well, so the last line gives up some text for it.
        for (const QString& l : lines)
            QVERIFY(fm.horizontalAdvance(l) <= 60);
        label->set_line_spacing(-3);
        QCOMPARE(label->minimum_size().height(), std::ceil(2 * line_h - 3));
    }

    void markup_is_never_parsed() {
        SceneTree tree;
        auto* label = new Label("<b>Neti</b> [color=red]x[/color]");
        label->set_font_size(10);
        tree.add_child(label);
        // The tags come back as ordinary characters, on one line.
        QCOMPARE(label->visible_lines(), QStringList{"<b>Neti</b> [color=red]x[/color]"});
    }

    void fit_to_width_and_theme_variation() {
        SceneTree tree;
        auto* label = new Label("UN TITULO BASTANTE LARGO");
        tree.add_child(label);
        label->set_theme_type_variation("Titulo");
        // The size and the outline come from the theme's variation; the label has set neither
        // itself.
        QCOMPARE(label->font_size(), 30);
        QCOMPARE(label->theme_constant("outline_size"), 4);
        label->set_size(QSizeF(150, 40));
        // Shrinks the font from 30 until the text fits the width of 150, with 10 as the smallest
        // size allowed.
        label->fit_to_width(10);
        QVERIFY(label->font_size() < 30);
        QVERIFY(label->text_width() <= 150);
        QCOMPARE(Label::fit_font_size("W", {}, 30, 10, 1), 10); // never below the floor
    }

    // The bounds make room for the outline and the shadow, and follow a change of either,
    // whether it comes from the label's own overrides, its variation or the global theme.
    void bounds_follow_outline_and_shadow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("pad");
        // Each sum is the outline, the reach of the shadow and one spare pixel. Here the shadow of
        // 1 still comes from the default theme, so the pad is 8.
        QTest::newRow("own outline") << "outline" << 6.0 + 1 + 1;
        // The shadow is offset by (-3, 2). The larger distance counts whatever its sign, so the
        // pad is 3 + 1 = 4 on both sides, though the shadow falls to the left.
        QTest::newRow("own shadow") << "shadow" << 0.0 + 3 + 1;
        QTest::newRow("variation") << "variation" << 4.0 + 1 + 1;
        // This row has to stay last: it writes to the global theme and nothing puts the value
        // back, so a later row would no longer start from a pad of 2.
        QTest::newRow("theme") << "theme" << 5.0 + 1 + 1;
    }
    void bounds_follow_outline_and_shadow() {
        QFETCH(QString, change);
        QFETCH(double, pad);
        SceneTree tree;
        auto* label = new Label("HOLA");
        tree.add_child(label);
        label->set_size(QSizeF(100, 20));
        // A name that gets an outline only from the last row, so the label starts with the default
        // theme's look.
        label->set_theme_type_variation("PruebaBordes");
        const double before = -label->boundingRect().left();
        QCOMPARE(before, 0.0 + 1 + 1); // the default theme's shadow of 1 and a pixel
        if (change == "outline")
            label->set_outline(6, Qt::black);
        else if (change == "shadow")
            label->set_shadow(Qt::black, -3, 2);
        else if (change == "variation")
            label->set_theme_type_variation("Titulo");
        else
            Theme::global().set_constant("PruebaBordes", "outline_size", 5);
        // Read straight after the change, with no step of the clock: the bounds must already be up
        // to date.
        QCOMPARE(-label->boundingRect().left(), pad);
        QCOMPARE(label->boundingRect().right(), 100 + pad);
    }

    void outline_draws_around_the_glyphs() {
        SceneTree tree;
        tree.setSceneRect(0, 0, 60, 30);
        auto* label = new Label("I");
        label->set_font_size(20);
        label->set_font_color(Qt::white);
        label->set_outline(3, QColor(255, 0, 0));
        tree.add_child(label);
        // Leaves more than the outline's 3 pixels free on each side, so the edge of the picture
        // does not cut it.
        label->set_rect(QRectF(10, 5, 40, 24));
        const QImage img = tree.grab(QSize(60, 30));
        int white = 0, red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // A comparison adds 1 or 0. Only exact colours count, so blended pixels go to
                // neither total.
                white += c == QColor(Qt::white);
                red += c == QColor(255, 0, 0);
            }
        QVERIFY(white > 20);
        QVERIFY(red > white);
    }

    // A text of any length costs what its first MAX_SHOWN characters cost: an outlined label
    // of 1 MB draws as fast as one of MAX_SHOWN, and still shows the text's beginning.
    void long_text_is_cut_before_drawing_data() {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("one line") << false;
        QTest::newRow("wrapped") << true;
    }
    void long_text_is_cut_before_drawing() {
        QFETCH(bool, wrap);
        // Builds a new tree and label for each text, so that no label starts with work done for
        // another.
        auto drawn_in_ms = [wrap](const QString& text, QImage* out) {
            SceneTree tree;
            tree.setSceneRect(0, 0, 300, 200);
            auto* label = new Label(text);
            label->set_autowrap(wrap);
            label->set_clip_text(true);
            label->set_outline(2, Qt::black);
            label->set_shadow(Qt::black);
            tree.add_child(label);
            label->set_rect(QRectF(0, 0, 300, 200));
            // Started after the label is set up, so that the time is that of the grab.
            QElapsedTimer t;
            t.start();
            *out = tree.grab(QSize(300, 200));
            return t.elapsed();
        };
        QImage cut, whole;
        const QString words = QStringLiteral("virus gusano troyano ").repeated(Label::MAX_SHOWN);
        const qint64 shown_ms = drawn_in_ms(words.left(Label::MAX_SHOWN), &cut);
        const qint64 long_ms = drawn_in_ms(words.left(1 << 20), &whole);
        // Equal pixels show that the long text is cut at the same place as the short one, not just
        // drawn quickly.
        QCOMPARE(whole, cut);
        // The limit is relative, with 50 ms of slack for very short times: if the short text takes
        // 20 ms, the long one may take up to 150.
        QVERIFY2(long_ms < 5 * shown_ms + 50, qPrintable(QStringLiteral("%1 ms against %2 ms")
                                                             .arg(long_ms)
                                                             .arg(shown_ms)));
    }

    // A label too large for any picture draws nothing and says so, without trying to allocate
    // one; nothing paints through a null picture.
    void label_without_memory_for_its_picture_draws_nothing() {
        SceneTree tree;
        tree.setSceneRect(0, 0, 40, 40);
        auto* label = new Label(QStringLiteral("Ana"));
        label->set_outline(2, Qt::black);
        tree.add_child(label);
        // A picture of this size would have 9e10 pixels, some 360 GB at 4 bytes each, which no
        // QImage can hold.
        label->set_rect(QRectF(0, 0, 3e5, 3e5));
        // Has to come before the grab. Qt Test also fails the test if the announced warning never
        // arrives, so this checks that the label reports the problem.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Label: sin memoria"));
        const QImage img = tree.grab(QSize(40, 40));
        QVERIFY(!img.isNull());
    }

    // What a label paints stays inside the bounds it reports, so the view repaints all of it
    // when the label moves or changes (a moving name tag left its outline behind otherwise).
    void painting_stays_inside_the_bounds_data() {
        QTest::addColumn<int>("outline");
        QTest::addColumn<int>("shadow");
        QTest::newRow("plain") << 0 << 0;
        QTest::newRow("outline") << 3 << 0;
        QTest::newRow("shadow") << 0 << 2;
        QTest::newRow("outline and shadow") << 2 << 3;
    }
    void painting_stays_inside_the_bounds() {
        QFETCH(int, outline);
        QFETCH(int, shadow);
        SceneTree tree;
        auto* label = new Label("Wgjy");
        label->set_font_size(20);
        label->set_font_color(Qt::white);
        if (outline > 0)
            label->set_outline(outline, Qt::red);
        if (shadow > 0)
            label->set_shadow(Qt::black, shadow, shadow);
        tree.add_child(label);
        // A box as tight as the text, the way name tags are sized.
        label->set_rect(QRectF(QPointF(), label->minimum_size()));
        // The image is larger than the label on every side, so that ink outside the bounds lands
        // on it and can be found.
        constexpr int MARGIN = 20;
        QImage img(label->size().toSize() + QSize(2 * MARGIN, 2 * MARGIN),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            p.translate(MARGIN, MARGIN);
            // Painted directly and not through the tree, so that no view limits what reaches the
            // image.
            label->paint(&p, nullptr, nullptr);
        }
        const QRectF bounds = label->boundingRect().translated(MARGIN, MARGIN);
        int inked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Any trace of alpha counts as ink, faint smoothed edges included.
                if (qAlpha(img.pixel(x, y)) == 0)
                    continue;
                ++inked;
                // Tests the centre of the pixel: pixel 20 is the point 20.5. The message subtracts
                // the margin to give the position in the label's own coordinates.
                QVERIFY2(bounds.contains(QPointF(x + 0.5, y + 0.5)),
                         qPrintable(QStringLiteral("ink at %1,%2").arg(x - MARGIN).arg(y - MARGIN)));
            }
        // A label that painted nothing would pass the loop above, so some ink is required.
        QVERIFY(inked > 20);
    }
};

QTEST_MAIN(TstText)
#include "tst_text.moc"
