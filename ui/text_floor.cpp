/*
 * Raises the font size of text controls as they join the tree. The tree's node_added signal queues
 * raise() for the end of the frame and hooks the control's theme_changed signal to the same
 * method. The spacing step runs on tree entry, so it has to be set before this node is added.
 */
#include "ui/text_floor.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/rich_label.h"
#include "engine/scene_tree.h"

#include <QPointer>

TextFloor::TextFloor() : engine::Node("TextFloor") {
    set_process_mode(engine::ProcessMode::Always); // keeps working while the game is paused
    _fit = [](int size) { return std::max(MIN_SIZE, size); };
}

void TextFloor::_enter_tree() {
    if (_even_spacing)
        _even_spacing();
    connect(tree(), &engine::SceneTree::node_added, this, &TextFloor::_on_node_added,
            Qt::UniqueConnection);
}

static bool is_text_control(QGraphicsObject* node) {
    if (qobject_cast<engine::Button*>(node) || qobject_cast<engine::LineEdit*>(node) ||
        qobject_cast<engine::RichLabel*>(node))
        return true;
    auto* label = qobject_cast<engine::Label*>(node);
    // A button's own label takes its size from the button, which is raised instead.
    return label && !qobject_cast<engine::Button*>(label->parentObject());
}

void TextFloor::_on_node_added(QGraphicsObject* node) {
    if (!is_text_control(node))
        return;
    auto* control = static_cast<engine::Control*>(dynamic_cast<engine::Control*>(node));
    // The control may be destroyed before the queued call runs; the guard is then null and raise()
    // returns at once.
    QPointer<engine::Control> guard(control);
    tree()->call_end_of_frame(control, [this, guard] { raise(guard); });
    // A control that leaves the tree and comes back may be announced again; the mark keeps it from
    // getting a second theme hook.
    if (!control->has_meta(HOOKED_META)) {
        control->set_meta(HOOKED_META, true);
        connect(control, &engine::Control::theme_changed, this, [this, guard] { raise(guard); });
    }
}

void TextFloor::raise(engine::Control* control) const {
    if (!control || !control->is_inside_tree() || control->has_meta(EXEMPT_META))
        return;
    for (QGraphicsObject* p = control->parentObject(); p; p = p->parentObject()) {
        if (p->inherits(CARD_VIEW_CLASS))
            return;
    }
    // A rich label's normal text is drawn at its "font_size" too.
    const int size = control->theme_font_size("font_size");
    const int fitted = _fit(size);
    // With the default rule, a size of 8 gets an override of 10, while 14 gets none.
    if (fitted != size)
        control->add_font_size_override("font_size", fitted);
}
