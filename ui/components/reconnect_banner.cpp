/*
 * Shows a panel with three buttons while the session repairs its connection. The first entry into
 * the tree finds the session and connects to its signal, and _refresh() then sets visibility,
 * processing and the give-up button together. _process() watches for the one change that no signal
 * announces, the passing of the give-up time. An uncentred banner is placed again whenever its set
 * of buttons may have changed.
 */
#include "ui/components/reconnect_banner.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "ui/components/runner/runner_overlay.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"

ReconnectBanner::ReconnectBanner(bool centered_)
    : engine::PanelContainer(QStringLiteral("Reconectando")), centered(centered_) {
    set_mouse_filter(MouseFilter::Ignore);
    add_stylebox_override(
        "panel",
        Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.16f, 0.1f, 0.04f, 0.95f), 1, 6));
    // These flags speak to the container that holds a centred banner; the other form is placed by
    // its anchors in place().
    if (centered) {
        set_h_size_flags(SHRINK_CENTER);
        set_v_size_flags(SHRINK_CENTER);
    }

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::Ignore);
    add_child(column);
    _label = LobbyUi::label(QStringLiteral("RECONNECTING"), centered ? 12 : 10, Palette::YELLOW,
                            engine::Label::HAlign::Center);
    column->add_child(_label);

    auto* row = new engine::HBoxContainer(QStringLiteral("Botones"));
    row->set_separation(6);
    row->set_h_size_flags(SHRINK_CENTER);
    row->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(row);
    auto make = [row](const QString& name, const QString& key) {
        auto* b = new engine::Button(QString(), name);
        b->set_text_key(key);
        b->set_font_size(9);
        b->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(b, Palette::YELLOW, false);
        LobbyUi::pad_sides(b);
        row->add_child(b);
        return b;
    };
    _retry = make(QStringLiteral("Reintentar"), QStringLiteral("RECONNECT_RETRY"));
    _play = make(QStringLiteral("Jugar"), QStringLiteral("RECONNECT_PLAY"));
    _home = make(QStringLiteral("VolverInicio"), QStringLiteral("RECONNECT_HOME"));
    _home->hide();
    connect(_retry, &engine::Button::pressed, this, [this] {
        // The QPointer turns a press after the session is gone into nothing.
        if (_session)
            _session->retry_now();
    });
    connect(_play, &engine::Button::pressed, this, &ReconnectBanner::play);
    connect(_home, &engine::Button::pressed, this, &ReconnectBanner::give_up);
    hide();
}

void ReconnectBanner::_enter_tree() {
    engine::PanelContainer::_enter_tree();
    // The session is kept across entries, so a banner that returns to the tree does not connect
    // twice. If none was found, the next entry looks again, and the banner stays hidden until
    // then.
    if (!_session) {
        _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
        if (_session)
            connect(_session, &Session::connection_changed, this, [this](bool) { _refresh(); });
    }
    _refresh();
}

bool ReconnectBanner::_may_give_up() const {
    return _session && _session->reconnecting_for() >= Session::RECONNECT_GIVE_UP_AFTER;
}

void ReconnectBanner::_refresh() {
    const bool shown = _session && _session->is_reconnecting() && !_session->in_practice();
    setVisible(shown);
    // Per-frame work is needed only while the banner shows.
    set_process(shown);
    _home->setVisible(shown && _may_give_up());
    // Comes after the give-up button's visibility, because that button changes the minimum width.
    place();
}

void ReconnectBanner::_process(double) {
    if (!isVisible())
        return;
    // The give-up button comes up at its time without any signal.
    const bool want = _may_give_up();
    // Compared first, so the layout is redone on the frame of the change and not on each one.
    if (want != _home->isVisible()) {
        _home->setVisible(want);
        place();
    }
}

void ReconnectBanner::place() {
    if (centered)
        return;
    // Anchored at the top centre, so it stays centred when the screen is resized.
    const QSizeF s = minimum_size();
    set_anchors(0.5, 0, 0.5, 0);
    // Both side anchors lie at half the parent's width, so offsets count from the centre: a 200 x
    // 40 banner spans -100 to 100 across and 4 to 44 down.
    set_offsets(-s.width() / 2.0, TOP, s.width() / 2.0, TOP + s.height());
}

QGraphicsObject* ReconnectBanner::current_screen() const {
    if (_session && _session->screen_host() && _session->screen_host()->current())
        return _session->screen_host()->current();
    // Without a screen host, the screen this banner lies on: its ancestor below the screen root.
    engine::SceneTree* t = tree();
    if (!t)
        return nullptr;
    // The walk starts at the banner itself, so one lying directly under the screen root counts as
    // the screen. The cast serves to climb the parents; nothing is changed through it.
    QGraphicsItem* item = const_cast<ReconnectBanner*>(this);
    while (item->parentItem() && item->parentItem() != t->screen_root())
        item = item->parentItem();
    return item->parentItem() == t->screen_root() ? item->toGraphicsObject() : nullptr;
}

void ReconnectBanner::play() {
    QGraphicsObject* screen = current_screen();
    auto* host = screen ? engine::NodeBase::of(screen) : nullptr;
    if (!host)
        return;
    // A direct child of the screen with this name makes the press do nothing, so consoles do not
    // pile up.
    for (QGraphicsItem* child : screen->childItems()) {
        const QGraphicsObject* obj = child->toGraphicsObject();
        if (obj && obj->objectName() == QLatin1String("Corredor"))
            return;
    }
    auto* console = new RunnerOverlay(true);
    host->add_child(console);
    QPointer<RunnerOverlay> guard(console);
    // The console is the connection's context as well as its sender, so the link does not depend
    // on the banner, which may go first.
    connect(console, &RunnerOverlay::closed, console, [guard] {
        if (guard)
            guard->release();
    });
}

void ReconnectBanner::give_up() {
    if (!_session)
        return;
    // The session stops its repair before the screen changes; without a screen host only this
    // first step happens.
    _session->give_up_reconnecting();
    if (engine::ScreenHost* host = _session->screen_host())
        host->change_to(Screens::LOGIN);
}
