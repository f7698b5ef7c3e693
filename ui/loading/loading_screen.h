#pragma once

#include "engine/control.h"
#include "engine/panel_container.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>

class LoadingBar;
class LoadingStatus;
class NetizenWorld;
class Session;
namespace engine {
class Label;
class OffscreenView;
class PanelContainer;
class Panel;
class TextureRect;
class HBoxContainer;
class VBoxContainer;
} // namespace engine

// The screen between a formed room and its match table, dressed as a "wanted" poster. It loads
// the table's scene in the background, sends "cargado" once (whatever that load's outcome),
// shows each seat's load state as the tree's "Session" reports it, and opens the table at the
// first match state. It has no countdown or cancel of its own: it leaves to the main lobby
// when the room is left or when a new, not resumed welcome has dropped the loading phase (a
// server restart), and to the sign-in screen on a final loss of connection.
//
// Work is split by concern:
//   loading_screen.cpp         entry, state, the per-frame step and departures
//   loading_screen_build.cpp   the poster, the side column, the seat rows and the stamp
class LoadingScreen : public engine::Control {
    Q_OBJECT
public:
    static constexpr int TIPS = 12;
    static constexpr double TIP_SECONDS = 4.5;
    static constexpr double OWN_WEIGHT = 0.25;
    static constexpr double BEFORE_READY_MAX = 0.97;
    static constexpr double RISE_PER_SECOND = 0.9;
    static constexpr QSize POSTER_SIZE{220, 280};
    static constexpr QSize SHADOW_REACH{2, 4}; // the shadow's overhang past the paper
    static constexpr QPoint MONSTER_CENTER{110, 150};
    static constexpr int MARGIN_X = 18;
    static constexpr int ROW_GAP = 18;
    static constexpr int SIDE_MIN_WIDTH = 250;
    static constexpr const char* ART = ":/assets/arte/ui/carga/%1.png";
    // The poster's pictures, decoded ahead by the warm-up.
    static QStringList ASSETS();

    LoadingScreen();

    // The state, for the screen's tests.
    QString target() const { return _target; }
    bool sent() const { return _sent; }
    bool going() const { return _going; }
    bool stamped() const { return _stamped; }
    int tip() const { return _tip; } // 0..11
    bool eyes_shut() const { return _eyes_shut; }
    double own_progress() const { return _own_progress; }
    double progress() const { return _progress; }
    int row_count() const { return int(_rows.size()); }
    engine::PanelContainer* row(int index) const;
    LoadingStatus* status(int index) const;
    engine::Label* title() const { return _title; }
    engine::Label* mode_line() const { return _mode; }
    engine::Label* tip_label() const { return _tip_text; }
    engine::Label* percent() const { return _percent; }
    LoadingBar* bar() const { return _bar; }
    engine::Control* poster() const { return _card; }
    engine::PanelContainer* stamp() const { return _stamp; }
    engine::VBoxContainer* seat_list() const { return _seats; }

    // Row key of seat `index`: its name, "#" and the index.
    static QString row_key(const QJsonObject& seat, int index);

signals:
    // Every effect the screen asks Sound for, in order.
    void sound_played(const QString& effect);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _on_resized() override { _fit_width(); }

private:
    // loading_screen.cpp
    void _connect_session();
    void _show_info(const QJsonObject& info);
    void _show_mode();
    void _reveal_ready(const QString& key, int order);
    void _all_ready();
    void _start();
    void _leave(const QString& path);
    void _own_load();
    void _sway_and_blink(double delta);
    void _update_progress(double delta);
    void _show_tip(bool fade);
    void _play(const QString& effect);
    // loading_screen_build.cpp
    void _build();
    engine::Control* _build_poster();
    engine::Control* _build_side();
    engine::PanelContainer* _seat_row(const QJsonObject& seat, int index);
    void _place_stamp();
    void _fit_width();
    void _intro();
    void _shake();

    QPointer<Session> _session;
    bool _entered = false;
    QJsonObject _info;
    QString _target;
    bool _sent = false;
    bool _going = false;
    bool _stamped = false;
    QHash<QString, engine::PanelContainer*> _rows;
    QList<QString> _row_order;
    QSet<QString> _shown_ready;
    double _time = 0.0;
    int _tip = 0;
    double _own_progress = 0.0;
    double _progress = 0.0;
    bool _eyes_shut = false;

    NetizenWorld* _world = nullptr;
    engine::HBoxContainer* _row = nullptr;
    engine::Control* _holder = nullptr;
    engine::Control* _card = nullptr;
    engine::OffscreenView* _sheet = nullptr;
    engine::TextureRect* _monster = nullptr;
    engine::PanelContainer* _stamp = nullptr;
    engine::Control* _side = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _mode = nullptr;
    engine::VBoxContainer* _seats = nullptr;
    engine::Label* _tip_text = nullptr;
    LoadingBar* _bar = nullptr;
    engine::Label* _percent = nullptr;
    engine::Panel* _flash = nullptr;
};
