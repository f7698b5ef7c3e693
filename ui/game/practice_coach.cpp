/*
 * Walks the player through short explanations over a live table. Snapshots from the session queue
 * groups of steps, _process waits until the table is calm for a settle time, and the waiting
 * groups then play as one sequence with the game paused. Each step dims the screen around a
 * control found by name and sets a bubble beside it. Advancing past the last step or skipping
 * closes the sequence and gives the pause back.
 */
#include "ui/game/practice_coach.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonObject>

#include <cmath>

using engine::Control;

namespace {
const QColor VEIL = QColor::fromRgbF(0.01f, 0.01f, 0.05f, 0.72f);

Control* veil_rect(int i) {
    auto* v = new engine::Panel(QStringLiteral("Velo%1").arg(i));
    v->add_stylebox_override(QStringLiteral("panel"), engine::StyleBoxFlat::make(VEIL));
    v->set_mouse_filter(Control::MouseFilter::Ignore);
    return v;
}
} // namespace

const QColor& PracticeCoach::COLOR() {
    return Palette::YELLOW;
}

// Maps a mode to its groups and each group to ordered steps, a text key with the name of the
// control to highlight. An empty name means no highlight. Group names must match the strings
// queued in take_snapshot, since an unknown one adds no steps.
const QHash<QString, QHash<QString, QList<PracticeCoach::Step>>>& PracticeCoach::STEPS() {
    static const QHash<QString, QHash<QString, QList<Step>>> steps{
        {"pvp",
         {{"inicio",
           {{"COACH_PVP_WELCOME", ""},
            {"COACH_PVP_LIFE", "MiFicha"},
            {"COACH_PVP_VECTOR", "MiVector"},
            {"COACH_PVP_HAND", "MiMano"},
            {"COACH_PVP_ACTIONS", "Acciones"},
            {"COACH_PVP_CONFIRM", "Confirmar"}}},
          {"ronda2",
           {{"COACH_PVP_REVEAL", "MarcoJugadas"},
            {"COACH_PVP_DEFEND", "Accion_av"},
            {"COACH_PVP_STEAL", "Accion_roba"}}},
          {"ronda3",
           {{"COACH_PVP_SPECIAL", "Accion_especial"},
            {"COACH_PVP_WILD", "Accion_comodin"},
            {"COACH_PVP_END", ""}}}}},
        {"educativo",
         {{"inicio",
           {{"COACH_EDU_WELCOME", ""},
            {"COACH_EDU_TIME", "Tiempo"},
            {"COACH_EDU_VECTOR", "TuVector"},
            {"COACH_EDU_SEATS", "Asientos"}}},
          {"mi_turno",
           {{"COACH_EDU_QUESTION", "Centro"},
            {"COACH_EDU_HELP", "Ayuda"},
            {"COACH_EDU_STOP", "Alto"},
            {"COACH_EDU_STEAL", "Roba"},
            {"COACH_EDU_CONFIRM", "Confirmar"}}},
          {"despues", {{"COACH_EDU_AFTER", "Asientos"}, {"COACH_EDU_END", ""}}}}}};
    return steps;
}

PracticeCoach::PracticeCoach(const QString& m, Control* table, Session* session)
    : Control(QStringLiteral("Guia")), mode(m), _table(table), _session(session) {
    // The guide pauses the tree itself, so its buttons and its _process have to keep running
    // during a pause.
    set_process_mode(engine::ProcessMode::Always);
    set_mouse_filter(MouseFilter::Ignore);
    set_full_rect();
    setZValue(LAYER_ORDER);

    _shade = new Control(QStringLiteral("Sombra"));
    _shade->set_full_rect();
    // While visible, the shade takes the presses meant for the game. The guide and its veils
    // ignore the mouse, so once the shade is hidden the table can be used again.
    _shade->set_mouse_filter(MouseFilter::Stop);
    _shade->hide();
    for (int i = 0; i < 4; ++i) {
        _veils.append(veil_rect(i));
        _shade->add_child(_veils.last());
    }
    _frame = new engine::PanelContainer(QStringLiteral("Marco"));
    auto border = engine::StyleBoxFlat::make(QColor(0, 0, 0, 0));
    // Only the outline is drawn, leaving the highlighted control visible inside it.
    border->draw_center = false;
    border->set_border_width_all(2);
    border->border_color = COLOR();
    _frame->add_stylebox_override(QStringLiteral("panel"), border);
    _frame->set_mouse_filter(MouseFilter::Ignore);
    _shade->add_child(_frame);

    _bubble = new engine::PanelContainer(QStringLiteral("Burbuja"));
    _bubble->set_custom_minimum_size(QSizeF(260, 0));
    _bubble->add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(COLOR(), QColor::fromRgbF(0.05f, 0.04f, 0.12f, 0.96f), 2, 10));
    auto* col = _column = new engine::VBoxContainer(QStringLiteral("Columna"));
    col->set_separation(6);
    _counter = LobbyUi::label(QString(), 8, COLOR());
    _counter->set_name(QStringLiteral("Paso"));
    col->add_child(_counter);
    _text = LobbyUi::label(QString(), 10, Palette::TEXT);
    _text->set_name(QStringLiteral("Texto"));
    _text->set_autowrap(true);
    _text->set_custom_minimum_size(QSizeF(248, 0));
    col->add_child(_text);
    auto* row = _row = new engine::HBoxContainer(QStringLiteral("Botones"));
    row->set_separation(6);
    _skip = new engine::Button(QString(), QStringLiteral("Saltar"));
    _skip->set_text_key(QStringLiteral("COACH_SKIP"));
    _skip->set_custom_minimum_size(QSizeF(80, 24));
    LobbyUi::neon_button(_skip, COLOR(), false);
    row->add_child(_skip);
    _next = new engine::Button(QString(), QStringLiteral("Siguiente"));
    _next->set_custom_minimum_size(QSizeF(0, 24));
    _next->set_h_size_flags(EXPAND_FILL);
    LobbyUi::neon_button(_next, COLOR(), true);
    row->add_child(_next);
    col->add_child(row);
    _bubble->add_child(col);
    _shade->add_child(_bubble);
    add_child(_shade);
    connect(_next, &engine::Button::pressed, this, &PracticeCoach::next);
    connect(_skip, &engine::Button::pressed, this, &PracticeCoach::skip);
}

PracticeCoach::~PracticeCoach() {
    _set_paused(false);
}

bool PracticeCoach::showing() const {
    return _shade->isVisible();
}

// Uses the session it was given or looks one up in the tree. The unique connection keeps a second
// entry into the tree from doubling the calls, and a snapshot already held is handled at once
// because the signal reports only later changes.
void PracticeCoach::_enter_tree() {
    set_process(true);
    if (!_session && tree())
        _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    if (!_session)
        return;
    if (mode == QLatin1String("pvp")) {
        connect(_session, &Session::pvp_state_changed, this, &PracticeCoach::take_snapshot,
                Qt::UniqueConnection);
        if (!_session->match().pvp_state.isEmpty())
            take_snapshot(_session->match().pvp_state);
    } else {
        connect(_session, &Session::state_changed, this, &PracticeCoach::take_snapshot,
                Qt::UniqueConnection);
        if (!_session->match().state.isEmpty())
            take_snapshot(_session->match().state);
    }
}

void PracticeCoach::_exit_tree() {
    // Leaving the tree with a step on screen would otherwise keep the rest of the game paused.
    if (showing())
        _set_paused(false);
}

void PracticeCoach::take_snapshot(const QJsonObject& snapshot) {
    const QString phase = snapshot.value(wire::key::PHASE).toString();
    if (mode == QLatin1String("pvp")) {
        if (phase != QLatin1String("choosing"))
            return;
        _queue(QStringLiteral("inicio"));
        // The tests are cumulative, so a first snapshot in round 3 queues all three groups in
        // teaching order. Groups queued before are ignored by _queue.
        const int round = snapshot.value(wire::key::ROUND).toInt();
        if (round >= 2)
            _queue(QStringLiteral("ronda2"));
        if (round >= 3)
            _queue(QStringLiteral("ronda3"));
        return;
    }
    if (phase != QLatin1String("pregunta") && phase != QLatin1String("post_respuesta"))
        return;
    _queue(QStringLiteral("inicio"));
    const int turn = snapshot.value(wire::key::TURN).toInt(-1);
    const int me = snapshot.value(wire::key::YOUR_SEAT).toInt(-1);
    if (turn == me && phase == QLatin1String("pregunta")) {
        _queue(QStringLiteral("mi_turno"));
        // Remembers that the player's own turn has come, since the closing group makes sense only
        // after it, once the turn has passed to someone else.
        _mine_queued = true;
    } else if (turn != me && _mine_queued) {
        _queue(QStringLiteral("despues"));
    }
}

// Lets each group in once in the guide's lifetime, and none after a skip. Only the first group to
// wait starts the settle time; others join it without delaying it.
void PracticeCoach::_queue(const QString& group) {
    if (_skipped || _queued.contains(group))
        return;
    _queued.insert(group);
    if (_waiting.isEmpty() && !showing())
        _settle = SETTLE;
    _waiting.append(group);
}

// Reads the table's state through properties looked up by name, so renaming one there silently
// changes the answer here. With no table it reports busy, which keeps the guide from starting.
bool PracticeCoach::_table_busy() const {
    if (!_table)
        return true;
    if (_table->property("_finished").toBool())
        return true;
    if (mode == QLatin1String("pvp")) {
        if (_table->property("_reveal_left").toDouble() > 0)
            return true;
        auto* battle = _table->property("_battle").value<QObject*>();
        return battle && battle->property("playing").toBool();
    }
    return _table->property("_hold").toDouble() > 0;
}

void PracticeCoach::_process(double delta) {
    if (showing()) {
        // Placed again every frame, so the hole and the bubble follow a target that moves or a
        // window that is resized.
        _place();
        return;
    }
    // A pause set by something else holds the queue and leaves the settle time where it was.
    if (_waiting.isEmpty() || (tree() && tree()->is_paused()))
        return;
    // Tested before _table_busy, which also answers true for a finished match and would keep the
    // groups waiting instead of dropping them.
    if (_table && _table->property("_finished").toBool()) {
        _waiting.clear();
        return;
    }
    // The table's own show goes first (a result held, then the next turn dealt) and the settle
    // counts from its end: the guide pauses the game, and would freeze a half-dealt question.
    if (_table_busy()) {
        _settle = SETTLE;
        return;
    }
    _settle -= delta;
    if (_settle > 0)
        return;
    // All waiting groups become one sequence with a shared counter: in pvp, the 6 opening steps
    // and the 3 of the second round start at 1/9.
    QList<Step> steps;
    const auto& groups = STEPS().value(mode);
    for (const QString& group : std::as_const(_waiting))
        steps += groups.value(group);
    _waiting.clear();
    _show_sequence(steps);
}

// An empty list must stop here, before the pause, because _show_step reads the step at index 0.
void PracticeCoach::_show_sequence(const QList<Step>& steps) {
    if (steps.isEmpty())
        return;
    _steps = steps;
    _index = 0;
    _set_paused(true);
    _shade->show();
    move_to_front();
    _show_step();
}

void PracticeCoach::_show_step() {
    const Step& step = _steps.at(_index);
    _text->set_text_key(step.key);
    _counter->set_text(QStringLiteral("%1/%2").arg(_index + 1).arg(_steps.size()));
    _next->set_text_key(_index + 1 == _steps.size() ? QStringLiteral("COACH_PLAY")
                                                    : QStringLiteral("COACH_NEXT"));
    // Looked up at each step, as the control may have appeared or been hidden since the previous
    // one.
    _target = _find_target(step.target);
    _lay_out_bubble();
    _place();
}

void PracticeCoach::_lay_out_bubble() {
    // A step changes on a press, between frames, and the window may draw before the frame's
    // layout runs: sorted only then, the buttons would show for one picture where the old
    // step's taller bubble had them, below the new one, and leave their glow there.
    _bubble->set_size(_bubble->minimum_size());
    // A container's sort sets the size of its children, so the outer ones must go first for the
    // inner ones to work with final sizes.
    const std::initializer_list<engine::Container*> outer_first{_bubble, _column, _row};
    for (engine::Container* c : outer_first)
        c->sort_now();
}

// Returns null for an empty name, a missing control or one that is hidden; the step is still
// shown, only centred and without a hole.
Control* PracticeCoach::_find_target(const QString& name) const {
    if (name.isEmpty() || !_table)
        return nullptr;
    auto* node = dynamic_cast<Control*>(_table->find_node(name));
    if (!node || !node->is_visible_in_tree())
        return nullptr;
    return node;
}

void PracticeCoach::_place() {
    _bubble->set_size(_bubble->minimum_size());
    _place_veils();
    _place_bubble();
}

void PracticeCoach::_place_bubble() {
    const QSizeF screen = size();
    const QSizeF b = _bubble->minimum_size();
    // Starts at the middle of the screen, which is where the bubble stays when there is no visible
    // target.
    QPointF at((screen.width() - b.width()) / 2, (screen.height() - b.height()) / 2);
    if (_target && _target->is_visible_in_tree()) {
        const QRectF t = _target->mapRectToItem(this, _target->local_rect());
        at.setX(std::clamp(t.center().x() - b.width() / 2, MARGIN,
                           std::max(MARGIN, screen.width() - b.width() - MARGIN)));
        // Tries below the target, then above, then settles for the clamped middle. On a 360 px
        // high screen, an 80 px bubble under a target ending at 300 would reach 380, so it goes
        // above if there is room for it and two margins.
        if (t.bottom() + MARGIN + b.height() + MARGIN <= screen.height())
            at.setY(t.bottom() + MARGIN);
        else if (t.top() - MARGIN - b.height() - MARGIN >= 0)
            at.setY(t.top() - MARGIN - b.height());
        else
            at.setY(std::clamp(at.y(), MARGIN,
                               std::max(MARGIN, screen.height() - b.height() - MARGIN)));
    }
    _bubble->setPos(std::round(at.x()), std::round(at.y()));
}

void PracticeCoach::_place_veils() {
    const QRectF screen(QPointF(), size());
    // With nothing to highlight, the first veil covers the whole screen and the others shrink to
    // nothing.
    if (!_target || !_target->is_visible_in_tree()) {
        _veils[0]->set_rect(screen);
        for (int i = 1; i < 4; ++i)
            _veils[i]->set_rect(QRectF());
        _frame->hide();
        return;
    }
    // The hole leaves 3 px around the target and is cut to the screen, so a target partly outside
    // cannot give a veil a negative size.
    const QRectF hole = _target->mapRectToItem(this, _target->local_rect())
                            .adjusted(-3, -3, 3, 3)
                            .intersected(screen);
    // The veils meet without overlapping, as the translucent colour would look darker where two
    // crossed. For a 640 x 360 screen and a 200 x 40 hole at (100, 50), they are 640 x 50 above,
    // 640 x 270 below, 100 x 40 left and 340 x 40 right.
    _veils[0]->set_rect(QRectF(0, 0, screen.width(), hole.top()));
    _veils[1]->set_rect(QRectF(0, hole.bottom(), screen.width(), screen.height() - hole.bottom()));
    _veils[2]->set_rect(QRectF(0, hole.top(), hole.left(), hole.height()));
    _veils[3]->set_rect(
        QRectF(hole.right(), hole.top(), screen.width() - hole.right(), hole.height()));
    _frame->set_rect(hole);
    _frame->show();
}

void PracticeCoach::next() {
    if (!showing())
        return;
    if (_index + 1 < _steps.size()) {
        ++_index;
        _show_step();
    } else {
        _close();
    }
}

// The flag outlives the sequence: _queue refuses every later group, so the guide does not come
// back in this match.
void PracticeCoach::skip() {
    _skipped = true;
    _waiting.clear();
    _close();
}

void PracticeCoach::_close() {
    _shade->hide();
    _target = nullptr;
    _steps.clear();
    _index = -1;
    _set_paused(false);
}

// Lifts only a pause that the guide set itself, so closing it leaves someone else's pause alone.
// Outside the tree there is nothing to resume and only the flag is cleared.
void PracticeCoach::_set_paused(bool on) {
    engine::SceneTree* t = tree();
    if (!t) {
        _paused_by_me = false;
        return;
    }
    if (on) {
        _paused_by_me = true;
        t->set_paused(true);
    } else if (_paused_by_me) {
        _paused_by_me = false;
        t->set_paused(false);
    }
}
