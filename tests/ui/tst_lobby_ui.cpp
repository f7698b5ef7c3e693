/*
 * Checks the LobbyUi helpers that build and style the lobby's labels, buttons, panels, icons and
 * empty-list figures. Most tests make one widget, then read back its theme values, geometry or
 * pixels and compare them with numbers worked out in the test itself. Language, effects level and
 * reduced motion are process-wide, so they are fixed once at the start or put back by the test
 * that changes them. Fitted labels and the empty-list figure also depend on being in a SceneTree
 * and on getting a size, so the order of add_child, the helper call and set_size matters there.
 * The last test only draws a sheet of the widgets to be looked at and compares nothing.
 */
#include "client/support/session_harness.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/color_match.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace engine;

namespace {
// Gives null when the box under that name is not a StyleBoxFlat, so callers check it before use.
// The pointer is shared with the control, not a copy of the box, which lets a test ask whether two
// states use the very same box.
std::shared_ptr<StyleBoxFlat> flat(Control* c, const QString& name) {
    return std::dynamic_pointer_cast<StyleBoxFlat>(c->theme_stylebox(name));
}

// One word without spaces, so there is no gap to wrap at and only a smaller font can make it
// narrower.
const QString LONG_NAME = QStringLiteral("UnNombreDeJugadorMuyLargo");
} // namespace

// Widgets tested on their own are held by unique_ptr or live on the stack; those put in a
// SceneTree are plain pointers, handed over with add_child and not deleted here.
class TstLobbyUi : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. Spanish is the language that the tests switching to English
    // return to, and the shadow sizes expected below are those for effects at 1.0.
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    // The rows sit on both sides of the limit: 11 px gets no variation, 12 px and above get
    // "Titulo".
    void label_takes_the_title_style_from_its_size_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("variation");
        QTest::newRow("11 px") << 11 << "";
        QTest::newRow("12 px") << 12 << "Titulo";
        QTest::newRow("20 px") << 20 << "Titulo";
    }
    void label_takes_the_title_style_from_its_size() {
        QFETCH(int, size);
        QFETCH(QString, variation);
        std::unique_ptr<Label> l(
            LobbyUi::label("Hola", size, Palette::YELLOW, Label::HAlign::Center));
        QCOMPARE(l->theme_type_variation(), variation);
        QCOMPARE(l->font_size(), size);
        QCOMPARE(l->theme_color("font_color"), Palette::YELLOW);
        QCOMPARE(l->h_align(), Label::HAlign::Center);
        QVERIFY(l->mouse_filter() == Control::MouseFilter::Ignore);
    }

    // A string that is a known text key is translated and remembered in text_key; another string
    // is shown unchanged with text_key left empty.
    void label_translates_text_keys_only() {
        std::unique_ptr<Label> key(LobbyUi::label("CONFIRM_CANCEL", 10));
        QCOMPARE(key->text_key(), QString("CONFIRM_CANCEL"));
        QCOMPARE(key->text(), Tr::t("CONFIRM_CANCEL"));
        // Without this the line above could pass with no translation loaded, if Tr::t gave the key
        // itself back.
        QVERIFY(key->text() != "CONFIRM_CANCEL");
        std::unique_ptr<Label> name(LobbyUi::label("pepe_99", 10));
        QCOMPARE(name->text(), QString("pepe_99"));
        QVERIFY(name->text_key().isEmpty());
        QCOMPARE(name->theme_color("font_color"), Palette::TEXT);
    }

    // The first two rows are strings that label() would take for text keys. A player may have
    // typed exactly that, so it must not turn into a translated phrase.
    void player_text_is_shown_as_typed_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name that is a text key") << "GAME_HELP";
        QTest::newRow("a code that is a text key") << "NAV_BACK";
        QTest::newRow("an ordinary name") << "pepe_99";
    }
    void player_text_is_shown_as_typed() {
        QFETCH(QString, text);
        std::unique_ptr<Label> made(LobbyUi::plain_label(text, 12));
        QCOMPARE(made->text(), text);
        QVERIFY(made->text_key().isEmpty());
        QCOMPARE(made->theme_type_variation(), QString("Titulo")); // styled like label()
        // A label that showed a key stops following it once it shows player text.
        std::unique_ptr<Label> reused(LobbyUi::label("CONFIRM_CANCEL", 10));
        // Replacing the text is not enough: the remembered key has to go too, or the next language
        // change would write the translation over the player's name.
        LobbyUi::set_plain_text(reused.get(), text);
        QCOMPARE(reused->text(), text);
        // The change to English is what would expose a key still being followed. Spanish is set
        // again below and the text is checked a second time, as both directions could rewrite it.
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(made->text(), text);
        QCOMPARE(reused->text(), text);
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(reused->text(), text);
    }

    // Groups of three are split by dots counted from the right, and the minus sign is not a digit:
    // -999 stays "-999" and does not become "-.999". The smallest qint64 is here because its
    // magnitude is one more than the largest qint64, so code that simply negates the value would
    // overflow.
    void thousands_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.000";
        QTest::newRow("million") << qint64(1234567) << "1.234.567";
        QTest::newRow("negative") << qint64(-1500) << "-1.500";
        QTest::newRow("-999") << qint64(-999) << "-999";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                                  << "-9.223.372.036.854.775.808";
    }
    void thousands() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(LobbyUi::thousands(value), text);
    }

    // The floor is the larger of 10 and min_size: asking for 8 still stops at 10, asking for 14
    // stops at 14, even where the text remains too wide. The size that fits 220 depends on the
    // font's metrics, so that row holds -1 and the test works it out.
    void fit_text_shrinks_within_its_floor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("min_size");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("expected"); // -1: the largest size that fits
        QTest::newRow("fits: keeps its size") << "Ana" << 16 << 10 << 120.0 << 16;
        QTest::newRow("too long: floor 10 even when 8 is asked")
            << LONG_NAME << 16 << 8 << 30.0 << 10;
        QTest::newRow("shrinks to what fits") << LONG_NAME << 20 << 10 << 220.0 << -1;
        QTest::newRow("caller's floor above 10") << LONG_NAME << 20 << 14 << 30.0 << 14;
    }
    void fit_text_shrinks_within_its_floor() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, min_size);
        QFETCH(double, width);
        QFETCH(int, expected);
        SceneTree tree;
        Label* l = LobbyUi::label(text, start);
        // The label joins the tree first, so fit_text takes effect at once; the next test covers
        // the other order.
        tree.add_child(l);
        LobbyUi::fit_text(l, width, min_size);
        // The width asked for also becomes the label's minimum width, so a container reserves it.
        QCOMPARE(l->custom_minimum_size().width(), width);
        // Finds the expected size with the label's own font, then insists that it lies strictly
        // between 10 and the starting 20. At either limit this row would only repeat what the
        // others already cover.
        if (expected < 0) {
            expected = Label::fit_font_size(text, l->theme_font("font"), start, 10, width);
            QVERIFY2(expected < start && expected > 10, qPrintable(QString::number(expected)));
        }
        QCOMPARE(l->font_size(), expected);
        // The size before shrinking is kept as metadata; later fittings can grow back to it but
        // not past it.
        QCOMPARE(l->meta(LobbyUi::FIT_META).toInt(), start);
        // Text that is still too wide at the floor stays on one line and is not wrapped.
        QCOMPARE(l->visible_lines().size(), 1);
    }

    // Fitting is put off until it can be done: first until the label is in a tree, then, when no
    // width was given, until the label has one of its own.
    void fit_text_waits_for_the_tree_and_for_a_width() {
        Label* l = LobbyUi::label(LONG_NAME, 20);
        LobbyUi::fit_text(l, 60);
        QCOMPARE(l->font_size(), 20); // not in a tree yet
        SceneTree tree;
        auto* holder = new Control;
        holder->add_child(l);
        // The label enters the tree through its parent, not by its own add_child, and the pending
        // fit must still run.
        tree.add_child(holder);
        QCOMPARE(l->font_size(), 10);

        // Width 0 and no width yet: nothing until the first resize.
        Label* own = LobbyUi::label(LONG_NAME, 20);
        tree.add_child(own);
        // Called without a width, the fit follows the label's own size. That is still unset here,
        // so the font stays at 20 until set_size gives it 40 to fit into.
        LobbyUi::fit_text(own);
        QCOMPARE(own->font_size(), 20);
        own->set_size(QSizeF(40, 20));
        QCOMPARE(own->font_size(), 10);
    }

    // Each resize fits again from the stored first size, not from the current one: 50 wide gives
    // 10, and 1000 wide gives 18 again. Starting from the shrunk size would leave the label stuck
    // at 10.
    void fit_text_grows_back_but_never_past_its_first_size() {
        SceneTree tree;
        Label* l = LobbyUi::label(LONG_NAME, 18);
        tree.add_child(l);
        LobbyUi::fit_text(l);
        l->set_size(QSizeF(50, 20));
        QCOMPARE(l->font_size(), 10);
        l->set_size(QSizeF(1000, 20));
        QCOMPARE(l->font_size(), 18);
        LobbyUi::fit_text(l); // a second fitting keeps the first size
        l->set_size(QSizeF(50, 20));
        l->set_size(QSizeF(1000, 20));
        QCOMPARE(l->meta(LobbyUi::FIT_META).toInt(), 18);
        QCOMPARE(l->font_size(), 18);
    }

    void neon_button_styles_every_state_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("outlined") << false;
        QTest::newRow("filled") << true;
    }
    // Rebuilds the expected look of each state from the one colour c and compares it with the
    // boxes that neon_button put in the button's theme.
    void neon_button_styles_every_state() {
        QFETCH(bool, filled);
        const QColor c = Palette::NEON_MAGENTA;
        Button b("Jugar");
        LobbyUi::neon_button(&b, c, filled);
        // The filled background is c darkened by 15% with alpha 0.9; the outlined one is the same
        // dark blue whatever c is.
        const QColor fill = filled ? [&] {
            QColor f = Palette::darkened(c, 0.15);
            f.setAlphaF(0.9f);
            return f;
        }()
                                   : QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.85f);
        // What one state should look like. glow is the strength before it is halved and rounded
        // into a shadow size.
        struct Want {
            const char* state;
            QColor border, bg;
            int width;
            double glow;
        };
        // Hover and pressed backgrounds come from fill and not from c, so an outlined button stays
        // dark in those states too.
        QColor hover_fill = Palette::lightened(fill, 0.12);
        QColor pressed_fill = Palette::darkened(fill, 0.2);
        // hover_pressed repeats pressed, so a button held down looks the same with the pointer
        // over it. Disabled is the only state with a 1 px border and no glow.
        const Want wants[] = {
            {"normal", c, fill, 2, filled ? 6.0 : 2.0},
            {"hover", Palette::lightened(c, 0.3), hover_fill, 2, 10},
            {"pressed", Palette::lightened(c, 0.4), pressed_fill, 2, 3},
            {"hover_pressed", Palette::lightened(c, 0.4), pressed_fill, 2, 3},
            {"disabled", Palette::darkened(c, 0.6), QColor::fromRgbF(0.05f, 0.05f, 0.12f, 0.7f), 1,
             0},
        };
        for (const Want& w : wants) {
            // The state's name is the failure message in the checks below, as the loop would
            // otherwise not tell which state went wrong.
            auto box = flat(&b, w.state);
            QVERIFY2(box, w.state);
            QVERIFY2(near(box->border_color, w.border), w.state);
            QVERIFY2(near(box->bg_color, w.bg), w.state);
            QCOMPARE(box->border[0], w.width);
            // Half the glow, with halves rounded away from zero: 6 gives 3, 2 gives 1, 10 gives 5,
            // and 3 gives 1.5 and so 2.
            QCOMPARE(box->shadow_size, int(std::lround(w.glow * 0.5)));
        }
        QVERIFY(!flat(&b, "focus")); // an empty box: focus draws nothing
        // Needed beside the check above, which would also pass if no focus box had been set at
        // all.
        QVERIFY(b.theme_stylebox("focus"));
        QCOMPARE(b.theme_color("font_color"), filled ? Palette::TEXT : Palette::lightened(c, 0.3));
        QCOMPARE(b.theme_color("font_hover_color"), QColor(Qt::white));
        QCOMPARE(b.theme_color("font_pressed_color"), QColor(Qt::white));
        QVERIFY(
            near(b.theme_color("font_disabled_color"), Palette::darkened(Palette::TEXT_DIM, 0.3)));
    }

    // Lightening moves each channel part of the way to 1, so 0.2 goes to 0.2 + 0.8 * 0.5 = 0.6 and
    // 1.0 stays. Darkening scales each channel, so 0.4 goes to 0.2. Alpha keeps its 0.5 in both,
    // so callers that want another one set it themselves.
    void colour_arithmetic() {
        const QColor c = QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.5f);
        QVERIFY(near(Palette::lightened(c, 0.5), QColor::fromRgbF(0.6f, 0.7f, 1.0f, 0.5f)));
        QVERIFY(near(Palette::darkened(c, 0.5), QColor::fromRgbF(0.1f, 0.2f, 0.5f, 0.5f)));
    }

    // Without a link text the row holds just the title, with no empty button left behind. With
    // one, a button named LINK_NAME follows it, which is how other code can find the link.
    void panel_title_with_and_without_a_link() {
        std::unique_ptr<HBoxContainer> bare(LobbyUi::panel_title("Amigos"));
        QCOMPARE(bare->childItems().size(), 1);
        QVERIFY(!bare->find_node(LobbyUi::LINK_NAME));
        // childItems() gives plain QGraphicsItem pointers, so toGraphicsObject() is needed before
        // qobject_cast can test the type.
        auto* title = qobject_cast<Label*>(bare->childItems().at(0)->toGraphicsObject());
        QVERIFY(title);
        QCOMPARE(title->theme_type_variation(), QString("Titulo"));
        QCOMPARE(title->font_size(), 11);
        QCOMPARE(title->theme_color("font_color"), Palette::NEON_CYAN);
        // The title takes all the spare width, which pushes a link to the right end of the row.
        QCOMPARE(title->h_size_flags(), int(Control::EXPAND_FILL));
        QCOMPARE(bare->theme_constant("separation"), 4);

        std::unique_ptr<HBoxContainer> linked(LobbyUi::panel_title("Ranking", "CONFIRM_CANCEL"));
        QCOMPARE(linked->childItems().size(), 2);
        auto* more = qobject_cast<Button*>(linked->childItems().at(1)->toGraphicsObject());
        QVERIFY(more);
        QCOMPARE(more->name(), QString(LobbyUi::LINK_NAME));
        QCOMPARE(more->text(), Tr::t("CONFIRM_CANCEL"));
        // The link can be clicked but does not take the keyboard focus.
        QVERIFY(more->focusPolicy() == Qt::NoFocus);
        QCOMPARE(more->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(more->theme_font_size("font_size"), 11);
        QCOMPARE(more->theme_color("font_color"), Palette::NEON_CYAN);
        QCOMPARE(more->theme_color("font_hover_color"), Palette::TEXT);
        auto rest = flat(more, "normal");
        auto lit = flat(more, "hover");
        QVERIFY(rest && lit);
        QCOMPARE(rest->border[0], 1);
        QCOMPARE(rest->shadow_size, 0);
        // Compared with a tolerance because QColor stores alpha as a whole number, and 0.5 does
        // not come back exactly.
        QVERIFY(std::abs(rest->border_color.alphaF() - 0.5) < 0.01);
        QVERIFY(std::abs(lit->border_color.alphaF() - 0.9) < 0.01);
        QCOMPARE(rest->content_margins, QMarginsF(4, 1, 4, 1));
        // Compares pointers: hover and pressed share one box, so a change made to one shows in the
        // other.
        QCOMPARE(flat(more, "pressed"), lit);
    }

    // The border takes the given colour at alpha 0.6, while the background is fixed. The shadow is
    // half the glow, rounded: 3 gives 1.5 and so 2.
    void style_panel_gives_the_card_box() {
        PanelContainer panel;
        LobbyUi::style_panel(&panel, Palette::GREEN);
        auto box = flat(&panel, "panel");
        QVERIFY(box);
        QColor border = Palette::GREEN;
        border.setAlphaF(0.6f);
        QVERIFY(near(box->border_color, border));
        QVERIFY(near(box->bg_color, QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.82f)));
        QCOMPARE(box->border[0], 1);
        QCOMPARE(box->shadow_size, 2); // glow 3
        QCOMPARE(box->content_margins, QMarginsF(4, 4, 4, 4));
    }

    void league_cups_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("packaged");
        // Rows come from the palette's own table, so a league added there is tested without
        // touching this list.
        for (const QString& l : Palette::LEAGUES().keys())
            QTest::newRow(qPrintable(l)) << l << 1 << true;
        QTest::newRow("gris x3") << "gris" << 3 << true;
        QTest::newRow("unknown") << "madera" << 2 << false;
    }
    // An unknown league still gives a usable control: the texture is null, but the square of 12 *
    // scale is reserved, so at scale 2 the row keeps a 24 by 24 gap and its neighbours stay
    // aligned.
    void league_cups() {
        QFETCH(QString, league);
        QFETCH(int, scale);
        QFETCH(bool, packaged);
        std::unique_ptr<TextureRect> cup(LobbyUi::league_cup(league, scale));
        QCOMPARE(cup->name(), QString("Copa"));
        QCOMPARE(cup->texture().isNull(), !packaged);
        QCOMPARE(cup->minimum_size(), QSizeF(12 * scale, 12 * scale));
        QCOMPARE(cup->v_size_flags(), int(Control::SHRINK_CENTER));
        QVERIFY(cup->mouse_filter() == Control::MouseFilter::Ignore);
        if (!packaged)
            return;
        // Drawn whole-pixel sharp into a box larger than the picture, centred.
        cup->set_size(QSizeF(12 * scale + 10, 12 * scale));
        QImage img(cup->size().toSize(), QImage::Format_RGBA8888);
        img.fill(Qt::transparent);
        QPainter p(&img);
        cup->paint(&p, nullptr, nullptr);
        // Painting has to be finished before the image is saved and its pixels are read.
        p.end();
        snapshot("copa_" + league, img, 8);
        // The box is 10 px wider than the cup, so half of that, 5, is left on each side.
        QCOMPARE(cup->image_rect(), QRectF(5, 0, 12 * scale, 12 * scale));
        // This corner lies in the 5 px strip left of the cup and must stay clear.
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        // Finds the picture's pixel (5, 3) in the drawing: 5 px of margin, then each coordinate
        // times the scale. At scale 1 that is (10, 3), at scale 3 it is (20, 9). Smoothed scaling
        // would mix in neighbouring pixels and break the exact match below.
        const QColor lit = img.pixelColor(5 + 5 * scale, 3 * scale);
        QCOMPARE(lit.alpha(), 255); // the bowl
        QCOMPARE(lit.rgb(), cup->texture().pixelColor(5, 3).rgb());
    }

    // The size is part of each row because color_icon takes none: the picture's own size decides.
    // An unknown icon takes up no room, unlike an unknown league cup, which keeps its square.
    void bar_icons_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QSize>("size");
        for (const char* n : {"victorias", "medalla_2", "medalla_3", "partidas", "precision"})
            QTest::newRow(n) << n << QSize(16, 16);
        for (const char* n : {"campana", "engranaje"})
            QTest::newRow(n) << n << QSize(24, 24);
        // The + binds tighter than <<, so the row is tagged "ataque" while the icon asked for is
        // "accion_ataque".
        for (const char* n : {"ataque", "av", "roba", "especial", "comodin"})
            QTest::newRow(n) << QString("accion_") + n << QSize(20, 20);
        QTest::newRow("unknown") << "nada" << QSize(0, 0);
    }
    void bar_icons() {
        QFETCH(QString, icon);
        QFETCH(QSize, size);
        std::unique_ptr<TextureRect> pic(LobbyUi::color_icon(icon));
        QCOMPARE(pic->name(), "Icono_" + icon);
        QCOMPARE(pic->texture().size(), size);
        QCOMPARE(pic->minimum_size(), QSizeF(size));
        QVERIFY(pic->mouse_filter() == Control::MouseFilter::Ignore);
        // The unknown icon has no pixels, and reading them below would be out of range.
        if (size.isEmpty())
            return;
        // Never scaled: in a larger box it keeps its size, centred.
        pic->set_size(QSizeF(size.width() + 8, size.height() + 4));
        // The box is 8 wider and 4 higher than the picture, which leaves 4 at the left and 2 at
        // the top.
        QCOMPARE(pic->image_rect(), QRectF(4, 2, size.width(), size.height()));
        // An outlined picture: corners clear, the night outline somewhere on every edge row.
        const QImage& t = pic->texture();
        // One clear corner of the two is enough, bottom left or top right.
        QCOMPARE(t.pixelColor(0, t.height() - 1).alpha() == 0 ||
                     t.pixelColor(t.width() - 1, 0).alpha() == 0,
                 true);
        bool outline = false;
        // Looks along the row at half height, y = 8 in a 16 px picture. A single pixel of exactly
        // this colour is enough.
        for (int x = 0; x < t.width(); ++x)
            outline |= t.pixelColor(x, t.height() / 2).rgb() == QColor(0x0d, 0x0a, 0x1f).rgb();
        QVERIFY(outline);
    }

    // The size argument, 18, becomes both sides of the minimum size, and the icon is centred
    // vertically instead of stretching with its row.
    void glyph_is_a_sized_icon() {
        std::unique_ptr<IconGlyph> g(LobbyUi::glyph("reloj", Palette::YELLOW, 18));
        QCOMPARE(g->icon(), QString("reloj"));
        QCOMPARE(g->color(), Palette::YELLOW);
        QCOMPARE(g->minimum_size(), QSizeF(18, 18));
        QCOMPARE(g->v_size_flags(), int(Control::SHRINK_CENTER));
    }

    void empty_netizen_stands_above_the_text_data() {
        QTest::addColumn<QString>("look"); // the player's stored look, "" for none yet
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("centred");
        QTest::newRow("no look yet, name colour") << "" << 2 << true;
        QTest::newRow("own look") << "morado" << 1 << true;
        QTest::newRow("text at the top") << "azul" << 1 << false;
    }
    // Puts a figure over the text of an empty list and checks which look it has, where it stands,
    // and that it moves when the label is resized.
    void empty_netizen_stands_above_the_text() {
        QFETCH(QString, look);
        QFETCH(int, scale);
        QFETCH(bool, centred);
        Motion::reduced = true; // first frame, so the pictures compare
        SessionHarness h;
        SceneTree& tree = h.tree;
        Session* session = h.session;
        // The name and look are stored before the figure is made, because its appearance is taken
        // from them.
        session->edit().settings.player_name = "Marisol";
        if (!look.isEmpty())
            session->edit().account.profile = QJsonObject{{"netizen", look}};
        // A stored look wins; without one the colour comes from the player's name, so the same
        // name gives the same figure.
        const QString shown = look.isEmpty() ? Avatar::color_for("Marisol") : session->my_netizen();
        QVERIFY(!shown.isEmpty());

        Label* l =
            LobbyUi::label("Aun no tienes amigos", 10, Palette::TEXT_DIM, Label::HAlign::Center);
        if (!centred)
            l->set_v_align(Label::VAlign::Top);
        tree.add_child(l);
        LobbyUi::empty_netizen(l, scale);
        // The size comes after empty_netizen, so the figure's place has to be worked out on the
        // resize and not just once at creation.
        l->set_size(QSizeF(200, 140));
        auto* figure = l->find<AnimatedSprite>(LobbyUi::FIGURE_NAME);
        QVERIFY(figure);
        // As a child of the label, the figure moves and is removed together with it.
        QCOMPARE(figure->parentItem(), static_cast<QGraphicsItem*>(l));
        QCOMPARE(figure->animation(), QString("descansar"));
        QCOMPARE(figure->scale_xy(), QPointF(scale, scale));
        // The expected picture is taken at the figure's current frame, so the comparison does not
        // rely on which frame that is.
        const QImage want = NetizenArt::frames(shown).frame_texture("descansar", figure->frame());
        QCOMPARE(figure->current_texture(), want);
        // The figure is 24 * scale high with 2 px of air below it: 50 at scale 2, 26 at scale 1.
        // The label keeps that as its top margin, so the text can't run under the figure.
        const double margin = 24 * scale + 2;
        QCOMPARE(l->theme_stylebox("normal")->content_margins.top(), margin);
        QVERIFY(l->minimum_size().height() >= margin + 10);

        const QFontMetricsF fm(l->theme_qfont());
        const double line = fm.height() + l->theme_constant("line_spacing");
        // top is where the text line begins. At scale 2 and 140 high, a centred line starts at 50
        // + (90 - line) / 2, so the figure, 50 above it, stands at y = (90 - line) / 2 and x =
        // (200 - 32) / 2 = 84. With the text at the top, top equals the margin and y is 0. Both
        // are floored so that the pixels stay sharp.
        const double top = centred ? margin + (140 - margin - line) / 2 : margin;
        QCOMPARE(figure->pos(),
                 QPointF(std::floor((200 - 16 * scale) / 2.0), std::floor(top - 24 * scale - 2)));
        // At scale 2 the wider box moves the figure to x = (300 - 32) / 2 = 134, and the 20 px of
        // extra height move it down by about 10.
        l->set_size(QSizeF(300, 160)); // follows a resize
        const double top2 = centred ? margin + (160 - margin - line) / 2 : margin;
        QCOMPARE(figure->pos(),
                 QPointF(std::floor((300 - 16 * scale) / 2.0), std::floor(top2 - 24 * scale - 2)));
        // The flag is static and would otherwise stay set for the tests that follow.
        Motion::reduced = false;
        // The picture is grabbed only when a directory was asked for; the checks above do not need
        // it.
        if (!qEnvironmentVariable("ZV_SNAPSHOT_DIR").isEmpty()) {
            tree.setSceneRect(0, 0, 300, 160);
            snapshot("empty_netizen_" + QString::number(scale) + (centred ? "c" : "t"),
                     tree.grab(QSize(300, 160)), 2);
        }
    }

    // Puts the helpers' widgets side by side in one panel. There is no comparison, so a wrong look
    // shows only to someone who opens the picture.
    void renders_factory() {
        use_snapshot_dir();
        SceneTree tree;
        // The panel starts at 8, 8 and is 404 by 244, which leaves an 8 px edge on all four sides
        // of the view.
        const QSize view(420, 260);
        tree.setSceneRect(QRectF(QPointF(), QSizeF(view)));
        auto* panel = new PanelContainer;
        LobbyUi::style_panel(panel);
        panel->set_rect(QRectF(8, 8, 404, 244));
        auto* col = new VBoxContainer;
        col->set_separation(6);
        panel->add_child(col);
        col->add_child(LobbyUi::panel_title("Ranking semanal", "Ver todo"));
        auto* labels = new HBoxContainer;
        labels->add_child(LobbyUi::label("Título 16", 16));
        labels->add_child(LobbyUi::label("Texto 10", 10, Palette::TEXT_DIM));
        Label* fitted = LobbyUi::label(LONG_NAME, 16, Palette::YELLOW);
        // Asked for before the label is in a tree, so it is carried out when the panel is added
        // further down.
        LobbyUi::fit_text(fitted, 110);
        labels->add_child(fitted);
        col->add_child(labels);
        // The first row is outlined in cyan and the second filled in magenta, each with the four
        // states in the same order.
        for (bool filled : {false, true}) {
            auto* row = new HBoxContainer;
            row->set_separation(6);
            const char* names[] = {"Normal", "Hover", "Pulsado", "Apagado"};
            for (int s = 0; s < 4; ++s) {
                auto* b = new Button(names[s]);
                b->set_font_size(10);
                b->set_custom_minimum_size(QSizeF(84, 26));
                LobbyUi::neon_button(b, filled ? Palette::NEON_MAGENTA : Palette::NEON_CYAN,
                                     filled);
                // Toggle mode lets the button stay down with no pointer on it, and pressing it
                // without a signal avoids telling listeners about a click that did not happen.
                if (s == 2) {
                    b->set_toggle_mode(true);
                    b->set_pressed_no_signal(true);
                }
                if (s == 3)
                    b->set_disabled(true);
                row->add_child(b);
            }
            col->add_child(row);
        }
        auto* icons = new HBoxContainer;
        icons->set_separation(6);
        for (const char* n : {"victorias", "medalla_2", "medalla_3", "partidas", "precision",
                              "campana", "engranaje", "accion_ataque", "accion_av", "accion_roba",
                              "accion_especial", "accion_comodin"})
            icons->add_child(LobbyUi::color_icon(n));
        col->add_child(icons);
        auto* cups = new HBoxContainer;
        for (const char* l : {"bronce", "plata", "oro", "platino", "diamante", "gris"})
            cups->add_child(LobbyUi::league_cup(l, 2));
        cups->add_child(LobbyUi::glyph("reloj", Palette::YELLOW, 16));
        cups->add_child(LobbyUi::glyph("grupo", Palette::NEON_CYAN, 16));
        col->add_child(cups);
        tree.add_child(panel);
        // Frames are run before the hover point is taken, as the containers have to place their
        // children before a button's position means anything.
        tree.clock()->step(1.0 / 60);
        tree.clock()->step(1.0 / 60);
        // Hover over the second button of the first row.
        auto* first_row = qobject_cast<HBoxContainer*>(col->childItems().at(2)->toGraphicsObject());
        auto* hover = dynamic_cast<Button*>(first_row->childItems().at(1));
        const QPointF at = hover->mapToScene(hover->local_rect().center());
        // The "Hover" button gets its look from a real pointer move to its centre in scene
        // coordinates, not from a style set by hand. The frame after it lets the change take
        // effect before drawing.
        tree.feed_mouse_motion(at, Qt::NoButton);
        tree.clock()->step(1.0 / 60);
        QImage img(view, QImage::Format_ARGB32_Premultiplied);
        // The night colour is laid down first because the tree is drawn over it and the panel's
        // background is partly transparent.
        img.fill(QColor(0x0d, 0x0a, 0x1f));
        QPainter p(&img);
        // Source and target are the same rectangle, so the scene is drawn at one pixel per unit.
        tree.render(&p, QRectF(QPointF(), QSizeF(view)), QRectF(QPointF(), QSizeF(view)));
        p.end();
        snapshot("factory", img, 3);
    }
};

QTEST_MAIN(TstLobbyUi)
#include "tst_lobby_ui.moc"
