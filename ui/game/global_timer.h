#pragma once

#include "engine/label.h"

// The match clock of the top bar: synchronised from each snapshot, counting down by itself in
// between; red from one minute left, ticking over the last ten seconds.
class GlobalTimer : public engine::Label {
    Q_OBJECT
public:
    static constexpr double WARNING = 60.0;
    static constexpr int TICKING = 10;

    explicit GlobalTimer(const QString& name = QStringLiteral("Tiempo"));

    void sync(double seconds);
    double seconds_left() const { return _seconds; }
    bool warning() const { return _warning; }
    int ticks() const { return _ticks; }
    int pulses() const { return _pulses; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void _update();
    void _restyle();

    double _seconds = 0.0;
    int _last_shown = -1;
    bool _warning = false;
    bool _synced = false;
    int _updates = 0;
    int _ticks = 0;
    int _pulses = 0;
};
