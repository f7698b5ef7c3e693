#pragma once

#include "engine/control.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace engine {
class BoxContainer;
class Button;
class GridContainer;
class HBoxContainer;
class Label;
class NodeBase;
} // namespace engine
class LockerStage;
class LockerTile;
class NetizenNameDialog;
class Session;

// The locker: a full-screen layer above every screen where the player dresses the netizen
// (colour, accessory, pet, frame, name style, pose, background) with a live preview, renames
// through the name dialog and picks the emotes of the quick bar. Nothing is sent while it is
// open: on closing, a changed look goes to the server in one "netizen" message and a changed
// emote bar is saved in the settings.
//
//   netizen_picker.cpp          opening, the screen, closing
//   netizen_picker_refresh.cpp  tabs, tiles, choosing, the emote bar, the preview
//   netizen_picker_slots.cpp    the row of worn items
class NetizenPicker : public engine::Control {
    Q_OBJECT
public:
    static const QStringList& TABS();
    static constexpr QSizeF STAGE{204, 192};
    static constexpr int LEFT_WIDTH = 212;
    static constexpr QSizeF TILE{48, 52};
    static constexpr QSizeF NAME_TILE{96, 40};
    static constexpr QSizeF SLOT{28, 32};
    static constexpr double TAB_SIDE = 6.0; // room beside a tab's word
    static constexpr int PET_SHIFT = 36;
    static constexpr int LAYER = 50;
    // Narrower than this (usable width), the preview stands above the choices (a phone), on a
    // shorter stage when the window is also shorter than SHORT_BELOW.
    static constexpr double PHONE_BELOW = 600;
    static constexpr double SHORT_BELOW = 760;
    static constexpr int MARGIN = 10;
    static constexpr int BODY_GAP = 8;
    static const QColor& COLOR();

    // A locker on the layer above every screen of the node's tree.
    static NetizenPicker* open_on(engine::NodeBase* node);
    // The shown name of a look's base colour, with " · " and its accessory's when it has one.
    static QString display_name(const QString& look);

    NetizenPicker();

    // Sends what changed and frees the locker; then changes the screen to `then` when given.
    void close(const QString& then = {});
    void select_tab(const QString& tab);

    // State, for the screens' tests.
    QString color() const { return _color; }
    QString accessory() const { return _accessory; }
    QJsonObject worn_slots() const { return _slots; }
    QStringList emotes() const { return _emotes; }
    QString tab() const { return _tab; }
    int form() const { return _form; }
    bool closing() const { return _closing; }
    bool phone() const { return _phone; }

    QList<LockerTile*> tiles() const;
    engine::Button* get_more() const { return _get_more; }
    engine::Button* rename_button() const { return _rename; }
    engine::Button* back_button() const { return _back; }
    engine::Button* tab_button(const QString& tab) const { return _tab_buttons.value(tab); }
    engine::Button* slot_button(const QString& tab) const { return _slot_buttons.value(tab); }
    engine::Label* count_label() const { return _count; }
    engine::Label* worn_label() const { return _worn; }
    engine::Label* name_label() const { return _name; }
    LockerStage* stage() const { return _stage; }
    engine::GridContainer* grid() const { return _grid; }

signals:
    // Every effect the locker asks the sound node for ("click", "error").
    void sound_played(const QString& effect);

protected:
    void _enter_tree() override;
    void _on_resized() override;

private:
    // netizen_picker.cpp
    void _open();
    void _build();
    engine::Control* _build_stage_panel();
    engine::Control* _build_collection_panel();
    void _fit_screen();
    void _arrange();
    int _grid_columns() const;
    double _choices_width() const;
    void _open_rename();
    void _play(const QString& effect);
    Session* _session() const;

    // netizen_picker_refresh.cpp
    // Rebuilds the tab; the preview keeps the form on show unless `form_given`.
    void _refresh(bool sparkle = false, bool form_given = false);
    QStringList _choices() const;
    QString _chosen(const QString& tab) const;
    engine::Control* _picture(const QString& id) const;
    LockerTile* _make_tile(const QString& id);
    engine::Button* _make_get_more();
    void _choose(const QString& id);
    void _toggle_emote(const QString& id);
    void _mark_tiles();
    void _show_worn();
    void _paint_stage(bool sparkle, bool form_given);
    void _paint_slots();
    engine::Control* _slot_picture(const QString& tab, const QString& id) const;
    void _style_tabs();
    void _clear_grid();

    QString _color = QStringLiteral("verde");
    QString _accessory;
    QJsonObject _slots;
    QStringList _emotes;
    QString _start_color;
    QString _start_accessory;
    QJsonObject _start_slots;
    QStringList _start_emotes;
    QString _tab = QStringLiteral("color");
    QString _styled_tab; // the tab the tab buttons were last styled for, null before
    int _form = 0;
    bool _closing = false;
    bool _opened = false;
    bool _can_rename = false;
    bool _phone = false;

    engine::Button* _back = nullptr;
    engine::Button* _rename = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _count = nullptr;
    engine::Label* _worn = nullptr;
    engine::GridContainer* _grid = nullptr;
    engine::Control* _content = nullptr;
    engine::BoxContainer* _body = nullptr;
    engine::BoxContainer* _tabs = nullptr;
    LockerStage* _stage = nullptr;
    QPointer<engine::Button> _get_more;
    QPointer<NetizenNameDialog> _rename_dialog;
    QHash<QString, engine::Button*> _tab_buttons;
    QHash<QString, engine::Button*> _slot_buttons;
    QList<QPointer<LockerTile>> _tiles;
};
