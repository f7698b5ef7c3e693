#pragma once

#include "engine/control.h"
#include "engine/panel_container.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

class Session;
namespace engine {
class BoxContainer;
class Button;
class Label;
class PanelContainer;
} // namespace engine

// Guides a player through an offline practice match: at fixed moments it pauses the game,
// darkens the screen but for one part of the table and explains it in a bubble with a step
// counter, a skip and a next button. It knows the table only by the names of its parts and by
// the properties it reads every frame: "_finished" (both tables), "_hold" (trivia),
// "_reveal_left" and "_battle" with its "playing" (duel). It changes nothing in the match.
//
// Lives as long as its table (it is the table's child) and runs while the game is paused;
// leaving the tree with a bubble up resumes the game.
class PracticeCoach : public engine::Control {
    Q_OBJECT
public:
    struct Step {
        QString key;
        QString target; // a part of the table, empty for none
    };
    static constexpr double SETTLE = 1.6;
    static constexpr double MARGIN = 6.0;
    static constexpr int LAYER_ORDER = 20;
    static const QColor& COLOR();
    // mode -> group -> steps.
    static const QHash<QString, QHash<QString, QList<Step>>>& STEPS();

    PracticeCoach(const QString& mode, engine::Control* table, Session* session = nullptr);
    ~PracticeCoach() override;

    const QString mode;
    bool showing() const;
    bool skipped() const { return _skipped; }
    int current_step() const { return _index; }
    int total_steps() const { return int(_steps.size()); }
    QStringList waiting() const { return _waiting; }
    engine::Control* target() const { return _target; }
    engine::Label* counter() const { return _counter; }
    engine::Label* text() const { return _text; }
    engine::Button* next_button() const { return _next; }
    engine::Button* skip_button() const { return _skip; }
    engine::PanelContainer* bubble() const { return _bubble; }
    engine::Control* frame() const { return _frame; }
    QList<engine::Control*> veils() const { return _veils; }

    // A snapshot of the coach's mode, as Session announces it.
    void take_snapshot(const QJsonObject& snapshot);
    void next();
    void skip();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void _queue(const QString& group);
    bool _table_busy() const;
    void _show_sequence(const QList<Step>& steps);
    void _show_step();
    engine::Control* _find_target(const QString& name) const;
    void _lay_out_bubble();
    void _place();
    void _place_bubble();
    void _place_veils();
    void _close();
    void _set_paused(bool on);

    QPointer<engine::Control> _table;
    QPointer<Session> _session;
    QSet<QString> _queued;
    QStringList _waiting;
    QList<Step> _steps;
    int _index = -1;
    double _settle = 0.0;
    bool _skipped = false;
    bool _paused_by_me = false;
    bool _mine_queued = false;
    QPointer<engine::Control> _target;

    engine::Control* _shade = nullptr;
    QList<engine::Control*> _veils;
    engine::PanelContainer* _frame = nullptr;
    engine::PanelContainer* _bubble = nullptr;
    engine::BoxContainer* _column = nullptr;
    engine::BoxContainer* _row = nullptr;
    engine::Label* _counter = nullptr;
    engine::Label* _text = nullptr;
    engine::Button* _skip = nullptr;
    engine::Button* _next = nullptr;
};
