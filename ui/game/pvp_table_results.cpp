// Around the duel itself: the results window, the help window and leaving.
#include "ui/game/pvp_table.h"

#include "client/session.h"
#include "client/sound.h"
#include "core/bank_text.h"
#include "core/pvp_match.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "engine/scroll_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/ranking.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/report_dialog.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/components/touch_button.h"
#include "ui/game/result_burst.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <cmath>

using engine::Control;

namespace {
// U+2212, the typographic minus sign; _refresh_pr puts it before a loss in place of the plain
// hyphen that QString::number would write.
const QChar MINUS(0x2212);

// Looks the player up by node name at every call, so nothing is cached that could outlive the
// scene. With a null tree, or no node called "Sound", the call quietly does nothing.
void play_sound(engine::SceneTree* tree, const QString& name, bool music = false) {
    auto* sound = tree ? qobject_cast<Sound*>(tree->find_node(QStringLiteral("Sound"))) : nullptr;
    if (!sound)
        return;
    if (music)
        sound->music(name);
    else
        sound->play(name);
}
} // namespace

// Answers from the flag that _show_results sets, not from the window's visibility, so it is
// already true while that method is still filling the window.
bool PvpTable::results_shown() const {
    return _results_up;
}

// Builds the window with its texts still empty. _show_results and _refresh_pr later look up
// "Titulo", "Motivo", "Duelo" and "CambioPR" by object name, so a rename here must be made there
// too.
void PvpTable::_build_results() {
    _results_window = _modal(QStringLiteral("Resultados"), Palette::YELLOW);
    _burst = new ResultBurst(QStringLiteral("Festejo"));
    _results_window->add_child(_burst);
    _results_window->move_child(_burst, 1); // above the veil, below the window's panel
    engine::VBoxContainer* content = _content(_results_window);
    content->set_custom_minimum_size(QSizeF(300, 0));
    engine::Label* title = LobbyUi::label(QString(), 26, Palette::GOLD, engine::Label::HAlign::Center);
    title->setObjectName(QStringLiteral("Titulo"));
    title->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    title->set_outline(8, Palette::BG_DEEP);
    title->set_autowrap(true);
    content->add_child(title);
    engine::Label* reason = LobbyUi::label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Center);
    reason->setObjectName(QStringLiteral("Motivo"));
    reason->set_autowrap(true);
    content->add_child(reason);
    // Left empty on purpose: _show_results fills it with the two player cards and the "VS" between
    // them once the result is known.
    auto* duel = new engine::HBoxContainer(QStringLiteral("Duelo"));
    duel->set_alignment(engine::BoxContainer::Align::Center);
    duel->set_separation(10);
    content->add_child(duel);
    auto* capsule = new engine::PanelContainer(QStringLiteral("CapsulaPR"));
    capsule->add_stylebox_override(QStringLiteral("panel"),
                                   Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.18f, 0.14f, 0.04f, 0.9f), 1, 6));
    _pad(capsule, 10, 3, 10, 3);
    engine::Label* pr = LobbyUi::plain_label(QString(), 10, Palette::YELLOW, engine::Label::HAlign::Center);
    pr->setObjectName(QStringLiteral("CambioPR"));
    capsule->add_child(pr);
    // Hidden until _refresh_pr has a rating change to show; the result can be on screen before
    // that number exists.
    capsule->setVisible(false);
    auto* centre = new engine::CenterContainer;
    centre->add_child(capsule);
    content->add_child(centre);
    engine::Button* go = _button(QStringLiteral("RESULTS_CONTINUE"), Palette::YELLOW, 11, QSizeF(0, 28));
    go->setObjectName(QStringLiteral("Continuar"));
    LobbyUi::neon_button(go, Palette::YELLOW, true);
    // Normal and hover colours are both set, so the text stays dark when the pointer passes over
    // the button.
    go->add_color_override("font_color", Palette::BG_DEEP);
    go->add_color_override("font_hover_color", Palette::BG_DEEP);
    connect(go, &engine::Button::pressed, this, [this] { continue_on(); });
    content->add_child(go);
}

// Fills and reveals the results window, at most once per raised flag. It needs a session, a
// non-empty result and a scene tree; lacking one of these it returns before touching anything, so
// a later call can still succeed.
void PvpTable::_show_results() {
    Session* s = _session_ptr;
    if (_results_up || !s || s->match().pvp_result.isEmpty() || !tree())
        return;
    // Raised before the rest of the work, so a repeated call returns at the guard instead of
    // restarting the sounds, the burst and the fade.
    _results_up = true;
    _special_window->setVisible(false);
    _pick_window->setVisible(false);
    if (settings)
        settings->close();
    // A local copy, so the title, the reason and both cards all read the same result.
    const QJsonObject result = s->match().pvp_result;
    // Both seats fall back to -1 when absent, and a negative winner means a draw. That is why a
    // win also asks for me >= 0: with me = -1 and winner = -1 the two match, yet the draw branch
    // must be taken. With me = 0 and winner = 1 the last branch shows a defeat.
    const int me = _state.value(wire::key::YOUR_SEAT).toInt(-1);
    const int winner = result.value("ganador").toInt(-1);
    auto* title = _results_window->find<engine::Label>(QStringLiteral("Titulo"));
    if (winner == me && me >= 0) {
        title->set_text_key(QStringLiteral("PVP_WIN"));
        title->set_font_color(Palette::GOLD);
    } else if (winner < 0) {
        title->set_text_key(QStringLiteral("PVP_DRAW"));
        title->set_font_color(Palette::TEXT);
    } else {
        title->set_text_key(QStringLiteral("PVP_LOSE"));
        title->set_font_color(Palette::RED);
    }
    // The translation key is built from the reason in capitals: a "motivo" of "abc" would look up
    // PVP_END_ABC. A new reason therefore needs a matching text.
    _results_window->find<engine::Label>(QStringLiteral("Motivo"))
        ->set_text_key(QStringLiteral("PVP_END_") + result.value("motivo").toString().toUpper());
    auto* duel = _results_window->find<engine::HBoxContainer>(QStringLiteral("Duelo"));
    _clear(duel);
    duel->add_child(_result_side(_me(), result));
    duel->add_child(LobbyUi::plain_label(QStringLiteral("VS"), 16, Palette::YELLOW));
    duel->add_child(_result_side(_rival(), result));
    // Covers the case where the rating change is already known. If it is not, the capsule stays
    // hidden and the same method can be called again later.
    _refresh_pr();
    play_sound(tree(), QString(), true);
    play_sound(tree(), winner == me && me >= 0 ? QStringLiteral("victoria") : QStringLiteral("fin"));
    _results_window->setVisible(true);
    // Comes after the window is made visible, because ResultBurst does not advance its clock while
    // hidden. The three words must match those that ResultBurst::play compares against; another
    // word would get its fallback colour.
    _burst->play(winner == me && me >= 0 ? QStringLiteral("victoria")
                 : winner < 0            ? QStringLiteral("empate")
                                         : QStringLiteral("derrota"));
    // Order matters: the results go above the table's other windows, then the settings panel goes
    // above the results, so it can still be opened over them.
    _results_window->move_to_front();
    if (settings)
        settings->move_to_front();
    // Alpha drops to zero right away, not at the first tween step, so the window cannot flash
    // fully opaque for a frame before it fades in.
    engine::Tint t = _results_window->tint();
    t.a = 0.0f;
    _results_window->set_tint(t);
    QPointer<Control> win(_results_window);
    engine::Tween* tw = Motion::tween(_results_window);
    // Each step reads the current tint and changes only its alpha, which leaves the other channels
    // as they are. The guarded pointer makes a step harmless if the window has been destroyed
    // during the 0.4 seconds.
    tw->tween_method(
        [win](const QVariant& v) {
            if (!win)
                return;
            engine::Tint tint = win->tint();
            tint.a = float(v.toDouble());
            win->set_tint(tint);
        },
        0.0, 1.0, 0.4);
    // Reduced motion leaves the title at its normal scale.
    if (!Motion::reduced) {
        QPointer<engine::Label> tp(title);
        engine::Tween* pop = title->create_tween();
        // Pivot and scale are set as the tween's first step, not here, because the text has only
        // just changed and the pivot depends on the label's laid-out size. A title of 300 by 40
        // gets its pivot at (150, 20), so it shrinks towards its own centre.
        pop->tween_callback([tp] {
            if (!tp)
                return;
            tp->set_pivot(QPointF(tp->size().width() / 2, tp->size().height() / 2));
            tp->set_scale_xy(QPointF(2.2, 2.2));
        });
        // Back with ease out overshoots its target: the title goes from 2.2 to slightly under 1
        // and then settles at 1.
        pop->tween_property(title, "scale_xy", QPointF(1, 1), 0.35)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
    }
}

// Builds one player's card for either seat; the new panel is returned without a parent, and
// _show_results adds it to the row.
Control* PvpTable::_result_side(int seat, const QJsonObject& result) {
    const int winner = result.value("ganador").toInt(-1);
    const bool won = seat == winner;
    // A draw is neither won nor lost. With winner = 1, seat 0 has lost and seat 1 has won; with
    // winner = -1, seats 0 and 1 both get the plain frame and the resting pose, with no crown and
    // no dimming.
    const bool lost = winner >= 0 && !won;
    const QString look = _look(seat);
    const bool mine = seat == _me();
    const QColor color = mine ? ME_COLOR : RIVAL_PANEL_COLOR;
    auto* side = new engine::PanelContainer(QStringLiteral("Lado%1").arg(seat));
    side->add_stylebox_override(
        QStringLiteral("panel"),
        won ? Palette::neon_box(Palette::GOLD, QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f), 2, 10)
            : Palette::neon_box(Palette::darkened(color, 0.3), QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f), 2, 0));
    _pad(side, 6, 6, 6, 6);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_alignment(engine::BoxContainer::Align::Center);
    side->add_child(column);
    auto* corner = new engine::HBoxContainer(QStringLiteral("Esquina"));
    corner->set_alignment(engine::BoxContainer::Align::End);
    // The height is reserved even on the player's own card, which has no report button, so the two
    // figures stay level.
    corner->set_custom_minimum_size(QSizeF(0, 22));
    if (!mine) {
        TouchButton* flag = ReportDialog::flag_button(QStringLiteral("ReportarResultado"));
        flag->set_custom_minimum_size(QSizeF(22, 22));
        // The rival's name and look are read when the button is pressed, not when the card is
        // built.
        connect(flag, &engine::Button::pressed, this, [this] {
            ReportDialog::open_on(this, {{"nombre", _name(_rival())}, {"color", _look(_rival())}});
        });
        corner->add_child(flag);
    }
    column->add_child(corner);
    // The figure is drawn at double scale, so the stage is doubled as well. The 10 extra source
    // pixels become 20 on screen: a sprite 24 high would need (24 + 10) * 2 = 68.
    const QSizeF stage_size(NetizenArt::SIZE.width() * 2, (NetizenArt::SIZE.height() + 10) * 2);
    auto* stage = new Control(QStringLiteral("Escena"));
    stage->set_custom_minimum_size(stage_size);
    stage->set_mouse_filter(MouseFilter::Ignore);
    engine::AnimatedSprite* sprite =
        NetizenArt::sprite(won ? QStringLiteral("celebrar") : QStringLiteral("descansar"), look);
    sprite->set_scale_xy(QPointF(2, 2));
    // Only the rival is mirrored, so the two figures look in opposite directions.
    sprite->set_flip_h(!mine);
    sprite->setPos(0, 10);
    stage->add_child(sprite);
    if (won) {
        IconGlyph* crown = LobbyUi::glyph(QStringLiteral("corona"), Palette::YELLOW, 12);
        // As a child of the sprite the crown is placed in unscaled sprite pixels and inherits the
        // scale of 2, so its 12 pixels cover 24 on screen. The negative y lifts it above the
        // sprite's top edge.
        crown->set_rect(QRectF(2, -7, 12, 12));
        sprite->add_child(crown);
        if (!Motion::reduced) {
            QPointer<engine::AnimatedSprite> sp(sprite);
            // Starting the animation again whenever it ends keeps the winner celebrating. Under
            // reduced motion this link is not made.
            connect(sprite, &engine::AnimatedSprite::animation_finished, sprite, [sp] {
                if (sp)
                    sp->play(QStringLiteral("celebrar"));
            });
        }
    }
    auto* stage_box = new engine::CenterContainer;
    stage_box->add_child(stage);
    column->add_child(stage_box);
    engine::Label* name = LobbyUi::plain_label(_name(seat), 11, Palette::TEXT, engine::Label::HAlign::Center);
    name->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    name->set_font_size(11);
    CosmeticArt::decorate_name(name, NetizenArt::style(look).value(QStringLiteral("nombre")));
    // Done after the font size is set; setting the size later would override a size chosen to fit
    // 120 pixels.
    LobbyUi::fit_text(name, 120);
    column->add_child(name);
    // The array is indexed by seat. Qt gives an undefined value for an index out of range, which
    // toInt turns into 0, so a short or absent list shows zero resistance.
    column->add_child(_resistance_row(result.value("resistencias").toArray().at(seat).toInt(), color,
                                      QStringLiteral("Resistencia%1").arg(seat)));
    if (lost)
        side->set_tint_vector(QVector4D(0.7f, 0.7f, 0.8f, 1.0f));
    return side;
}

// Can be called before or after the results appear: it returns if the window has not been built,
// and otherwise shows the capsule only when both a rating change and a result exist.
void PvpTable::_refresh_pr() {
    if (!_results_window)
        return;
    auto* label = _results_window->find<engine::Label>(QStringLiteral("CambioPR"));
    Session* s = _session_ptr;
    const bool visible = s && s->account().has_pr_change && !s->match().pvp_result.isEmpty();
    // Toggles the label's parent, the capsule, since hiding the label alone would leave an empty
    // frame.
    label->parentItem()->setVisible(visible);
    if (!visible)
        return;
    const int change = s->account().pr_change;
    // The sign is written by hand: 15 gives "+15", 0 gives "+0", and -12 is negated to 12 and put
    // after the long minus.
    const QString text = change >= 0 ? QStringLiteral("+%1").arg(change)
                                     : QString(MINUS) + QString::number(-change);
    // Passed as a function rather than a finished string: the change is captured by value, while
    // the rating total is read from the session each time the function runs.
    label->set_text_with([=, this] {
        return engine::Tr::t(QStringLiteral("RESULTS_PR"),
                             {{"cambio", text}, {"pr", s->account().profile.value("pr").toInt()}});
    });
}

// Goes back to the private rooms if the session is still in a room, otherwise to the main lobby.
// Without a session or a screen host it does nothing.
void PvpTable::continue_on() {
    Session* s = _session_ptr;
    if (!s || !s->screen_host())
        return;
    s->screen_host()->change_to(QString::fromLatin1(!s->room().in_room() ? Screens::MAIN_LOBBY
                                                                      : Screens::PRIVATE_ROOMS));
}

// Only asks; leaving itself is done in _leave_confirmed. Once the duel has finished there is
// nothing to abandon, so no dialog opens.
void PvpTable::ask_leave() {
    if (_finished)
        return;
    Session* s = _session_ptr;
    QString message;
    // Practice is tested first, so its text wins even if the state is also marked public.
    if (s && s->in_practice())
        message = engine::Tr::t(QStringLiteral("PRACTICE_LEAVE"));
    else if (_state.value(wire::key::PUBLIC).toBool())
        message = engine::Tr::t(QStringLiteral("PVP_LEAVE_PUBLIC"), {{"n", -Ranking::PVP_ABANDON}, {"m", Ranking::PVP_LOSS}});
    else
        message = engine::Tr::t(QStringLiteral("GAME_LEAVE_PRIVATE"));
    _leave_dialog->ask(engine::Tr::t(QStringLiteral("GAME_LEAVE_TITLE")), message,
                       engine::Tr::t(QStringLiteral("GAME_LEAVE_CONFIRM")));
}

void PvpTable::_leave_confirmed() {
    Session* s = _session_ptr;
    if (!s)
        return;
    // The game is left before the screen changes, and also when there is no screen host. Unlike
    // continue_on, this path goes to the main lobby whether or not the session is in a room.
    s->leave_game();
    if (s->screen_host())
        s->screen_host()->change_to(QString::fromLatin1(Screens::MAIN_LOBBY));
}

// Rebuilds the whole content at each opening, because the round count and the special card come
// from the current state and may differ from last time.
void PvpTable::open_help() {
    engine::VBoxContainer* content = _content(_help_window);
    _clear(content);
    content->add_child(LobbyUi::label(QStringLiteral("PVP_HELP_TITLE"), 12, Palette::YELLOW,
                                      engine::Label::HAlign::Center));
    auto* scroll = new engine::ScrollContainer(QStringLiteral("Desplazar"));
    scroll->set_custom_minimum_size(QSizeF(470, 230));
    auto* entries = new engine::VBoxContainer(QStringLiteral("Entradas"));
    entries->set_separation(4);
    entries->set_custom_minimum_size(QSizeF(460, 0));
    scroll->add_child(entries);
    const QString special = _state.value(wire::key::SPECIAL).toString();
    const int rounds = _state.value(wire::key::ROUNDS).toInt(PvpMatch::MAX_ROUNDS);
    // Takes its argument by value, so the caller's text is untouched. Line breaks become spaces
    // and the label wraps to its own width: "a\nb" turns into "a b".
    const auto flat = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    // The title is a translation key, while the text has already been translated. An empty icon
    // means the row has no picture.
    struct Entry {
        QString title;
        QColor color;
        QString text;
        QString icon;
    };
    // Display order is list order. The special card's row depends on the state: an empty name
    // gives the "used" text, any other name gives the card and its effect.
    const QList<Entry> list = {
        {"PVP_HELP_GOAL_NAME",
         Palette::YELLOW,
         engine::Tr::t("PVP_HELP_GOAL", {{"rondas", rounds}}),
         {}},
        {"PVP_HELP_ROUND_NAME", Palette::TEXT, engine::Tr::t("PVP_HELP_ROUND"), {}},
        {"PVP_ATTACK", ACTION().value("ataque"), engine::Tr::t("PVP_HELP_ATTACK"), "ataque"},
        {"PVP_AV", ACTION().value("av"),
         engine::Tr::t("PVP_HELP_AV", {{"n", PvpMatch::COOLDOWN_ROUNDS}}), "av"},
        {"PVP_STEAL", ACTION().value("roba"),
         engine::Tr::t("PVP_HELP_STEAL", {{"n", PvpMatch::COOLDOWN_ROUNDS}}), "roba"},
        {"PVP_SPECIAL", ACTION().value("especial"),
         special.isEmpty()
             ? engine::Tr::t("PVP_HELP_SPECIAL_USED")
             : engine::Tr::t("PVP_HELP_SPECIAL",
                             {{"carta", BankText::localize(special)},
                              {"efecto", flat(engine::Tr::t("PVP_FX_" + _key(special)))}}),
         "especial"},
        {"PVP_WILDCARD", ACTION().value("comodin"), engine::Tr::t("PVP_HELP_WILD"), "comodin"},
        {"PVP_HELP_VECTOR_NAME", ME_COLOR, engine::Tr::t("PVP_HELP_VECTOR"), {}},
    };
    for (const Entry& e : list) {
        auto* panel = new engine::PanelContainer(QStringLiteral("Entrada"));
        panel->add_stylebox_override(QStringLiteral("panel"),
                                     Palette::neon_box(Palette::darkened(e.color, 0.45), QColor::fromRgbF(0.04f, 0.03f, 0.12f, 0.9f), 1, 0));
        _pad(panel, 5, 5, 5, 5);
        auto* line = new engine::HBoxContainer(QStringLiteral("Fila"));
        line->set_separation(6);
        auto* head = new engine::VBoxContainer(QStringLiteral("Cabeza"));
        head->set_custom_minimum_size(QSizeF(104, 0));
        // The icon name completes the file name, so "av" loads accion_av.png.
        if (!e.icon.isEmpty()) {
            auto* icon = new engine::TextureRect(
                engine::ResourceLoader::image(QStringLiteral(":/assets/arte/ui/barra/accion_%1.png").arg(e.icon)),
                QStringLiteral("Icono"));
            icon->set_smooth(false);
            icon->set_stretch(engine::TextureRect::Stretch::KeepCentered);
            head->add_child(icon);
        }
        engine::Label* title = LobbyUi::label(e.title, 9, e.color);
        title->set_autowrap(true);
        head->add_child(title);
        line->add_child(head);
        engine::Label* text = LobbyUi::plain_label(flat(e.text), 8, Palette::TEXT);
        text->set_autowrap(true);
        // The widths add up to fit: 104 for the head, 6 of separation, 330 of text and 10 of
        // padding make 450, inside the 460 of the list and the 470 of the scroll area. Widening
        // one means checking the others.
        text->set_custom_minimum_size(QSizeF(330, 0));
        text->set_h_size_flags(EXPAND_FILL);
        line->add_child(text);
        panel->add_child(line);
        entries->add_child(panel);
    }
    content->add_child(scroll);
    content->add_child(LobbyUi::label(QStringLiteral("PVP_HELP_TIMER"), 8, Palette::TEXT_DIM,
                                      engine::Label::HAlign::Center));
    engine::Button* ok = _button(QStringLiteral("PVP_HELP_OK"), Palette::YELLOW, 10, QSizeF(120, 24));
    ok->setObjectName(QStringLiteral("Entendido"));
    // The window is hidden, not destroyed, as open_help clears and reuses it.
    connect(ok, &engine::Button::pressed, this, [this] { _help_window->setVisible(false); });
    auto* centre = new engine::CenterContainer;
    centre->add_child(ok);
    content->add_child(centre);
    _help_window->setVisible(true);
}
