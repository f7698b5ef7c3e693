/*
 * Fills the grid named "Opciones" with one button per letter and shows a question's options on
 * them. The buttons are made once, as the view enters the tree or at the end of that frame; until
 * then show_options and animate_in find no buttons to change. show_options sets each button's
 * text, visibility, pointer handling and tint from its arguments alone, so a call fully replaces
 * the state left by the one before. A press leaves as option_chosen with the button's index, and
 * the view itself does not remember it.
 */
#include "ui/game/active_view.h"

#include "core/bank_text.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/tween.h"
#include "ui/components/pixel_glyphs.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

namespace {
// Opacities used by show_options: for options neither right nor chosen once the result is marked,
// for all options while answering is closed, and for the rest once one is selected.
constexpr float DIM_OTHERS = 0.45f;
constexpr float CLOSED = 0.8f;
constexpr float UNSELECTED = 0.55f;
constexpr double FADE = 0.2;
} // namespace

ActiveView::LetterBadge::LetterBadge(const QString& l)
    : engine::Control(QStringLiteral("Insignia")), letter(l) {
    set_custom_minimum_size(QSizeF(SIZE, SIZE));
    set_size(QSizeF(SIZE, SIZE));
    // Lets a press on the badge reach the button below it.
    set_mouse_filter(MouseFilter::Ignore);
}

void ActiveView::LetterBadge::_draw(QPainter* p) {
    // The badge paints its own colours, so the tint is applied by hand; without it the plate would
    // stay bright on a dimmed option.
    const QColor plate = effective_tint().apply(Palette::OPTION_COLOR);
    for (int y = 0; y < SIZE; ++y) {
        // Rounded plate: the first and last rows inset 2 px, the second and second-to-last 1 px.
        const int inset = (y == 0 || y == SIZE - 1) ? 2 : ((y == 1 || y == SIZE - 2) ? 1 : 0);
        p->fillRect(QRect(inset, y, SIZE - 2 * inset, 1), plate);
    }
    const int w = PixelGlyphs::width(letter);
    // Rounded down to whole pixels to keep the letter sharp; an odd spare pixel goes to the right
    // or the bottom.
    const QPointF at(std::floor((SIZE - w) / 2.0), std::floor((SIZE - PixelGlyphs::HEIGHT) / 2.0));
    PixelGlyphs::draw(p, letter, at, effective_tint().apply(Palette::BG_DEEP), 1, 0,
                      Palette::BG_DEEP);
}

ActiveView::ActiveView(const QString& name) : engine::VBoxContainer(name) {
    set_mouse_filter(MouseFilter::Ignore);
}

void ActiveView::_enter_tree() {
    engine::VBoxContainer::_enter_tree();
    if (!_buttons.isEmpty())
        return;
    // Added to a live tree, the parent is not set yet while the tree is entered: look again
    // at the end of the frame.
    if (!_find_grid())
        call_deferred([this] { _find_grid(); });
}

bool ActiveView::_find_grid() {
    // Checked again because the deferred call may come after another entry has already built the
    // buttons.
    if (!_buttons.isEmpty())
        return true;
    // Looks below this view first, then below each ancestor in turn, so the closest match wins
    // over one farther out.
    QGraphicsObject* found = find_node(QStringLiteral("Opciones"));
    for (QGraphicsItem* up = parentItem(); up && !found; up = up->parentItem())
        if (auto* node = engine::NodeBase::of(up))
            found = node->find_node(QStringLiteral("Opciones"));
    // A node of that name that is not a grid gives null here, and nothing is built.
    auto* grid = dynamic_cast<engine::GridContainer*>(found);
    if (grid)
        _build(grid);
    return grid != nullptr;
}

void ActiveView::_build(engine::GridContainer* grid) {
    const QColor border = Palette::darkened(Palette::OPTION_COLOR, 0.2);
    const QColor fill = QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.92f);
    // The index ties everything together: button i shows texts[i] and emits option_chosen(i).
    for (int i = 0; i < LETTERS.size(); ++i) {
        auto* b = new engine::Button(QString(), QStringLiteral("Opcion") + LETTERS[i]);
        b->label()->set_autowrap(true);
        b->label()->set_h_align(engine::Label::HAlign::Left);
        b->set_h_size_flags(EXPAND_FILL);
        b->set_v_size_flags(EXPAND_FILL);
        b->set_font_size(10);
        b->set_custom_minimum_size(QSizeF(0, 34));
        for (const char* state : {"normal", "pressed", "disabled"}) {
            auto box = Palette::neon_box(border, fill, 1, 3);
            // Leaves room for the letter badge, which sits at x = 3 inside the button.
            box->content_margins.setLeft(20);
            b->add_stylebox_override(QString::fromLatin1(state), box);
        }
        for (const char* state : {"hover", "hover_pressed"}) {
            auto box = Palette::neon_box(Palette::OPTION_COLOR, fill, 1, 8);
            box->content_margins.setLeft(20);
            b->add_stylebox_override(QString::fromLatin1(state), box);
        }
        auto* badge = new LetterBadge(LETTERS[i]);
        b->add_child(badge);
        auto place = [b, badge] {
            badge->setPos(3, std::floor((b->size().height() - LetterBadge::SIZE) / 2));
        };
        connect(b, &engine::Control::resized, b, place);
        // Placed once by hand, since the connection acts only on later resizes.
        place();
        connect(b, &engine::Button::pressed, this, [this, i] { emit option_chosen(i); });
        grid->add_child(b);
        _buttons.append(b);
    }
}

void ActiveView::show_options(const QStringList& texts, bool can_answer,
                              const QJsonObject& feedback, int selected) {
    const bool marked = feedback.contains(QStringLiteral("indice_correcto"));
    // A missing index becomes -1, which matches no button. With 2 right and 0 chosen, button 2
    // turns green, 0 red and the others dim; if both are 2 it is green, as the right one is tested
    // first.
    const int right = feedback.value(QStringLiteral("indice_correcto")).toInt(-1);
    const int chosen = feedback.value(QStringLiteral("opcion")).toInt(-1);
    for (int i = 0; i < _buttons.size(); ++i) {
        engine::Button* b = _buttons[i];
        // Buttons beyond the given texts are hidden, and texts beyond the buttons are not shown.
        b->setVisible(i < texts.size());
        if (i < texts.size())
            b->set_text_with([text = texts[i]] { return BankText::localize(text); });
        else
            b->set_text(QString());
        // A closed question ignores the pointer instead of disabling its buttons, so they keep
        // their normal box and only the tint changes.
        b->set_mouse_filter(can_answer ? MouseFilter::Stop : MouseFilter::Ignore);
        // The marked result outranks a closed question, which outranks a selection. If none
        // applies, this default tint clears whatever an earlier call left.
        engine::Tint tint;
        if (marked) {
            if (i == right)
                tint = engine::Tint::from_color(Palette::lightened(Palette::GREEN, 0.35));
            else if (i == chosen)
                tint = engine::Tint::from_color(Palette::lightened(Palette::RED, 0.25));
            else
                tint = engine::Tint(1, 1, 1, DIM_OTHERS);
        } else if (!can_answer) {
            tint = engine::Tint(1, 1, 1, CLOSED);
        } else if (selected >= 0) {
            tint = i == selected ? engine::Tint(1.35f, 1.35f, 1.35f, 1) : engine::Tint(1, 1, 1, UNSELECTED);
        }
        b->set_tint(tint);
    }
}

void ActiveView::animate_in() {
    engine::Tween* t = Motion::tween(this);
    t->set_parallel(true);
    for (int i = 0; i < _buttons.size(); ++i) {
        // The button and its label each carry a self tint, so both are faded.
        for (engine::Control* part : {static_cast<engine::Control*>(_buttons[i]),
                                      static_cast<engine::Control*>(_buttons[i]->label())}) {
            engine::Tint self = part->self_tint();
            // Hidden at once, or the part would show during its delay. Only the alpha changes, so
            // the tint's colour is kept.
            self.a = 0;
            part->set_self_tint(self);
            self.a = 1;
            // Each button starts 0.06 s after the one before: index 2 starts at 0.22 s and is
            // fully visible at 0.42 s.
            t->tween_property(part, "self_tint", self.to_vector(), FADE)
                .set_delay(0.1 + 0.06 * i);
        }
    }
}
