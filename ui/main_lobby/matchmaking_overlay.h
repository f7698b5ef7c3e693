#pragma once

#include "engine/control.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class SearchRadar;
class Session;
namespace engine {
class Button;
class HBoxContainer;
class Label;
class Panel;
class PanelContainer;
} // namespace engine

// The full-screen window of a running public search: radar, size, elapsed time, one seat per
// player lit as others queue with us, the connection line, rotating tips and cancel; then a
// short "found" state before the host changes screen. It sends nothing: the host connects
// cancel_requested to cancel_search of Session and calls show_search on every search_changed
// and connection_changed. The clock is a one-second step on the frame clock.
class MatchmakingOverlay : public engine::Control {
    Q_OBJECT
public:
    static inline const QColor FOUND_COLOR = QColor(0x3d, 0xff, 0x9a);
    static constexpr int TIP_EVERY = 5;
    static constexpr int TIPS = 12;

    explicit MatchmakingOverlay(const QString& name = QStringLiteral("Busqueda"));

    void show_search(int players, const QJsonObject& queue, bool online);
    void show_found();
    bool is_found() const { return _found; }

    int elapsed() const { return _elapsed; }
    int tip() const { return _tip; } // 1..12
    bool clock_running() const { return _clock_on; }
    int seat_count() const;
    engine::Control* seat(int index) const; // "Lugar%d", from 0
    bool seat_filled(int index) const;
    SearchRadar* radar() const { return _radar; }
    engine::Label* title() const { return _title; }
    engine::Label* size_line() const { return _size; }
    engine::Label* clock_label() const { return _clock; }
    engine::Label* waiting_label() const { return _waiting; }
    engine::Label* connection_line() const { return _connection; }
    engine::Label* connection_dot() const { return _dot; }
    engine::Label* tip_label() const { return _tip_text; }
    engine::Button* cancel_button() const { return _cancel; }

signals:
    void cancel_requested();
    // Every effect the overlay plays, as it asks Sound for it.
    void sound_played(const QString& effect);

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Session* _session() const;
    void _play(const QString& effect);
    void _set_found(bool on);
    void _fill_seats(int players, int waiting);
    void _rebuild_seats(int players);
    void _tick_second();
    void _show_tip(bool fade);

    SearchRadar* _radar = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _size = nullptr;
    engine::Label* _clock = nullptr;
    engine::HBoxContainer* _seats = nullptr;
    engine::Label* _waiting = nullptr;
    engine::Label* _dot = nullptr;
    engine::Label* _connection = nullptr;
    engine::Label* _tip_text = nullptr;
    engine::Button* _cancel = nullptr;
    QList<engine::Control*> _seat_list;

    bool _found = false;
    bool _clock_on = false;
    double _second = 0.0; // time toward the next clock step
    int _elapsed = 0;
    int _tip = 1;
    int _lit = 0;
};
