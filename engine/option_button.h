#pragma once

#include "engine/button.h"
#include "engine/panel_container.h"

#include <QPointer>

namespace engine {

// A drop-down list: a button showing the chosen item that opens a list of items on the top
// layer below itself. Choosing an item (or a press anywhere else) closes the list.
class OptionButton : public Button {
    Q_OBJECT
public:
    static constexpr int POPUP_LAYER = 60;

    explicit OptionButton(const QString& name = {});

    void add_item(const QString& text);
    void clear_items();
    int item_count() const { return int(_items.size()); }
    QString item_text(int index) const { return _items.value(index); }
    void select(int index); // no item_selected
    int selected() const { return _selected; }
    bool is_open() const { return _popup != nullptr; }
    void open();
    void close();
    // The list's button of an item while it is open (tests and keyboard focus).
    Button* popup_item(int index) const;

signals:
    void item_selected(int index);

private:
    QStringList _items;
    int _selected = -1;
    QPointer<PanelContainer> _popup;
};

} // namespace engine
