/*
 * Builds the gallery scene once, grabs it as one picture, and lets each test compare pixels of
 * that picture with the controls found by name in the live tree. The tree, its root and the
 * picture are set up in initTestCase, which Qt Test runs before the tests; these only read them,
 * so their order does not matter.
 */
#include "engine/button.h"
#include "engine/gallery_scene.h"
#include "engine/line_edit.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"

#include <QtTest>

using namespace engine;

// The gallery scene renders what it promises: it is the picture tools/gallery writes.
class TstGallery : public QObject {
    Q_OBJECT

    SceneTree* _tree = nullptr;
    Control* _root = nullptr;
    QImage _img;

    // Turns a point in a control's own coordinates into a pixel of _img. This holds only while the
    // grab shows the scene unscaled from its origin.
    QPoint at(Control* c, QPointF local) const { return c->mapToScene(local).toPoint(); }

private slots:
    void initTestCase() {
        _tree = new SceneTree(this);
        _root = gallery::build(*_tree);
        // One frame has to pass before the grab, because containers place their children at the
        // end of a frame.
        _tree->clock()->step(1.0 / 60);
        _img = _tree->grab(gallery::SIZE);
        _img.save(QStringLiteral(ZV_BINARY_DIR) + "/gallery.png");
    }

    void every_button_state_is_shown() {
        const struct {
            const char* name;
            Button::State state;
            const char* box;
        } cases[] = {{"BotonNormal", Button::State::Normal, "normal"},
                     {"BotonEncima", Button::State::Hover, "hover"},
                     {"BotonPulsado", Button::State::Pressed, "pressed"},
                     {"BotonApagado", Button::State::Disabled, "disabled"}};
        for (const auto& c : cases) {
            auto* b = _root->find<Button>(c.name);
            QVERIFY2(b, c.name);
            QCOMPARE(b->draw_state(), c.state);
            // The cast is unchecked: it relies on the theme using a StyleBoxFlat for each of the
            // four states.
            auto box = std::static_pointer_cast<StyleBoxFlat>(b->theme_stylebox(c.box));
            // Inside the border, away from the text: the state's fill.
            QCOMPARE(_img.pixelColor(at(b, QPointF(6, b->size().height() - 4))).rgb(),
                     box->bg_color.rgb());
        }
    }

    void panels_glow_beyond_their_border() {
        auto* section = _root->find<PanelContainer>("SeccionCajas");
        QVERIFY(section);
        // Compares 1 px outside the left border with 12 px outside: a glow that fades must leave
        // the nearer pixel clearly bluer.
        const QColor outside = _img.pixelColor(at(section, QPointF(-1, 100)));
        const QColor far = _img.pixelColor(at(section, QPointF(-12, 100)));
        QVERIFY2(outside.blue() > far.blue() + 20, qPrintable(outside.name() + far.name()));
    }

    void scroll_box_clips_its_rows() {
        auto* scroll = _root->find<ScrollContainer>("Desplazable");
        QVERIFY(scroll);
        QCOMPARE(scroll->scroll_v(), 60.0);
        QVERIFY(scroll->can_scroll_v());
        // Just below the view lies the section's fill, not a row.
        const QColor below = _img.pixelColor(at(scroll, QPointF(40, scroll->size().height() + 6)));
        const QColor row = _img.pixelColor(at(scroll, QPointF(40, 10)));
        QVERIFY(below != row);
    }

    void text_field_shows_its_text() {
        auto* edit = _root->find<LineEdit>("Campo");
        QVERIFY(edit);
        // Counts light pixels over 52 columns, staying 4 px clear of the top and bottom edges so
        // that the frame is not taken for text.
        int bright = 0;
        for (int x = 8; x < 60; ++x)
            for (int y = 4; y < int(edit->size().height()) - 4; ++y)
                bright += _img.pixelColor(at(edit, QPointF(x, y))).lightness() > 200;
        QVERIFY(bright > 30);
    }
};

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
