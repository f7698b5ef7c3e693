/*
 * Drives a SettingsPanel inside the scene tree and session of a SessionHarness, and checks what it
 * shows, saves, signals and sends. The tests build a Stage of their own, which fills in the
 * player, creates the panel with the host's two flags and steps one frame. They then act on
 * controls found by node name, or on the session itself, and read the result back from the
 * settings, the settings file, signal spies or the list of sent messages. Nothing moves by itself:
 * a test must step frames before it relies on layout, animation or an open connection. The
 * language and the motion flag are shared by the whole process, so init() sets both again before
 * each test.
 */
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/option_button.h"
#include "engine/scene_tree.h"
#include "engine/slider.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/components/concepts_view.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/credits_roll.h"
#include "ui/components/rules_manual.h"
#include "ui/components/settings/account_section.h"
#include "ui/components/settings/audio_controls.h"
#include "ui/components/settings/graphics_controls.h"
#include "ui/components/settings/history_section.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using namespace engine;

namespace {
// One test's world: harness, session and a panel already in the tree. It is built afresh inside
// each test that needs it, so settings changed by one data row do not reach the next through the
// panel or session object.
struct Stage {
    // Must stay the first member: members are initialised in the order they are declared, and tree
    // and session both read from h.
    SessionHarness h{opened()};
    SceneTree& tree = h.tree;
    Session* session = h.session;
    SettingsPanel* panel = nullptr;

    // Static because it runs while h is being initialised, before the rest of the Stage exists.
    // With open_at_once set, the connection tests expect the link to be open one frame after
    // connect_net().
    static SessionHarness::Setup opened() {
        SessionHarness::Setup s;
        s.open_at_once = true;
        return s;
    }
    // The order matters. Name and id are in the session before the panel is constructed, and both
    // flags are set before the panel joins the tree, so whatever it builds at either moment sees
    // the final values. Leaving out player_id gives an account without an id.
    explicit Stage(bool allow_logout = false, bool allow_account = false,
                   const QString& player_id = {}) {
        session->edit().settings.player_name = QStringLiteral("Ana");
        session->edit().account.player_id = player_id;
        panel = new SettingsPanel(session);
        panel->allow_logout = allow_logout;
        panel->allow_account = allow_account;
        panel->resize(640, 360);
        tree.add_child(panel);
        frame();
    }
    // One step counts as about 1/60 s: the bobbing test below takes 40 steps as 0.67 s.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            h.step();
    }
    // The link is not open when this returns. Both tests that use it step a frame before they look
    // at sent messages.
    void connect_net() { session->net()->connect_to(QStringLiteral("ws://prueba")); }
    // The part's own flag, whatever its section's.
    bool shown(const QString& name) const {
        // Visibility is asked relative to the direct parent, so a row inside a tab that is not
        // open still reports its own state. A name that is not found also gives false, so a false
        // result covers both a hidden part and an absent one.
        auto* c = panel->find<Control>(name);
        return c && c->isVisibleTo(c->parentItem());
    }
    // Gives null when no part of that name has type T. Tests use this both to prove that a part is
    // gone and, in each_control_changes_its_setting(), to find out what kind of control a name
    // belongs to.
    template <class T> T* part(const QString& name) const { return panel->find<T>(name); }
    // Loads the file from disk on each call, so the result shows what was really written, not what
    // the session holds in memory. A file that does not load gives a null value.
    QJsonValue saved(const QString& section, const QString& key) const {
        ConfigFile file;
        if (file.load(session->settings_path()) != ConfigFile::Result::Ok)
            return {};
        return file.value(section, key);
    }
    QStringList sent_types() const { return h.sent_types(); }
    // The 20 frames let running animations come to rest, so pictures are repeatable; a test that
    // counts frames must allow for them. The leading :: is needed because this member hides the
    // free function of the same name.
    void snapshot(const QString& name) {
        frame(20);
        ::snapshot("settings_" + name, tree, QSize(640, 360), 2);
    }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. A failing QVERIFY or QCOMPARE returns from the function it
// stands in, which matters inside lambdas.
class TstSettingsPanel : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row as well as each plain test. Expected texts written in Spanish
    // depend on the language set here. With motion reduced, windows reach their final look at
    // once, so tests need no frames for a fade.
    void init() {
        Tr::instance().set_language(QStringLiteral("es"));
        Motion::reduced = true;
    }

    // The title's outline stays inside the window, off its neon border.
    void title_outline_keeps_off_the_border() {
        Stage s;
        auto* title = s.part<Label>("TituloVentana");
        auto* window = s.part<Control>("Ventana");
        QVERIFY(title && window);
        // A zero outline would make the comparison below pass without proving anything, hence the
        // check on the next line.
        const double outline = title->theme_constant("outline_size");
        QVERIFY(outline > 0);
        const QMarginsF inner = title->theme_stylebox("normal")->content_margins;
        // The leftmost painted pixel is the text's left edge, which is the label plus its inner
        // margin, less the outline's width. A label at x = 10 with a margin of 4 and an outline of
        // 3 has ink from 11. Mapping to the window puts it in the same coordinates as the border.
        const double ink_left = title->mapToItem(window, QPointF(inner.left(), 0)).x() - outline;
        const double border = window->theme_stylebox("panel")->content_margins.left();
        QVERIFY2(ink_left >= border, qPrintable(QString("%1 < %2").arg(ink_left).arg(border)));
    }

    // A row names the control, the value to give it, the settings field it changes, and the
    // section and key under which it is saved. For check boxes the value is the state after one
    // click, so those settings must start out false.
    void each_control_changes_its_setting_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("master") << "General" << QVariant(40.0) << "master_volume"
                                << "audio"
                                << "general";
        QTest::newRow("music") << "Musica" << QVariant(25.0) << "music_volume"
                               << "audio"
                               << "musica";
        // Zero has to be stored as a real value: a missing key would read back as empty text, not
        // as "0".
        QTest::newRow("effects to zero") << "Efectos" << QVariant(0.0) << "sfx_volume"
                                         << "audio"
                                         << "efectos";
        QTest::newRow("mute") << "Silenciar" << QVariant(true) << "muted"
                              << "audio"
                              << "silencio";
        // The key "efectos" also occurs under "audio", where it holds the effects volume. The
        // section keeps the two apart.
        QTest::newRow("intensity") << "Intensidad" << QVariant(35.0) << "effects_intensity"
                                   << "graficos"
                                   << "efectos";
        QTest::newRow("low quality") << "Calidad_baja" << QVariant("baja") << "graphics_quality"
                                     << "graficos"
                                     << "calidad";
        QTest::newRow("high quality") << "Calidad_alta" << QVariant("alta") << "graphics_quality"
                                      << "graficos"
                                      << "calidad";
        QTest::newRow("reduce motion") << "ReducirAnimaciones" << QVariant(true) << "reduce_motion"
                                       << "graficos"
                                       << "reducir_animaciones";
        QTest::newRow("english") << "Idioma_en" << QVariant("en") << "language"
                                 << "jugador"
                                 << "idioma";
    }
    // The panel is never opened here: the controls work and are reached by name while the window
    // is still closed. The kind of control decides how it is operated.
    void each_control_changes_its_setting() {
        QFETCH(QString, control);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        QFETCH(QString, section);
        QFETCH(QString, key);
        Stage s;
        QSignalSpy audio(s.session, &Session::audio_changed);
        QSignalSpy graphics(s.session, &Session::graphics_changed);
        QVariant expected = value;
        if (auto* slider = s.part<Slider>(control)) {
            slider->set_value(value.toDouble());
            // The slider works in doubles and the setting is a whole number, so the expected value
            // is rounded first: 40.0 becomes 40.
            expected = QVariant(qRound(value.toDouble()));
        } else if (auto* box = s.part<CheckBox>(control)) {
            // A click toggles the inner button, so one click on an unset box gives true.
            box->button()->click();
        } else if (auto* button = s.part<Button>(control)) {
            // Emitting the signal directly skips the mouse, so neither the layout nor the visible
            // tab plays a part.
            emit button->pressed();
        } else {
            QFAIL(qPrintable("no control " + control));
        }
        QVariant got;
        if (field == "master_volume")
            got = s.session->settings().master_volume;
        else if (field == "music_volume")
            got = s.session->settings().music_volume;
        else if (field == "sfx_volume")
            got = s.session->settings().sfx_volume;
        else if (field == "muted")
            got = s.session->settings().muted;
        else if (field == "effects_intensity")
            got = s.session->settings().effects_intensity;
        else if (field == "graphics_quality")
            got = s.session->settings().graphics_quality;
        else if (field == "reduce_motion")
            got = s.session->settings().reduce_motion;
        else if (field == "language")
            got = s.session->settings().language;
        // Comparing as text lets an int, a bool, a string and a JSON number meet on equal terms:
        // 40 and 40.0 both read "40", and a set flag reads "true".
        QCOMPARE(got.toString(), expected.toString());
        QCOMPARE(s.saved(section, key).toVariant().toString(), expected.toString());
        // Exactly one signal: none would leave listeners on the old value, and a second would mean
        // that the control answered the session's change with another write.
        if (section == "audio")
            QCOMPARE(audio.count(), 1);
        if (section == "graficos")
            QCOMPARE(graphics.count(), 1);
        if (control == "General")
            QCOMPARE(s.panel->audio()->value_label("General")->text(),
                     QString::number(expected.toInt()) + " %");
        if (control == "Intensidad")
            QCOMPARE(s.panel->graphics()->intensity_label()->text(), QString("35 %"));
        // The quality buttons behave as one group. Looping over all qualities proves that the
        // chosen one is pressed and the others are released.
        if (control.startsWith("Calidad_")) {
            for (const QString& q : Session::QUALITIES)
                QCOMPARE(s.panel->graphics()->quality_button(q)->is_pressed(),
                         q == expected.toString());
            // The text key is built from the value: "alta" looks up SETTINGS_QUALITY_DESC_ALTA.
            QCOMPARE(s.panel->graphics()->quality_description()->text(),
                     Tr::t("SETTINGS_QUALITY_DESC_" + expected.toString().toUpper()));
        }
    }

    // Values from elsewhere (another copy of the window, the file) arrive clamped, and the
    // controls show what the session holds without writing it back.
    void values_out_of_range_data() {
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("shown_quality");
        // 150 is cut to 100. An unknown quality name falls back to "media".
        QTest::newRow("above") << 150 << 100 << "ultra"
                               << "media";
        // -20 is raised to 0, the other end of the range.
        QTest::newRow("below") << -20 << 0 << ""
                               << "media";
        QTest::newRow("inside") << 55 << 55 << "baja"
                                << "baja";
    }
    void values_out_of_range() {
        QFETCH(int, volume);
        QFETCH(int, shown);
        QFETCH(QString, quality);
        QFETCH(QString, shown_quality);
        Stage s;
        // Starting from "alta" makes the fallback visible: if a bad name merely left the old
        // quality in place, the rows that expect "media" would fail.
        s.session->set_graphics_quality("alta");
        s.session->set_music_volume(volume);
        s.session->set_effects_intensity(volume);
        s.session->set_graphics_quality(quality);
        // One clamped number has to appear in five places: the setting, both sliders and both
        // labels. The saved volume is compared at the end.
        QCOMPARE(s.session->settings().music_volume, shown);
        QCOMPARE(int(s.panel->audio()->slider("Musica")->value()), shown);
        QCOMPARE(s.panel->audio()->value_label("Musica")->text(), QString::number(shown) + " %");
        QCOMPARE(int(s.panel->graphics()->intensity()->value()), shown);
        QCOMPARE(s.panel->graphics()->intensity_label()->text(), QString::number(shown) + " %");
        for (const QString& q : Session::QUALITIES)
            QCOMPARE(s.panel->graphics()->quality_button(q)->is_pressed(), q == shown_quality);
        QCOMPARE(s.saved("audio", "musica").toInt(), shown);
    }

    // Each slider's handle stays on its track at both ends, at every size the window is laid
    // out at: the handle's pixels lie within the span the track covers at half way.
    void slider_handles_stay_on_their_tracks_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("slider");
        // Four window sizes, two wide and two tall, times four sliders make sixteen rows, named
        // like "390x844 Musica".
        for (const QSize size : {QSize(640, 360), QSize(1280, 720), QSize(390, 844), QSize(360, 640)})
            for (const char* name : {"General", "Musica", "Efectos", "Intensidad"}) {
                // A slider can be measured in a picture only while its own tab is open, so each
                // row carries the tab to show.
                const QString tab = QString(name) == "Intensidad" ? "graficos" : "audio";
                QTest::addRow("%dx%d %s", size.width(), size.height(), name) << size << tab << name;
            }
    }
    void slider_handles_stay_on_their_tracks() {
        QFETCH(QSize, size);
        QFETCH(QString, tab);
        QFETCH(QString, slider);
        Stage s;
        s.panel->resize(QSizeF(size));
        s.panel->open(tab);
        // Resizing and opening come first, then a few frames, so that the slider has its final
        // place for this size before it is measured.
        s.frame(3);
        Slider* control = s.part<Slider>(slider);
        QVERIFY(control && control->isVisible());
        // Sets the value, lets it be painted, and returns the slider's left edge in the picture
        // with the colours along its middle row. The rectangle is clipped to the picture so that
        // no pixel outside it is read.
        const auto centre_row = [&](double value) {
            control->set_value(value);
            s.frame(2);
            const QImage picture = s.tree.grab(size);
            const QRect r = control->mapRectToScene(control->local_rect()).toAlignedRect() & picture.rect();
            const int y = r.center().y();
            QList<QRgb> row;
            for (int x = r.left(); x <= r.right(); ++x)
                row << (picture.pixel(x, y) & 0xffffff);
            return std::pair{r.left(), row};
        };
        // Pixels are matched exactly against these three colours, so a change to the slider's
        // drawn colours has to be repeated here, or the test stops with "no track drawn" or "no
        // handle drawn".
        const QRgb handle = 0xffd23f, fill = 0x2ac3de, groove = 0x1a1033;
        // The track is measured at 50 because the handle then sits in the middle, with fill on one
        // side and groove on the other. At either end an overhanging handle would be counted as
        // part of the track and hide the very error looked for.
        const auto [left, half] = centre_row(50);
        int from = -1, to = -1;
        // The first and last matching pixels bound the track. Both are offsets from the slider's
        // left edge, not picture coordinates.
        for (int i = 0; i < half.size(); ++i)
            if (half.at(i) == fill || half.at(i) == groove || half.at(i) == handle) {
                if (from < 0)
                    from = i;
                to = i;
            }
        QVERIFY2(from >= 0, "no track drawn");
        for (const double end : {0.0, 100.0}) {
            // The left edge is ignored this time, since the slider itself does not move between
            // the pictures and the earlier one still applies.
            const auto [_, row] = centre_row(end);
            if (end > 0)
                ::snapshot(QString("settings_deslizador_%1_%2x%3").arg(slider).arg(size.width()).arg(size.height()),
                           s.tree, size, 1);
            int first = -1, last = -1;
            for (int i = 0; i < row.size(); ++i)
                if (row.at(i) == handle) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            QVERIFY2(first >= 0, "no handle drawn");
            // Both ends count as inside. With a track of 4..195, a handle covering 180..195 passes
            // and one reaching 196 fails. The message adds the left edge back so that its numbers
            // can be found in the picture.
            QVERIFY2(first >= from && last <= to,
                     qPrintable(QString("at %1 the handle covers %2..%3, the track %4..%5")
                                    .arg(end).arg(left + first).arg(left + last).arg(left + from).arg(left + to)));
        }
    }

    // The change comes from the session, not from the switch, so this also proves that the panel
    // follows a mute made elsewhere. The lock is read on the inner Qt slider, the part that takes
    // the input.
    void mute_locks_the_sliders() {
        Stage s;
        s.session->set_muted(true);
        for (const char* p : {"General", "Musica", "Efectos"})
            QVERIFY(!s.panel->audio()->slider(p)->slider()->isEnabled());
        QVERIFY(s.panel->audio()->mute_switch()->is_pressed());
        s.session->set_muted(false);
        for (const char* p : {"General", "Musica", "Efectos"})
            QVERIFY(s.panel->audio()->slider(p)->slider()->isEnabled());
    }

    // The window stays open throughout, so the new texts must come from retranslating the existing
    // parts and not from opening it again. Log-out is allowed because the practice button belongs
    // to that kind of host.
    void language_switch_translates_live() {
        Stage s(true, false, "P-1");
        s.panel->open("preferencias");
        QCOMPARE(s.panel->tab_label("graficos")->text(), QString("Gráficos"));
        QVERIFY(s.panel->language_button("es")->is_pressed());
        emit s.panel->language_button("en")->pressed();
        QCOMPARE(Tr::instance().language(), QString("en"));
        QCOMPARE(s.panel->tab_label("graficos")->text(), QString("Graphics"));
        QCOMPARE(s.panel->graphics()->quality_button("alta")->text(), QString("High"));
        QCOMPARE(s.part<Button>("Guiada_pvp")->text(), QString("Duel practice"));
        QVERIFY(s.panel->language_button("en")->is_pressed());
        QVERIFY(!s.panel->language_button("es")->is_pressed());
        // A language button shows the language's own name, so "Español" stays as it is while the
        // rest turns English.
        QCOMPARE(s.panel->language_button("es")->text(), QString("Español"));
        // The status line the window writes itself changes at once too.
        QVERIFY(s.panel->server_status()->text().contains("Offline"));
        s.snapshot("preferencias_en");
        emit s.panel->language_button("es")->pressed();
        QCOMPARE(s.panel->tab_label("graficos")->text(), QString("Gráficos"));
        QVERIFY(s.panel->server_status()->text().contains("Sin conexión"));
    }

    // With neither flag there are five tabs; either flag adds the account tab, which makes six.
    // The practice row depends on the log-out flag alone.
    void tabs_follow_the_host_data() {
        QTest::addColumn<bool>("logout");
        QTest::addColumn<bool>("account");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("practice");
        QTest::newRow("match table") << false << false << 5 << false;
        QTest::newRow("waiting room") << false << true << 6 << false;
        QTest::newRow("main lobby") << true << false << 6 << true;
    }
    void tabs_follow_the_host() {
        QFETCH(bool, logout);
        QFETCH(bool, account);
        QFETCH(int, tabs);
        QFETCH(bool, practice);
        // The id is filled in so that the deletion row depends on the log-out flag alone; without
        // an id it stays hidden for any host.
        Stage s(logout, account, "P-7");
        QCOMPARE(s.panel->tab_keys().size(), tabs);
        QCOMPARE(s.panel->tab_keys().first(), QString("audio"));
        // Asking for a tab that this host does not have is allowed and lands on "audio", the first
        // tab. That is why the audio section is visible exactly in the five-tab row.
        s.panel->open("cuenta");
        QCOMPARE(s.panel->section(), tabs == 6 ? QString("cuenta") : QString("audio"));
        QCOMPARE(s.part<Control>("Audio")->isVisible(), tabs == 5);
        QCOMPARE(s.shown("PartidasGuiadas"), practice);
        QCOMPARE(s.shown("FilaSesion"), logout);
        QCOMPARE(s.shown("LineaSesion"), logout);
        QCOMPARE(s.shown("Borrado"), logout);
        // The history section sits right before the rules section.
        auto* sections = s.part<Control>("Secciones");
        const auto kids = sections->childItems();
        QCOMPARE(kids.indexOf(s.part<Control>("Historia")) + 1,
                 kids.indexOf(s.part<Control>("Reglas")));
        // Each tab is pressed in turn and compared with all of them, 36 pairs for six tabs. This
        // proves that one tab is pressed and one section visible at a time, with nothing left over
        // from the tab before.
        for (const QString& key : s.panel->tab_keys()) {
            emit s.panel->tab(key)->pressed();
            QCOMPARE(s.panel->section(), key);
            for (const QString& other : s.panel->tab_keys()) {
                QCOMPARE(s.panel->tab(other)->is_pressed(), other == key);
                QCOMPARE(s.part<Control>(SettingsPanel::SECTION_NODES().value(other))->isVisible(),
                         other == key);
            }
            // Pictures are taken for the main lobby row alone, so that later rows do not write the
            // same names again.
            if (logout && !account)
                s.snapshot(key);
        }
    }

    void opening_and_closing() {
        Stage s(true);
        QSignalSpy closed(s.panel, &SettingsPanel::closed);
        // Closing a panel that was never opened must announce nothing, or a host would react to a
        // window nobody saw.
        s.panel->close();
        QCOMPARE(closed.count(), 0);
        Motion::reduced = false;
        s.panel->open();
        QVERIFY(s.panel->isVisible());
        // Read before any frame is stepped: the fade starts from fully transparent, although the
        // panel already counts as visible.
        QCOMPARE(s.panel->opacity(), 0.0);
        // Twelve frames, about 0.2 s, are enough for both the fade and the window's scaling to
        // finish.
        s.frame(12);
        QCOMPARE(s.panel->opacity(), 1.0);
        QCOMPARE(s.panel->window_panel()->scale_xy(), QPointF(1, 1));
        s.panel->close();
        // The signal comes with the call itself, with no frame in between, even while motion is
        // on.
        QCOMPARE(closed.count(), 1);
        Motion::reduced = true;
        s.panel->open("graficos");
        // No frame is stepped here: with motion reduced, opening has to jump straight to full
        // opacity and scale.
        QCOMPARE(s.panel->opacity(), 1.0);
        QCOMPARE(s.panel->window_panel()->scale_xy(), QPointF(1, 1));
        s.panel->close();
        QCOMPARE(closed.count(), 2);
    }

    // A tap on the backdrop closes; a drag that starts there, or a tap on the window, does not.
    void backdrop_tap_closes_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("closes");
        // A finger may slip a little: 4 across and 2 down still counts as a tap, while 20 across
        // is a drag. The last row presses the centre of the 640x360 panel, which the window
        // covers.
        QTest::newRow("tap") << QPointF(20, 20) << QPointF(24, 22) << true;
        QTest::newRow("drag") << QPointF(20, 20) << QPointF(40, 20) << false;
        QTest::newRow("on the window") << QPointF(320, 180) << QPointF(320, 180) << false;
    }
    void backdrop_tap_closes() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, closes);
        Stage s;
        // Fixes the scene to the panel's own size, so that the fed positions mean the same points
        // as in the rows above.
        s.tree.setSceneRect(0, 0, 640, 360);
        s.panel->open();
        s.frame(3);
        QSignalSpy closed(s.panel, &SettingsPanel::closed);
        // Press, move with the button held, then release, as a real pointer would do it. The
        // frames stepped before give the window its place, so that the press meets the right item.
        s.tree.feed_mouse(Qt::LeftButton, true, from);
        s.tree.feed_mouse_motion(to, Qt::LeftButton);
        s.tree.feed_mouse(Qt::LeftButton, false, to);
        s.frame();
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(s.panel->isVisible(), !closes);
    }

    void practice_and_logout_close_first_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("mode");
        QTest::newRow("duel") << "Guiada_pvp"
                              << "pvp";
        QTest::newRow("trivia") << "Guiada_educativo"
                                << "educativo";
        QTest::newRow("logout") << "CerrarSesion"
                                << "";
    }
    // The panel has to be closed and hidden before the host hears the request, since the host may
    // change the screen in answer to it. Each handler adds to one list, which records the order as
    // well as the number of signals.
    void practice_and_logout_close_first() {
        QFETCH(QString, button);
        QFETCH(QString, mode);
        Stage s(true, false, "P-2");
        // A row without a mode is the log-out row: it opens the account tab and expects "logout"
        // as the last entry.
        s.panel->open(mode.isEmpty() ? "cuenta" : "reglas");
        QStringList order;
        connect(s.panel, &SettingsPanel::closed, [&] { order << "closed"; });
        connect(s.panel, &SettingsPanel::practice_requested, [&](const QString& m) {
            // A failure here leaves only the lambda, before the mode is added, so the final
            // comparison of the list fails too.
            QVERIFY(!s.panel->isVisible());
            order << m;
        });
        connect(s.panel, &SettingsPanel::logout_requested, [&] {
            QVERIFY(!s.panel->isVisible());
            order << "logout";
        });
        emit s.part<Button>(button)->pressed();
        // For the duel row the list must be "closed", then "pvp", with no third entry.
        QCOMPARE(order, QStringList({"closed", mode.isEmpty() ? QString("logout") : mode}));
    }

    // The line depends on two facts: whether a connection is wanted and whether there is one.
    // Wanted but not online reads as reconnecting; neither reads as offline.
    void server_status_line_data() {
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("reconnecting")
            << true << false << "SETTINGS_SERVER_RECONNECTING" << Palette::YELLOW;
        QTest::newRow("offline") << false << false << "SETTINGS_SERVER_OFFLINE" << Palette::RED;
        QTest::newRow("online") << false << true << "SETTINGS_SERVER_ONLINE" << Palette::GREEN;
    }
    void server_status_line() {
        QFETCH(bool, wanted);
        QFETCH(bool, online);
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        Stage s;
        if (wanted)
            s.session->go_online();
        // Written after go_online() and before open(): the row's value has to be the last one set
        // when the panel writes the line.
        s.session->edit().connection.online = online;
        s.panel->open();
        QCOMPARE(s.panel->server_status()->text(), QString("● ") + Tr::t(key));
        QCOMPARE(s.panel->server_status()->theme_color("font_color"), colour);
        s.session->go_offline();
    }

    void account_fields_need_a_player_id_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("signed in") << "P-42";
        QTest::newRow("no id yet") << "";
    }
    // Without an id the copy button, country list and institution field are not created at all, so
    // they are looked up as null. The deletion row is tested by its visibility instead. The name
    // is shown in both cases.
    void account_fields_need_a_player_id() {
        QFETCH(QString, id);
        Stage s(true, false, id);
        // The profile already names a country in both rows, which proves that the missing id, not
        // a missing country, keeps the list away.
        s.session->edit().account.profile = QJsonObject{{"pais", "MX"}};
        s.panel->open("cuenta");
        const bool has = !id.isEmpty();
        QCOMPARE(s.part<Label>("IdJugador") != nullptr, has);
        QCOMPARE(s.part<Control>("CopiarMiID") != nullptr, has);
        QCOMPARE(s.part<Control>("Pais") != nullptr, has);
        QCOMPARE(s.part<Control>("CodigoInstitucion") != nullptr, has);
        QCOMPARE(s.shown("Borrado"), has);
        QCOMPARE(s.part<Label>("NombreCuenta")->text(), QString("Ana"));
        if (!has)
            return;
        QCOMPARE(s.part<Label>("IdJugador")->text(), QString("ID: P-42"));
        auto* list = s.part<OptionButton>("Pais");
        // The codes run parallel to the list's items, so an index into one is valid for the other.
        // Entry 0 is the blank code, shown as "no country".
        const QStringList codes = s.panel->account()->country_codes();
        QCOMPARE(codes.first(), QString());
        QCOMPARE(list->item_text(0), Tr::t("SETTINGS_COUNTRY_NONE"));
        QCOMPARE(codes.at(list->selected()), QString("MX"));
        QCOMPARE(list->item_text(list->selected()), QString("México"));
        // Sorted by the shown names: "Argentina" first, "Venezuela" last.
        QCOMPARE(codes.at(1), QString("AR"));
        QCOMPARE(codes.last(), QString("VE"));
        s.snapshot("cuenta_" + QString(has ? "id" : "sin_id"));
    }

    void account_requests() {
        Stage s(true, false, "P-9");
        s.connect_net();
        s.frame();
        QVERIFY(s.session->net()->is_open());
        s.panel->open("cuenta");
        // Drops anything sent while connecting and opening, so that the comparisons below see just
        // the requests made by this test.
        s.h.clear_sent();

        auto* list = s.part<OptionButton>("Pais");
        // The position of "CL" among the codes is also its position in the list, which is what
        // item_selected carries.
        const int chile = int(s.panel->account()->country_codes().indexOf("CL"));
        emit list->item_selected(chile);
        // Choosing entry 0 is a request as well: it sends a blank code instead of staying silent.
        emit list->item_selected(0);
        QCOMPARE(s.sent_types(), QStringList({"pais", "pais"}));
        QCOMPARE(s.h.sent().at(0).value("codigo").toString(), QString("CL"));
        QCOMPARE(s.h.sent().at(1).value("codigo").toString(), QString(""));
        s.h.clear_sent();

        auto* field = s.part<LineEdit>("CodigoInstitucion");
        QCOMPARE(field->max_length(), AccountSection::INSTITUTION_CODE_LENGTH);
        emit s.part<Button>("UnirmeInstitucion")->pressed();
        field->set_text("   ");
        emit s.part<Button>("UnirmeInstitucion")->pressed();
        QVERIFY(s.h.sent().isEmpty()); // a blank code sends nothing
        field->set_text("AB12CD34");
        emit s.part<Button>("UnirmeInstitucion")->pressed();
        QCOMPARE(s.sent_types(), QStringList({"unirse_institucion"}));
        QCOMPARE(s.h.sent().last().value("codigo").toString(), QString("AB12CD34"));
        s.h.clear_sent();

        // A profile naming an institution swaps the field for its name and a leave button,
        // which leaves at once.
        s.session->edit().account.profile = QJsonObject{{"institucion_nombre", "Colegio Nocturno"}};
        // The stored profile is changed first and the signal sent after it, so the panel finds the
        // new data whether it reads the argument or the session.
        emit s.session->profile_changed(s.session->account().profile);
        QCOMPARE(s.part<Label>("Institucion")->text(), QString("Colegio Nocturno"));
        // The code field is no longer found in the panel, so the pointer taken earlier is not used
        // from here on.
        QVERIFY(!s.part<Control>("CodigoInstitucion"));
        emit s.part<Button>("SalirInstitucion")->pressed();
        QCOMPARE(s.sent_types(), QStringList({"salir_institucion"}));
        s.session->go_offline();
    }

    // Follows one deletion from asking to taking it back. The same button serves both: its pointer
    // is kept across the profile change, so the row must relabel it and not replace it.
    void account_deletion_and_logout() {
        Stage s(true, false, "P-5");
        s.connect_net();
        s.frame();
        s.panel->open("cuenta");
        s.h.clear_sent();
        // The dialog exists before it is first needed, so it can be fetched once and reused for
        // both rounds.
        ConfirmDialog* dialog = s.panel->deletion_dialog();
        QCOMPARE(dialog->name(), QString("ConfirmarBorrado"));
        auto* button = s.part<Button>("EliminarCuenta");
        QCOMPARE(button->text(), Tr::t("DELETE_ACCOUNT"));
        QCOMPARE(s.part<Label>("AvisoBorrado")->text(), Tr::t("DELETE_ACCOUNT_DESC"));

        emit button->pressed();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->title_label()->text(), Tr::t("DELETE_ACCOUNT_TITLE"));
        QCOMPARE(dialog->tone(), Palette::RED);
        s.snapshot("borrado_confirmar");
        emit dialog->cancel_button()->pressed();
        QVERIFY(s.h.sent().isEmpty()); // cancelling asks nothing
        // The second round shows that cancelling leaves the button working. The single message
        // then comes from the confirm button alone.
        emit button->pressed();
        emit dialog->confirm_button()->pressed();
        QCOMPARE(s.sent_types(), QStringList({"pedir_borrado"}));

        // The server answers with the profile: the row now offers to cancel, at once.
        const qint64 at = 1767225600; // 2026-01-01 00:00 UTC
        // JSON numbers are doubles, which hold a whole number of this size exactly, so no second
        // is lost.
        s.session->edit().account.profile = QJsonObject{{"borrado_pedido", double(at)}};
        emit s.session->profile_changed(s.session->account().profile);
        QCOMPARE(button->text(), Tr::t("DELETE_ACCOUNT_CANCEL"));
        const QString date = AccountSection::local_date(at);
        // The expected text is worked out in the machine's own time zone, so the test holds
        // anywhere: one hour east of UTC it reads "01/01/2026 01:00".
        QCOMPARE(date,
                 QDateTime::fromSecsSinceEpoch(at).toLocalTime().toString("dd/MM/yyyy HH:mm"));
        QVERIFY(s.part<Label>("AvisoBorrado")->text().contains(date));
        s.snapshot("borrado_pedido");
        s.h.clear_sent();
        emit button->pressed();
        // Taking the request back needs no confirmation: the message goes out on the first press
        // and the dialog stays hidden.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(s.sent_types(), QStringList({"cancelar_borrado"}));

        QSignalSpy logout(s.panel, &SettingsPanel::logout_requested);
        emit s.part<Button>("CerrarSesion")->pressed();
        QCOMPARE(logout.count(), 1);
        QVERIFY(!s.panel->isVisible());
        s.session->go_offline();
    }

    // While closed, the window may show old data: the name change is announced, yet the label
    // keeps "Ana" until open() builds the section again.
    void hidden_window_rebuilds_on_next_showing() {
        Stage s(false, true, "P-3");
        s.panel->open("cuenta");
        s.panel->close();
        s.session->edit().settings.player_name = "Beto";
        emit s.session->name_changed("Beto");
        QCOMPARE(s.part<Label>("NombreCuenta")->text(), QString("Ana"));
        s.panel->open("cuenta");
        QCOMPARE(s.part<Label>("NombreCuenta")->text(), QString("Beto"));
        // The waiting room's window: no log-out, no deletion, no practice.
        QVERIFY(!s.shown("FilaSesion"));
        QVERIFY(!s.shown("LineaSesion"));
        QVERIFY(!s.shown("Borrado"));
        QVERIFY(!s.shown("PartidasGuiadas"));
        QVERIFY(s.shown("FilaPais"));
        QVERIFY(s.shown("FilaInstitucion"));
    }

    // Both names are also keys of the text table, so a label that translated its own text would
    // show a menu phrase in place of what the player typed.
    void name_that_reads_like_a_text_key_is_shown_as_typed() {
        Stage s(false, true, "P-3");
        s.session->edit().settings.player_name = "GAME_HELP";
        s.session->edit().account.profile.insert("institucion_nombre", "NAV_BACK");
        s.panel->open("cuenta");
        s.frame();
        QCOMPARE(s.part<Label>("NombreCuenta")->text(), QString("GAME_HELP"));
        QCOMPARE(s.part<Label>("Institucion")->text(), QString("NAV_BACK"));
        // Switching the language rewrites visible texts, a second chance for a name to be taken
        // for a key, so both labels are compared again.
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(s.part<Label>("NombreCuenta")->text(), QString("GAME_HELP"));
        QCOMPARE(s.part<Label>("Institucion")->text(), QString("NAV_BACK"));
        QVERIFY(Tr::instance().set_language("es"));
    }

    void manual_opens_at_the_host_page_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("trivia") << 0;
        QTest::newRow("duel") << int(RulesManual::PVP_FIRST);
    }
    // The host chooses the page through manual_section before the panel opens. The manual stays
    // hidden until its button is pressed, then starts on that page.
    void manual_opens_at_the_host_page() {
        QFETCH(int, page);
        Stage s;
        s.panel->manual_section = page;
        s.panel->open("reglas");
        RulesManual* manual = s.part<RulesManual>("ManualReglas");
        QVERIFY(manual && !manual->isVisible());
        emit s.part<Button>("Manual")->pressed();
        QVERIFY(manual->isVisible());
        QCOMPARE(manual->current(), page);
        s.snapshot(page ? "manual_duelo" : "manual_trivia");
        QSignalSpy manual_closed(manual, &RulesManual::closed);
        QSignalSpy closed(s.panel, &SettingsPanel::closed);
        s.panel->close();
        // Asked relative to the panel, because a child of a hidden panel is never visible and a
        // plain isVisible() would prove nothing.
        QVERIFY(!manual->isVisibleTo(s.panel));
        // The manual goes away silently with the panel; the host hears one closed signal, the
        // panel's own.
        QCOMPARE(manual_closed.count(), 0);
        QCOMPARE(closed.count(), 1);
    }

    void glossary_and_credits() {
        Stage s;
        s.panel->open("reglas");
        auto* rules = s.part<Control>("Reglas");
        // The glossary button first, the credits right after the manual, the practice row last.
        const auto kids = rules->childItems();
        QCOMPARE(kids.first(), s.part<Control>("Conceptos"));
        QCOMPARE(kids.indexOf(s.part<Control>("VerCreditos")),
                 kids.indexOf(s.part<Control>("Manual")) + 1);
        QCOMPARE(kids.last(), s.part<Control>("PartidasGuiadas"));

        ConceptsView* glossary = s.panel->glossary();
        CreditsRoll* roll = s.panel->credits();
        QCOMPARE(glossary->name(), QString("VentanaConceptos"));
        QCOMPARE(roll->name(), QString("Creditos"));
        QVERIFY(!glossary->isVisible() && !roll->isVisible());
        emit s.part<Button>("Conceptos")->pressed();
        QVERIFY(glossary->isVisible());
        s.snapshot("conceptos");
        // The credits are opened while the glossary is still showing, so that a single close has
        // to put both away.
        emit s.part<Button>("VerCreditos")->pressed();
        QVERIFY(roll->isVisible());
        QSignalSpy glossary_closed(glossary, &ConceptsView::closed);
        QSignalSpy roll_closed(roll, &CreditsRoll::closed);
        QSignalSpy closed(s.panel, &SettingsPanel::closed);
        s.panel->close();
        QVERIFY(!glossary->isVisibleTo(s.panel) && !roll->isVisibleTo(s.panel));
        // A hidden roll must also stop its work on each frame.
        QVERIFY(!roll->is_processing());
        // The two differ: the glossary is hidden without a signal, while the roll announces its
        // end once.
        QCOMPARE(glossary_closed.count(), 0);
        QCOMPARE(roll_closed.count(), 1);
        QCOMPARE(closed.count(), 1);
        // Closing again: nothing is left to announce.
        s.panel->close();
        QCOMPARE(roll_closed.count(), 1);
        QCOMPARE(closed.count(), 1);
    }

    void institution_code_is_upper_case_and_short() {
        Stage s(true, false, "P-8");
        s.panel->open("cuenta");
        auto* field = s.part<LineEdit>("CodigoInstitucion");
        // The keys go to the inner Qt line edit, so the text passes through the same input
        // handling as real typing. "ab12" becomes "AB12".
        QTest::keyClicks(field->line_edit(), "ab12");
        // The caret now stands between "AB" and "12". Putting upper-case text back as a whole
        // would send the caret to the end, at 5, so finding it at 3 after the "x" shows that it
        // was kept.
        field->set_caret_column(2);
        QTest::keyClicks(field->line_edit(), "x");
        QCOMPARE(field->text(), QString("ABX12"));
        QCOMPARE(field->caret_column(), 3);
        // Five characters are in and eight fit, so "cde" goes in at the caret and "fg" is dropped,
        // giving "ABXCDE12".
        QTest::keyClicks(field->line_edit(), "cdefg"); // the ninth character is refused
        QCOMPARE(field->text().size(), AccountSection::INSTITUTION_CODE_LENGTH);
        QCOMPARE(field->text(), QString("ABXCDE12"));
        QVERIFY(s.part<Button>("PegarCodigoInstitucion"));
    }

    // The picture's background is removed by flooding inward from the border, and the body gets an
    // outline one pixel wide.
    void critter_picture_is_cut_out() {
        // Background b on the border, a body x with a background-coloured hole inside it.
        const QStringList rows = {"bbbbb", "bxxxb", "bxbxb", "bxxxb", "bbbbb"};
        QImage src(5, 5, QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                src.setPixel(x, y, rows[y][x] == 'b' ? qRgb(20, 200, 30) : qRgb(200, 0, 100));
        src.setPixel(4, 4, qRgb(24, 196, 30)); // near the background: flooded too
        const QImage out = HistorySection::critter_picture(src);
        // One pixel is added on each side to make room for the outline, so the source pixel (x, y)
        // ends up at (x + 1, y + 1).
        QCOMPARE(out.size(), QSize(7, 7));
        const QRgb ring = ArtPalette::c("cian_2").rgba();
        QCOMPARE(qAlpha(out.pixel(0, 0)), 0);
        // This is the near-background corner, source (4, 4). It also touches the body diagonally,
        // so its being clear shows that the outline does not grow across corners.
        QCOMPARE(qAlpha(out.pixel(5, 5)), 0);
        QCOMPARE(out.pixel(2, 2), qRgb(200, 0, 100)); // the body, moved by one
        // Source (2, 2) has the background's colour but is walled in by the body, so the flood
        // never reaches it.
        QCOMPARE(out.pixel(3, 3), qRgb(20, 200, 30)); // the enclosed hole keeps its colour
        QCOMPARE(out.pixel(1, 2), ring);              // outline beside the body
        QCOMPARE(out.pixel(3, 1), ring);
        QCOMPARE(qAlpha(out.pixel(0, 2)), 0); // two away from the body: nothing
    }

    void critter_bobs_only_with_motion() {
        // Set before the Stage is built, so the panel sees motion switched on from its first
        // frame; init() had turned it off.
        Motion::reduced = false;
        Stage s;
        s.panel->open("historia");
        s.frame();
        HistorySection* h = s.panel->history();
        QVERIFY(h->is_bobbing());
        // At rest the drawing sits HOP below the top of its range, and a hop lifts it to 0. The
        // same value therefore means "back at rest" further down.
        QCOMPARE(h->drawing()->pos().y(), double(HistorySection::HOP));
        s.frame(40); // 0.67 s: hopped up
        QCOMPARE(h->drawing()->pos().y(), 0.0);
        s.frame(36); // 1.27 s: back at rest
        QCOMPARE(h->drawing()->pos().y(), double(HistorySection::HOP));
        // Leaving the section must stop the bobbing, or it would go on working unseen.
        s.panel->show_section("audio");
        QVERIFY(!h->is_bobbing());
        Motion::reduced = true;
        // Motion is now reduced, so showing the section again must not start the bobbing, and the
        // drawing must stand at its resting height, not partway through a hop.
        s.panel->show_section("historia");
        QVERIFY(!h->is_bobbing());
        QCOMPARE(h->drawing()->pos().y(), double(HistorySection::HOP));
    }
};

// The class is declared in a .cpp file, so the code that Qt's moc writes for it is included right
// below; without it the class would lack its meta-object and would not link.
QTEST_MAIN(TstSettingsPanel)
#include "tst_settings_panel.moc"
