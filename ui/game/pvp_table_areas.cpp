// The duel table's three areas: the rival strip, the arena and the player's own area, rebuilt
// from the last snapshot at every redraw.
#include "ui/game/pvp_table.h"

#include "core/pvp_match.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/card_view.h"
#include "ui/components/report_dialog.h"
#include "ui/components/touch_button.h"
#include "ui/game/pvp_battle.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/tap.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <cmath>

using engine::Control;

namespace {
// U+2212 is the typographic minus, not the keyboard hyphen; _damage_chip puts it before the
// amount, so a loss of 7 reads as a proper negative number.
const QChar MINUS(0x2212);
const QColor DARK_FILL = QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f);

// Stacks children with a separation of 2, placed along the column by the given alignment. The box
// ignores the mouse, so this purely structural layer does not take presses meant for the controls
// around it.
engine::VBoxContainer* column(const QString& name, engine::BoxContainer::Align align) {
    auto* c = new engine::VBoxContainer(name);
    c->set_alignment(align);
    c->set_mouse_filter(Control::MouseFilter::Ignore);
    c->set_separation(2);
    return c;
}

// The horizontal counterpart of column(). A negative separation is allowed: _draw_rival passes -6
// so that the rival's card backs overlap like a held hand.
engine::HBoxContainer* row(const QString& name, int separation = 4) {
    auto* r = new engine::HBoxContainer(name);
    r->set_separation(separation);
    r->set_mouse_filter(Control::MouseFilter::Ignore);
    return r;
}

// The tween lives on the table: the face is not in the tree yet.
void flip_in(Control* table, Control* face, double delay) {
    // The pivot is half the current size, so the caller must size the face first; with a size of
    // zero the card would unfold from its left edge instead of its middle. The width scale starts
    // at 0, which keeps the face invisible until the delay has passed, then grows to 1 in 0.22 s
    // with a slight overshoot.
    face->set_pivot(QPointF(face->size().width() / 2, face->size().height() / 2));
    face->set_scale_xy(QPointF(0.0, 1.0));
    engine::Tween* tw = table->create_tween();
    tw->tween_interval(delay);
    tw->tween_property(face, "scale_xy", QPointF(1.0, 1.0), 0.22)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
}
} // namespace

// The limit itself counts as wide: 599 is narrow, 600 is not. The rival strip, the hand's place
// and size, the slot widths and the layout of the reveal all ask this method, so they have to be
// redrawn together when the answer changes.
bool PvpTable::narrow() const {
    return size().width() < NARROW_TABLE;
}

// On a narrow screen the hand leaves the own row for a row of its own below it.
bool PvpTable::_place_hand() {
    // The row's two possible homes are found by climbing from the own panel: its parent is the
    // zone beside it, and the zone's parent is the outer column. Before the tree is built there is
    // no panel, the climb yields null and nothing moves.
    auto* zone = _own_panel ? dynamic_cast<Control*>(_own_panel->parentObject()) : nullptr;
    auto* column = zone ? dynamic_cast<Control*>(zone->parentObject()) : nullptr;
    if (!column)
        return false;
    const bool below = narrow();
    // Compares where the row should be with where it is. When both agree the method returns false,
    // so repeated resizes on the same side of the limit neither move the row nor cause a redraw.
    if (below == (_hand_row->parentObject() == column))
        return false;
    if (below) {
        column->add_child(_hand_row);
    } else {
        zone->add_child(_hand_row);
        // add_child puts the row last in the zone, so it is moved back to index 1, the place it
        // holds in the wide layout.
        zone->move_child(_hand_row, 1);
    }
    return true;
}

// Scales the own area with the width of the table. The growth is measured from 640 and stops at
// 840, so extra runs from 0 to 200. At 740 it is 100: cards get round(46 + 8) = 54 by round(75.1)
// = 75, the action column 181 and the action buttons a height of 53. At 640 or less the cards keep
// their base size of 46 by 64.
void PvpTable::_fit_sizes() {
    // The row has to be in its place before the sizes are compared, because a move alone, with the
    // card size unchanged, also needs a redraw.
    const bool moved = _place_hand();
    const double extra = std::clamp(size().width() - 640.0, 0.0, 200.0);
    const double w = std::round(46 + 0.08 * extra);
    const QSizeF hand(w, std::round(w * 64.0 / 46.0));
    if (_actions)
        _actions->set_custom_minimum_size(QSizeF(std::round(156 + 0.25 * extra), 0));
    for (engine::Button* b : std::as_const(_action_buttons)) {
        b->set_custom_minimum_size(QSizeF(50, std::round(48 + 0.05 * extra)));
        b->set_font_size(extra < 60 ? 8 : 9);
    }
    if (_confirm)
        _confirm->set_custom_minimum_size(QSizeF(0, std::round(30 + 0.03 * extra)));
    // Rebuilding everything is costly during a resize, so it happens only when the rounded card
    // size changed or the hand changed rows. The natural size is the upper limit _fitted_hand
    // works with; it is stored even before the first snapshot, when there is nothing to redraw
    // yet.
    if (hand != _hand_natural || moved) {
        _hand_natural = hand;
        _hand_size = hand;
        if (!_state.isEmpty())
            _redraw_all();
    }
}

// The hand's cards, the special and the wildcard at their size for the screen, smaller when
// the row has less room than that.
QSizeF PvpTable::_fitted_hand(int cards) const {
    // Two places are added to the cards for the special and the wildcard, which share the row even
    // when they are used up. In the wide layout the own panel and the action column stand beside
    // the hand, so their minimum widths come off the room as well.
    const int places = cards + 2;
    const int gap = narrow() ? 2 : 4;
    double room = size().width() - 12 - 2 - (places + 1) * gap;
    if (!narrow())
        room -= _own_panel->minimum_size().width() + _actions->minimum_size().width() + 12;
    // Each place is 8 wider than its card, hence the subtraction. With a table 360 wide and five
    // cards there are 7 places: room is 360 - 12 - 2 - 16 = 330, floor(330 / 7) = 47, less 8 gives
    // 39, and the height becomes round(54.3) = 54. The width never drops below 32, so a very full
    // hand can still ask for more than the room.
    const double w = std::clamp(std::floor(room / places) - 8, 32.0, _hand_natural.width());
    if (w >= _hand_natural.width())
        return _hand_natural;
    return QSizeF(w, std::round(w * CARD_SIZE.height() / CARD_SIZE.width()));
}

// ---- card pictures ----

Control* PvpTable::_face(const QJsonObject& record, const QSizeF& size) const {
    // An empty size stands for the current hand size, so a call that relies on it has to come
    // after _draw_hand has set _hand_size.
    auto* card = new CardView(QStringLiteral("Carta"));
    card->damage = true;
    card->set_custom_minimum_size(size.isEmpty() ? _hand_size : size);
    card->show_card(record);
    return card;
}

// Two faces only: "av" gives the shield and anything else gives the "roba" face. The arena passes
// "roba" itself for a move whose kind is "roba_rival".
Control* PvpTable::_move_face(const QString& kind, const QSizeF& size) const {
    auto* card = new CardView(QStringLiteral("CartaJugada"));
    card->set_custom_minimum_size(size);
    const bool shield = kind == QLatin1String("av");
    card->show_move(engine::Tr::t(shield ? QStringLiteral("PVP_ACTION_AV")
                                         : QStringLiteral("PVP_ACTION_ROBA_MAZO")),
                    ACTION().value(shield ? QStringLiteral("av") : QStringLiteral("roba")),
                    shield ? QStringLiteral("av") : QStringLiteral("roba"));
    return card;
}

// The special is known to the table only by its name, so a minimal card record is made up for
// CardView: the name fills both "malware" and "legendaria", with no vector and a value of 0. The
// caption is blanked after show_card, since that call works from the name in the record.
Control* PvpTable::_special_face(const QString& name, const QSizeF& size) const {
    auto* card = new CardView(QStringLiteral("CartaEspecial"));
    card->set_custom_minimum_size(size);
    card->show_card(QJsonObject{{"malware", name}, {"vector", QString()}, {"valor", 0},
                                {"legendaria", name}});
    card->set_caption(QString());
    return card;
}

// Without a name the face shows the general word for a wildcard, but the empty name is still what
// goes to show_move as its last argument.
Control* PvpTable::_wild_face(const QString& name, const QSizeF& size) const {
    auto* card = new CardView(QStringLiteral("CartaComodin"));
    card->set_custom_minimum_size(size);
    card->show_move(name.isEmpty() ? engine::Tr::t(QStringLiteral("PVP_WILDCARD")) : name,
                    ACTION().value(QStringLiteral("comodin")), name);
    return card;
}

// Stands in an arena slot when there is no card to show, such as a rival who has not confirmed or
// an attack with no card chosen. The fill is a darkened, nearly opaque version of the glyph's own
// colour, so one colour argument sets the whole box.
Control* PvpTable::_icon_box(const QString& glyph, const QColor& color, const QSizeF& size) const {
    auto* box = new engine::PanelContainer(QStringLiteral("Icono"));
    QColor fill = Palette::darkened(color, 0.85);
    fill.setAlphaF(0.95);
    box->add_stylebox_override(QStringLiteral("panel"), Palette::neon_box(color, fill, 2, 10));
    box->set_custom_minimum_size(size);
    box->set_mouse_filter(MouseFilter::Ignore);
    auto* centre = new engine::CenterContainer;
    centre->set_mouse_filter(MouseFilter::Ignore);
    box->add_child(centre);
    centre->add_child(LobbyUi::glyph(glyph, color, 34));
    return box;
}

Control* PvpTable::_back(const QSizeF& size) const {
    auto* back = new engine::TextureRect(
        engine::ResourceLoader::image(QStringLiteral(":/assets/arte/cartas/carta_dorso.png")),
        QStringLiteral("Dorso"));
    back->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    back->set_expand(true);
    back->set_smooth(false);
    back->set_mouse_filter(MouseFilter::Ignore);
    back->set_custom_minimum_size(size);
    return back;
}

// Takes the place of a spent special or wildcard at the same _hand_size as a live card, so the row
// keeps its width and its other cards do not shift when one is used.
Control* PvpTable::_used_box(const QString& name) const {
    auto* box = new engine::PanelContainer(name);
    QColor edge = Palette::TEXT_DIM;
    edge.setAlphaF(0.4);
    box->add_stylebox_override(QStringLiteral("panel"),
                               Palette::neon_box(edge, QColor::fromRgbF(0.03f, 0.03f, 0.08f, 0.6f), 1, 0));
    box->set_custom_minimum_size(_hand_size);
    box->set_mouse_filter(MouseFilter::Ignore);
    auto* centre = new engine::CenterContainer;
    centre->set_mouse_filter(MouseFilter::Ignore);
    box->add_child(centre);
    centre->add_child(LobbyUi::label(QStringLiteral("PVP_USED"), 8, Palette::TEXT_DIM,
                                     engine::Label::HAlign::Center));
    return box;
}

// Wraps a card so that it can be marked without changing its size. An invalid colour means no
// mark, and a blank style box then replaces the panel's themed one. The holder aligns its content
// to the bottom, so the gap of 6 under a raised card, plus the column's separation of 2, lifts it
// above its neighbours.
Control* PvpTable::_framed(Control* content, const QColor& color, bool raised) {
    auto* holder = column(QStringLiteral("Soporte"), engine::BoxContainer::Align::End);
    auto* frame = new engine::PanelContainer(QStringLiteral("Marco"));
    frame->set_mouse_filter(MouseFilter::Ignore);
    if (color.isValid()) {
        auto box = Palette::neon_box(color, QColor(0, 0, 0, 0), 2, 10);
        box->draw_center = false;
        box->expand_margins = QMarginsF(2, 2, 2, 2);
        frame->add_stylebox_override(QStringLiteral("panel"), box);
    } else {
        frame->add_stylebox_override(QStringLiteral("panel"), std::make_shared<engine::StyleBox>());
    }
    frame->add_child(content);
    holder->add_child(frame);
    if (raised)
        holder->add_child(_gap(0, 6));
    return holder;
}

// ---- the rival strip ----

void PvpTable::_draw_rival() {
    _clear(_rival_holder);
    const int rival = _rival();
    const QJsonObject player = _state.value(wire::key::PLAYERS).toArray().at(rival).toObject();
    auto* strip = new engine::PanelContainer(QStringLiteral("Ficha"));
    strip->add_stylebox_override(QStringLiteral("panel"), Palette::neon_box(RIVAL_PANEL_COLOR, DARK_FILL, 2, 6));
    _pad(strip, 6, 4, 6, 4);
    _rival_holder->add_child(strip);
    engine::HBoxContainer* line = row(QStringLiteral("Fila"), 8);
    // A narrow screen puts the rival's vector and state on a second line.
    engine::HBoxContainer* tail = line;
    if (narrow()) {
        engine::VBoxContainer* lines = column(QStringLiteral("Filas"), engine::BoxContainer::Align::Center);
        strip->add_child(lines);
        lines->add_child(line);
        tail = row(QStringLiteral("Fila2"), 8);
        lines->add_child(tail);
    } else {
        strip->add_child(line);
    }
    line->add_child(NetizenArt::portrait_box(_look(rival, QStringLiteral("rojo"))));

    engine::VBoxContainer* who = column(QStringLiteral("Quien"), engine::BoxContainer::Align::Center);
    engine::HBoxContainer* name_row = row(QStringLiteral("FilaNombre"));
    engine::Label* name = LobbyUi::plain_label(_name(rival), 11);
    name->setObjectName(QStringLiteral("NombreRival"));
    LobbyUi::fit_text(name, RIVAL_NAME_MAX);
    name_row->add_child(name);
    TouchButton* flag = ReportDialog::flag_button(QStringLiteral("ReportarRival"));
    flag->set_custom_minimum_size(QSizeF(18, 14));
    // The name and colour are looked up at the press and not when the strip is drawn, so the
    // report carries what the table knows at that moment.
    connect(flag, &engine::Button::pressed, this, [this] {
        ReportDialog::open_on(this, {{"nombre", _name(_rival())}, {"color", _look(_rival())}});
    });
    name_row->add_child(flag);
    who->add_child(name_row);
    who->add_child(_resistance_row(_state.value("resistencia_rival").toInt(), RIVAL_PANEL_COLOR,
                                   QStringLiteral("ResistenciaRival")));
    line->add_child(who);

    // The rival's cards: face up while the own Clipper shows them.
    const QJsonArray faces = _state.contains("clipper_rondas") ? _state.value("mano_rival").toArray()
                                                               : QJsonArray();
    const bool peeking = !faces.isEmpty();
    const int round = _state.value(wire::key::ROUND).toInt();
    // The cards turn over once a round: the first redraw with open faces in round 3 stores 3, and
    // later redraws in that round show the faces at once. With reduced motion nothing flips and
    // the round is not recorded.
    const bool flip = peeking && round != _peek_flipped && !Motion::reduced;
    if (flip)
        _peek_flipped = round;
    // While the player picks a card to take, the backs are spread with a separation of 2 so that
    // each can be pressed; otherwise face-down cards overlap by 6.
    const bool picking = _choice.mode == QLatin1String("roba_rival");
    engine::HBoxContainer* cards = row(QStringLiteral("CartasRival"), peeking || picking ? 2 : -6);
    int count = _state.value("cartas_rival").toInt();
    // In phase 1 of a swap the old card has gone and the new one has not arrived, so one card
    // fewer is drawn than the snapshot counts. The max keeps a count of 0 from turning negative.
    if (_swap.contains(rival) && _swap.value(rival).phase == 1)
        count = std::max(0, count - 1);
    for (int i = 0; i < count; ++i) {
        auto* b = new engine::Button(QString(), QStringLiteral("BocaAbajo%1").arg(i));
        b->set_flat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->set_custom_minimum_size(peeking ? PEEK_CARD : QSizeF(20, 28));
        // The buttons exist at all times but react only when the move being composed is
        // "roba_rival" and the player may still choose. The ring of the picked card is set for the
        // disabled state too, so it stays visible after the choice is locked.
        b->set_disabled(!(picking && can_choose()));
        if (picking && _choice.position == i) {
            auto box = Palette::neon_box(ACTION().value("roba"), QColor(0, 0, 0, 0), 2, 6);
            box->draw_center = false;
            for (const char* st : {"normal", "hover", "pressed", "disabled"})
                b->add_stylebox_override(st, box);
        }
        Control* face = nullptr;
        // The count and the list of faces are separate fields of the snapshot. If there are fewer
        // faces than cards, the remaining cards are drawn as backs and nothing is read past the
        // end of the list.
        if (i < faces.size()) {
            face = _face(faces.at(i).toObject(), PEEK_CARD);
            face->setObjectName(QStringLiteral("Frente%1").arg(i));
        } else {
            face = _back(QSizeF(20, 28));
        }
        // The face lies on top of the button, so it must ignore the mouse or it would take the
        // press. Its size is set by hand here because flip_in computes the pivot from it.
        face->set_mouse_filter(MouseFilter::Ignore);
        face->set_size(face->custom_minimum_size());
        b->add_child(face);
        if (flip && i < faces.size())
            flip_in(this, face, 0.08 * i);
        connect(b, &engine::Button::pressed, this, [this, i] { press_face_down(i); });
        cards->add_child(b);
    }
    line->add_child(cards);
    if (_state.value("rival_tiene_especial").toBool()) {
        auto* special = new engine::PanelContainer(QStringLiteral("EspecialRival"));
        special->add_stylebox_override(QStringLiteral("panel"), Palette::neon_box(Palette::GOLD, DARK_FILL, 2, 6));
        _pad(special, 2, 2, 2, 2);
        special->add_child(_back(QSizeF(20, 28)));
        // The panel has to stop the mouse to receive taps at all. The toast repeats the tooltip's
        // text for touch screens, where nothing can hover.
        special->set_mouse_filter(MouseFilter::Stop);
        special->setToolTip(engine::Tr::t(QStringLiteral("PVP_RIVAL_HAS_SPECIAL")));
        Tap::connect_tap(special, [this] { _toast(engine::Tr::t(QStringLiteral("PVP_RIVAL_HAS_SPECIAL")), Palette::GOLD); });
        line->add_child(special);
    }

    // The rival's vector, once a snapshot showed it, stays known.
    const QString vector = _state.value("vector_rival").toString();
    if (!vector.isEmpty())
        _known_rival_vector = vector;
    engine::VBoxContainer* hidden = column(QStringLiteral("NoSeSabe"), engine::BoxContainer::Align::Center);
    hidden->set_custom_minimum_size(QSizeF(HIDDEN_WIDTH, 0));
    const bool known = !_known_rival_vector.isEmpty();
    // The heading is shown only while the vector is unknown, together with the padlock and the
    // question marks; once it is known, the icon and the name speak for themselves.
    if (!known) {
        engine::Label* title = LobbyUi::label(QStringLiteral("PVP_RIVAL_VECTOR_TITLE"), 8, Palette::TEXT_DIM);
        title->setObjectName(QStringLiteral("TituloVectorRival"));
        hidden->add_child(title);
    }
    engine::HBoxContainer* vrow = row(QStringLiteral("FilaVector"));
    const QColor vcolor = known ? Palette::vector_color(_known_rival_vector) : Palette::TEXT_DIM;
    IconGlyph* icon = LobbyUi::glyph(known ? Palette::vector_icon(_known_rival_vector)
                                           : QStringLiteral("candado"),
                                     vcolor, 16);
    icon->setObjectName(QStringLiteral("IconoVectorRival"));
    vrow->add_child(icon);
    engine::Label* vlabel = LobbyUi::plain_label(
        known ? engine::Tr::t(Palette::vector_key(_known_rival_vector)).toUpper() : QStringLiteral("???"),
        9, vcolor);
    vlabel->setObjectName(QStringLiteral("VectorRival"));
    vlabel->set_autowrap(true);
    // A wrapping label needs a fixed width to break its lines against. The icon's 16, the row's
    // separation of 4 and these 148 add up to HIDDEN_WIDTH, 168.
    vlabel->set_custom_minimum_size(QSizeF(148, 0));
    vrow->add_child(vlabel);
    hidden->add_child(vrow);
    tail->add_child(hidden);

    if (_state.value(wire::key::PHASE).toString() == QLatin1String("choosing")) {
        QString text;
        QColor color = Palette::TEXT_DIM;
        // A snapshot without the connected field counts the rival as connected. The number of
        // rounds left is held at 1 or more, so the pill never announces zero or a negative number
        // while the duel is still in its choosing phase.
        if (!player.value(wire::key::CONNECTED).toBool(true)) {
            const int left = std::max(1, PvpMatch::DISCONNECT_ROUNDS - player.value(wire::key::ABSENT_ROUNDS).toInt());
            text = engine::Tr::t(QStringLiteral("PVP_RIVAL_OFFLINE_LEFT"), {{"n", left}});
            color = Palette::RED;
        } else {
            text = engine::Tr::t(player.value("confirmo").toBool() ? QStringLiteral("PVP_RIVAL_READY")
                                                                  : QStringLiteral("PVP_RIVAL_THINKING"));
        }
        Control* pill = _pill(QStringLiteral("EstadoRival"), text, color, 9);
        tail->add_child(pill);
    }
    // Keeps the parts of each line at their own height, centred, instead of stretched to the
    // tallest one. On a wide table both entries are the same box, and setting the flag twice
    // changes nothing.
    for (engine::HBoxContainer* r : {line, tail})
        for (QGraphicsItem* item : r->childItems())
            if (auto* c = dynamic_cast<Control*>(item->toGraphicsObject()))
                c->set_v_size_flags(SHRINK_CENTER);
}

// ---- the arena ----

void PvpTable::_draw_arena() {
    if (_state.isEmpty())
        return;
    _clear(_arena_row);
    engine::VBoxContainer* deck = column(QStringLiteral("ColumnaMazo"), engine::BoxContainer::Align::Center);
    deck->set_custom_minimum_size(QSizeF(DECK_SIDE, 0));
    deck->add_child(LobbyUi::label(QStringLiteral("PVP_DECK"), 8, Palette::TEXT_DIM, engine::Label::HAlign::Center));
    auto* back_box = new engine::CenterContainer;
    back_box->add_child(_back(QSizeF(34, 46)));
    deck->add_child(back_box);
    // One card left has a text of its own for the singular. From DECK_LOW, 4, downwards the number
    // turns yellow as a warning that the deck is running out.
    const int left = _state.value(wire::key::DECK).toInt();
    engine::Label* count = LobbyUi::plain_label(
        left == 1 ? engine::Tr::t(QStringLiteral("PVP_DECK_LEFT_ONE"))
                  : engine::Tr::t(QStringLiteral("PVP_DECK_LEFT"), {{"n", left}}),
        8, left <= DECK_LOW ? Palette::YELLOW : Palette::TEXT, engine::Label::HAlign::Center);
    count->setObjectName(QStringLiteral("CartasMazo"));
    deck->add_child(count);
    _arena_row->add_child(deck);
    _arena_row->add_child(_gap(6, 0));
    // The revealed round stays up while its time runs, and after the end of the match it stays for
    // good, since _finished holds even when _reveal_left has reached 0. In all other cases the
    // arena shows the move being composed.
    if (_reveal.open && (_reveal_left > 0 || _finished)) {
        _draw_reveal(_arena_row);
        _arena_row->add_child(_gap(6, 0));
    } else {
        _draw_choosing(_arena_row);
        _arena_row->add_child(_gap(6, 0));
        // The balance for the deck column, where the screen has room for it.
        const double balance = DECK_SIDE + _arena_row->theme_constant("separation");
        if (_arena_row->minimum_size().width() + balance <= _arena_room())
            _arena_row->add_child(_gap(DECK_SIDE, 0));
    }
    // The label is given a function instead of a finished text, so each time it runs it asks
    // _prompt again and translates the result. An empty prompt is returned as empty and is not
    // looked up as a key.
    _prompt_label->set_text_with(
        [=, this] { return _prompt().isEmpty() ? QString() : engine::Tr::t(_prompt()); });
    // This has to follow the rebuilding of the slots, because the name styles are set on the label
    // objects and the new titles start out plain.
    _paint_names();
}

// The width the arena's row may take: the table less the margins around the arena's frame.
double PvpTable::_arena_room() const {
    // Measures the left margin in the table's coordinates and assumes the same on the right: with
    // a table 400 wide and the frame starting at 10, the room is 380. A frame that starts left of
    // the table counts as margin 0, so the room never exceeds the table.
    const double left = _arena_frame->mapRectToItem(this, _arena_frame->local_rect()).left();
    return size().width() - 2 * std::max(0.0, left);
}

Control* PvpTable::_slot(int seat, const QString& heading, Control* content) {
    // The object name carries the seat, "Arena0" or "Arena1", and _paint_names looks up the slot
    // by it and then the "Titulo" label inside. Changing either name would leave the title
    // unstyled without any error.
    engine::VBoxContainer* slot = column(QStringLiteral("Arena%1").arg(seat), engine::BoxContainer::Align::Center);
    const int width = narrow() ? NARROW_SLOT_WIDTH : SLOT_WIDTH;
    slot->set_custom_minimum_size(QSizeF(width, 0));
    engine::Label* title = LobbyUi::plain_label(heading, 9, Palette::TEXT, engine::Label::HAlign::Center);
    title->setObjectName(QStringLiteral("Titulo"));
    LobbyUi::fit_text(title, width);
    slot->add_child(title);
    auto* centre = new engine::CenterContainer(QStringLiteral("Contenido"));
    centre->set_mouse_filter(MouseFilter::Ignore);
    centre->add_child(content);
    slot->add_child(centre);
    return slot;
}

// Shows the rival's side only as waiting or confirmed, a clock or a card back, and never what was
// chosen. The own side previews the choice as it stands, with an icon where the chosen kind of
// move still lacks its card.
void PvpTable::_draw_choosing(engine::HBoxContainer* row_box) {
    const int rival = _rival();
    const bool rival_ready =
        _state.value(wire::key::PLAYERS).toArray().at(rival).toObject().value(wire::key::CONFIRMED).toBool();
    row_box->add_child(_slot(rival, _name(rival),
                             rival_ready ? _back(ARENA_CARD)
                                         : _icon_box(QStringLiteral("reloj"), Palette::TEXT_DIM, ARENA_CARD)));
    row_box->add_child(LobbyUi::plain_label(QStringLiteral("VS"), 18, Palette::YELLOW));
    Control* preview = nullptr;
    const QString mode = _choice.mode;
    // With no mode set, a card that was merely touched is previewed as well, but only until the
    // move is sent or the snapshot says it is confirmed; after that the slot falls back to the
    // empty "mas" icon.
    if (mode == QLatin1String("ataque"))
        preview = _choice.card.isEmpty() ? _icon_box(QStringLiteral("objetivo"), ACTION().value("ataque"), ARENA_CARD)
                                         : _face(_hand_card(_choice.card), ARENA_CARD);
    else if (mode == QLatin1String("comodin"))
        preview = _wild_face(_state.value(wire::key::WILDCARD).toString(), ARENA_CARD);
    else if (mode == QLatin1String("av"))
        preview = _move_face(QStringLiteral("av"), ARENA_CARD);
    else if (mode == QLatin1String("roba_rival"))
        preview = _move_face(QStringLiteral("roba"), ARENA_CARD);
    else if (mode == QLatin1String("especial"))
        preview = _choice.special_picked ? _special_face(_state.value(wire::key::SPECIAL).toString(), ARENA_CARD)
                                         : _icon_box(QStringLiteral("mas"), ACTION().value("especial"), ARENA_CARD);
    else if (!_choice.card.isEmpty() && !_state.value("confirmaste").toBool() && !_sent)
        preview = _face(_hand_card(_choice.card), ARENA_CARD);
    else
        preview = _icon_box(QStringLiteral("mas"), Palette::TEXT_DIM, ARENA_CARD);
    row_box->add_child(_slot(_me(), _name(_me()), preview));
}

// Reads the round log under reveal and not the snapshot, which may already describe the following
// round.
QJsonObject PvpTable::_action_of(int seat) const {
    return _reveal.action(seat);
}

void PvpTable::_draw_reveal(engine::HBoxContainer* row_box) {
    // Builds one seat's side of the reveal. A seat without an action keeps the bare name as its
    // heading and gets the clock icon, the same as a kind that is not listed here.
    const auto slot_for = [this](int seat) {
        const QJsonObject action = _action_of(seat);
        const QString kind = action.value("tipo").toString();
        QString heading = _name(seat);
        if (!kind.isEmpty())
            heading += QStringLiteral(" · ") + engine::Tr::t(QStringLiteral("PVP_ACTION_") + _key(kind));
        Control* content = nullptr;
        // The two sides of an attack read different fields: the own seat shows the card really
        // played, "carta", while the rival's seat shows what is disclosed to this player,
        // "visible". Mixing them up would show the wrong face.
        if (kind == QLatin1String("ataque"))
            content = _face(_card_record(action.value(seat == _me() ? "carta" : "visible").toString()),
                            ARENA_CARD);
        else if (kind == QLatin1String("comodin"))
            content = _wild_face(action.value("comodin").toString(), ARENA_CARD);
        else if (kind == QLatin1String("av"))
            content = _move_face(QStringLiteral("av"), ARENA_CARD);
        else if (kind == QLatin1String("roba_rival"))
            content = _move_face(QStringLiteral("roba"), ARENA_CARD);
        else if (kind == QLatin1String("especial"))
            content = _special_face(action.value("especial").toString(), ARENA_CARD);
        else
            content = _icon_box(QStringLiteral("reloj"), Palette::TEXT_DIM, ARENA_CARD);
        return _slot(seat, heading, content);
    };
    // A narrow screen has no room for the chips beside the moves: they go under them.
    engine::BoxContainer* moves = row_box;
    // Both pointers start at the arena's own row, so on a wide table moves and chips end up side
    // by side in it. On a narrow one they are redirected to a new row and the column around it.
    engine::BoxContainer* under = row_box;
    if (narrow()) {
        under = column(QStringLiteral("Revelacion"), engine::BoxContainer::Align::Center);
        row_box->add_child(under);
        moves = row(QStringLiteral("Movidas"));
        moves->set_h_size_flags(SHRINK_CENTER);
        under->add_child(moves);
    }
    moves->add_child(slot_for(_rival()));
    moves->add_child(LobbyUi::plain_label(QStringLiteral("VS"), 18, Palette::YELLOW));
    moves->add_child(slot_for(_me()));
    engine::VBoxContainer* damage = column(QStringLiteral("Danos"), engine::BoxContainer::Align::Center);
    damage->set_h_size_flags(SHRINK_CENTER);
    // The chips pop only the first time a round is drawn. The round is recorded at once, so a
    // later redraw of the same reveal shows them in place instead of replaying the entrance.
    const bool pop = _reveal.ronda != _revealed_round;
    _revealed_round = _reveal.ronda;
    // The chips wait for what is left of the battle show, so the totals do not give away its
    // outcome. With 2 s left the own chip appears after 2 s and the rival's after 2.18 s.
    const double wait = _battle_left();
    damage->add_child(_damage_chip(_me(), wait, pop));
    damage->add_child(_damage_chip(_rival(), wait + 0.18, pop));
    under->add_child(damage);
}

// Damage of 0 still gets a chip, in the plain text colour on the dark fill; only an amount above 0
// turns the border, the fill and the number red.
Control* PvpTable::_damage_chip(int seat, double delay, bool pop) {
    const int amount = _reveal.damage_to(seat);
    auto* chip = new engine::PanelContainer(QStringLiteral("Chip%1").arg(seat));
    const QColor edge = amount > 0 ? Palette::RED : Palette::TEXT;
    chip->add_stylebox_override(QStringLiteral("panel"),
                                Palette::neon_box(edge, amount > 0 ? Palette::darkened(Palette::RED, 0.85) : DARK_FILL,
                                                  2, amount > 0 ? 8 : 0));
    _pad(chip, 4, 3, 10, 3);
    chip->set_mouse_filter(MouseFilter::Ignore);
    engine::HBoxContainer* line = row(QStringLiteral("Fila"));
    chip->add_child(line);
    line->add_child(NetizenArt::portrait_box(_look(seat)));
    engine::Label* name = LobbyUi::plain_label(_name(seat), 10);
    name->setObjectName(QStringLiteral("NombreDano%1").arg(seat));
    CosmeticArt::decorate_name(name, NetizenArt::style(_look(seat)).value(QStringLiteral("nombre")));
    LobbyUi::fit_text(name, CHIP_NAME);
    line->add_child(name);
    engine::Label* value = LobbyUi::plain_label(QString(MINUS) + QString::number(amount), 13,
                                                amount > 0 ? Palette::RED : Palette::TEXT);
    value->setObjectName(QStringLiteral("Dano%1").arg(seat));
    value->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    line->add_child(value);
    if (pop && !Motion::reduced) {
        engine::Tint t = chip->tint();
        // Full transparency is set at once, otherwise the chip would be visible during the delay
        // before its entrance.
        t.a = 0.0f;
        chip->set_tint(t);
        // The tween belongs to the table and can outlive the chip, which any redraw of the arena
        // throws away. The guarded pointer turns null in that case and the callbacks do nothing.
        QPointer<engine::PanelContainer> cp(chip);
        engine::Tween* tw = create_tween();
        tw->tween_interval(delay);
        tw->tween_callback([cp] {
            if (!cp)
                return;
            // The pivot is computed only now because the chip has no laid-out size while it is
            // being built. From here it shrinks from 1.4 to its normal scale in 0.3 s while the
            // fade-in takes the first 0.15 s.
            cp->set_pivot(QPointF(cp->size().width() / 2, cp->size().height() / 2));
            cp->set_scale_xy(QPointF(1.4, 1.4));
        });
        tw->tween_method(
            [cp](const QVariant& v) {
                if (!cp)
                    return;
                engine::Tint tint = cp->tint();
                tint.a = float(v.toDouble());
                cp->set_tint(tint);
            },
            0.0, 1.0, 0.15);
        tw->parallel()
            .tween_property(chip, "scale_xy", QPointF(1.0, 1.0), 0.3)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    }
    return chip;
}

// ---- the own area ----

void PvpTable::_draw_own() {
    _clear(_own_column);
    const QString look = _look(_me());
    engine::Label* name = LobbyUi::plain_label(_name(_me()), 14);
    name->setObjectName(QStringLiteral("MiNombre"));
    name->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    // The name is measured at size 10 to find out which layout can hold it, then set back to 14
    // before fit_text adapts it to the width that layout leaves.
    name->set_font_size(10);
    const double need = name->minimum_size().width();
    name->set_font_size(14);
    // Three layouts within ME_WIDTH, 132. A name needing up to 56 shares its line with the larger
    // portrait, and one needing up to 82 with the smaller. A longer one goes below the portrait,
    // where it has 124. A name that needs 70 therefore gets the small portrait beside it.
    if (need <= ME_WIDTH - 76 || need <= ME_WIDTH - 18 - 28 - 4) {
        const bool big = need <= ME_WIDTH - 76;
        engine::HBoxContainer* line = row(QStringLiteral("FilaNombre"));
        line->add_child(NetizenArt::portrait_box(look, big ? 2 : 1));
        LobbyUi::fit_text(name, big ? ME_WIDTH - 76 : ME_WIDTH - 18 - 28 - 4);
        line->add_child(name);
        _own_column->add_child(line);
    } else {
        auto* centre = new engine::CenterContainer;
        centre->add_child(NetizenArt::portrait_box(look, 1));
        _own_column->add_child(centre);
        LobbyUi::fit_text(name, ME_WIDTH - 8);
        name->set_h_align(engine::Label::HAlign::Center);
        _own_column->add_child(name);
    }
    _own_column->add_child(_gap(0, 2));
    _own_column->add_child(_resistance_row(_state.value("tu_resistencia").toInt(), ME_COLOR,
                                           QStringLiteral("MiResistencia"), ME_WIDTH - 46));
    const QString vector = _state.value("tu_vector").toString();
    const QColor vcolor = Palette::vector_color(vector);
    engine::HBoxContainer* vrow = row(QStringLiteral("FilaMiVector"));
    vrow->add_child(LobbyUi::glyph(Palette::vector_icon(vector), vcolor, 16));
    engine::Label* vlabel = LobbyUi::plain_label(
        engine::Tr::t(QStringLiteral("PVP_YOUR_VECTOR"),
                      {{"vector", engine::Tr::t(Palette::vector_key(vector)).toUpper()}}),
        9, vcolor);
    vlabel->setObjectName(QStringLiteral("MiVector"));
    vlabel->set_autowrap(true);
    vlabel->set_custom_minimum_size(QSizeF(ME_WIDTH - 30, 0));
    vrow->add_child(vlabel);
    _own_column->add_child(vrow);
    // Warns the player that the own vector is no longer secret; the tag depends on the snapshot
    // alone and disappears with the next redraw once the field is false.
    if (_state.value("tu_vector_expuesto").toBool()) {
        engine::Label* exposed = LobbyUi::label(QStringLiteral("PVP_VECTOR_EXPOSED_TAG"), 8, Palette::RED);
        exposed->setObjectName(QStringLiteral("VectorExpuesto"));
        _own_column->add_child(exposed);
    }
    _draw_hand();
}

// The snapshot already holds the hand after a swap, so this turns it back to match the animation.
// With A, B and a new N that replaced O, phase 0 shows A, B, O, phase 1 shows A, B, and from phase
// 2 on the hand is returned as it is.
QJsonArray PvpTable::_shown_hand() const {
    const QJsonArray hand = _state.value("mano").toArray();
    if (!_swap.contains(_me()) || _swap.value(_me()).phase >= 2)
        return hand;
    const Swap swap = _swap.value(_me());
    QJsonArray shown;
    for (const QJsonValue& v : hand) {
        const QString name = v.toObject().value("malware").toString();
        if (name == swap.in_card) {
            if (swap.phase == 0)
                shown.append(_card_record(swap.out_card));
            continue;
        }
        // Covers a hand that still contains the outgoing card: once it has left on screen, in
        // phase 1, it must not be drawn again.
        if (name == swap.out_card && swap.phase >= 1)
            continue;
        shown.append(v);
    }
    return shown;
}

void PvpTable::_draw_hand() {
    _clear(_hand_row);
    // The size is settled before any card is made, from the number of cards shown and not the
    // number in the snapshot. The faces, the press areas, the used boxes and the labelled places
    // below all read _hand_size.
    _hand_size = _fitted_hand(int(_shown_hand().size()));
    _hand_row->set_separation(narrow() ? 2 : 4);
    const QString blocked = _state.value("carta_bloqueada").toString();
    const QString mode = _choice.mode;
    for (const QJsonValue& v : _shown_hand()) {
        const QJsonObject card = v.toObject();
        const QString name = card.value("malware").toString();
        // The role stays invalid for a card that has no part in the move, and _framed then draws
        // it unmarked and not raised. Every branch requires its own mode, so a card cannot take
        // two colours; several cards can be marked at once only through the loader of the special.
        QColor role;
        if (name == _choice.card && mode == QLatin1String("ataque"))
            role = ACTION().value("ataque");
        else if (name == _choice.card && mode == QLatin1String("roba_rival"))
            role = ACTION().value("roba");
        else if (mode == QLatin1String("especial") && _choice.loader.contains(name))
            role = ACTION().value("especial");
        else if (name == _choice.card && mode.isEmpty())
            role = ME_COLOR;
        Control* face = _face(card, _hand_size);
        Control* holder = _framed(face, role, role.isValid());
        // An empty blocked name means that no card is blocked, hence the second test. The blocked
        // card is dimmed and gets a padlock in its middle, at 13, 22 on a card of 46 by 64.
        if (name == blocked && !blocked.isEmpty()) {
            face->set_tint_vector(QVector4D(0.45f, 0.45f, 0.55f, 1.0f));
            IconGlyph* lock = LobbyUi::glyph(QStringLiteral("candado"), Palette::RED, 20);
            lock->setPos(std::round((_hand_size.width() - 20) / 2), std::round((_hand_size.height() - 20) / 2));
            face->add_child(lock);
        }
        // The button is named after the card with spaces turned into underscores, which gives each
        // card a stable name to be found by from outside.
        auto* press = new engine::Button(QString(), QStringLiteral("Carta_") + QString(name).replace(' ', '_'));
        press->set_flat(true);
        press->setFocusPolicy(Qt::NoFocus);
        // The button is only a press area over the picture, so every state gets an empty style
        // box; one left out would paint the theme's look over the card.
        for (const char* st : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
            press->add_stylebox_override(st, std::make_shared<engine::StyleBox>());
        press->set_size(_hand_size);
        if (name == blocked && !blocked.isEmpty())
            press->setToolTip(engine::Tr::t(QStringLiteral("ERR_CARTA_BLOQUEADA")));
        face->add_child(press);
        // The lambda keeps the card's name and not its index, because the hand on screen can
        // differ from the snapshot's during a swap. A blocked card is connected like the others,
        // so what a press on it does is decided in press_hand_card.
        connect(press, &engine::Button::pressed, this, [this, name] { press_hand_card(name); });
        _hand_row->add_child(holder);
    }
    _hand_row->add_child(_gap(2, 0));
    const auto labelled = [this](const QString& text, const QColor& color, Control* content) {
        engine::VBoxContainer* slot = column(QStringLiteral("Casilla"), engine::BoxContainer::Align::End);
        // The width is the card's plus 8, the same allowance _fitted_hand sets aside for each
        // place; the two numbers have to change together.
        slot->set_custom_minimum_size(QSizeF(_hand_size.width() + 8, 0));
        slot->add_child(LobbyUi::label(text, 8, color, engine::Label::HAlign::Center));
        auto* centre = new engine::CenterContainer;
        centre->add_child(content);
        slot->add_child(centre);
        return slot;
    };
    const QString special = _state.value(wire::key::SPECIAL).toString();
    Control* special_content = nullptr;
    // An empty special means there is none left to play. Both the used box and the live card go by
    // "MiEspecial", so a search by name finds the place in either state.
    if (special.isEmpty()) {
        special_content = _used_box(QStringLiteral("MiEspecial"));
    } else {
        // Choosing the special mode is not enough to raise the card: it has to be picked as well,
        // the same condition under which the arena previews it.
        const bool taken = mode == QLatin1String("especial") && _choice.special_picked;
        Control* face = _special_face(special, _hand_size);
        special_content = _framed(face, taken ? ACTION().value("especial") : QColor(), taken);
        special_content->setObjectName(QStringLiteral("MiEspecial"));
        auto* press = new engine::Button(QString(), QStringLiteral("Carta_Especial"));
        press->set_flat(true);
        press->setFocusPolicy(Qt::NoFocus);
        press->set_size(_hand_size);
        face->add_child(press);
        connect(press, &engine::Button::pressed, this, [this] { press_special(); });
    }
    _hand_row->add_child(labelled(QStringLiteral("PVP_SPECIAL"), ACTION().value("especial"), special_content));
    Control* wild_content = nullptr;
    if (_state.value("comodin_usado").toBool()) {
        wild_content = _used_box(QStringLiteral("MiComodin"));
    } else {
        Control* face = _wild_face(_state.value(wire::key::WILDCARD).toString(), _hand_size);
        wild_content = _framed(face, mode == QLatin1String("comodin") ? ACTION().value("comodin") : QColor(),
                               mode == QLatin1String("comodin"));
        wild_content->setObjectName(QStringLiteral("MiComodin"));
        auto* press = new engine::Button(QString(), QStringLiteral("Carta_Comodin"));
        press->set_flat(true);
        press->setFocusPolicy(Qt::NoFocus);
        press->set_size(_hand_size);
        face->add_child(press);
        // Pressing the wildcard goes through press_action with its kind, so the card in the hand
        // is a second way to start that move and needs no rules of its own here.
        connect(press, &engine::Button::pressed, this, [this] { press_action(QStringLiteral("comodin")); });
    }
    _hand_row->add_child(labelled(QStringLiteral("PVP_WILDCARD"), ACTION().value("comodin"), wild_content));
}

void PvpTable::_paint_names() {
    const auto paint = [this](engine::Label* label, int seat) {
        // A label that was not found or a seat outside 0 and 1 is skipped without an error, so
        // this can run before every area has been built.
        if (!label || seat < 0 || seat > 1)
            return;
        // The plain colour goes on first, so that the seat's own name style, applied next, has the
        // last word.
        label->set_font_color(Palette::TEXT);
        CosmeticArt::decorate_name(label, NetizenArt::style(_look(seat)).value(QStringLiteral("nombre")));
    };
    paint(_own_column ? _own_column->find<engine::Label>(QStringLiteral("MiNombre")) : nullptr, _me());
    paint(_rival_holder ? _rival_holder->find<engine::Label>(QStringLiteral("NombreRival")) : nullptr, _rival());
    // The titles are looked up slot by slot because both labels are called "Titulo"; a search
    // across the whole row could not tell the two seats apart.
    for (int seat = 0; seat < 2; ++seat)
        if (auto* slot = _arena_row ? _arena_row->find<Control>(QStringLiteral("Arena%1").arg(seat)) : nullptr)
            paint(slot->find<engine::Label>(QStringLiteral("Titulo")), seat);
}
