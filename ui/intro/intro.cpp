/*
 * Plays a timed title sequence while, beside it, a saved sign-in is restored. On entering the tree
 * it starts the restore, builds its children and begins a chain of one-shot timers in which each
 * stage leads to the next: scan, glitch, shine, crash, hit. These timers go through _after, which
 * drops them once _done is set, so finish() cuts the chain at any point. finish() then polls the
 * restore, and _leave and _fade hand over on plain tree timers. _signing_in says whether to keep
 * waiting, _signed which screen comes next.
 */
#include "ui/intro/intro.h"

#include "client/auth_client.h"
#include "client/session.h"
#include "client/sound.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "ui/art_palette.h"
#include "ui/arte/netizen_art.h"
#include "ui/intro/intro_logo.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/screens.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

// A plain full-screen fill under everything else.
class Backdrop : public engine::Control {
public:
    // Ignoring the mouse leaves presses to the Intro, whose _gui_input turns them into a skip.
    Backdrop() : engine::Control(QStringLiteral("Fondo")) {
        set_full_rect();
        set_mouse_filter(MouseFilter::Ignore);
    }

protected:
    void _draw(QPainter* painter) override {
        painter->fillRect(local_rect(), ArtPalette::c(QStringLiteral("noche")));
    }
};

constexpr int SUBTITLE_GAP = 8;
constexpr int SUBTITLE_HEIGHT = 20;
constexpr int LOGO_RISE = 14;
constexpr int NETIZEN_W = 16 * Intro::NETIZEN_ZOOM;
constexpr int NETIZEN_H = 24 * Intro::NETIZEN_ZOOM;
constexpr int OVERLAP = 26; // the runner's left edge stops this far left of the logo
constexpr double SHAKE_STEP = 0.05;
constexpr double AFTER_SHINE = 0.3;
constexpr double AFTER_CRASH = 0.7;

bool window_has_focus() {
    // Headless runs have no window to wait for.
    return QGuiApplication::topLevelWindows().isEmpty() || QGuiApplication::focusWindow();
}

// Null when there is no tree or no such node; the callers then carry on in silence.
Sound* sound_of(engine::SceneTree* tree) {
    return tree ? qobject_cast<Sound*>(tree->find_node(QStringLiteral("Sound"))) : nullptr;
}

} // namespace

Intro::Intro() : engine::Control(QStringLiteral("Intro")) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Stop);
}

// The _logo check makes the setup run once: entering the tree again neither rebuilds the children
// nor restarts the show. The session is looked up before _restore, which uses it, and the children
// exist before _layout and _start touch them.
void Intro::_enter_tree() {
    engine::Control::_enter_tree();
    if (_logo)
        return;
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    AuthClient* auth = _session ? _session->auth() : nullptr;
    const bool saved = auth && auth->is_configured() && auth->has_saved_session();
    Screens::warm_up({saved ? Screens::MAIN_LOBBY : Screens::LOGIN});
    if (saved)
        _restore();
    _build();
    _layout();
    tree()->add_unhandled_hook(this, [this](const engine::InputEvent& ev) {
        if (!ev.is_key() || !ev.pressed || ev.echo)
            return false;
        finish();
        return true;
    });
    _start();
}

void Intro::_build() {
    _background = new Backdrop();
    add_child(_background);
    _logo = new IntroLogo(engine::ResourceLoader::image(QString::fromLatin1(LOGO)));
    add_child(_logo);
    _subtitle = LobbyUi::label(QString::fromLatin1(SUBTITLE), 12,
                               ArtPalette::c(QStringLiteral("cian_2")),
                               engine::Label::HAlign::Center);
    _subtitle->set_name(QStringLiteral("Subtitulo"));
    add_child(_subtitle);
    _show_letters(0);
}

void Intro::_on_resized() {
    if (_logo)
        _layout();
}

// Flooring keeps the pixel art on whole pixels. With a 640x360 screen and a 200x60 logo, _home is
// (220, 136) and the subtitle starts at y = 204. The shake and the runner take their positions
// from _home, so it must be set before _start.
void Intro::_layout() {
    const QSizeF logo = _logo->picture().size();
    _home = QPointF(std::floor((size().width() - logo.width()) / 2),
                    std::floor((size().height() - logo.height()) / 2 - LOGO_RISE));
    _logo->setPos(_home);
    _subtitle->set_rect(QRectF(_home + QPointF(0, logo.height() + SUBTITLE_GAP),
                               QSizeF(logo.width(), SUBTITLE_HEIGHT)));
}

void Intro::_show_letters(int count) {
    const QString word = QString::fromLatin1(SUBTITLE);
    // The hidden letters keep their room, so the word does not move as it grows.
    const QString shown = word.left(count);
    // One figure space stands in for each hidden letter, so a count of 3 gives three letters and
    // 11 spaces, 14 characters in all.
    const QString hidden(word.size() - shown.size(), QChar(0x2007));
    _subtitle->set_text(shown + hidden);
    if (count >= word.size())
        _subtitle->set_text(word);
}

// _done is tested when scheduling and again when the timer fires, because finish() may come in
// between. Code that must run after finish() has to use the tree's timers directly.
void Intro::_after(double seconds, std::function<void()> next) {
    if (_done)
        return;
    tree()->create_timer(seconds, this, [this, next = std::move(next)] {
        if (!_done)
            next();
    });
}

void Intro::_start() {
    // With reduced motion the finished picture is shown at once and held for a second, with no
    // sound and no runner.
    if (Motion::reduced) {
        _logo->set_rows(_logo->picture().height());
        _show_letters(int(qstrlen(SUBTITLE)));
        _after(1.0, [this] { finish(); });
        return;
    }
    _await_focus(0.0);
}

// Polls every 0.1 s so that the show does not play to an unfocused window, but gives up after
// FOCUS_WAIT. The small tolerance is there because repeated additions of 0.1 can land just short
// of the limit.
void Intro::_await_focus(double waited) {
    if (window_has_focus() || waited >= FOCUS_WAIT - 1e-9) {
        _after(0.25, [this] { _scan(); });
        return;
    }
    _after(0.1, [this, waited] { _await_focus(waited + 0.1); });
}

// Reveals BAND more rows per frame. set_rows clamps to the picture's height, so a 64-row logo is
// complete on the 11th call and moves on to the glitch.
void Intro::_scan() {
    _logo->set_scan(true);
    _logo->set_rows(_logo->rows() + BAND);
    if (_logo->rows() >= _logo->picture().height()) {
        _logo->set_scan(false);
        _glitch(0);
        return;
    }
    _after(FRAME, [this] { _scan(); });
}

void Intro::_glitch(int frame) {
    if (frame == 0)
        if (Sound* sound = sound_of(tree()))
            sound->play(QStringLiteral("legendaria"));
    // The offsets must be cleared before the shine, since the logo draws nothing but its slices
    // while it has any.
    if (frame == GLITCH.size()) {
        _logo->set_slices({});
        _shine(0);
        return;
    }
    _logo->set_slices(GLITCH[frame]);
    _after(2 * FRAME, [this, frame] { _glitch(frame + 1); });
}

// The head starts at 2 and gains 12 per frame, ending once it passes the far corner, where x + y
// is width plus height. Each odd frame adds a letter: frame 1 shows one, frame 3 two, and all 14
// are out by frame 27. A small logo ends the sweep sooner, hence the full word at the end.
void Intro::_shine(int frame) {
    const QSize logo = _logo->picture().size();
    const double head = -10.0 + SHINE_STEP * (frame + 1);
    _logo->set_shine(true, head);
    if (frame % 2 == 1)
        _show_letters((frame + 1) / 2);
    if (head >= logo.width() + logo.height()) {
        _logo->set_shine(false);
        _show_letters(int(qstrlen(SUBTITLE)));
        _after(AFTER_SHINE, [this] { _crash(); });
        return;
    }
    _after(FRAME, [this, frame] { _shine(frame + 1); });
}

void Intro::_crash() {
    const QString look = _session && !_session->settings().last_netizen.isEmpty() ? _session->settings().last_netizen
                                                                        : QStringLiteral("verde");
    _runner = NetizenArt::sprite(QStringLiteral("caminar"), look);
    _runner->set_name(QStringLiteral("Dededod"));
    _runner->set_scale_xy(QPointF(NETIZEN_ZOOM, NETIZEN_ZOOM));
    _runner->set_speed_scale(2.0);
    _runner->play(QStringLiteral("caminar"));
    // Starts just outside the left edge, with the sprite's bottom level with the logo's.
    _runner->setPos(-NETIZEN_W, _home.y() + _logo->picture().height() - NETIZEN_H);
    add_child(_runner);
    _run();
}

// Capping x at the stop makes the last step shorter instead of overshooting. With _home.x() at 100
// the stop is 74, so the run from -32 takes 16 steps, the last of 1 pixel.
void Intro::_run() {
    const double stop = _home.x() - OVERLAP;
    const double x = std::min(stop, _runner->x() + RUN_STEP);
    _runner->setX(x);
    if (x >= stop) {
        _hit();
        return;
    }
    _after(FRAME, [this] { _run(); });
}

// Calls `at` once per step, SHAKE_STEP apart, then `then`. The argument is the number of steps
// left, the current one included, so callers turn it into an index by subtracting it from the
// list's size: with 6 steps, 6 means index 0 and 1 means index 5.
void Intro::_moves(QList<QPointF> steps, std::function<void(int)> at, std::function<void()> then) {
    if (steps.isEmpty()) {
        then();
        return;
    }
    const int index = int(steps.size());
    at(index);
    steps.removeFirst();
    _after(SHAKE_STEP, [this, steps, at, then] { _moves(steps, at, then); });
}

void Intro::_hit() {
    if (Sound* sound = sound_of(tree()))
        sound->play(QStringLiteral("golpe"));
    _runner->play(QStringLiteral("sorpresa"));
    NetizenArt::_emote(_runner, QStringLiteral("sorpresa"));
    _logo->set_slices({3, -2, 0, 1, -3});
    const QList<QPointF> shake{{5, -2}, {-4, 1}, {3, 0}, {-2, -1}, {1, 0}, {0, 0}};
    // Shake offsets are measured from _home, so they do not add up. The slices are dropped on the
    // third step, 0.1 s after the blow.
    auto shake_at = [this, shake](int left) {
        const int i = int(shake.size()) - left;
        _logo->setPos(_home + shake[i]);
        if (i == 2)
            _logo->set_slices({});
    };
    _moves(shake, shake_at, [this] {
        _logo->setPos(_home);
        const QList<QPointF> bounce{{-6, -6}, {-6, -4}, {-4, 2}, {-2, 8}};
        // Unlike the shake, these offsets accumulate: the runner ends 18 pixels further left at
        // the height it started from.
        auto bounce_at = [this, bounce](int left) {
            _runner->setPos(_runner->pos() + bounce[bounce.size() - left]);
        };
        _moves(bounce, bounce_at, [this] { _after(AFTER_CRASH, [this] { finish(); }); });
    });
}

void Intro::_gui_input(const engine::InputEvent& event) {
    const bool press = (event.kind == engine::InputEvent::Kind::MouseButton && event.pressed) ||
                       event.kind == engine::InputEvent::Kind::TouchDown;
    if (press)
        finish();
}

void Intro::_restore() {
    _signing_in = true;
    QPointer<Intro> self(this);
    // The reply may come after the intro is gone, so the callback holds a guarded pointer and
    // checks it first. _signing_in stays true past a good reply, until the server's welcome or a
    // lost connection clears it.
    _session->auth()->restore([self](const QJsonObject& result) {
        if (!self)
            return;
        if (!result.value(QStringLiteral("ok")).toBool() || !self->tree() || !self->_session) {
            self->_signing_in = false;
            return;
        }
        Session* session = self->_session;
        session->edit().settings.player_name = session->auth()->display_name;
        // Both signals are connected before go_online, so that neither can be missed. The welcome
        // handler disconnects itself after the first one.
        self->_welcome = connect(session, &Session::welcomed, self, [self] {
            self->_signed = true;
            self->_signing_in = false;
            disconnect(self->_welcome);
        });
        connect(session, &Session::connection_changed, self, [self](bool online) {
            if (!online)
                self->_signing_in = false;
        });
        session->go_online();
    });
}

// Reached from a key, a press or the end of the show, possibly more than once; _finishing lets the
// first call through.
void Intro::finish() {
    if (_finishing)
        return;
    _finishing = true;
    _done = true;
    if (_logo) {
        _logo->set_scan(false);
        _logo->set_shine(false);
    }
    if (_subtitle)
        _show_letters(int(qstrlen(SUBTITLE)));
    if (_signing_in && _subtitle)
        _subtitle->set_text_key(QStringLiteral("AUTH_RESTORING"));
    _wait_for_restore(0.0);
}

// Returns at once to _leave if no restore is running; otherwise it checks again every 0.1 s until
// one settles or SIGN_IN_WAIT has passed.
void Intro::_wait_for_restore(double waited) {
    if (!_signing_in || waited >= SIGN_IN_WAIT - 1e-9) {
        _leave();
        return;
    }
    tree()->create_timer(0.1, this, [this, waited] { _wait_for_restore(waited + 0.1); });
}

// _welcome is valid only if the restore got as far as connecting. Disconnecting it first keeps a
// late welcome from setting _signed during the fade, which reads it anew at each step to pick the
// screen.
void Intro::_leave() {
    if (!_signed && _welcome) {
        // A connection was started and never welcomed: stop it and its retries.
        disconnect(_welcome);
        _welcome = {};
        if (_session)
            _session->go_offline();
    }
    _fade(0);
}

void Intro::_fade(int step) {
    static const double LEVELS[] = {0.66, 0.33, 0.0};
    engine::ScreenHost* host = _session ? _session->screen_host() : nullptr;
    const QString next = _signed ? Screens::MAIN_LOBBY : Screens::LOGIN;
    // Tested before LEVELS is indexed, as the table has just three entries, for steps 0 to 2. The
    // switch thus comes 0.21 s after the fade began.
    if (step == 3) {
        if (host)
            host->change_to(next);
        return;
    }
    // Over the fade the next screen is built; the sign-in screen then joins the tree hidden and
    // is drawn once under the intro's opaque backdrop, so that none of these steps, which were
    // one long frame, is long. The lobby is only built: its setting up on entering counts on
    // being shown.
    if (host && step == 0)
        host->prepare(next);
    else if (host && step == 1 && !_signed)
        host->stage(next);
    else if (host && step == 2 && !_signed)
        host->draw_beneath(next);
    // The backdrop is left out so that it stays opaque and hides the screen being drawn beneath.
    for (QGraphicsItem* child : childItems()) {
        if (auto* node = engine::NodeBase::of(child->toGraphicsObject());
            node && child != _background)
            node->set_tint(engine::Tint(1, 1, 1, float(LEVELS[step])));
    }
    tree()->create_timer(FADE_STEP, this, [this, step] { _fade(step + 1); });
}
