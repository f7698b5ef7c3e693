#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/texture_rect.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/screen_exit.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/palette.h"
#include "ui/arte/plaza_art.h"
#include "ui/screens.h"

#include <QRegularExpression>

PlazaScreen::PlazaScreen(qint64 seed) : engine::Control(QStringLiteral("PlazaScreen")), _seed(seed) {
    rng = Rng::from_seed(seed);
    match_size = MatchmakingPanel::DEFAULT_PLAYERS;
    set_mouse_filter(MouseFilter::Stop);
    set_clip_contents(true);
    set_full_rect();
}

Session* PlazaScreen::session() const { return _session; }

QString PlazaScreen::node_safe(const QString& name) {
    QString out = name;
    out.replace(QRegularExpression(QStringLiteral("[./:@%\"]")), QStringLiteral("_"));
    return out;
}

// ---- entry and exit ----

void PlazaScreen::_enter_tree() {
    engine::Control::_enter_tree();
    if (!_built)
        _build();
    set_process(true);
    if (_started)
        return;
    _started = true;
    if (preview) {
        _start_preview();
        return;
    }
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    _start();
}

void PlazaScreen::_exit_tree() {
    // Whatever took the screen away, the hub should not keep a figure that nobody moves.
    if (_session && !preview)
        _session->leave_plaza();
    engine::Control::_exit_tree();
}

void PlazaScreen::_build() {
    _built = true;
    navidad = festive_now() == QLatin1String("navidad");
    _backdrop = new engine::Panel(QStringLiteral("Fondo"));
    _backdrop->set_mouse_filter(MouseFilter::Ignore);
    _backdrop->add_stylebox_override("panel", engine::StyleBoxFlat::make(PlazaArt::c("noche")));
    _backdrop->set_full_rect();
    add_child(_backdrop);

    _stage = new engine::Control(QStringLiteral("Escenario"));
    _stage->set_mouse_filter(MouseFilter::Ignore);
    _stage->set_size(QSizeF(MAP) * 2);
    // Snow and sparks past the square's edge would fall over the night backdrop.
    _stage->set_clip_contents(true);
    add_child(_stage);
    _world = new engine::Node(QStringLiteral("Mundo"));
    _world->set_scale_xy({2.0, 2.0});
    _stage->add_child(_world);
    _labels = new engine::Control(QStringLiteral("Letreros"));
    _labels->set_mouse_filter(MouseFilter::Ignore);
    _labels->set_size(QSizeF(MAP) * 2);
    _stage->add_child(_labels);
    _shadow = PlazaArt::oval(14, 4, PlazaArt::c(QStringLiteral("noche")));

    _paint_background();
    _props();
    _screen();
    if (!preview) {
        // Red, seen only while a raid sets its opacity.
        _alarm = new engine::Panel(QStringLiteral("Alarma"));
        _alarm->add_stylebox_override("panel", engine::StyleBoxFlat::make(Palette::RED));
        _alarm->set_mouse_filter(MouseFilter::Ignore);
        _alarm->setOpacity(0.0);
        _alarm->set_full_rect();
        add_child(_alarm);
        _build_hud();
        auto* banner = new ReconnectBanner();
        add_child(banner);
        banner->place();
        _build_activities();
    }
}

// ---- the frame ----

void PlazaScreen::_process(double delta) { _frame(delta); }

void PlazaScreen::_frame(double dt) {
    time += dt;
    // Until a snapshot has made the own figure only the props move.
    const bool in_plaza = own() != nullptr || preview;
    if (in_plaza) {
        // The own input first, then bots decide and every figure walks; the spot test and the
        // camera follow the new feet, and the figures are drawn where they now stand.
        if (!preview)
            _read_input();
        _walk_figures(dt);
        if (!preview) {
            _check_me();
            _follow();
        }
        _place_actors();
    }
    _animate_props();
    if (!in_plaza || preview)
        return;
    // The raid, pair invitation, coins and effects after the figures moved.
    _step_activities(dt);
    // The notices move off a game once its cabinet and help card have their places.
    _keep_notices_clear();
    // The upload goes last, so it carries this frame's step.
    _send_position(dt);
    _step_toast(dt);
}

// ---- departures ----

void PlazaScreen::_go(const QString& path) {
    if (leaving || !tree())
        return;
    leaving = true;
    ScreenExit::at_frame_end(this, _session, path);
}

void PlazaScreen::_found(const QString& path) {
    if (leaving || found)
        return;
    found = true;
    if (!search_showing && (!_session || _session->room().search_size == 0)) {
        _go(path);
        return;
    }
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(QStringLiteral("encontrada"));
    _show_found();
    // The node-bound wait is dropped with the screen, and _go drops it once leaving.
    after(FOUND_DELAY, [this, path] { _go(path); });
}
