/*
 * Shows the credits as a full-screen overlay that rolls by itself and gives way to the player's
 * hand. The constructor stacks the layers from back to front and _build_column() fills the column
 * from SECTIONS(). open() starts the roll from the top and _process() moves it frame by frame from
 * _offset. Touches only refill _hold; while that runs down, _offset follows the scroll position,
 * so the roll goes on from where the player left it. close() stops the processing and reports
 * through closed().
 */
#include "ui/components/credits_roll.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/touch_scroll.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

using engine::Label;

namespace {
// Shared by the veil and the edge strips, each of which sets its own alpha.
const QColor VEIL = QColor::fromRgbF(0.02f, 0.02f, 0.07f);
const QStringList NETIZENS{"verde", "azul", "rojo", "amarillo", "morado"};

// An empty control that serves as vertical space. A height of 0 is used for the two end spacers,
// which _fit_spacers() sizes later.
engine::Control* gap(int px) {
    auto* c = new engine::Control;
    c->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    c->set_custom_minimum_size(QSizeF(0, px));
    return c;
}

Label* line(const QString& text, int size, const QColor& color, bool heading, bool wrap = false) {
    auto* l = LobbyUi::label(text, size, color, Label::HAlign::Center);
    if (heading)
        l->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    l->set_outline(heading ? 6 : 4, Palette::BG_DEEP);
    l->set_h_size_flags(engine::Control::EXPAND_FILL);
    if (wrap)
        l->set_autowrap(true);
    return l;
}

engine::TextureRect* picture(const char* path) {
    auto* t = new engine::TextureRect(QImage(QStringLiteral(":/") + QLatin1String(path)));
    t->set_smooth(false);
    t->set_h_size_flags(engine::Control::SHRINK_CENTER);
    t->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return t;
}
} // namespace

// A strip that fades from the veil colour at one edge to nothing; it lets input through.
class CreditsRoll::Fade : public engine::Control {
public:
    Fade(const QString& name, bool top) : engine::Control(name), _top(top) {
        set_mouse_filter(MouseFilter::Ignore);
    }

protected:
    void _draw(QPainter* painter) override {
        QColor edge = effective_tint().apply(VEIL);
        edge.setAlphaF(0.95f);
        // Both ends of the gradient keep the same colour and differ only in alpha, so the strip
        // does not shift in hue halfway.
        QColor clear = edge;
        clear.setAlphaF(0.0f);
        QLinearGradient g(0, 0, 0, size().height());
        g.setColorAt(0, _top ? edge : clear);
        g.setColorAt(1, _top ? clear : edge);
        painter->fillRect(local_rect(), g);
    }

private:
    bool _top;
};

const QString CreditsRoll::STUDIO = QStringLiteral("Zentavo Studio");
const QString CreditsRoll::NAME_SEPARATOR = QStringLiteral(" · ");

// The form of a line decides how _build_column() shows it: a key and names parted by a bar, the
// studio's name, a key beginning with CREDITS_, or else a plain name shown as written.
const QList<CreditsRoll::Block>& CreditsRoll::SECTIONS() {
    static const QList<Block> blocks{
        // Team names until the people to be credited are written in when the game is packaged.
        {"CREDITS_GAME_AUTHOR", {"Equipo Zentavo", "(@zentavo)"}},
        {"CREDITS_DEVELOPED_BY", {STUDIO, "Equipo de servidor", "Equipo de cliente"}},
        {"CREDITS_THANKS",
         {"CREDITS_AUTHOR_THANKS", "CREDITS_THANKS_NOTE",
          "CREDITS_COVER|Docentes · Estudiantes · Familias",
          "CREDITS_GRAPHIC_DESIGN|Equipo de arte",
          "CREDITS_GENERAL|Jugadores beta · Comunidad Zentavo"}},
        {"CREDITS_MADE_WITH", {"CREDITS_ENGINE", "CREDITS_FONTS"}},
    };
    return blocks;
}

CreditsRoll::CreditsRoll(const QString& name) : engine::Control(name) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Stop);

    _world = new NetizenWorld;
    _world->set_full_rect();
    _world->set_dim(0.6);
    add_child(_world);

    auto* veil = new engine::Panel(QStringLiteral("Velo"));
    QColor shade = VEIL;
    shade.setAlphaF(0.45f);
    veil->add_stylebox_override("panel", engine::StyleBoxFlat::make(shade));
    veil->set_full_rect();
    veil->set_mouse_filter(MouseFilter::Ignore);
    add_child(veil);

    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazable"));
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    // The bar stays hidden, but the area still scrolls, both by hand and through set_scroll_v().
    _scroll->set_v_mode(engine::ScrollContainer::Mode::NeverShow);
    _scroll->set_full_rect();
    add_child(_scroll);
    // The lane takes the full width of the scroll area, which gives the column room to stand
    // centred in it at its own width.
    auto* lane = new engine::HBoxContainer(QStringLiteral("Carril"));
    lane->set_h_size_flags(EXPAND_FILL);
    lane->set_mouse_filter(MouseFilter::Pass);
    _scroll->add_child(lane);
    _column = new engine::VBoxContainer(QStringLiteral("Creditos"));
    _column->set_separation(4);
    _column->set_custom_minimum_size(QSizeF(340, 0));
    _column->set_h_size_flags(SHRINK_CENTER | EXPAND);
    // Lane and column pass the pointer on, so a drag or wheel turn that starts over the credits
    // still reaches the scroll area.
    _column->set_mouse_filter(MouseFilter::Pass);
    lane->add_child(_column);
    _build_column();

    // The strips are added after the scroll area in order to cover its edges; each is pinned to
    // one edge and FADE_HEIGHT tall.
    auto* top = new Fade(QStringLiteral("DesvanecidoArriba"), true);
    top->set_anchors(0, 0, 1, 0);
    top->set_offsets(0, 0, 0, FADE_HEIGHT);
    add_child(top);
    auto* bottom = new Fade(QStringLiteral("DesvanecidoAbajo"), false);
    bottom->set_anchors(0, 1, 1, 1);
    bottom->set_offsets(0, -FADE_HEIGHT, 0, 0);
    add_child(bottom);

    auto* close_button = new engine::Button(QStringLiteral("✕"), QStringLiteral("CerrarCreditos"));
    close_button->set_anchors(1, 0, 1, 0);
    // Measured from the top right corner: from -42 to -10 and from 10 to 42 makes a square of 32,
    // 10 away from both edges.
    close_button->set_offsets(-42, 10, -10, 42);
    close_button->setFocusPolicy(Qt::NoFocus);
    close_button->setZValue(10);
    LobbyUi::neon_button(close_button, Palette::NEON_CYAN);
    add_child(close_button);
    connect(close_button, &engine::Button::pressed, this, &CreditsRoll::close);

    // No work per frame until open() turns it on.
    set_process(false);
    hide();
}

void CreditsRoll::_build_column() {
    _top = gap(0);
    _top->set_name(QStringLiteral("EspacioArriba"));
    _column->add_child(_top);
    _column->add_child(picture(LOGO));
    _column->add_child(line(QStringLiteral("CREDITS_LOGO_SUBTITLE"), 10, Palette::BOX_GOLD, true));
    _column->add_child(gap(22));
    _column->add_child(picture(TANK));
    _column->add_child(gap(6));
    _column->add_child(line(QStringLiteral("CREDITS_TITLE"), 22, Palette::YELLOW, true));

    for (const Block& block : SECTIONS()) {
        _column->add_child(gap(26));
        _column->add_child(line(block.heading, 13, Palette::NEON_CYAN, true));
        _column->add_child(gap(4));
        for (const QString& text : block.lines) {
            // In "CREDITS_COVER|Docentes · Estudiantes · Familias" the bar is at 13: the first 13
            // characters are the heading's key and the names start at 14. This test must come
            // first, since such a line also begins with CREDITS_.
            const qsizetype bar = text.indexOf(QLatin1Char('|'));
            if (bar > 0) {
                _column->add_child(gap(4));
                _column->add_child(line(text.left(bar), 10, Palette::TEXT_DIM, false, true));
                auto* names = line(QString(), 12, Palette::TEXT, false, true);
                names->set_text(text.mid(bar + 1)); // names are never translated
                _column->add_child(names);
            } else if (text == STUDIO) {
                auto* studio = line(QString(), 18, Palette::BOX_GOLD, true);
                studio->set_text(text);
                // The thanks note is tested before the general prefix below, which would otherwise
                // catch it and show it as small dim text.
                _column->add_child(studio);
            } else if (text == QLatin1String("CREDITS_THANKS_NOTE")) {
                _column->add_child(gap(12));
                _column->add_child(line(text, 13, Palette::NEON_CYAN, true, true));
            } else if (text.startsWith(QLatin1String("CREDITS_"))) {
                _column->add_child(line(text, 10, Palette::TEXT_DIM, false, true));
            } else {
                // Created empty and filled through set_text(), so that a name is not passed in as
                // a text key.
                auto* person = line(QString(), 14, Palette::TEXT, false);
                person->set_text(text);
                _column->add_child(person);
            }
        }
    }

    _column->add_child(gap(34));
    auto* faces = new engine::HBoxContainer(QStringLiteral("Netizens"));
    faces->set_separation(6);
    faces->set_h_size_flags(SHRINK_CENTER);
    faces->set_mouse_filter(MouseFilter::Ignore);
    _column->add_child(faces);
    for (const QString& colour : NETIZENS)
        faces->add_child(NetizenArt::portrait_box(colour, 2));
    _column->add_child(gap(8));
    _column->add_child(line(QStringLiteral("CREDITS_THANK_YOU"), 18, Palette::YELLOW, true));
    _bottom = gap(0);
    _bottom->set_name(QStringLiteral("EspacioAbajo"));
    _column->add_child(_bottom);
}

void CreditsRoll::_enter_tree() {
    engine::Control::_enter_tree();
    // Entering the tree a second time must not add a second hook.
    if (!_hooked && tree()) {
        _hooked = true;
        tree()->add_input_hook(this, [this](const engine::InputEvent& e) { return _on_input(e); });
    }
}

// Only watches: each path returns false, so the scroll area still gets the event and does the
// actual scrolling.
bool CreditsRoll::_on_input(const engine::InputEvent& event) {
    if (!isVisible() || !_scroll)
        return false;
    // The event's position is compared in scene coordinates, so the area is mapped to them first.
    const QRectF area = _scroll->mapRectToScene(_scroll->local_rect());
    if (!area.contains(event.position))
        return false;
    using Kind = engine::InputEvent::Kind;
    // A press, a wheel turn, a touch drag or a move with a button held counts as touching; merely
    // moving the mouse across does not pause the roll.
    const bool touched = (event.kind == Kind::MouseButton && event.pressed) ||
                         event.kind == Kind::Wheel || event.kind == Kind::TouchDrag ||
                         (event.kind == Kind::MouseMotion && event.buttons != Qt::NoButton);
    if (touched)
        _hold = HOLD_AFTER_TOUCH;
    return false;
}

void CreditsRoll::_on_resized() {
    _fit_spacers();
}

// Each spacer is as tall as the overlay. At scroll 0 the view is therefore filled by empty space
// and the logo enters from below; at the far end the last line has left at the top. It runs again
// on a resize to keep this true.
void CreditsRoll::_fit_spacers() {
    const double h = size().height();
    for (engine::Control* spacer : {_top, _bottom})
        spacer->set_custom_minimum_size(QSizeF(0, h));
}

void CreditsRoll::open() {
    _fit_spacers();
    // Both the offset and the scroll go back to 0: with only the scroll reset, the next frame
    // would jump back to the old offset. Clearing the hold lets the roll start at once.
    _offset = 0.0;
    _hold = 0.0;
    _scroll->set_scroll_v(0);
    show();
    set_process(true);
    // An earlier fade is ended first, or it would go on writing the opacity against the new one.
    if (_fade)
        _fade->kill();
    setOpacity(0.0);
    _fade = Motion::tween(this);
    _fade->tween_property(this, "opacity", 1.0, FADE_IN);
}

void CreditsRoll::close() {
    hide();
    set_process(false);
    emit closed();
}

void CreditsRoll::_process(double delta) {
    if (!isVisible())
        return;
    // Refilled on each frame of a drag, so the countdown starts only when the finger lets go.
    if (TouchScroll::is_dragging(_scroll))
        _hold = HOLD_AFTER_TOUCH;
    if (_hold > 0) {
        _hold -= delta;
        // Takes over the position the player has scrolled to, so there is no jump when the hold
        // runs out.
        _offset = _scroll->scroll_v();
        return;
    }
    // The furthest scroll position, or 0 when the column is shorter than the view. With 900 of
    // credits and a view of 360, two spacers make 1620, so the end is 1260.
    const double end = std::max(0.0, _column->size().height() - _scroll->size().height());
    _offset += SPEED * delta;
    // The offset may run past the end while the scroll stays clamped there. At SPEED per second
    // the extra 2 * SPEED lasts two seconds, after which the roll starts over from the top.
    if (_offset > end + 2 * SPEED)
        _offset = 0;
    // The scroll gets whole pixels while _offset keeps the fraction. In steps of 0.4, 10.4 and
    // 10.8 both show 10 and 11.2 shows 11; storing the rounded value would lose such small steps
    // and stall the roll.
    _scroll->set_scroll_v(std::floor(std::min(_offset, end)));
}
