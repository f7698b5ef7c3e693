// Renders every widget of the interface and every screen the client can change to, at a phone
// and a desktop size, in both languages, into one folder, with an index.html that shows them
// all on one page:
//
//   tools/contact_sheet [folder]      (default /tmp/contact_sheet)
//
// A widget is shown over a plain screen of the program; a screen is shown as the program shows
// it, with no server behind it.
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/resource_loader.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/client_program.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/connection_view.h"
#include "ui/components/credits_roll.h"
#include "ui/components/emote_menu.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/last_result_popup.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/components/notice_card.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/report_dialog.h"
#include "ui/components/reward_popup.h"
#include "ui/components/rules_manual.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screen_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsObject>
#include <QSet>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// The path main() registers blank_screen() under. run_size() changes to it before each widget, so
// the registration has to come before the first run.
constexpr const char* BLANK = "contact_sheet/blank";
// Seconds the tree's clock advances per step. The 90 steps before a screen's picture make 1.5 s,
// and the 40 before a widget's make about 0.67 s.
constexpr double FRAME = 1.0 / 60;

// One size to render. `name` becomes part of each file name, so two entries sharing one would
// overwrite each other's pictures.
struct Size {
    const char* name;
    QSize size;
    bool phone;
};
const Size SIZES[] = {{"phone", {844, 390}, true}, {"desktop", {1280, 720}, false}};
const char* const LANGUAGES[] = {"es", "en"};

// Puts one widget on `screen` (the current blank screen of the program).
using Build = std::function<void(engine::Control* screen, Session* session)>;
// One picture to take. `name` starts the file name and must be unique in widgets(); `build` runs
// once for each language and size.
struct Widget {
    const char* name;
    Build build;
};

// Only makes the list; the builders run later, one at a time, each on a blank screen. A builder
// returns nothing, so it has to leave its widget in the tree, where grab() can draw it and
// remove_added() can find it.
QList<Widget> widgets() {
    return {
        {"confirm_dialog",
         [](engine::Control* s, Session*) {
             auto* d = new ConfirmDialog;
             s->add_child(d);
             d->ask("DELETE_ACCOUNT", "DELETE_ACCOUNT_DESC", "DELETE_ACCOUNT_CONFIRM");
         }},
        {"friend_invite_dialog",
         [](engine::Control* s, Session*) {
             auto* d = new FriendInviteDialog;
             s->add_child(d);
             d->ask_invite(QJsonObject{{"id_jugador", "QW7RT"}, {"nombre", "Lucia"}});
         }},
        {"report_dialog",
         [](engine::Control* s, Session*) {
             ReportDialog::open_on(s, QJsonObject{{"nombre", "Rayo"}, {"color", "azul:lentes"}});
         }},
        {"reward_popup_frame",
         [](engine::Control* s, Session*) { RewardPopup::open_on(s, {"marco:neon"}); }},
        {"reward_popup_pet",
         [](engine::Control* s, Session*) { RewardPopup::open_on(s, {"mascota:chip"}); }},
        {"invitation_popup",
         [](engine::Control* s, Session*) {
             auto* p = new InvitationPopup;
             s->add_child(p);
             p->show_invite(QJsonObject{
                 {"t", "invitacion"}, {"codigo", "K7Q2"}, {"anfitrion", "Luna"}, {"tamano", 3}});
         }},
        {"last_result_popup",
         [](engine::Control* s, Session*) {
             auto* p = new LastResultPopup;
             s->add_child(p);
             p->show_result({{"modo", "pvp"},
                             {"resultado", "victoria"},
                             {"motivo", "mazo"},
                             {"cambio_pr", 12}});
         }},
        {"connection_view_working",
         [](engine::Control* s, Session*) {
             auto* v = new ConnectionView;
             s->add_child(v);
             v->show_working(QStringLiteral("STATUS_CONNECTING"));
         }},
        {"reconnect_banner", [](engine::Control* s, Session*) { s->add_child(new ReconnectBanner); }},
        {"notice_card",
         [](engine::Control* s, Session*) {
             auto* n = new NoticeCard;
             s->add_child(n);
             n->push(QStringLiteral("GAME_HELP"), {"marco:neon"});
         }},
        {"emote_menu",
         [](engine::Control* s, Session*) {
             auto* m = new EmoteMenu;
             s->add_child(m);
             m->setPos(10, 10);
             m->toggle();
         }},
        {"settings_panel",
         [](engine::Control* s, Session* session) {
             // The one builder that uses the session, which it gets from the program of the
             // current run. The others ignore the argument.
             auto* p = new SettingsPanel(session);
             p->set_full_rect();
             s->add_child(p);
         }},
        {"netizen_name_dialog",
         [](engine::Control* s, Session*) { NetizenNameDialog::open_on(s, true); }},
        {"locker", [](engine::Control* s, Session*) { NetizenPicker::open_on(s); }},
        {"rules_manual",
         [](engine::Control* s, Session*) {
             auto* m = new RulesManual;
             m->set_full_rect();
             s->add_child(m);
         }},
        {"credits_roll",
         [](engine::Control* s, Session*) {
             auto* c = new CreditsRoll;
             c->set_full_rect();
             s->add_child(c);
         }},
        {"widget_factory",
         [](engine::Control* s, Session*) {
             auto* column = new engine::VBoxContainer(QStringLiteral("Muestras"));
             column->setPos(20, 20);
             // Each label names its own font size, as in "META MORPHIC Configuración 9 px". The
             // accented letter lets the picture show that glyph at each size too.
             for (int size : {9, 10, 12, 14, 16, 20})
                 column->add_child(LobbyUi::label(QStringLiteral("META MORPHIC Configuración %1 px")
                                                      .arg(size),
                                                  size));
             auto* back = new engine::Button(QString(), QStringLiteral("Volver"));
             ConfirmDialog::show_text(back, QStringLiteral("NAV_BACK"));
             LobbyUi::neon_button(back, Palette::CYAN);
             column->add_child(back);
             s->add_child(column);
         }},
    };
}

// Makes a new screen on each call. The backdrop is added here, before a builder runs, so the
// widgets become later siblings of it and are drawn over it.
engine::Control* blank_screen() {
    auto* screen = new engine::Control(QStringLiteral("Pantalla"));
    auto* backdrop = new engine::Panel(QStringLiteral("Fondo"));
    backdrop->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::BACKGROUND));
    backdrop->set_full_rect();
    screen->add_child(backdrop);
    return screen;
}

// Saves pictures into one folder and remembers the names of those that were written. The same
// Sheet serves both sizes, so one index covers the whole run.
class Sheet {
public:
    // mkpath also creates missing parent folders and accepts a folder that exists. Pictures of an
    // earlier run stay there until one of the same name replaces them.
    explicit Sheet(const QString& folder) : _folder(folder) { QDir().mkpath(folder); }

    // Steps the clock `frames` times so that opening animations can move on, then draws the tree
    // at `size` and saves it. A failed save is reported and returns false, and the name stays out
    // of the index, which therefore lists only pictures that were written.
    bool shoot(ClientProgram& program, const QSize& size, const QString& name, int frames) {
        for (int i = 0; i < frames; ++i)
            program.tree()->clock()->step(FRAME);
        const QString file = name + QStringLiteral(".png");
        // save() picks the image format from the ".png" ending.
        if (!program.tree()->grab(size).save(_folder + QLatin1Char('/') + file)) {
            std::fprintf(stderr, "contact_sheet: could not write %s\n", qPrintable(file));
            return false;
        }
        _files << file;
        return true;
    }

    // Builds the page from the remembered names. The links are bare file names, which work because
    // index.html lies in the same folder as the pictures.
    bool write_index() const {
        QFile f(_folder + QStringLiteral("/index.html"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray html = "<!doctype html><meta charset=utf-8><title>Contact sheet</title>"
                          "<style>body{background:#111;color:#ddd;font:12px sans-serif}"
                          "figure{display:inline-block;margin:6px}img{image-rendering:pixelated;"
                          "max-width:640px;border:1px solid #333}</style>\n";
        for (const QString& file : _files)
            html += "<figure><img src=\"" + file.toHtmlEscaped().toUtf8() + "\"><figcaption>" +
                    file.toHtmlEscaped().toUtf8() + "</figcaption></figure>\n";
        // write() returns the number of bytes it took, or -1 on an error, so a short write counts
        // as a failure too.
        return f.write(html) == html.size();
    }

    int count() const { return int(_files.size()); }

private:
    QString _folder;
    // In the order taken, which is also the order on the page: phone before desktop, and within a
    // size "es" before "en".
    QStringList _files;
};

// Deletes what a widget put outside its screen (popups open on layers of their own), so the
// next picture shows only the next widget.
void remove_added(ClientProgram& program, const QList<QGraphicsItem*>& before) {
    // The old pointers are only compared, never followed, since some of those items may have been
    // deleted by now.
    const QSet<QGraphicsItem*> old(before.begin(), before.end());
    QList<QGraphicsObject*> added;
    // Picks only the top of each added branch: an item whose parent is also new goes when that
    // parent is deleted. Items that are not QGraphicsObjects are passed over, because
    // deleteLater() belongs to QObject.
    for (QGraphicsItem* item : program.tree()->items())
        if (!old.contains(item) && (!item->parentItem() || old.contains(item->parentItem())))
            if (QGraphicsObject* o = item->toGraphicsObject())
                added << o;
    for (QGraphicsObject* o : added)
        o->deleteLater();
    // deleteLater() only posts an event, and main() never enters the event loop that would deliver
    // it. Sending the deferred deletes here removes the items before the next widget is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs one client program at one size and takes every screen and then every widget, in each
// language. A failed picture makes the result false but does not stop the run.
bool run_size(const Size& size, Sheet& sheet) {
    // Declared before the program, so it is destroyed after it and the folder outlives its user.
    // Each size starts with an empty data folder.
    QTemporaryDir data;
    ClientProgram::Config config;
    config.options.data_dir = data.path();
    config.options.phone = size.phone;
    config.options.ios = false;
    config.window = false;
    config.window_size = size.size;
    ClientProgram program(config);
    program.start(false);
    bool ok = true;
    for (const char* language : LANGUAGES) {
        // Set before the screens change, so that each screen and widget is built in the language
        // its file name carries.
        engine::Tr::instance().set_language(QString::fromLatin1(language));
        // Gives "_phone_es", for example, so the pet popup is saved as
        // reward_popup_pet_phone_es.png.
        const QString tail = QStringLiteral("_%1_%2").arg(size.name, language);
        for (const QString& path : ScreenRegistry::paths()) {
            program.screens()->change_to(path);
            // A copy, because replace() edits the string in place. Slashes would point into
            // subfolders, so a path a/b becomes screen_a_b_phone_es.png.
            QString name = path;
            // shoot() stands on the left of && so that it still runs after an earlier failure; the
            // other way round, one bad picture would skip the rest.
            ok = sheet.shoot(program, size.size, "screen_" + name.replace('/', '_') + tail, 90) && ok;
        }
        for (const Widget& w : widgets()) {
            program.screens()->change_to(QString::fromLatin1(BLANK));
            // This step comes before the item list is taken, so whatever the blank screen adds in
            // its first frame counts as old.
            program.tree()->clock()->step(FRAME);
            auto* screen = qobject_cast<engine::Control*>(program.screens()->current());
            // Without a screen there is nothing to build on, so this size ends here. main() still
            // goes on to the next size and the index.
            if (!screen)
                return false;
            // Taken after the change of screen and before the build, so that the difference is
            // what the widget added.
            const QList<QGraphicsItem*> before = program.tree()->items();
            w.build(screen, program.session());
            ok = sheet.shoot(program, size.size, QString::fromLatin1(w.name) + tail, 40) && ok;
            remove_added(program, before);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when QApplication is constructed, so it has to be set before that. A
    // platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/contact_sheet");
    engine::ResourceLoader::register_scene(QString::fromLatin1(BLANK), [] { return blank_screen(); });
    Sheet sheet(folder);
    bool ok = true;
    for (const Size& size : SIZES)
        ok = run_size(size, sheet) && ok;
    // The index is written even after failures, with the pictures that were saved. The exit code
    // is 0 only if every picture and the index succeeded.
    ok = sheet.write_index() && ok;
    std::printf("contact_sheet: %d pictures in %s\n", sheet.count(), qPrintable(folder));
    return ok ? 0 : 1;
}
