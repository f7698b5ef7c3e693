/*
 * Builds the list of item buttons afresh on each open and releases it on close, so the texts and
 * the selected index live in the button and the popup only mirrors them. Pressing the button
 * toggles the list; pressing an item selects it, closes the list and then reports it. The popup
 * pointer is the single open or closed state that the methods share.
 */
#include "engine/option_button.h"

#include "engine/box_container.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"

namespace engine {

OptionButton::OptionButton(const QString& name) : Button(QString(), name) {
    connect(this, &Button::pressed, this, [this] { is_open() ? close() : open(); });
}

void OptionButton::add_item(const QString& text) {
    _items << text;
    // The first item added while nothing is selected becomes the selection, so a filled button
    // shows a text.
    if (_selected < 0)
        select(0);
}

void OptionButton::clear_items() {
    close();
    _items.clear();
    _selected = -1;
    set_text(QString());
}

void OptionButton::select(int index) {
    if (index < 0 || index >= _items.size())
        return;
    _selected = index;
    set_text(_items[index] + QStringLiteral("  ▾"));
}

void OptionButton::open() {
    SceneTree* t = tree();
    if (!t || _popup || _items.isEmpty())
        return;
    auto* panel = new PanelContainer("_Lista");
    panel->set_theme_type_variation("PopupPanel");
    auto* column = new VBoxContainer("Opciones");
    column->set_separation(2);
    panel->add_child(column);
    for (int i = 0; i < _items.size(); ++i) {
        auto* item = new Button(_items[i], QStringLiteral("Opcion%1").arg(i));
        item->set_flat(i != _selected);
        connect(item, &Button::pressed, this, [this, i] {
            select(i);
            // Closed before the signal goes out, so a handler already sees is_open() as false.
            close();
            emit item_selected(i);
        });
        column->add_child(item);
    }
    panel->set_custom_minimum_size(QSizeF(size().width(), 0));
    panel->setPos(mapToScene(QPointF(0, size().height() + 2)));
    t->layer(POPUP_LAYER)->add_child(panel);
    panel->set_size(panel->minimum_size());
    _popup = panel;
    // A press outside the list closes it; the press still reaches what it was meant for.
    QPointer<PanelContainer> guard(panel);
    t->add_input_hook(panel, [this, guard](const InputEvent& ev) {
        // A press on the button itself is left out: closing here would let the button's own
        // pressed handler find the list closed and open it again.
        if (guard && ev.is_left_press() && !guard->sceneBoundingRect().contains(ev.position) &&
            !sceneBoundingRect().contains(ev.position))
            close();
        return false;
    });
}

void OptionButton::close() {
    if (_popup)
        _popup->release();
    _popup = nullptr;
}

Button* OptionButton::popup_item(int index) const {
    return _popup ? _popup->find<Button>(QStringLiteral("Opcion%1").arg(index)) : nullptr;
}

} // namespace engine
