// The trivia table's scene: every named part the table, its widgets and the practice coach
// look up, built once in code.
#include "ui/game/game_table.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/card_view.h"
#include "ui/components/deck_view.h"
#include "ui/components/hint_panel.h"
#include "ui/components/turn_timer.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/fileless_popup.h"
#include "ui/game/table_background.h"
#include "ui/game/top_bar.h"
#include "ui/game/turn_result_popup.h"
#include "ui/game/waiting_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

using engine::Control;

namespace {
// Makes a control let the mouse through to whatever lies behind it. It hands back the same pointer
// with its concrete type, so it can wrap a new expression directly; layout boxes and labels that
// cover the table need it, or they would swallow clicks.
template <class T> T* passing(T* c) {
    c->set_mouse_filter(Control::MouseFilter::Ignore);
    return c;
}

// The shared style of the table's wide buttons. It takes a translation key, not finished text, and
// returns the button without a parent, so the caller must add it to a container.
engine::Button* plain_button(const QString& name, const QString& key, const QColor& color,
                             bool filled) {
    auto* b = new engine::Button(QString(), name);
    b->set_text_key(key);
    b->set_custom_minimum_size(QSizeF(GameTable::WIDE_BUTTON, 34));
    b->set_font_size(11);
    LobbyUi::neon_button(b, color, filled);
    return b;
}

// A centred window of the table (steal, collection): a framed column.
engine::PanelContainer* table_window(const QString& name, engine::VBoxContainer** column) {
    auto* w = new engine::PanelContainer(name);
    // Windows start hidden, so building the scene shows none of them. The caller gets the inner
    // column through the pointer, which must not be null, and puts the contents there rather than
    // in the frame.
    w->hide();
    *column = new engine::VBoxContainer(name + QStringLiteral("Columna"));
    (*column)->set_separation(8);
    w->add_child(*column);
    return w;
}
} // namespace

// Builds the whole tree and fills the member pointers the other methods use, so it must run once
// and before them. Siblings on the same level are painted in the order they are added: world,
// table column, reconnect layer, effects, then the windows on top.
void GameTable::_build_scene() {
    set_full_rect();
    _world = new NetizenWorld();
    _world->set_name(QStringLiteral("Mundo"));
    _world->set_full_rect();
    _world->set_mouse_filter(MouseFilter::Ignore);
    add_child(_world);

    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_full_rect();
    margin->set_margins(6, 4, 6, 6);
    passing(margin);
    auto* column = passing(new engine::VBoxContainer(QStringLiteral("Columna")));
    column->set_separation(4);
    _top_bar = new TopBar(QStringLiteral("BarraSuperior"));
    column->add_child(_top_bar);

    _table = passing(new Control(QStringLiteral("Mesa")));
    // The table takes all the height left over by the top and bottom bars, so its size, and
    // everything anchored in it by fractions, follows the window.
    _table->set_v_size_flags(EXPAND_FILL);
    auto* felt = new TableBackground(QStringLiteral("FondoMesa"));
    felt->show_room = false;
    felt->table_top = 0.02;
    felt->table_bottom = 0.98;
    felt->set_full_rect();
    _table->add_child(felt);
    // Created before the centre but added after it, so that the seats are painted over the centre
    // column where the two meet.
    _seats_layer = passing(new Control(QStringLiteral("Asientos")));
    _seats_layer->set_full_rect();
    _centre = _build_centre();
    _table->add_child(_centre);
    _table->add_child(_seats_layer);

    _toast = LobbyUi::label(QString(), 11, Palette::NEON_CYAN);
    _toast->set_name(QStringLiteral("Aviso"));
    _toast->set_h_align(engine::Label::HAlign::Center);
    _toast->set_shadow(Palette::BG_DEEP);
    // The toast spans the same width as the centre column. Both vertical anchors are at the bottom
    // edge, so the offsets alone give its height: on a table 300 high it runs from 278 to 296.
    _toast->set_anchors(CENTER_SIDE, 1, 1 - CENTER_SIDE, 1);
    _toast->set_offsets(0, -22, 0, -4);
    passing(_toast);
    _table->add_child(_toast);

    _hint = new HintPanel(QStringLiteral("Pista"));
    // The hint lives in the strip to the right of the centre column, with a hundredth of the width
    // free on each side. If CENTER_SIDE were 0.2, it would reach from 0.81 to 0.99. Top and bottom
    // share one anchor, so its height comes from its content and not from the table.
    _hint->set_anchors(1 - CENTER_SIDE + 0.01, 0.30, 0.99, 0.30);
    _hint->hide();
    _table->add_child(_hint);
    column->add_child(_table);
    column->add_child(_build_bottom_bar());
    margin->add_child(column);
    add_child(margin);

    // A full-size layer over the table that starts hidden. It ignores the mouse itself, so only
    // children placed in it could catch clicks.
    _reconnect_holder = passing(new Control(QStringLiteral("Reconectando")));
    _reconnect_holder->set_full_rect();
    _reconnect_holder->hide();
    add_child(_reconnect_holder);

    // Effects are drawn over the table but must not block it, so this layer ignores the mouse. It
    // is added before the windows, which therefore cover it on the same level.
    _effects = passing(new Control(QStringLiteral("Efectos")));
    _effects->set_full_rect();
    add_child(_effects);
    _build_windows();
}

// Builds the middle column from top to bottom: tag room, active player, card row with the prompt,
// and the two views for answering and waiting. It returns the column without adding it to the
// table, because the caller decides its order against the seats.
Control* GameTable::_build_centre() {
    auto* centre = passing(new engine::VBoxContainer(QStringLiteral("Centro")));
    // The same fraction is left free on the left and on the right for the seats. The toast and the
    // hint are anchored with this constant too, so changing it moves all three together.
    centre->set_anchors(CENTER_SIDE, 0.03, 1 - CENTER_SIDE, 0.97);
    centre->set_separation(4);

    // Room for the turn tag that sits on the centre's top edge.
    auto* air = passing(new Control(QStringLiteral("AireTag")));
    air->set_custom_minimum_size(QSizeF(0, 10));
    centre->add_child(air);
    auto* header = passing(new engine::HBoxContainer(QStringLiteral("Cabecera")));
    header->set_alignment(engine::BoxContainer::Align::Center);
    header->set_separation(6);
    _active_avatar = new Avatar(QStringLiteral("AvatarActivo"));
    _active_avatar->set_custom_minimum_size(QSizeF(26, 26));
    passing(_active_avatar);
    header->add_child(_active_avatar);
    _active_name = LobbyUi::label(QString(), 11, Palette::YELLOW);
    _active_name->set_name(QStringLiteral("NombreActivo"));
    _active_name->set_v_size_flags(SHRINK_CENTER);
    header->add_child(_active_name);
    _header = header;
    centre->add_child(header);

    // The card, the deck and the turn ring side by side; "Pregunta" goes below them (roomy)
    // or into the ring's column (compact).
    _clock_box = passing(new engine::HBoxContainer(QStringLiteral("FilaCarta")));
    // The deck, card and ring keep their own sizes and the group is centred, so spare width goes
    // to both sides of the row instead of between the pieces.
    _clock_box->set_alignment(engine::BoxContainer::Align::Center);
    _clock_box->set_separation(10);
    _deck = new DeckView(QStringLiteral("Mazo"));
    _deck->set_v_size_flags(SHRINK_CENTER);
    _clock_box->add_child(_deck);
    _card = new CardView(QStringLiteral("Carta"));
    _card->set_custom_minimum_size(FULL_CARD);
    _card->set_v_size_flags(SHRINK_CENTER);
    passing(_card);
    _clock_box->add_child(_card);
    // The ring gets a column of its own, although it is the only child here, because the compact
    // layout needs a place under it for the prompt.
    _clock_holder = passing(new engine::VBoxContainer(QStringLiteral("Reloj")));
    _clock_holder->set_alignment(engine::BoxContainer::Align::Center);
    _clock_holder->set_h_size_flags(SHRINK_CENTER);
    _turn_timer = new TurnTimer(QStringLiteral("CronometroTurno"));
    _turn_timer->set_custom_minimum_size(QSizeF(44, 44));
    _turn_timer->set_h_size_flags(SHRINK_CENTER);
    _clock_holder->add_child(_turn_timer);
    _clock_box->add_child(_clock_holder);
    // Wraps the card row and the prompt in one block, so the prompt can sit directly below the row
    // with a tighter gap than the rest of the centre column.
    _clock_column = passing(new engine::VBoxContainer(QStringLiteral("ColumnaCarta")));
    _clock_column->set_separation(3);
    _clock_column->add_child(_clock_box);
    _prompt = LobbyUi::label(QString(), 12, Palette::TEXT);
    _prompt->set_name(QStringLiteral("Pregunta"));
    _prompt->set_text_key(QStringLiteral("GAME_QUESTION_PROMPT"));
    // A wrapped label needs a width to break its lines against, and the expand flag below gives it
    // the full width of the column.
    _prompt->set_autowrap(true);
    _prompt->set_h_align(engine::Label::HAlign::Center);
    _prompt->set_h_size_flags(EXPAND_FILL);
    _clock_column->add_child(_prompt);
    centre->add_child(_clock_column);

    _active = new ActiveView(QStringLiteral("VistaActiva"));
    _active->set_v_size_flags(FILL);
    auto* grid = new engine::GridContainer(2, QStringLiteral("Opciones"));
    grid->set_columns(2);
    grid->add_constant_override(QStringLiteral("h_separation"), 6);
    grid->add_constant_override(QStringLiteral("v_separation"), 6);
    _active->add_child(grid);
    // The answering view starts hidden while the waiting view below it stays visible, so a fresh
    // table opens in the waiting state.
    _active->hide();
    centre->add_child(_active);

    _waiting = new WaitingView(QStringLiteral("VistaEspera"));
    _waiting->set_h_size_flags(SHRINK_CENTER);
    _waiting->set_custom_minimum_size(QSizeF(260, 0));
    centre->add_child(_waiting);
    return centre;
}

// Lays out the bar from left to right: the player's vector, the three action cards, then cancel
// and confirm. The order of the add_child calls is the order on screen. As with the centre, the
// caller adds the result to the tree.
Control* GameTable::_build_bottom_bar() {
    _bottom = passing(new engine::HBoxContainer(QStringLiteral("BarraInferior")));
    _bottom->set_separation(8);

    _vector_panel = new engine::PanelContainer(QStringLiteral("TuVector"));
    _vector_panel->set_v_size_flags(SHRINK_CENTER);
    passing(_vector_panel);
    auto* vrow = passing(new engine::HBoxContainer(QStringLiteral("FilaVector")));
    vrow->set_separation(5);
    _vector_icon = new IconGlyph(QStringLiteral("cruz"), Palette::TEXT, QStringLiteral("IconoVector"));
    _vector_icon->set_custom_minimum_size(QSizeF(16, 16));
    _vector_icon->set_v_size_flags(SHRINK_CENTER);
    passing(_vector_icon);
    vrow->add_child(_vector_icon);
    _vector_name = LobbyUi::label(QString(), 10, Palette::TEXT);
    _vector_name->set_name(QStringLiteral("NombreVector"));
    _vector_name->set_v_size_flags(SHRINK_CENTER);
    vrow->add_child(_vector_name);
    _vector_panel->add_child(vrow);
    _bottom->add_child(_vector_panel);

    // An empty spacer. It and its twin after the cards both expand, sharing the free width, so the
    // cards stand midway between the vector panel and the buttons rather than in the exact middle
    // of the bar.
    auto* left = passing(new Control(QStringLiteral("EspacioIzquierdo")));
    left->set_h_size_flags(EXPAND_FILL);
    _bottom->add_child(left);
    auto* actions = passing(new engine::HBoxContainer(QStringLiteral("Acciones")));
    actions->set_separation(6);
    _help = new ActionCard(QStringLiteral("ayuda"), QStringLiteral("Ayuda"));
    _stop = new ActionCard(QStringLiteral("alto"), QStringLiteral("Alto"));
    _steal = new ActionCard(QStringLiteral("roba"), QStringLiteral("Roba"));
    // The order of this list is the order of the cards on screen.
    for (ActionCard* card : {_help, _stop, _steal})
        actions->add_child(card);
    _bottom->add_child(actions);
    auto* right = passing(new Control(QStringLiteral("EspacioDerecho")));
    right->set_h_size_flags(EXPAND_FILL);
    _bottom->add_child(right);

    _cancel = plain_button(QStringLiteral("CancelarAccion"), QStringLiteral("GAME_CANCEL"),
                           Palette::RED, false);
    _cancel->set_v_size_flags(SHRINK_CENTER);
    // Cancel starts hidden, while confirm beside it is visible from the start.
    _cancel->hide();
    _bottom->add_child(_cancel);
    _confirm = plain_button(QStringLiteral("Confirmar"), QStringLiteral("GAME_CONFIRM"),
                            Palette::GREEN, true);
    _confirm->set_v_size_flags(SHRINK_CENTER);
    _bottom->add_child(_confirm);
    return _bottom;
}

// Builds the popups and panels that lie over the table. Each is anchored to a single point and
// grows both ways from it, so it stays centred on that point when its content changes size.
void GameTable::_build_windows() {
    _result_popup = new TurnResultPopup(QStringLiteral("ResultadoTurno"));
    // Equal anchors make a point, not an area: halfway across and 42% of the way down, which is y
    // 168 on a table 400 high.
    _result_popup->set_anchors(0.5, 0.42, 0.5, 0.42);
    _result_popup->set_grow(Grow::Both, Grow::Both);
    add_child(_result_popup);
    _fileless = new FilelessPopup(QStringLiteral("Fileless"));
    _fileless->set_anchors(0.5, 0.45, 0.5, 0.45);
    _fileless->set_grow(Grow::Both, Grow::Both);
    add_child(_fileless);

    // One variable serves both windows. The second table_window() call points it at the
    // collection's column, so everything for the steal window must be added before that call.
    engine::VBoxContainer* col = nullptr;
    _steal_window = table_window(QStringLiteral("RobaPanel"), &col);
    auto* steal_title = LobbyUi::label(QString(), 12, Palette::ORANGE);
    steal_title->set_name(QStringLiteral("TituloRoba"));
    steal_title->set_text_key(QStringLiteral("GAME_STEAL_PICK_CARD"));
    steal_title->set_h_align(engine::Label::HAlign::Center);
    col->add_child(steal_title);
    // The row of face-down cards is empty at this point; only its spacing and centring are fixed
    // here.
    _backs = new engine::HBoxContainer(QStringLiteral("CartasBocaAbajo"));
    _backs->set_separation(6);
    _backs->set_alignment(engine::BoxContainer::Align::Center);
    col->add_child(_backs);
    _steal_window->set_anchors(0.5, 0.45, 0.5, 0.45);
    _steal_window->set_grow(Grow::Both, Grow::Both);
    add_child(_steal_window);

    _collection = table_window(QStringLiteral("Coleccion"), &col);
    auto* title_row = new engine::HBoxContainer(QStringLiteral("CabeceraColeccion"));
    title_row->set_separation(6);
    _collection_title = LobbyUi::label(QString(), 12, Palette::YELLOW);
    _collection_title->set_name(QStringLiteral("TituloColeccion"));
    _collection_title->set_v_size_flags(SHRINK_CENTER);
    title_row->add_child(_collection_title);
    col->add_child(title_row);
    _collection_summary = LobbyUi::label(QString(), 8, Palette::lightened(Palette::YELLOW, 0.3));
    _collection_summary->set_name(QStringLiteral("ResumenColeccion"));
    _collection_summary->set_h_align(engine::Label::HAlign::Center);
    col->add_child(_collection_summary);
    // Like the row in the steal window, it starts without cards and is kept in a member so that it
    // can be filled later.
    _collection_cards = new engine::HBoxContainer(QStringLiteral("CartasColeccion"));
    _collection_cards->set_separation(4);
    _collection_cards->set_alignment(engine::BoxContainer::Align::Center);
    col->add_child(_collection_cards);
    auto* buttons = new engine::HBoxContainer(QStringLiteral("BotonesColeccion"));
    buttons->set_separation(6);
    buttons->set_alignment(engine::BoxContainer::Align::Center);
    _collection_close = plain_button(QStringLiteral("CerrarColeccion"), QStringLiteral("GAME_CLOSE"),
                                     Palette::YELLOW, false);
    buttons->add_child(_collection_close);
    col->add_child(buttons);
    _collection->set_anchors(0.5, 0.45, 0.5, 0.45);
    _collection->set_grow(Grow::Both, Grow::Both);
    add_child(_collection);

    _results = new engine::PanelContainer(QStringLiteral("Resultados"));
    // _show_results() takes a visible panel to mean that the results are already up, so the panel
    // has to start hidden or it would never be filled.
    _results->hide();
    _results->set_anchors(0.5, 0.5, 0.5, 0.5);
    _results->set_grow(Grow::Both, Grow::Both);
    _results->add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.05f, 0.04f, 0.14f, 0.95f), 2, 10));
    auto* rcol = new engine::VBoxContainer(QStringLiteral("ColumnaResultados"));
    rcol->set_separation(6);
    _end_reason = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
    _end_reason->set_name(QStringLiteral("MotivoFin"));
    _end_reason->set_h_align(engine::Label::HAlign::Center);
    rcol->add_child(_end_reason);
    _winner = LobbyUi::label(QString(), 18, Palette::YELLOW);
    _winner->set_name(QStringLiteral("Ganador"));
    _winner->set_h_align(engine::Label::HAlign::Center);
    // A tie joins the names of all its winners into this one line, which may then need more than
    // one row.
    _winner->set_autowrap(true);
    rcol->add_child(_winner);
    // _show_results() releases every child of this list before filling it again. Anything meant to
    // stay, such as the ranking line, belongs in the column around it.
    _result_list = new engine::VBoxContainer(QStringLiteral("ListaResultados"));
    _result_list->set_separation(8);
    _result_list->set_v_size_flags(EXPAND_FILL);
    rcol->add_child(_result_list);
    _pr_line = LobbyUi::label(QString(), 11, Palette::YELLOW);
    _pr_line->set_name(QStringLiteral("CambioPR"));
    _pr_line->set_h_align(engine::Label::HAlign::Center);
    // Hidden until _refresh_pr() finds a change to show.
    _pr_line->hide();
    rcol->add_child(_pr_line);
    _continue = plain_button(QStringLiteral("Continuar"), QStringLiteral("RESULTS_CONTINUE"),
                             Palette::YELLOW, true);
    // The button sits directly in the column for now. _build_emotes() looks up this parent and
    // moves the button into a row with the emote button, so it should remain in a box container
    // and come last.
    rcol->add_child(_continue);
    _results->add_child(rcol);
    // The base level for the end of the match: the celebration burst goes half a step below it,
    // the emote menu at 8 and the emote bubbles at 9.
    _results->setZValue(5);
    add_child(_results);
}
