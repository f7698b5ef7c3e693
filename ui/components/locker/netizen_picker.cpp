/*
 * Shows the locker over the current screen and keeps every choice in local fields until it closes.
 * Entering the tree runs _open(), _build() and _refresh() in that order: the first copies the
 * session's look and emotes and keeps a second copy as the starting point, the next creates the
 * controls from that state, and the last fills them. Later choices change only the working copy,
 * and close() compares it with the starting one to decide what to send. Each resize goes through
 * _arrange(), which picks the phone or the wide layout and the number of grid columns.
 */
#include "ui/components/locker/netizen_picker.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/locker/locker_choices.h"
#include "ui/components/locker/locker_stage.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/components/safe_area.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <algorithm>

using engine::Label;

const QStringList& NetizenPicker::TABS() {
    return LockerChoices::TABS;
}

const QColor& NetizenPicker::COLOR() {
    return LockerStage::RIM();
}

// Gives null for a null node or one outside a tree, so a caller must check the result before using
// it.
NetizenPicker* NetizenPicker::open_on(engine::NodeBase* node) {
    if (!node || !node->tree())
        return nullptr;
    auto* picker = new NetizenPicker;
    node->tree()->layer(LAYER)->add_child(picker);
    return picker;
}

// Splits the look into its two parts and turns each back into a catalogue id, such as
// "color:verde", because CosmeticArt looks names up by id. Without an accessory the colour's name
// stands alone, with no separator.
QString NetizenPicker::display_name(const QString& look) {
    const auto [color, accessory] = NetizenArt::parse(look);
    QString out = CosmeticArt::display_name(QStringLiteral("color:") + color);
    if (!accessory.isEmpty())
        out += QStringLiteral(" \u00b7 ") +
               CosmeticArt::display_name(QStringLiteral("accesorio:") + accessory);
    return out;
}

NetizenPicker::NetizenPicker() : engine::Control(QStringLiteral("Casillero")) {
    set_mouse_filter(MouseFilter::Stop); // nothing beneath takes a press while it is open
    // Each slot has a key from the start, holding an empty string for nothing worn. _open() fills
    // the same keys, so comparing the slots with their starting copy is not upset by absent
    // entries.
    for (const QString& slot : LockerChoices::SLOTS)
        _slots.insert(slot, QString());
}

// Looked up afresh on each call and null outside a tree or when no such node is found, so callers
// test it before use.
Session* NetizenPicker::_session() const {
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void NetizenPicker::_play(const QString& effect) {
    if (tree())
        if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
            sound->play(effect);
    // Emitted even when there is no tree or no sound node, so a listener hears of the effect
    // whether or not it was played.
    emit sound_played(effect);
}

void NetizenPicker::_enter_tree() {
    // Entering a tree a second time must not build a second set of controls or reload the look
    // over the player's choices.
    if (_opened)
        return;
    _opened = true;
    setZValue(LAYER);
    _fit_screen();
    connect(tree(), &QGraphicsScene::sceneRectChanged, this, &NetizenPicker::_fit_screen,
            Qt::UniqueConnection);
    // Escape counts only on the first press, not on key repeats, and only while the locker is
    // visible and not already closing. _rename_dialog is a QPointer, so it turns null once the
    // dialog is destroyed and the next Escape closes the locker itself.
    tree()->add_input_hook(this, [this](const engine::InputEvent& ev) {
        if (ev.is_key() && ev.pressed && !ev.echo && ev.key == Qt::Key_Escape && !_closing &&
            isVisible()) {
            // An open rename dialog is cancelled first, as its own button would, so a name
            // being typed is not lost with the whole locker.
            if (_rename_dialog)
                emit _rename_dialog->cancel_button()->pressed();
            else
                close();
            return true;
        }
        return false;
    });
    _open();
    _build();
    _refresh();
}

void NetizenPicker::_fit_screen() {
    if (tree())
        set_rect(QRectF(QPointF(), tree()->sceneRect().size()));
}

// Loads the working state and the copy that close() compares against. Without a session the slots
// and the emotes stay empty and renaming is off.
void NetizenPicker::_open() {
    Session* session = _session();
    QString look = session ? session->my_netizen() : QString();
    // A player with no saved look gets a colour derived from the name, so the preview has
    // something to draw.
    if (look.isEmpty())
        look = Avatar::color_for(session ? session->settings().player_name : QString());
    const auto [color, accessory] = NetizenArt::parse(look);
    _color = color;
    _accessory = accessory;
    for (const QString& slot : LockerChoices::SLOTS)
        _slots.insert(slot, session ? session->my_equipped(slot) : QString());
    // Copied after the fallback colour is settled, so opening and closing without a choice does
    // not count as a change, even for a player who had no saved look.
    _start_color = _color;
    _start_accessory = _accessory;
    _start_slots = _slots;
    _emotes = session ? session->emote_bar() : QStringList();
    _start_emotes = _emotes;
    // Decided once, at opening: renaming needs a connection, an account with an id and no room
    // joined. _build_stage_panel() reads it, so _open() has to run first.
    _can_rename = session && session->connection().online &&
                  !session->account().player_id.isEmpty() && !session->room().in_room();
}

void NetizenPicker::_build() {
    auto* world = new NetizenWorld;
    world->setObjectName(QStringLiteral("Ciudad"));
    world->set_mouse_filter(MouseFilter::Ignore);
    // The backdrop is added before the content, since sibling items are drawn in the order they
    // are added.
    add_child(world);
    world->set_full_rect();
    world->set_dim(0.7);

    auto* safe = new SafeArea(QStringLiteral("Margen"));
    // The same MARGIN is subtracted twice, once for each side, in _choices_width(); the two places
    // must agree or the column count will be wrong.
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        safe->add_constant_override(QString::fromLatin1(side), MARGIN);
    safe->set_mouse_filter(MouseFilter::Ignore);
    add_child(safe);
    safe->set_full_rect();
    _content = safe;

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    safe->add_child(column);

    CosmeticUi::ScreenHeader header =
        CosmeticUi::header(QStringLiteral("LOCKER_TITLE"), QStringLiteral("personalizacion"),
                           Palette::lightened(COLOR(), 0.2));
    LobbyUi::set_label_text(header.subtitulo, QStringLiteral("LOCKER_INFO"));
    if (header.bits)
        header.bits->hide();
    _back = header.volver;
    connect(_back, &engine::Button::pressed, this, [this] { close(); });
    column->add_child(header.fila);

    _body = new engine::HBoxContainer(QStringLiteral("Cuerpo"));
    _body->set_separation(BODY_GAP);
    _body->set_v_size_flags(EXPAND_FILL);
    column->add_child(_body);
    // The stage panel comes first and sets _stage, then the collection panel sets _tabs before
    // _grid. _arrange() relies on this order: once _grid exists, the other two do too.
    _body->add_child(_build_stage_panel());
    _body->add_child(_build_collection_panel());
    _arrange();
}

void NetizenPicker::_on_resized() {
    engine::Control::_on_resized();
    _arrange();
}

// A phone: the preview panel on top (on a short stage unless the phone is tall), the choices
// below taking the rest of the height. The tabs take two rows wherever one would not fit, and
// the grid the columns that fit.
void NetizenPicker::_arrange() {
    // Resizes and changes of the tabs' minimum size can arrive while the screen is still being
    // built, so nothing is laid out until the grid exists.
    if (!_body || !_grid)
        return;
    _phone = SafeArea::usable_width(size()) < PHONE_BELOW;
    _body->set_vertical(_phone);
    const bool compact = _phone && size().height() < SHORT_BELOW;
    // Acts only when compactness really changes. The repaint keeps the form on show and waits
    // until the stage has forms, since the first painting belongs to _refresh().
    if (compact != _stage->compact()) {
        _stage->set_compact(compact);
        if (_stage->forms())
            _paint_stage(false, false);
    }
    // Adds up the halves' own minimum widths rather than asking the row, whose width depends on
    // whether it is stacked at the moment. With 340 available, two halves of 180 and a separation
    // of 2 need 362, so they are stacked.
    double row = _tabs->theme_constant("separation");
    for (const engine::Control* half : _tabs->layout_children())
        row += half->minimum_size().width();
    _tabs->set_vertical(row > _choices_width());
    if (_grid->columns() != _grid_columns())
        _grid->set_columns(_grid_columns());
}

// The width of the column of tabs and choices.
double NetizenPicker::_choices_width() const {
    // On a wide window the preview and the gap come off as well: a usable width of 800 leaves 800
    // - 20 - 212 - 8 = 560. On a phone only the margins do, so 360 leaves 340.
    const double room = SafeArea::usable_width(size()) - 2 * MARGIN;
    return _phone ? room : room - LEFT_WIDTH - BODY_GAP;
}

int NetizenPicker::_grid_columns() const {
    const bool names = _tab == QLatin1String("nombre");
    const int wanted = names ? 4 : 7;
    const double tile = (names ? NAME_TILE : TILE).width();
    const int gap = 4; // the grid's own separation
    const int pad = 4; // the panel's content margin
    const double room = _choices_width() - 2 * pad;
    // A gap is added to the room because n tiles have only n - 1 gaps between them. With 340 for
    // the choices, 332 remain inside the panel: (332 + 4) / 52 gives 6 columns of ordinary tiles,
    // and (332 + 4) / 100 gives 3 of name tiles. The lower bound of 1 keeps a very narrow window
    // from asking for zero columns.
    return std::clamp(int((room + gap) / (tile + gap)), 1, wanted);
}

engine::Control* NetizenPicker::_build_stage_panel() {
    auto* panel = new engine::PanelContainer(QStringLiteral("PanelEscenario"));
    panel->add_stylebox_override("panel", Palette::neon_box(COLOR()));
    // _choices_width() takes this same width off the room, so both must use LEFT_WIDTH.
    panel->set_custom_minimum_size(QSizeF(LEFT_WIDTH, 0));
    auto* column = new engine::VBoxContainer(QStringLiteral("ColumnaEscenario"));
    column->set_separation(4);
    panel->add_child(column);

    _stage = new LockerStage;
    _stage->set_h_size_flags(SHRINK_CENTER);
    column->add_child(_stage);

    Session* session = _session();
    _name = LobbyUi::plain_label(session ? session->settings().player_name : QString(), 13,
                                 Palette::TEXT, Label::HAlign::Center);
    _name->set_name(QStringLiteral("Nombre"));
    _name->set_theme_type_variation(QStringLiteral("Titulo"));
    column->add_child(_name);

    // The button is created only when renaming is allowed, so _rename and rename_button() are null
    // otherwise.
    if (_can_rename) {
        _rename = new engine::Button(QString(), QStringLiteral("CambiarNombre"));
        _rename->set_text_key(QStringLiteral("SETTINGS_CHANGE_NAME"));
        _rename->set_font_size(8);
        _rename->set_h_size_flags(SHRINK_CENTER);
        _rename->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(_rename, Palette::NEON_CYAN, false);
        connect(_rename, &engine::Button::pressed, this, &NetizenPicker::_open_rename);
        column->add_child(_rename);
    }

    // An empty control that takes the spare height and so pushes the row of worn items to the
    // bottom of the panel.
    auto* space = new engine::Control(QStringLiteral("Hueco"));
    space->set_mouse_filter(MouseFilter::Ignore);
    space->set_v_size_flags(EXPAND_FILL);
    column->add_child(space);

    auto* row = new engine::HBoxContainer(QStringLiteral("Puestos"));
    row->set_separation(1);
    row->set_alignment(engine::BoxContainer::Align::Center);
    column->add_child(row);
    for (const QString& tab : TABS()) {
        // Emotes are picked for a bar, not worn, so they get no button here and
        // slot_button("emote") returns null.
        if (tab == QLatin1String("emote"))
            continue;
        auto* b = new engine::Button(QString(), QStringLiteral("Puesto_") + tab);
        b->set_custom_minimum_size(SLOT);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(engine::Tr::t(QStringLiteral("NETIZEN_TAB_") + tab.toUpper()));
        connect(b, &engine::Button::pressed, this, [this, tab] { select_tab(tab); });
        row->add_child(b);
        _slot_buttons.insert(tab, b);
    }
    return panel;
}

engine::Control* NetizenPicker::_build_collection_panel() {
    auto* side = new engine::VBoxContainer(QStringLiteral("Coleccion"));
    side->set_separation(4);
    side->set_h_size_flags(EXPAND_FILL);
    side->set_v_size_flags(EXPAND_FILL);

    // The row of tabs in two halves, so that a phone stacks them into two rows.
    _tabs = new engine::HBoxContainer(QStringLiteral("Pestanas"));
    _tabs->set_separation(2);
    side->add_child(_tabs);
    // Words of another language may no longer fit one row.
    connect(_tabs, &engine::Control::minimum_size_changed, this, &NetizenPicker::_arrange);
    // Rounded up, so an odd count puts the extra tab in the first half: seven tabs split into 4
    // and 3, eight into 4 and 4. Rounding down would start a third half for the one left over.
    const qsizetype per_half = (TABS().size() + 1) / 2;
    engine::HBoxContainer* half = nullptr;
    for (qsizetype i = 0; i < TABS().size(); ++i) {
        const QString& tab = TABS()[i];
        if (i % per_half == 0) {
            half = new engine::HBoxContainer(QStringLiteral("Mitad"));
            half->set_separation(2);
            half->set_h_size_flags(EXPAND_FILL);
            _tabs->add_child(half);
        }
        auto* b = new engine::Button(QString(), QStringLiteral("Pestana_") + tab);
        b->set_text_key(QStringLiteral("NETIZEN_TAB_") + tab.toUpper());
        b->set_font_size(8);
        b->set_custom_minimum_size(QSizeF(36, 22));
        b->set_h_size_flags(EXPAND_FILL);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &engine::Button::pressed, this, [this, tab] { select_tab(tab); });
        half->add_child(b);
        _tab_buttons.insert(tab, b);
    }

    auto* panel = new engine::PanelContainer(QStringLiteral("PanelColeccion"));
    panel->add_stylebox_override("panel", Palette::neon_box(COLOR()));
    panel->set_v_size_flags(EXPAND_FILL);
    side->add_child(panel);
    auto* column = new engine::VBoxContainer(QStringLiteral("ColumnaColeccion"));
    column->set_separation(4);
    panel->add_child(column);

    auto* line = new engine::HBoxContainer(QStringLiteral("Linea"));
    line->set_separation(6);
    column->add_child(line);
    _count = LobbyUi::label(QString(), 9, Palette::TEXT_DIM);
    _count->set_name(QStringLiteral("Cuenta"));
    line->add_child(_count);
    _worn = LobbyUi::label(QString(), 11, Palette::TEXT, Label::HAlign::Right);
    _worn->set_name(QStringLiteral("Puesto"));
    // The ellipsis and the small minimum width let a long item name be cut instead of widening the
    // panel.
    _worn->set_ellipsis(true);
    _worn->set_h_size_flags(EXPAND_FILL);
    _worn->set_custom_minimum_size(QSizeF(40, 0));
    line->add_child(_worn);

    auto* scroll = new engine::ScrollContainer(QStringLiteral("Desliza"));
    scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    scroll->set_v_size_flags(EXPAND_FILL);
    column->add_child(scroll);
    // Centred across, from the top down.
    auto* centre = new engine::HBoxContainer(QStringLiteral("CentroRejilla"));
    centre->set_alignment(engine::BoxContainer::Align::Center);
    centre->set_h_size_flags(EXPAND_FILL);
    centre->set_mouse_filter(MouseFilter::Ignore);
    scroll->add_child(centre);
    // Seven is only a starting value; _arrange() and _refresh() set the columns that fit. Both
    // separations are 4, and the horizontal one is repeated as `gap` in _grid_columns(), so change
    // them together.
    _grid = new engine::GridContainer(7, QStringLiteral("Rejilla"));
    _grid->add_constant_override("h_separation", 4);
    _grid->add_constant_override("v_separation", 4);
    _grid->set_mouse_filter(MouseFilter::Ignore);
    _grid->set_v_size_flags(SHRINK_BEGIN);
    centre->add_child(_grid);
    return side;
}

void NetizenPicker::_open_rename() {
    if (_closing)
        return;
    NetizenNameDialog* dialog = NetizenNameDialog::open_on(this, false);
    _rename_dialog = dialog;
    connect(dialog, &NetizenNameDialog::name_saved, this, [this](const QString& name) {
        if (_name)
            _name->set_text(name);
        // The tiles of the name tab are drawn with the player's name, so they have to be made
        // again after a rename.
        _refresh();
    });
}

// Marks the locker as closing before anything else, so a second call, a late press or another
// Escape does nothing and the look is not sent twice.
void NetizenPicker::close(const QString& then) {
    if (_closing)
        return;
    _closing = true;
    Session* session = _session();
    if (session) {
        // Compares values, not actions: switching the colour and switching it back sends nothing.
        // When one part differs, the whole look goes out together with all the slots.
        if (_color != _start_color || _accessory != _start_accessory || _slots != _start_slots)
            session->set_netizen(NetizenArt::netizen(_color, _accessory), _slots);
        if (_emotes != _start_emotes)
            session->set_favorite_emotes(_emotes);
    }
    // The session was fetched before this because _session() needs the tree; from here on only
    // locals and the argument are used. The screen changes last, after the look has been handed
    // over.
    release();
    if (!then.isEmpty() && session && session->screen_host())
        session->screen_host()->change_to(then);
}
