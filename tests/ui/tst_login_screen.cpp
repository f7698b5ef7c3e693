/*
 * Drives the sign-in screen without a real server: a harness supplies the clock and the network,
 * and a test moves both forward by hand. Most tests build a fresh Stage, fill the form, call act()
 * and step the harness, then read the result from the form's status, the connection overlay or the
 * host's current path. The rest check texts, links and addresses directly. The interface language
 * and the festive event are shared by the whole process, so they are reset around each test, and
 * an event has to be chosen before the Stage builds the cover.
 */
#include "client/auth_client.h"
#include "client/support/session_harness.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/offscreen_view.h"
#include "engine/rich_label.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/client_program.h"
#include "ui/components/connection_view.h"
#include "engine/sprite.h"
#include "ui/login/portada.h"
#include "ui/login/login_form.h"
#include "ui/login/login_screen.h"
#include "ui/login/sign_in_texts.h"
#include "ui/login/web_site.h"
#include "ui/palette.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// The sign-in screen as the program shows it, on a stepped clock and a scripted network.
struct Stage {
    // Has to come before the host, which points into its tree, so that the tree is built first and
    // destroyed last.
    SessionHarness h;
    engine::ScreenHost host{&h.tree};

    static SessionHarness::Setup setup(bool configured, const QString& language) {
        SessionHarness::Setup s;
        s.services = ClientProgram::services();
        s.system_language = language;
        // Without this token the account client counts as not configured, and the screen opens
        // with its action disabled.
        if (configured)
            s.id_token = QStringLiteral("token-prueba");
        return s;
    }

    explicit Stage(QSize view = {1280, 720}, bool configured = true,
                   const QString& language = QStringLiteral("es"))
        : h(setup(configured, language)) {
        ScreenRegistry::register_all();
        h.session->set_screen_host(&host);
        // The size is set before the screen is opened, so that the screen is built for this window
        // and not resized into it afterwards.
        host.set_viewport_size(view);
        if (configured)
            h.session->auth()->sign_out(); // a configured account client with nothing saved
        host.change_to(Screens::LOGIN);
        h.advance(0.7);
    }

    // Null once the lobby has replaced the sign-in screen. form(), status() and fill() all go
    // through it, so after a welcome only the host's path may be asked.
    LoginScreen* screen() const { return qobject_cast<LoginScreen*>(host.current()); }
    LoginForm* form() const { return screen()->form(); }
    QString status() const { return form()->status->text(); }

    void fill(const QString& name, const QString& mail, const QString& password) {
        form()->name->set_text(name);
        form()->email->set_text(mail);
        form()->password->set_text(password);
    }

    // The leading colons reach the free function, which this method's own name would hide.
    void snapshot(const QString& name) {
        ::snapshot("login_" + name, h.tree, host.viewport_size().toSize());
    }
};

} // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // The texts live in one shared instance, and a test that ran in English would otherwise leave
    // its language to the next.
    void init() { engine::Tr::instance().set_language(QStringLiteral("es")); }
    // Runs after a failed test too, so an event set for the cover cannot dress the covers of later
    // tests.
    void cleanup() { NetizenArt::festive.clear(); }

    // Only the first row has two faults, a blank name and a bad address, and so it is the one that
    // proves the order. The others have a single fault each, which shows that the check exists.
    void the_fields_are_checked_in_order_data() {
        QTest::addColumn<bool>("sign_up");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QString>("key");
        // A name of two spaces counts as missing, not as invalid.
        QTest::newRow("no name before a bad address")
            << true << "  " << "no-es-correo" << "secreto123" << true << "STATUS_NAME_NEEDED";
        QTest::newRow("name with signs") << true << "Ana<b>" << "ana@zentavo.test" << "secreto123"
                                         << true << "AUTH_INVALID_NAME";
        // The empty name and the unticked terms go unmentioned, because signing in asks for
        // neither. The address fails for having no dot after the at sign.
        QTest::newRow("bad address") << false << "" << "ana@zentavo" << "secreto123" << false
                                     << "AUTH_INVALID_EMAIL";
        QTest::newRow("short password") << false << "" << "ana@zentavo.test" << "12345" << false
                                        << "AUTH_WEAK_PASSWORD";
        QTest::newRow("terms not ticked") << true << "Ana" << "ana@zentavo.test" << "secreto123"
                                          << false << "LOGIN_TERMS_NEEDED";
    }
    void the_fields_are_checked_in_order() {
        QFETCH(bool, sign_up);
        QFETCH(QString, name);
        QFETCH(QString, mail);
        QFETCH(QString, password);
        QFETCH(bool, terms);
        QFETCH(QString, key);
        Stage s;
        s.screen()->set_mode(sign_up);
        s.fill(name, mail, password);
        s.screen()->terms_box()->set_pressed(terms);
        s.screen()->act();
        // The key is compared and not the drawn text, so the result does not hang on the language
        // or the wording.
        QCOMPARE(s.form()->status->text_key(), key);
        QCOMPARE(s.form()->status->theme_color("font_color"), Palette::RED); // told as an error
        QVERIFY(!s.screen()->is_busy());
        // A form that fails its checks must stop before the network: no connection is even tried.
        QCOMPARE(s.h.network.attempts(), 0);
        // A good form's progress is no error.
        s.fill("Ana", "ana@zentavo.test", "secreto123");
        // Ticked for the sign-up rows, which would stop at the terms again. The same screen is
        // used on purpose: its status has just been red, so this also shows that the error colour
        // does not stick.
        s.screen()->terms_box()->set_pressed(true);
        s.screen()->act();
        QCOMPARE(s.form()->status->text_key(), QString("STATUS_CONNECTING"));
        QCOMPARE(s.form()->status->theme_color("font_color"), Palette::TEXT_DIM);
    }

    void switching_tabs_masks_the_password_and_clears_the_status() {
        Stage s;
        auto* eye = s.form()->password->find<engine::Button>(QStringLiteral("VerContrasena"));
        QVERIFY(eye);
        // Pressing the eye shows the password in clear. A change of tab has to undo that, or the
        // password would stay readable on the other tab.
        eye->set_pressed(true);
        QCOMPARE(s.form()->password->line_edit()->echoMode(), QLineEdit::Normal);
        // The form is still empty, so this ends in an error text and gives the change of tab
        // something to clear.
        s.screen()->act(); // some status
        QVERIFY(!s.status().isEmpty());
        s.screen()->set_mode(true);
        QCOMPARE(s.form()->password->line_edit()->echoMode(), QLineEdit::Password);
        QVERIFY(s.status().isEmpty());
        // The name and the terms belong to signing up, the forgotten password and the remember box
        // to signing in; a change of mode swaps the two groups.
        QVERIFY(s.form()->name->isVisible() && s.screen()->terms_box()->isVisible());
        QVERIFY(!s.form()->forgot->isVisible() && !s.screen()->remember_box()->isVisible());
        QCOMPARE(s.form()->action->text(), engine::Tr::t("LOGIN_SIGNUP"));
    }

    void a_desktop_without_providers_hides_their_row() {
        Stage s;
        QVERIFY(!s.form()->providers->isVisible());
        QVERIFY(!s.screen()->apple()->isVisible()); // Apple has no desktop flow
    }

    // On a phone the cover's logo is whole within the window and clear of the language button.
    void the_cover_logo_fits_a_phone_data() {
        QTest::addColumn<QSize>("view");
        QTest::newRow("390x844") << QSize(390, 844);
        QTest::newRow("360x640") << QSize(360, 640);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void the_cover_logo_fits_a_phone() {
        QFETCH(QSize, view);
        Stage s(view);
        auto* cover = qobject_cast<Portada*>(s.form()->backdrop);
        QVERIFY(cover);
        auto* logo = dynamic_cast<engine::Sprite*>(cover->view()->sub_tree()->find_node(QStringLiteral("Logo")));
        QVERIFY(logo);
        // The logo lives in the cover's own scene, drawn enlarged by this factor. Its place there
        // is therefore multiplied before the view's position in the window is added: at a factor
        // of 3, a logo at 10,20 would show 30,60 from the view's corner. Only the logo and its
        // direct parent are summed, so another displaced level between them and the root would
        // have to be added here.
        const double scale = NetizenWorld::PIXEL_SCALE;
        const QRectF shown(cover->view()->scenePos() +
                               (logo->parentItem()->pos() + logo->pos()) * scale,
                           QSizeF(logo->texture().size()) * scale);
        QVERIFY2(QRectF(QPointF(), QSizeF(view)).contains(shown),
                 qPrintable(QStringLiteral("logo at %1,%2 %3 wide").arg(shown.x()).arg(shown.y()).arg(shown.width())));
        // Already in window coordinates, which is why the logo's rectangle had to be converted
        // before the two are compared.
        const QRectF button = s.form()->language->sceneBoundingRect();
        QVERIFY2(!shown.intersects(button), qPrintable(QStringLiteral("logo top %1, button %2,%3 to %4,%5").arg(shown.top()).arg(button.left()).arg(button.top()).arg(button.right()).arg(button.bottom())));
    }

    // The connection overlay and the terms dialog wait until a sign-in wants them; built then,
    // the overlay covers the whole screen, above the form.
    void the_overlay_is_built_when_a_sign_in_starts_data() {
        QTest::addColumn<QSize>("view");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("390x844") << QSize(390, 844);
    }
    void the_overlay_is_built_when_a_sign_in_starts() {
        QFETCH(QSize, view);
        Stage s(view);
        // Searched by name in the whole tree, since the point is that neither node exists yet, not
        // that it is hidden.
        QVERIFY(!s.h.tree.find_node(QStringLiteral("Conexion")));
        QVERIFY(!s.h.tree.find_node(QStringLiteral("TerminosGoogle")));
        s.fill({}, "ana@zentavo.test", "secreto123");
        s.screen()->act();
        s.h.step();
        auto* overlay = qobject_cast<ConnectionView*>(s.h.tree.find_node(QStringLiteral("Conexion")));
        QVERIFY(overlay);
        QCOMPARE(overlay, s.screen()->overlay());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), QRectF(QPointF(), QSizeF(view)));
        // Qt lists child items in stacking order, so a higher index means painted later, on top of
        // the form.
        QVERIFY(s.screen()->childItems().indexOf(overlay) > s.screen()->childItems().indexOf(s.form()));
    }

    void sign_in_connects_and_the_welcome_opens_the_lobby() {
        Stage s;
        // The name is left empty because signing in does not use it.
        s.fill({}, "ana@zentavo.test", "secreto123");
        s.screen()->act();
        s.h.step();
        QVERIFY(s.screen()->is_busy());
        QVERIFY(s.screen()->overlay()->isVisible());
        QCOMPARE(s.screen()->overlay()->step_label()->text(), engine::Tr::t("CONNECT_SERVER"));
        // The address cannot be edited while the attempt made with it is still running.
        QVERIFY(s.form()->email->line_edit()->isReadOnly());
        s.snapshot("connecting");
        s.h.connect_and_welcome();
        s.h.step();
        // The sign-in screen is gone by now, so the host is asked for its path instead of the
        // screen for its state.
        QCOMPARE(s.host.current_path(), QString(Screens::MAIN_LOBBY));
    }

    void a_lost_connection_reads_offline_unless_an_error_came_first_data() {
        QTest::addColumn<bool>("error_first");
        QTest::newRow("nothing said") << false;
        QTest::newRow("an error said") << true;
    }
    void a_lost_connection_reads_offline_unless_an_error_came_first() {
        QFETCH(bool, error_first);
        Stage s;
        s.fill({}, "ana@zentavo.test", "secreto123");
        s.screen()->act();
        // The socket opens but no welcome follows, so the loss below hits a first connection and
        // not an established game session.
        s.h.open();
        s.h.step();
        s.h.step();
        if (error_first)
            s.h.handle({{"t", "error"}, {"codigo", "sesion_invalida"}});
        // The server is gone for good: the first connection's retries run out.
        s.h.network.refuse_start = true;
        s.h.close_from_server();
        // Stepped time, not real waiting: enough for the retries to run out.
        s.h.advance(30.0);
        // An error sent by the server says more than the general offline text, so the later loss
        // must not overwrite it.
        const QString want = error_first ? ServerErrorText::text("sesion_invalida")
                                         : engine::Tr::t("STATUS_OFFLINE");
        QCOMPARE(s.status(), want);
        QVERIFY(!s.screen()->is_busy());
        // The overlay stays to tell the failure, with the same words as the form, while the form
        // itself is free again for another attempt.
        QVERIFY(s.screen()->overlay()->is_failed());
        QCOMPARE(s.screen()->overlay()->step_label()->text(), want);
        QVERIFY(!s.h.session->is_reconnecting());
    }

    void not_configured_leaves_only_the_language() {
        Stage s({1280, 720}, false);
        QCOMPARE(s.form()->status->text_key(), QString("AUTH_NOT_CONFIGURED"));
        QVERIFY(s.form()->action->is_disabled());
        // The language stays available so that the player can read the message in the other one.
        QVERIFY(!s.form()->language->is_disabled());
    }

    void the_language_button_cycles_spanish_and_english_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("es") << "es" << "en";
        QTest::newRow("en") << "en" << "es";
        QTest::newRow("other") << "fr" << "es";
    }
    // Spanish leads to English and anything else leads to Spanish, so a language outside the pair
    // joins the cycle at its first press.
    void the_language_button_cycles_spanish_and_english() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Stage s;
        // Written straight into the settings, because the button itself could not produce the
        // unlisted language of the last row.
        s.h.session->edit().settings.language = from;
        s.screen()->next_language();
        QCOMPARE(s.h.session->settings().language, to);
    }

    // The rows follow the fallback from the most particular text to the most general. A cancelled
    // Apple sign-in has a text of its own; a lost connection with Apple has none and takes the
    // common AUTH_SIN_CONEXION; a code with no text at all ends at AUTH_UNKNOWN.
    void error_texts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("key");
        QTest::newRow("own text") << "EMAIL_EXISTS" << "" << "AUTH_EMAIL_EXISTS";
        QTest::newRow("apple first") << "CANCELADO" << "apple" << "AUTH_APPLE_CANCELADO";
        QTest::newRow("apple falls back") << "SIN_CONEXION" << "apple" << "AUTH_SIN_CONEXION";
        QTest::newRow("google has no own") << "CANCELADO" << "google" << "AUTH_CANCELADO";
        QTest::newRow("unknown") << "ALGO_RARO" << "" << "AUTH_UNKNOWN";
    }
    void error_texts() {
        QFETCH(QString, code);
        QFETCH(QString, provider);
        QFETCH(QString, key);
        QCOMPARE(SignInTexts::error(code, provider), engine::Tr::t(key));
        // Guards the comparison above: a key missing from the texts could otherwise come back
        // unchanged on both sides and pass.
        QVERIFY(engine::Tr::t(key) != key);
    }

    void the_terms_links_open_only_site_pages() {
        Stage s;
        // The terms belong to the sign-up form, so it has to be showing, and laid out by the step,
        // before the links have a place to press.
        s.screen()->set_mode(true);
        s.h.step();
        engine::RichLabel* text = s.screen()->terms_text();
        QSignalSpy clicked(text, &engine::RichLabel::link_clicked);
        for (const QString& id : {WebSite::TERMS, WebSite::PRIVACY}) {
            // In the label's own coordinates, which link_at() takes as they are, while the mouse
            // events below need the point mapped to the scene.
            const QRectF at = text->link_rect(id);
            QVERIFY2(!at.isEmpty(), qPrintable(id));
            QCOMPARE(text->link_at(at.center()), id);
            const QPointF scene = text->mapToScene(at.center());
            s.h.tree.feed_mouse(Qt::LeftButton, true, scene);
            s.h.tree.feed_mouse(Qt::LeftButton, false, scene);
            s.h.step();
        }
        // One signal for each press and in the same order, so neither link answers for the other.
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked[0][0].toString(), WebSite::TERMS);
        QCOMPARE(clicked[1][0].toString(), WebSite::PRIVACY);
    }

    // Only the label may produce tags. The image tag in the text and the bold tag in the value
    // given for the link must both come out as plain characters, leaving the single anchor that
    // the label makes itself.
    void rich_text_escapes_what_it_is_given() {
        engine::RichLabel label;
        label.set_text_key(QStringLiteral("<img src=x>{terminos}&amp;"),
                           {{"terminos", "<b>no</b>", "terminos"}});
        const QString html = label.html();
        QVERIFY(!html.contains("<img"));
        QVERIFY(!html.contains("<b>"));
        QVERIFY(html.contains("&lt;img src=x&gt;"));
        QCOMPARE(html.count("<a "), 1);
    }

    // An empty address in the last column means refused. A base has to use https and carry neither
    // credentials nor a query, and a page name that climbs out of the base is refused as well.
    void site_addresses_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://zentavo.app/" << "terminos" << "https://zentavo.app/terminos.html";
        // Without the added slash, resolving the page against this base would replace its last
        // part, and the page would land beside legal instead of under it.
        QTest::newRow("slash added") << "https://zentavo.app/legal" << "privacidad"
                                     << "https://zentavo.app/legal/privacidad.html";
        QTest::newRow("plain http") << "http://zentavo.app/" << "terminos" << "";
        QTest::newRow("script") << "javascript:alert(1)//" << "terminos" << "";
        QTest::newRow("file") << "file:///etc/" << "terminos" << "";
        QTest::newRow("credentials") << "https://a:b@zentavo.app/" << "terminos" << "";
        QTest::newRow("query") << "https://zentavo.app/?x=1" << "terminos" << "";
        QTest::newRow("other page") << "https://zentavo.app/" << "../secreto" << "";
    }
    void site_addresses() {
        QFETCH(QString, base);
        QFETCH(QString, page);
        QFETCH(QString, url);
        QCOMPARE(WebSite::page(page, base).toString(), url);
    }

    void the_packaged_site_is_safe() {
        // With no base given, the packaged one is used. If it were refused, the address would be
        // empty and this check would fail too.
        QVERIFY(WebSite::page(WebSite::TERMS).toString().startsWith("https://"));
    }

    // Four rows stand in for the eight combinations: each pair of size and language, size and
    // mode, and language and mode occurs once.
    void looks_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("sign_up");
        QTest::newRow("desktop es sign-up") << QSize(1280, 720) << "es" << true;
        QTest::newRow("desktop en sign-in") << QSize(1280, 720) << "en" << false;
        QTest::newRow("phone es sign-in") << QSize(800, 450) << "es" << false;
        QTest::newRow("phone en sign-up") << QSize(800, 450) << "en" << true;
    }
    void looks() {
        QFETCH(QSize, view);
        QFETCH(QString, language);
        QFETCH(bool, sign_up);
        Stage s(view, true, language);
        // Set on the session outright, so the English rows do not depend on what the session made
        // of the system language.
        s.h.session->set_language(language);
        s.screen()->set_mode(sign_up);
        // The mode decides which fields show, and so how tall the panel is. It is measured only
        // after this time has passed.
        s.h.advance(0.7);
        // The whole panel is on screen.
        auto* panel = s.form()->find<engine::Control>(QStringLiteral("Panel"));
        const QRectF box = panel->mapRectToScene(panel->local_rect());
        QVERIFY2(QRectF(QPointF(), QSizeF(view)).contains(box), qPrintable(QString::number(box.height())));
        // The first row, for instance, is saved as login_1280_es_registro.
        s.snapshot(QStringLiteral("%1_%2_%3").arg(view.width()).arg(language, sign_up ? "registro" : "entrar"));
    }

    // The cover behind the form wears its Christmas decorations only at Christmas, with no
    // server message needed, on a phone and on a desktop.
    void the_cover_dresses_for_christmas_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("event");
        QTest::newRow("desktop navidad") << QSize(1280, 720) << "navidad";
        QTest::newRow("phone navidad") << QSize(800, 450) << "navidad";
        QTest::newRow("desktop halloween") << QSize(1280, 720) << "halloween";
        QTest::newRow("phone halloween") << QSize(800, 450) << "halloween";
    }
    void the_cover_dresses_for_christmas() {
        QFETCH(QSize, view);
        QFETCH(QString, event);
        // Must come before the Stage, whose constructor opens the screen and with it builds the
        // cover.
        NetizenArt::festive = event;
        Stage s(view);
        auto* cover = qobject_cast<NetizenWorld*>(s.form()->backdrop);
        QVERIFY(cover);
        engine::SceneTree* art = cover->view()->sub_tree();
        const bool christmas = event == QStringLiteral("navidad");
        // Comparing with the flag makes the Halloween rows count as well: there the Santa hats and
        // the snow on the logo must be absent.
        QCOMPARE(art->find_node(QStringLiteral("GorrosSanta")) != nullptr, christmas);
        QCOMPARE(art->find_node(QStringLiteral("NieveLogo")) != nullptr, christmas);
        // Expected at either event, so that missing decorations cannot be explained by a cover
        // that was never filled.
        QVERIFY(art->find_node(QStringLiteral("Logo")));
        QVERIFY(art->find_node(QStringLiteral("Grupo")));
        s.snapshot(QStringLiteral("portada_%1_%2").arg(view.width()).arg(event));
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
