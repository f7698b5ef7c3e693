/*
 * Makes small buttons that copy a text to the platform clipboard or paste it into a field, and
 * places them right after the node they serve. Copying asks its source for the text at the moment
 * of the press and shows "copied" for a while. Lambdas hold buttons and fields through QPointer,
 * so a press or timer that outlives one of them does nothing to it.
 */
#include "ui/components/clipboard_buttons.h"

#include "core/text_util.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/line_edit.h"
#include "engine/platform_services.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPointer>

namespace {
// Counts a button's copies, so a timer can tell whether it belongs to the latest one.
constexpr const char* COPIES_META = "_copias";

engine::Button* small_button(const QString& key, const QString& name) {
    auto* b = new engine::Button(QString(), name);
    b->set_text_key(key);
    // Pressing the button does not take the keyboard focus from a field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->set_custom_minimum_size(QSizeF(0, 20));
    b->set_v_size_flags(engine::Control::SHRINK_CENTER);
    b->set_font_size(9);
    LobbyUi::neon_button(b, Palette::NEON_CYAN, false);
    LobbyUi::pad_sides(b);
    return b;
}

int index_in_parent(QGraphicsItem* item) {
    QGraphicsItem* parent = item->parentItem();
    return parent ? int(parent->childItems().indexOf(item)) : -1;
}

// Puts `item` among the children of `parent` right after `after`.
void insert_after(engine::NodeBase* parent, QGraphicsItem* after, QGraphicsItem* item) {
    // Read before the item is added; adding puts it at the end, and the move then brings it next
    // to `after`.
    const int at = index_in_parent(after);
    parent->add_child(item);
    parent->move_child(item, at + 1);
}
} // namespace

engine::Button* ClipboardButtons::copy_button(TextSource source, const QString& name) {
    engine::Button* button = small_button(QStringLiteral("CLIPBOARD_COPY"), name);
    QPointer<engine::Button> guard(button);
    QObject::connect(button, &engine::Button::pressed, button, [guard, source] {
        const QString text = source ? source().trimmed() : QString();
        // Checked after source() has run, since that call could have destroyed the button.
        if (text.isEmpty() || !guard)
            return;
        engine::PlatformServices::instance()->set_clipboard_text(text);
        guard->set_text_key(QStringLiteral("CLIPBOARD_COPIED"));
        // A copy made while the button still says "copied" starts the wait again.
        const int copy = guard->meta(COPIES_META, 0).toInt() + 1;
        guard->set_meta(COPIES_META, copy);
        guard->after(COPIED_SECONDS, [guard, copy] {
            // Two quick presses count 1 and 2. The first timer finds 2 and leaves the text, and
            // the second restores it.
            if (guard && guard->meta(COPIES_META).toInt() == copy)
                guard->set_text_key(QStringLiteral("CLIPBOARD_COPY"));
        });
    });
    return button;
}

engine::Button* ClipboardButtons::add_copy(engine::Control* target, TextSource source,
                                           const QString& name) {
    engine::Button* button = copy_button(std::move(source), name);
    // Without a target the button is returned unplaced, for the caller to add.
    if (!target)
        return button;
    auto* parent_item = target->parentItem();
    engine::NodeBase* parent = engine::NodeBase::of(parent_item);
    if (qobject_cast<engine::HBoxContainer*>(target->parentObject())) {
        insert_after(parent, target, button);
    } else if (parent) {
        auto* row = new engine::HBoxContainer(QStringLiteral("Fila") + name);
        row->set_separation(4);
        // The new row takes over the target's place in the layout, so it also takes its horizontal
        // flags.
        row->set_h_size_flags(target->h_size_flags());
        auto* box = qobject_cast<engine::BoxContainer*>(target->parentObject());
        row->set_alignment(box && box->alignment() == engine::BoxContainer::Align::Center
                               ? engine::BoxContainer::Align::Center
                               : engine::BoxContainer::Align::Begin);
        // Has to be read before the target moves into the row, as afterwards it would give the
        // position inside that row.
        const int at = index_in_parent(target);
        row->add_child(target);
        row->add_child(button);
        parent->add_child(row);
        parent->move_child(row, at);
    }
    button->setVisible(target->isVisible());
    QPointer<engine::Button> guard(button);
    // The button follows its target's visibility from here on, so hiding a text hides its copy
    // button too.
    QObject::connect(target, &engine::Control::visibility_changed, button, [guard, target] {
        if (guard)
            guard->setVisible(target->isVisible());
    });
    return button;
}

// Drops whitespace inside the text as well as around it: " AB 12 " becomes "AB12". If nothing is
// left, the field keeps its content. A max_length of 0 or less means no cut.
void ClipboardButtons::paste_into(engine::LineEdit* field) {
    if (!field)
        return;
    QString text;
    for (QChar c : engine::PlatformServices::instance()->clipboard_text().trimmed()) {
        if (!c.isSpace())
            text += c;
    }
    if (text.isEmpty())
        return;
    if (field->max_length() > 0)
        text = text::left_chars(text, field->max_length());
    field->set_text(text);
    field->set_caret_column(int(text.size()));
    // Sent last, so listeners find the new text and the caret already in place.
    emit field->text_changed(text);
}

engine::Button* ClipboardButtons::add_paste(engine::LineEdit* field, const QString& name) {
    engine::Button* button = small_button(QStringLiteral("CLIPBOARD_PASTE"), name);
    QPointer<engine::LineEdit> guard(field);
    // If the field is null or already destroyed, paste_into receives null and returns.
    QObject::connect(button, &engine::Button::pressed, button, [guard] { paste_into(guard); });
    if (field) {
        if (engine::NodeBase* parent = engine::NodeBase::of(field->parentItem()))
            insert_after(parent, field, button);
    }
    return button;
}
