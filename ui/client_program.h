#pragma once

#include "client/client_globals.h"
#include "engine/scene_tree.h"
#include "engine/game_window.h"
#include "engine/screen_host.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class TextFloor;
class TouchScroll;

// The client's composition root: one scene tree with its screen host, the global nodes
// (Session and Sound, the text floor, touch scrolling), the services Session takes from the
// interface (palette, art, the notices layer) and every screen registered by path. The
// program makes one with a window; tests make one without and step its clock by hand.
class ClientProgram : public QObject {
    Q_OBJECT
public:
    struct Config {
        SessionOptions options;
        // A server address for this run only (the player's saved address is kept); "" keeps
        // the saved one.
        QString server_url;
        QSize window_size = QSize(1280, 720);
        bool window = true; // false: headless (tests), the viewport is window_size
    };

    explicit ClientProgram(Config config);
    ~ClientProgram() override;

    // Shows the window (when there is one) and the first screen, and starts the frame clock
    // when `run_clock` is set.
    void start(bool run_clock = true);
    // Saves the settings and leaves the server; runs once, on the window's close.
    void shut_down();

    engine::SceneTree* tree() { return &_tree; }
    engine::ScreenHost* screens() { return _screens; }
    Session* session() const { return _globals.session; }
    Sound* sound() const { return _globals.sound; }
    engine::GameWindow* window() const { return _window; }

    // The services Session takes from the interface layer (all but the window's multisampling,
    // which the program adds for its own window).
    static SessionServices services();

private:
    Config _config;
    engine::SceneTree _tree;
    engine::ScreenHost* _screens;
    ClientGlobals _globals;
    QPointer<engine::GameWindow> _window;
    QString _saved_server_url;
    int _samples = 0; // the multisampling Session asked for last
    bool _shut_down = false;
};
