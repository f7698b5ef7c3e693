// Choosing a move on the duel table: the presses, the action and confirm buttons, the prompt,
// the special-card window, the rival-card pick and sending.
#include "ui/game/pvp_table.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/components/card_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <algorithm>

using engine::Control;

namespace {
// Silent when there is no tree or no Sound node in it, so callers needn't check.
void play_sound(engine::SceneTree* tree, const QString& name) {
    if (auto* sound = tree ? qobject_cast<Sound*>(tree->find_node(QStringLiteral("Sound"))) : nullptr)
        sound->play(name);
}

// Works on a copy, so the shared palette colours passed in stay unchanged.
QColor alpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}
} // namespace

// The gate for most presses here. _sent covers the gap between sending a move and the state
// reporting it as confirmed, so a second press in that gap does nothing.
bool PvpTable::can_choose() const {
    return _state.value(wire::key::PHASE).toString() == QLatin1String("choosing") &&
           !_state.value("confirmaste").toBool() && !_sent && !_finished;
}

void PvpTable::_end_reveal() {
    if (_reveal_left > 0) {
        _reveal_left = 0;
    }
}

// A blocked card only raises the message and a redraw; the current choice stays as it was.
// Otherwise _choice decides what the press means, and its answer tells whether a rival card must
// be picked next.
void PvpTable::press_hand_card(const QString& name) {
    if (!can_choose())
        return;
    _end_reveal();
    if (name == _state.value("carta_bloqueada").toString()) {
        _toast(engine::Tr::t(QStringLiteral("ERR_CARTA_BLOQUEADA")), Palette::RED);
        _redraw_all();
        return;
    }
    play_sound(tree(), QStringLiteral("click"));
    const bool pick = _choice.press_card(name, _state.value(wire::key::SPECIAL).toString());
    _redraw_all();
    if (pick)
        _open_rival_pick();
}

void PvpTable::press_action(const QString& kind) {
    if (!can_choose())
        return;
    _end_reveal();
    play_sound(tree(), QStringLiteral("click"));
    // The button is called roba, but the choice and the sent move use roba_rival.
    const bool pick = _choice.set_mode(kind == QLatin1String("roba") ? QStringLiteral("roba_rival") : kind);
    _redraw_all();
    if (pick)
        _open_rival_pick();
}

// Acts as a toggle: a special already taken is dropped, otherwise the window opens to explain it,
// and the choice is made only in take_special.
void PvpTable::press_special() {
    if (!can_choose())
        return;
    _end_reveal();
    play_sound(tree(), QStringLiteral("click"));
    if (_choice.mode == QLatin1String("especial") && _choice.special_picked)
        _choice.clear();
    else
        _open_special_info();
    _redraw_all();
}

// The window closes before the check, so it doesn't stay open if the time to choose has passed
// while it was being read.
void PvpTable::take_special() {
    _special_window->setVisible(false);
    if (!can_choose())
        return;
    play_sound(tree(), QStringLiteral("click"));
    _choice.take_special();
    _redraw_all();
}

// The face-down cards on the table react only while a steal is being prepared.
void PvpTable::press_face_down(int index) {
    if (!can_choose() || _choice.mode != QLatin1String("roba_rival"))
        return;
    _choice.press_position(index);
    _redraw_all();
}

// The index is the card's place in the pick window, counted from 0, as each button captured it.
void PvpTable::pick_rival_card(int index) {
    _pick_window->setVisible(false);
    _choice.position = index;
    play_sound(tree(), QStringLiteral("click"));
    _redraw_all();
}

// An empty record means the choice is still incomplete, and nothing is sent. _sent is set before
// the move goes out, so can_choose already refuses further presses and the redraw shows the
// waiting state.
void PvpTable::press_confirm() {
    const QJsonObject move = _choice.record(_state.value(wire::key::SPECIAL).toString());
    if (move.isEmpty() || !can_choose())
        return;
    play_sound(tree(), QStringLiteral("click"));
    _sent = true;
    if (_session_ptr)
        _session_ptr->pvp_action(move);
    _redraw_all();
}

// Returns a translation key. It is empty outside the choosing phase, and a move already sent takes
// precedence over the hints from _choice.
QString PvpTable::_prompt() const {
    if (_finished || _state.value(wire::key::PHASE).toString() != QLatin1String("choosing"))
        return {};
    if (_state.value("confirmaste").toBool() || _sent)
        return QStringLiteral("PVP_WAITING_RIVAL_LONG");
    return _choice.prompt(_state.value(wire::key::SPECIAL).toString());
}

// Builds every state from one colour. A disabled button never counts as lit, whatever the caller
// passes.
void PvpTable::_style_action(engine::Button* button, const QColor& color, bool lit, bool disabled) {
    const bool on = lit && !disabled;
    const QColor fill = Palette::darkened(color, 0.55);
    // Hover and pressed add to this base: a lit button goes from 0.7 to 0.82 and 0.9, an unlit one
    // from 0.5 to 0.62 and 0.7.
    const double fill_a = on ? 0.7 : 0.5;
    button->add_stylebox_override("normal", Palette::neon_box(alpha(color, on ? 1.0 : 0.8), alpha(fill, fill_a), 1, on ? 4 : 0));
    button->add_stylebox_override("hover", Palette::neon_box(alpha(color, 0.95), alpha(fill, fill_a + 0.12), 1, 4));
    // One box serves both pressed states, so moving the pointer over a held button doesn't change
    // its look.
    auto pressed = Palette::neon_box(color, alpha(fill, fill_a + 0.2), 1, 2);
    button->add_stylebox_override("pressed", pressed);
    button->add_stylebox_override("hover_pressed", pressed);
    button->add_stylebox_override("disabled", Palette::neon_box(alpha(color, 0.22), QColor::fromRgbF(0.05f, 0.05f, 0.12f, 0.18f), 1, 0));
    button->add_stylebox_override("focus", std::make_shared<engine::StyleBox>());
    button->add_color_override("font_color", alpha(Palette::lightened(color, 0.35), on ? 0.95 : 0.82));
    button->add_color_override("font_hover_color", Qt::white);
    button->add_color_override("font_pressed_color", Qt::white);
    button->add_color_override("font_hover_pressed_color", Qt::white);
    button->add_color_override("font_disabled_color", alpha(Palette::TEXT_DIM, 0.6));
    // White multiplies to no change, so the colours set above appear as they are.
    button->set_self_tint_vector(QVector4D(1, 1, 1, 1));
}

// Derives the three action buttons and the confirm button from the state and the current choice,
// keeping nothing of its own. It therefore has to run again after each change to either, which the
// press methods get through _redraw_all.
void PvpTable::_draw_actions() {
    const bool choose = can_choose();
    const int round = _state.value(wire::key::ROUND).toInt();
    const bool card = !_choice.card.isEmpty();
    const QString mode = _choice.mode;
    struct Spec {
        QString kind;
        bool enabled;
        bool lit;
        QString wait;
    };
    const QString cross = QStringLiteral("✕");
    const bool attack_off = _state.value("ataque_desactivado").toBool();
    const bool av_off = _state.value("av_desactivado").toBool();
    const bool av_ready = _state.value("av_listo").toBool();
    const bool steal_ready = _state.value("roba_listo").toBool();
    const QList<Spec> specs = {
        {"ataque", choose && !attack_off && (card || mode == QLatin1String("ataque")),
         mode == QLatin1String("ataque"), attack_off ? cross : QString()},
        {"av", choose && av_ready, mode == QLatin1String("av"),
         av_off ? cross
                : (!av_ready ? QString::number(std::max(1, _state.value("av_vuelve").toInt() - round))
                             : QString())},
        {"roba", choose && steal_ready && (card || mode == QLatin1String("roba_rival")),
         mode == QLatin1String("roba_rival"),
         !steal_ready ? QString::number(std::max(1, _state.value("roba_vuelve").toInt() - round))
                      : QString()},
    };
    for (const Spec& spec : specs) {
        engine::Button* b = _action_buttons.value(spec.kind);
        // A kind without a button is passed over, so the table can be drawn with only some of
        // them.
        if (!b)
            continue;
        b->set_disabled(!spec.enabled);
        _style_action(b, ME_COLOR, spec.lit, !spec.enabled);
        if (auto* wait = b->find<engine::Label>(QStringLiteral("Espera")))
            wait->set_text(spec.wait);
    }
    const bool complete = !_choice.record(_state.value(wire::key::SPECIAL).toString()).isEmpty();
    // The phase is checked as well, so a confirmation left in the state outside the choosing phase
    // doesn't show the waiting text.
    const bool waiting = (_state.value("confirmaste").toBool() || _sent) &&
                         _state.value(wire::key::PHASE).toString() == QLatin1String("choosing");
    _confirm->set_text_key(waiting ? QStringLiteral("PVP_WAITING_RIVAL") : QStringLiteral("PVP_CONFIRM"));
    const bool enabled = choose && complete;
    _confirm->set_disabled(!enabled);
    // Confirm glows exactly when it can be pressed; it has no selected state of its own.
    _style_action(_confirm, CONFIRM_COLOR, enabled, !enabled);
}

// Rebuilds the window's content on each opening, so it matches the special currently in the state.
// Without a special nothing opens. Opening it doesn't touch the choice.
void PvpTable::_open_special_info() {
    const QString special = _state.value(wire::key::SPECIAL).toString();
    if (special.isEmpty())
        return;
    engine::VBoxContainer* content = _content(_special_window);
    _clear(content);
    const QColor gold = ACTION().value("especial");
    content->add_child(LobbyUi::label(QStringLiteral("PVP_SPECIAL_INFO_TITLE"), 11, Palette::GOLD,
                                      engine::Label::HAlign::Center));
    auto* line = new engine::HBoxContainer(QStringLiteral("Fila"));
    line->set_separation(8);
    line->add_child(_special_face(special, QSizeF(78, 108)));
    auto* text = new engine::VBoxContainer(QStringLiteral("Texto"));
    text->set_alignment(engine::BoxContainer::Align::Center);
    engine::Label* effect = LobbyUi::label(QStringLiteral("PVP_FX_") + _key(special), 10);
    effect->setObjectName(QStringLiteral("Efecto"));
    effect->set_autowrap(true);
    // The fixed width gives the wrapped text a line length to break at.
    effect->set_custom_minimum_size(QSizeF(230, 0));
    text->add_child(effect);
    engine::Label* once = LobbyUi::label(QStringLiteral("PVP_SPECIAL_ONCE"), 8, Palette::TEXT_DIM);
    once->set_autowrap(true);
    once->set_custom_minimum_size(QSizeF(230, 0));
    text->add_child(once);
    line->add_child(text);
    content->add_child(line);
    auto* buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    buttons->set_alignment(engine::BoxContainer::Align::Center);
    buttons->set_separation(8);
    engine::Button* back = _button(QStringLiteral("PVP_INFO_BACK"), gold, 10, QSizeF(96, 24));
    back->setObjectName(QStringLiteral("VolverEspecial"));
    // Going back only hides the window, and any choice made before it opened is kept.
    connect(back, &engine::Button::pressed, this, [this] { _special_window->setVisible(false); });
    engine::Button* use = _button(QStringLiteral("PVP_SPECIAL_USE"), gold, 10, QSizeF(96, 24));
    use->setObjectName(QStringLiteral("UsarEspecial"));
    LobbyUi::neon_button(use, gold, true);
    connect(use, &engine::Button::pressed, this, [this] { take_special(); });
    buttons->add_child(back);
    buttons->add_child(use);
    content->add_child(buttons);
    _special_window->setVisible(true);
}

// Offers one button per rival card. Faces are shown as far as mano_rival lists them and the rest
// appear as card backs: with 5 cards and 2 known faces, places 0 and 1 are open and 2 to 4 are
// face down.
void PvpTable::_open_rival_pick() {
    engine::VBoxContainer* content = _content(_pick_window);
    _clear(content);
    const QColor steal = ACTION().value("roba");
    content->add_child(LobbyUi::label(QStringLiteral("PVP_RIVAL_PICK_TITLE"), 11, steal,
                                      engine::Label::HAlign::Center));
    const QJsonArray faces = _state.value("mano_rival").toArray();
    engine::Label* desc = LobbyUi::plain_label(
        engine::Tr::t(faces.isEmpty() ? QStringLiteral("PVP_RIVAL_PICK_DESC")
                                      : QStringLiteral("PVP_RIVAL_PICK_DESC_VISIBLE"),
                      {{"carta", CardView::display_name(_choice.card)}}),
        8, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    desc->set_autowrap(true);
    desc->set_custom_minimum_size(QSizeF(320, 0));
    content->add_child(desc);
    auto* cards = new engine::HBoxContainer(QStringLiteral("Cartas"));
    cards->set_alignment(engine::BoxContainer::Align::Center);
    cards->set_separation(6);
    // The count comes from its own field because the list of faces can be empty while the rival
    // still holds cards.
    const int count = _state.value("cartas_rival").toInt();
    for (int i = 0; i < count; ++i) {
        auto* b = new engine::Button(QString(), QStringLiteral("Elegir_BocaAbajo%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->set_hand_cursor(true);
        // The 8 extra pixels leave a margin of 4 on each side of the card, where the frame stays
        // visible. The face is placed at 4, 4 to match.
        b->set_custom_minimum_size(QSizeF(ARENA_CARD.width() + 8, ARENA_CARD.height() + 8));
        auto faint = Palette::neon_box(alpha(steal, 0.4), QColor(0, 0, 0, 0), 1, 0);
        auto lit = Palette::neon_box(steal, QColor(0, 0, 0, 0), 2, 8);
        b->add_stylebox_override("normal", faint);
        b->add_stylebox_override("hover", lit);
        b->add_stylebox_override("pressed", lit);
        b->add_stylebox_override("hover_pressed", lit);
        Control* face = i < faces.size() ? _face(faces.at(i).toObject(), ARENA_CARD) : _back(ARENA_CARD);
        // The face covers most of the button, so it must let the mouse through or presses on the
        // card would not reach the button.
        face->set_mouse_filter(MouseFilter::Ignore);
        face->set_rect(QRectF(QPointF(4, 4), ARENA_CARD));
        b->add_child(face);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        connect(b, &engine::Button::pressed, this, [this, i] { pick_rival_card(i); });
        cards->add_child(b);
    }
    content->add_child(cards);
    engine::Button* cancel = _button(QStringLiteral("PVP_INFO_BACK"), steal, 9, QSizeF(96, 22));
    cancel->setObjectName(QStringLiteral("CancelarElegir"));
    // Cancelling leaves the steal mode and the chosen card in place, so a position can still be
    // picked through press_face_down.
    connect(cancel, &engine::Button::pressed, this, [this] { _pick_window->setVisible(false); });
    auto* centre = new engine::CenterContainer;
    centre->add_child(cancel);
    content->add_child(centre);
    _pick_window->setVisible(true);
}
