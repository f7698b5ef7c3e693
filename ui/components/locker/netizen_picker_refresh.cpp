/*
 * Draws the locker's changing parts from the working look, the emote list and the current tab.
 * Switching tabs or choosing an item updates those fields and then calls _refresh(), which makes
 * all the tiles anew and repaints the preview, the worn items, the tab buttons and the marks.
 * Picking an emote is lighter: it alters the list and updates only the marks and the line of text.
 * Saving is left to close().
 */
#include "ui/components/locker/netizen_picker.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/locker/locker_choices.h"
#include "ui/components/locker/locker_stage.h"
#include "ui/components/locker/locker_tile.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"

using engine::Label;

namespace {
// Items of these tabs are previewed in form 1 of the stage and those of BODY_TABS in form 0; a tab
// in neither list keeps the form on show.
const QStringList BUST_TABS = {"marco", "pose", "fondo"};
const QStringList BODY_TABS = {"color", "accesorio"};

IconGlyph* glyph(const QString& icon, const QColor& color, int side) {
    auto* g = new IconGlyph(icon, color);
    g->set_custom_minimum_size(QSizeF(side, side));
    g->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return g;
}
} // namespace

QList<LockerTile*> NetizenPicker::tiles() const {
    QList<LockerTile*> out;
    // The list holds QPointers, so a tile destroyed in the meantime is skipped rather than
    // returned as a dangling pointer.
    for (const QPointer<LockerTile>& t : _tiles)
        if (t)
            out << t;
    return out;
}

// Unknown tab names and calls made while closing are ignored. The form on show is read from the
// stage first, then overridden if the tab asks for one: going from "marco" to "mascota" keeps the
// form, while going on to "color" returns to 0.
void NetizenPicker::select_tab(const QString& tab) {
    if (!TABS().contains(tab) || _closing)
        return;
    _form = _stage ? _stage->shown_form() : _form;
    if (BUST_TABS.contains(tab))
        _form = 1;
    else if (BODY_TABS.contains(tab))
        _form = 0;
    _tab = tab;
    // The second argument says that _form is already decided; without it _paint_stage() would
    // overwrite it with the form still on show.
    _refresh(false, true);
}

QStringList NetizenPicker::_choices() const {
    return LockerChoices::choices(_tab, _session());
}

QString NetizenPicker::_chosen(const QString& tab) const {
    return LockerChoices::chosen(tab, _color, _accessory, _slots);
}

void NetizenPicker::_clear_grid() {
    // childItems() returns a list of its own, so detaching items inside the loop does not disturb
    // the iteration.
    for (QGraphicsItem* item : _grid->childItems()) {
        auto* c = dynamic_cast<engine::Control*>(item);
        if (!c)
            continue;
        // Hidden and detached before being released, so the old tiles are out of the grid by the
        // time new ones are added. The tile whose press led here can be among them.
        c->hide();
        c->setParentItem(nullptr);
        c->release();
    }
    _tiles.clear();
    _get_more = nullptr;
}

// Does nothing until the grid is built. All the tiles are made again, not just the changed ones,
// because many pictures show the item on the look being worn: a new colour alters each accessory's
// picture too.
void NetizenPicker::_refresh(bool sparkle, bool form_given) {
    if (!_grid)
        return;
    _clear_grid();
    _grid->set_columns(_grid_columns());
    const QStringList ids = _choices();
    for (const QString& id : ids) {
        LockerTile* tile = _make_tile(id);
        _grid->add_child(tile);
        _tiles << tile;
    }
    Session* session = _session();
    // The shop tile comes after the owned items and is left out without a session, inside a room
    // or when sales are hidden; _get_more then stays null from _clear_grid().
    if (session && !session->room().in_room() && !session->sales_hidden()) {
        _get_more = _make_get_more();
        _grid->add_child(_get_more);
    }
    // An empty id is the choice of wearing nothing: it gets a tile but is not counted as owned, so
    // one empty id and two items show three tiles and a count of 2.
    const int owned =
        int(std::count_if(ids.begin(), ids.end(), [](const QString& id) { return !id.isEmpty(); }));
    // By key, so that the line follows a change of language while the locker shows.
    _count->set_text_key(QStringLiteral("LOCKER_OWNED"),
                         {{QStringLiteral("tienes"), owned},
                          {QStringLiteral("total"), LockerChoices::total(_tab)}});
    _paint_stage(sparkle, form_given);
    CosmeticArt::decorate_name(_name, Cosmetics::value(_slots.value("nombre").toString()));
    _paint_slots();
    _style_tabs();
    // Marking needs the new tiles in _tiles, so it comes after the loop that makes them.
    _mark_tiles();
    _show_worn();
}

// The result goes to a LockerTile, which owns it. For an empty id, the pose tab shows the plain
// portrait and the others a dimmed cross. A colour is drawn with the current accessory and an
// accessory on the current colour, while a frame, pose or background is added to the look as a
// suffix of the form "|kind=value".
engine::Control* NetizenPicker::_picture(const QString& id) const {
    const QString base = NetizenArt::netizen(_color, _accessory);
    if (id.isEmpty()) {
        if (_tab == QLatin1String("pose"))
            return NetizenArt::portrait_box(base);
        IconGlyph* cross = glyph(QStringLiteral("cruz"), Palette::TEXT_DIM, 12);
        cross->setOpacity(0.6);
        return cross;
    }
    const QString kind = Cosmetics::kind(id);
    const QString value = Cosmetics::value(id);
    if (kind == QLatin1String("color"))
        return NetizenArt::portrait_box(NetizenArt::netizen(value, _accessory));
    if (kind == QLatin1String("accesorio"))
        return NetizenArt::portrait_box(NetizenArt::netizen(_color, value));
    if (BUST_TABS.contains(kind))
        return NetizenArt::portrait_box(base + QStringLiteral("|%1=%2").arg(kind, value));
    if (kind == QLatin1String("nombre")) {
        Session* session = _session();
        Label* name = LobbyUi::plain_label(session ? session->settings().player_name : QString(),
                                           12, Palette::TEXT, Label::HAlign::Center);
        name->set_theme_type_variation(QStringLiteral("Titulo"));
        // The name tile is 96 wide, so 88 leaves 4 on each side; a longer name is cut with an
        // ellipsis.
        name->set_custom_minimum_size(QSizeF(88, 0));
        name->set_ellipsis(true);
        CosmeticArt::decorate_name(name, value);
        return name;
    }
    return CosmeticArt::thumbnail(id);
}

LockerTile* NetizenPicker::_make_tile(const QString& id) {
    const bool names = _tab == QLatin1String("nombre");
    auto* tile = new LockerTile(id, LockerChoices::accent(_tab, id), _picture(id),
                                LockerChoices::league_of(id), names ? NAME_TILE : TILE);
    tile->setToolTip(LockerChoices::worn_name(_tab, id));
    const bool emote = _tab == QLatin1String("emote");
    // The id and the kind of action are captured by value, so a press acts for the tab the tile
    // was made for.
    connect(tile, &engine::Button::pressed, this, [this, id, emote] {
        if (emote)
            _toggle_emote(id);
        else
            _choose(id);
    });
    return tile;
}

engine::Button* NetizenPicker::_make_get_more() {
    const QSizeF size = _tab == QLatin1String("nombre") ? NAME_TILE : TILE;
    auto* b = new engine::Button(QString(), QStringLiteral("ConseguirMas"));
    b->set_custom_minimum_size(size);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(engine::Tr::t(QStringLiteral("LOCKER_GET_MORE")));
    const QColor fill = LockerTile::fill_toward(Palette::NEON_MAGENTA, 0.08);
    auto normal = Palette::neon_box(Palette::NEON_MAGENTA, fill, 1, 0);
    auto lit = Palette::neon_box(Palette::NEON_MAGENTA, fill, 2, 6);
    b->add_stylebox_override("normal", normal);
    b->add_stylebox_override("hover", lit);
    b->add_stylebox_override("pressed", lit);
    b->add_stylebox_override("hover_pressed", lit);

    auto* column = new engine::VBoxContainer(QStringLiteral("Contenido"));
    column->set_separation(1);
    column->set_alignment(engine::BoxContainer::Align::Center);
    column->set_mouse_filter(MouseFilter::Ignore);
    b->add_child(column);
    column->set_full_rect();
    IconGlyph* plus = glyph(QStringLiteral("mas"), Palette::NEON_MAGENTA, 12);
    plus->set_h_size_flags(SHRINK_CENTER);
    column->add_child(plus);
    Label* text =
        LobbyUi::label(QStringLiteral("LOCKER_GET_MORE"), 8,
                       Palette::lightened(Palette::NEON_MAGENTA, 0.3), Label::HAlign::Center);
    text->set_name(QStringLiteral("Texto"));
    text->set_autowrap(true);
    column->add_child(text);
    // Leaves through close(), so pending changes are sent before the shop opens.
    connect(b, &engine::Button::pressed, this,
            [this] { close(QString::fromLatin1(Screens::SHOP)); });
    return b;
}

void NetizenPicker::_choose(const QString& id) {
    if (_closing)
        return;
    if (id == _chosen(_tab)) {
        _mark_tiles(); // the toggle flipped itself; put the marks back
        return;
    }
    // The colour and the accessory are stored as bare values, but a slot keeps the full id, with
    // an empty string for nothing. Readers of _slots therefore pass it through Cosmetics::value()
    // when they need the value alone.
    const QString value = Cosmetics::value(id);
    if (_tab == QLatin1String("color"))
        _color = value;
    else if (_tab == QLatin1String("accesorio"))
        _accessory = id.isEmpty() ? QString() : value;
    else
        _slots.insert(_tab, id);
    // Keeps the form on show, except that a real frame, pose or background switches to form 1;
    // taking one off does not.
    _form = _stage->shown_form();
    if (!id.isEmpty() && BUST_TABS.contains(_tab))
        _form = 1;
    _play(QStringLiteral("click"));
    _refresh(true, true);
}

void NetizenPicker::_toggle_emote(const QString& id) {
    if (_closing)
        return;
    // Puts back the ordinary count in case the previous press left the red message about a full
    // bar.
    _show_worn();
    const int at = int(_emotes.indexOf(id));
    if (at >= 0) {
        // The last emote cannot be removed: the press plays the error sound and the list stays as
        // it was. The pressed tile still needs _mark_tiles() below to get its mark back.
        if (_emotes.size() > 1) {
            _emotes.removeAt(at);
            _play(QStringLiteral("click"));
        } else {
            _play(QStringLiteral("error"));
        }
    } else if (_emotes.size() < Session::EMOTE_BAR) {
        // Added at the end, so order records the picking: from A, B, dropping A and picking it
        // again gives B, A, which close() sees as a change.
        _emotes << id;
        _play(QStringLiteral("click"));
    } else {
        _play(QStringLiteral("error"));
        _worn->set_text_with([=, this] {
            return engine::Tr::t(QStringLiteral("LOCKER_EMOTES_FULL"),
                                 {{QStringLiteral("max"), Session::EMOTE_BAR}});
        });
        _worn->set_font_color(Palette::RED);
        _mark_tiles();
        // Returns before the final _show_worn(), which would replace the message at once.
        return;
    }
    _mark_tiles();
    _show_worn();
}

// Several tiles can be marked on the emote tab; elsewhere the mark goes to the tile whose id
// equals the chosen one, and an empty choice marks the tile with the empty id.
void NetizenPicker::_mark_tiles() {
    const bool emote = _tab == QLatin1String("emote");
    const QString chosen = emote ? QString() : _chosen(_tab);
    for (LockerTile* tile : tiles())
        tile->set_selected(emote ? _emotes.contains(tile->id()) : tile->id() == chosen);
}

void NetizenPicker::_show_worn() {
    if (_tab == QLatin1String("emote")) {
        _worn->set_text_with([=, this] {
            return engine::Tr::t(QStringLiteral("LOCKER_EMOTES_PICKED"),
                                 {{QStringLiteral("n"), int(_emotes.size())},
                                  {QStringLiteral("max"), Session::EMOTE_BAR}});
        });
        _worn->set_font_color(Palette::YELLOW);
        return;
    }
    const QString id = _chosen(_tab);
    _worn->set_text_with([tab = _tab, id] { return LockerChoices::worn_name(tab, id); });
    _worn->set_font_color(id.isEmpty() ? Palette::TEXT_DIM
                                       : Palette::lightened(LockerChoices::accent(_tab, id), 0.3));
}

void NetizenPicker::_paint_stage(bool sparkle, bool form_given) {
    // Takes over the form the stage is showing, so a repaint after a resize or a rename does not
    // switch the preview.
    if (!form_given)
        _form = _stage->shown_form();
    LockerStage::Look look;
    look.color = _color;
    look.body = NetizenArt::netizen(_color, _accessory);
    // The worn frame and background appear on the bust only in their own two tabs; in the others
    // it shows just the pose.
    look.framed = _tab == QLatin1String("marco") || _tab == QLatin1String("fondo");
    look.bust = LockerChoices::look(_color, _accessory, _slots,
                                    look.framed ? QStringList{"pose", "marco", "fondo"}
                                                : QStringList{"pose"});
    look.pet = Cosmetics::value(_slots.value("mascota").toString());
    _stage->paint(look, _form, sparkle);
}

// Only the tabs whose look changes are styled again: each new style re-measures the screen.
void NetizenPicker::_style_tabs() {
    if (_styled_tab == _tab)
        return;
    for (const QString& tab : TABS()) {
        // On the first run _styled_tab is null and every tab button is styled. After that only the
        // tab being left and the one being entered are: from "color" to "pose", those two.
        engine::Button* b = _tab_buttons.value(tab);
        if (!b || (!_styled_tab.isNull() && tab != _tab && tab != _styled_tab))
            continue;
        if (tab == _tab)
            LobbyUi::neon_button(b, Palette::YELLOW, true);
        else
            LobbyUi::neon_button(b, Palette::NEON_CYAN, false);
        LobbyUi::pad_sides(b, TAB_SIDE);
    }
    _styled_tab = _tab;
}
