#pragma once

#include "engine/box_container.h"

namespace engine {
class Control;
class Label;
} // namespace engine

// One seat's load state on the loading screen: a small spinner and "connecting", which
// set_ready() turns into a check mark and "ready" (once; became_ready tells the row).
class LoadingStatus : public engine::HBoxContainer {
    Q_OBJECT
public:
    static constexpr int SPINNER = 14;
    static constexpr int MIN_WIDTH = 104;

    explicit LoadingStatus(const QString& name = QStringLiteral("Estado"));

    bool ready_now() const { return _ready; }
    void set_ready();
    double clock() const { return _time; }
    engine::Control* spinner() const { return _spinner; }
    engine::Label* label() const { return _label; }

signals:
    void became_ready();

protected:
    void _enter_tree() override {
        engine::HBoxContainer::_enter_tree();
        set_process(true);
    }
    void _process(double delta) override;

private:
    engine::Control* _spinner = nullptr;
    engine::Label* _label = nullptr;
    bool _ready = false;
    double _time = 0.0;
};
