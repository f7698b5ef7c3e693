#include "ui/client_program.h"

#include "client/sound.h"
#include "engine/game_window.h"
#include "engine/platform_services.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/server_notices.h"
#include "ui/kit/crisp_text.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screen_registry.h"
#include "ui/text_floor.h"
#include "ui/touch_scroll.h"

#include <QDebug>

SessionServices ClientProgram::services() {
    SessionServices s;
    s.set_effects = [](double v) { Palette::set_effects(v); };
    s.set_reduced_motion = [](bool on) { Motion::reduced = on; };
    s.set_calm_motion = [](bool on) { Motion::calm = on; };
    s.set_festive = [](const QString& event) { NetizenArt::festive = event; };
    s.color_for = [](const QString& name) { return Avatar::color_for(name); };
    s.display_name = [](const QString& id) { return CosmeticArt::display_name(id); };
    s.make_notices = ServerNotices::factory();
    // set_multisampling acts on the window, which only a program has: see the constructor.
    // set_bus and set_low_processor are the mixer's and the platform's, filled below the
    // interface (ClientGlobals, Session).
    return s;
}

ClientProgram::ClientProgram(Config config) : _config(std::move(config)) {
    _screens = new engine::ScreenHost(&_tree, this);
    _screens->set_viewport_size(_config.window_size);
    SessionServices s = services();
    // Session applies its graphics before the window exists: the window takes the last value
    // when it opens.
    s.set_multisampling = [this](int samples) {
        _samples = samples;
        if (_window)
            _window->set_multisampling(samples);
    };
    _globals = ClientGlobals::create(&_tree, _screens, std::move(s), _config.options);
    Session* session = _globals.session;
    _saved_server_url = session->settings().server_url;
    if (!_config.server_url.isEmpty())
        session->edit().settings.server_url = _config.server_url;

    auto* floor = new TextFloor();
    floor->set_fit([](int size) { return CrispText::fit(size); });
    floor->set_even_spacing([] { CrispText::even_spacing(); });
    _tree.addItem(floor);
    _tree.addItem(new TouchScroll());
    _tree.flush();

    ScreenRegistry::register_all();
    // One line per screen change, for the operator and for tests that drive the real program.
    connect(_screens, &engine::ScreenHost::screen_changed, this,
            [](const QString& path) { qInfo().noquote() << "pantalla" << path; });
}

ClientProgram::~ClientProgram() {
    shut_down();
    delete _window.data();
}

void ClientProgram::start(bool run_clock) {
    if (_config.window) {
        _window = new engine::GameWindow(&_tree, _screens);
        _window->setWindowTitle(QStringLiteral("Zentavo"));
        _window->resize(_config.window_size);
        _window->set_multisampling(_samples);
        connect(_window, &engine::GameWindow::closing, this, &ClientProgram::shut_down);
        _window->show();
    }
    _screens->change_to(ScreenRegistry::START);
    if (run_clock)
        _tree.clock()->start();
}

void ClientProgram::shut_down() {
    if (_shut_down || !_globals.session)
        return;
    _shut_down = true;
    Session* session = _globals.session;
    // An address given for this run only does not replace the player's own.
    if (!_config.server_url.isEmpty() && session->settings().server_url == _config.server_url)
        session->edit().settings.server_url = _saved_server_url;
    session->save_settings();
    session->go_offline();
    _tree.clock()->stop();
}
