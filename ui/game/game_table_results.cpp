// The end of the match on the table: result rows, the player's summary, the podium, the
// ranking-point line, the celebration backdrop and the emotes exchanged afterwards.
#include "ui/game/game_table.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "net/wire.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/emote_menu.h"
#include "ui/components/report_dialog.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/components/touch_button.h"
#include "ui/game/card_fx.h"
#include "ui/game/place_badge.h"
#include "ui/game/result_burst.h"
#include "ui/game/trivia_rules.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>

#include <cmath>

using engine::Control;

namespace {
// The typographic minus sign, not the keyboard hyphen. It is put in front of a figure by hand, so
// that figure must come without a sign of its own.
constexpr QChar MINUS(0x2212);
constexpr int CROWN_ROOM = 5;
constexpr double RESULTS_EDGE = 8.0; // the least room the results leave at each side
} // namespace

// Reads the winning seats out of the final result. Without a session or a result the list is
// empty, and an entry that is not a number becomes -1, so callers must not take every value for a
// real seat.
QList<int> GameTable::_winners() const {
    QList<int> out;
    const QJsonObject result = _session ? _session->match().final_result : QJsonObject();
    for (const QJsonValue& v : result.value("ganadores").toArray())
        out.append(v.toInt(-1));
    return out;
}

// Fills the results panel from the final result and starts its entrance. The first check makes it
// do nothing while the panel is already showing or no result has arrived, so repeated calls
// neither rebuild the rows nor replay the sounds.
void GameTable::_show_results() {
    const QJsonObject result = _session ? _session->match().final_result : QJsonObject();
    if (_results->isVisible() || result.isEmpty())
        return;
    if (_settings)
        _settings->close();
    _collection->hide();
    // The reason code is turned into a translation key: a "motivo" of "abc" asks for END_ABC. A
    // new reason therefore needs a matching END_ text.
    _end_reason->set_text_key(QStringLiteral("END_") + result.value("motivo").toString().toUpper());
    const QList<int> winners = _winners();
    QStringList names;
    for (int seat : winners)
        names.append(display_name(seat));
    const int me = my_seat();
    // The seat is tested for being negative first because _winners() can hold -1 for an unreadable
    // entry, which would otherwise match a viewer without a seat.
    const bool i_won = me >= 0 && winners.contains(me);
    // Only a sole win gets the personal title. A tie that includes this player shows the joined
    // names instead, though i_won is still true and brings the victory sound and bursts.
    if (winners.size() == 1 && winners.first() == me)
        _winner->set_text_key(QStringLiteral("RESULTS_YOU_WIN"));
    else
        _winner->set_text(_fill(winners.size() > 1 ? QStringLiteral("RESULTS_TIE")
                                                   : QStringLiteral("RESULTS_WINNER"),
                                {{"nombres", names.join(", ")}}));

    // Empties the list of whatever an earlier call left there. childItems() hands back its own
    // copy of the list, so releasing children does not disturb the loop.
    for (QGraphicsItem* child : _result_list->childItems())
        if (auto* node = engine::NodeBase::of(child))
            node->release();
    _result_rows.clear();
    _shown_places.clear();
    // From here on ranked and places run in parallel: places[i] is the place of ranked[i].
    // Reordering one without the other would put wrong badges on the rows.
    const QList<QJsonObject> ranked = TriviaRules::ranked_scores(result.value("puntajes").toArray());
    const QList<int> places = TriviaRules::places(ranked);
    auto* columns = new engine::HBoxContainer(QStringLiteral("Columnas"));
    columns->set_separation(8);
    auto* ranking = new engine::VBoxContainer(QStringLiteral("Clasificacion"));
    ranking->set_separation(3);
    ranking->set_h_size_flags(EXPAND_FILL);
    QJsonObject my_score;
    for (int i = 0; i < ranked.size(); ++i) {
        const int seat = ranked[i].value("jugador").toInt(-1);
        _shown_places.append({seat, places[i]});
        Control* row = _result_row(places[i], ranked[i], winners.contains(seat), seat == me);
        // Each row starts fully transparent and stays so until the tween at the end of this method
        // fades it in. A row left out of that loop would take up room without being seen.
        row->setOpacity(0.0);
        ranking->add_child(row);
        _result_rows.insert(seat, row);
        if (seat == me)
            my_score = ranked[i];
    }
    columns->add_child(ranking);
    // my_score stays empty when no ranked entry has this player's seat, as for someone only
    // watching, and then the ranking stands alone.
    if (!my_score.isEmpty())
        columns->add_child(_summary(my_score));
    _result_list->add_child(columns);
    // The own score goes under the ranking where beside it the results would pass the
    // screen's sides (a phone, a rival's winning row with its crown and report flag).
    if (_results->minimum_size().width() > size().width() - 2 * RESULTS_EDGE)
        columns->set_vertical(true);
    _result_list->add_child(_podium(ranked, winners));
    _refresh_pr();
    _music(QString());
    _sound(i_won ? QStringLiteral("victoria") : QStringLiteral("fin"));

    _burst = new ResultBurst(QStringLiteral("Festejo"));
    _burst->set_full_rect();
    _burst->veil = 0.6;
    add_child(_burst);
    // The anchors are resolved at once against the table's present rectangle, so the burst has its
    // full size before play() is called below.
    _burst->apply_anchors(local_rect());
    // Half a step under the panel: with the 5 given in _build_windows() this is 4.5, which puts
    // the burst over the table's parts at lower levels but behind the results.
    _burst->setZValue(_results->zValue() - 0.5);
    _burst->play(i_won ? QStringLiteral("victoria") : QStringLiteral("derrota"));

    _results->show();
    _results->move_to_front();
    _results->setOpacity(0.0);
    engine::Tween* t = Motion::tween(_results);
    t->tween_property(_results, "opacity", 1.0, 0.4);
    // Scaling works around the pivot, so it is set to the label's middle first. The title then
    // shrinks from 1.8 times its size to normal in place, and the Back curve overshoots a little
    // before it settles.
    _winner->set_pivot(_winner->local_rect().center());
    _winner->set_scale_xy(QPointF(1.8, 1.8));
    engine::Tween* grow = Motion::tween(_winner);
    grow->tween_property(_winner, "scale_xy", QPointF(1, 1), 0.35)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    // Rows are found again by seat and added in ranking order to the same tween that fades in the
    // panel.
    for (int i = 0; i < ranked.size(); ++i) {
        QPointer<Control> row = _result_rows.value(ranked[i].value("jugador").toInt(-1));
        t->tween_property(row, "opacity", 1.0, 0.15);
    }
    if (i_won) {
        // The callback runs later, when the table may already have been destroyed, so it holds a
        // guarded pointer and checks it before touching any member. The panel's centre is also
        // read at that later moment, not now.
        QPointer<GameTable> self(this);
        t->tween_callback([self] {
            if (!self)
                return;
            const QPointF c = CardFx::screen_rect(self->_results).center();
            self->_card_fx->burst(c, Palette::GOLD, 40);
            self->_card_fx->burst(c - QPointF(80, 0), Palette::YELLOW, 20);
            self->_card_fx->burst(c + QPointF(80, 0), Palette::YELLOW, 20);
        });
    }
}

// Builds one ranking row out of the score entry and the player data for its seat. The row comes
// back without a parent, and the caller must add it to the tree. The flags only change its dress:
// a winner gets a yellow border, glow and crown, and any row but the viewer's own gets a report
// flag.
Control* GameTable::_result_row(int place, const QJsonObject& score, bool winner, bool mine) {
    const int seat = score.value("jugador").toInt(-1);
    const QJsonObject p = player(seat);
    QString look = p.value(wire::key::COLOR).toString();
    // A player without a colour falls back to "verde". _podium() uses the same fallback, so the
    // row and the figure of one seat keep the same look.
    if (look.isEmpty())
        look = QStringLiteral("verde");
    const QColor accent = Palette::netizen_color(look);
    auto* row = new engine::PanelContainer(QStringLiteral("Puesto%1").arg(place));
    QColor border = winner ? Palette::YELLOW : accent;
    if (!winner)
        border.setAlphaF(0.7f);
    auto box = Palette::neon_box(border, QColor::fromRgbF(0.06f, 0.05f, 0.16f, 0.92f),
                                 winner ? 2 : 1, winner ? 6 : 0);
    box->content_margins = QMarginsF(8, 2, 8, 2);
    row->add_stylebox_override(QStringLiteral("panel"), box);
    auto* line = new engine::HBoxContainer(QStringLiteral("Linea"));
    line->set_separation(6);
    // Places count from 1 and the colours from 0, and everything past fourth shares the fourth
    // colour: place 1 reads index 0, place 4 index 3 and place 7 also index 3.
    auto* badge = new PlaceBadge(place, PLACE_COLORS().value(std::min(place, 4) - 1));
    badge->set_name(QStringLiteral("Insignia"));
    badge->set_v_size_flags(SHRINK_CENTER);
    line->add_child(badge);
    Control* portrait = NetizenArt::portrait_box(look);
    portrait->set_v_size_flags(SHRINK_CENTER);
    line->add_child(portrait);
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    texts->set_v_size_flags(SHRINK_CENTER);
    // The text column takes the spare width, which pushes the crown and the flag to the right end
    // of the row.
    texts->set_h_size_flags(EXPAND_FILL);
    engine::Label* name = LobbyUi::label(QString(), 12, Palette::TEXT);
    name->set_theme_type_variation(QStringLiteral("Titulo"));
    LobbyUi::set_plain_text(name, plain_name(seat));
    // With the ellipsis a long name is cut short rather than widening the row, while 90 is the
    // width it always keeps. That width also counts in the check that decides whether the summary
    // goes below.
    name->set_ellipsis(true);
    name->set_custom_minimum_size(QSizeF(90, 0));
    CosmeticArt::decorate_name(name, NetizenArt::style(look).value(QStringLiteral("nombre")));
    texts->add_child(name);
    engine::Label* total = LobbyUi::label(QString(), 11, Palette::YELLOW);
    total->set_text_key(QStringLiteral("GAME_POINTS"), {{"n", score.value("total").toInt()}});
    texts->add_child(total);
    line->add_child(texts);
    if (winner) {
        auto* crown = new IconGlyph(QStringLiteral("corona"), Palette::YELLOW, QStringLiteral("Corona"));
        crown->set_custom_minimum_size(QSizeF(20, 14));
        crown->set_v_size_flags(SHRINK_CENTER);
        line->add_child(crown);
    }
    if (!mine) {
        TouchButton* flag = ReportDialog::flag_button();
        flag->set_v_size_flags(SHRINK_CENTER);
        // The report carries the colour as the player data has it, empty if there is none, and not
        // the "verde" used for drawing. The lambda below copies the object, so it outlives this
        // call.
        const QJsonObject target{{"nombre", plain_name(seat)}, {"color", p.value(wire::key::COLOR).toString()}};
        connect(flag, &engine::Button::pressed, this,
                [this, target] { ReportDialog::open_on(this, target); });
        line->add_child(flag);
    }
    row->add_child(line);
    return row;
}

// Builds the breakdown of the viewer's own score. The total is read from the score entry and not
// added up from the lines above it, so a new kind of points needs its own line here to be
// explained.
Control* GameTable::_summary(const QJsonObject& score) {
    auto* panel = new engine::PanelContainer(QStringLiteral("Resumen"));
    QColor border = Palette::NEON_CYAN;
    border.setAlphaF(0.6f);
    panel->add_stylebox_override(
        QStringLiteral("panel"),
        Palette::neon_box(border, QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.92f), 1, 3));
    panel->set_custom_minimum_size(QSizeF(150, 0));
    // Keeps the panel at its own height at the top, instead of stretching it to the height of the
    // ranking beside it.
    panel->set_v_size_flags(SHRINK_BEGIN);
    auto* col = new engine::VBoxContainer();
    col->set_separation(4);
    engine::Label* title = LobbyUi::label(QString(), 10, Palette::NEON_CYAN);
    title->set_theme_type_variation(QStringLiteral("Titulo"));
    title->set_text_key(QStringLiteral("RESULTS_SUMMARY"));
    col->add_child(title);
    auto* grid = new engine::GridContainer(2, QStringLiteral("Desglose"));
    grid->set_columns(2);
    grid->add_constant_override(QStringLiteral("h_separation"), 8);
    // Adds a caption and its value together. The grid has two columns and fills them in order, so
    // children must go in by pairs: a single extra one would shift every later value under the
    // captions.
    const auto add = [grid](const QString& key, const QString& value) {
        engine::Label* k = LobbyUi::label(QString(), 9, Palette::TEXT_DIM);
        k->set_text_key(key);
        k->set_h_size_flags(EXPAND_FILL);
        grid->add_child(k);
        engine::Label* v = LobbyUi::label(value, 9, Palette::TEXT);
        v->set_h_align(engine::Label::HAlign::Right);
        grid->add_child(v);
    };
    add(QStringLiteral("RESULTS_MALWARE"), QString::number(score.value("malware").toInt()));
    add(QStringLiteral("RESULTS_HELP"), QStringLiteral("+%1").arg(score.value("ayuda").toInt()));
    add(QStringLiteral("RESULTS_FILELESS"),
        QStringLiteral("+%1").arg(score.value("legendarias").toInt()));
    // "alto" is a deduction stored without a sign, and the minus is added here: 3 is shown as −3.
    add(QStringLiteral("RESULTS_STOP"), QString(MINUS) + QString::number(score.value("alto").toInt(0)));
    col->add_child(grid);
    auto* total = new engine::HBoxContainer(QStringLiteral("Total"));
    engine::Label* k = LobbyUi::label(QString(), 11, Palette::YELLOW);
    k->set_theme_type_variation(QStringLiteral("Titulo"));
    k->set_text_key(QStringLiteral("RESULTS_TOTAL"));
    k->set_h_size_flags(EXPAND_FILL);
    total->add_child(k);
    engine::Label* v = LobbyUi::label(QString(), 11, Palette::YELLOW);
    v->set_theme_type_variation(QStringLiteral("Titulo"));
    v->set_text_key(QStringLiteral("GAME_POINTS"), {{"n", score.value("total").toInt()}});
    total->add_child(v);
    col->add_child(total);
    panel->add_child(col);
    return panel;
}

// Creates the stage and one figure for each index TriviaRules::podium_order() returns, left to
// right. Those indexes point into ranked and are not seats. Nothing is placed here: size and
// position come from _layout_podium() whenever the stage is resized.
Control* GameTable::_podium(const QList<QJsonObject>& ranked, const QList<int>& winners) {
    _stage = new Control(QStringLiteral("Celebracion"));
    _stage->set_mouse_filter(MouseFilter::Ignore);
    _stage->set_v_size_flags(EXPAND_FILL);
    _stage->set_custom_minimum_size(QSizeF(0, 58));
    _celebration_netizens.clear();
    _podium_order.clear();
    for (int index : TriviaRules::podium_order(int(ranked.size()))) {
        const int seat = ranked[index].value("jugador").toInt(-1);
        QString look = player(seat).value("color").toString();
        if (look.isEmpty())
            look = QStringLiteral("verde");
        const bool winner = winners.contains(seat);
        engine::AnimatedSprite* figure =
            NetizenArt::sprite(winner ? QStringLiteral("celebrar") : QStringLiteral("descansar"), look);
        figure->set_name(QStringLiteral("Figura%1").arg(seat));
        if (winner) {
            auto* crown = new IconGlyph(QStringLiteral("corona"), Palette::YELLOW, QStringLiteral("Corona"));
            crown->set_size(QSizeF(12, 12));
            // The crown is a child of the figure, so these units are scaled with it: at scale 2
            // its 12 units measure 24 and it rises 14 above the figure's top.
            crown->setPos(2, -7);
            crown->set_mouse_filter(MouseFilter::Ignore);
            figure->add_child(crown);
            // The winner's animation is restarted each time it finishes. With reduced motion no
            // restart is connected, and since the setting is read here, changing it later does not
            // affect a podium already built.
            if (!Motion::reduced)
                connect(figure, &engine::AnimatedSprite::animation_finished, figure,
                        [figure] { figure->play(QStringLiteral("celebrar")); });
        } else {
            figure->set_tint(engine::Tint(0.75f, 0.75f, 0.85f));
        }
        // Kept on the figure so that _emote_anchor() can tell that a crown stands above the head
        // and lift the bubble over it.
        figure->set_meta("corona", winner);
        _stage->add_child(figure);
        _celebration_netizens.insert(seat, figure);
        _podium_order.append(seat);
    }
    connect(_stage, &Control::resized, this, &GameTable::_layout_podium);
    return _stage;
}

// Picks a scale for the figures and lines them up, centred, along the bottom of the stage. Three
// figures at scale 2 take 3 * 32 + 2 * 16 = 128, so on a stage 300 wide and 58 high they start at
// x 86, 134 and 182, with y 10.
void GameTable::_layout_podium() {
    if (!_stage)
        return;
    const QSizeF size = _stage->size();
    // Only whole scales are used, so the pixel art keeps even pixels. From a height of 58 the
    // scale is 2, from 29 it is 1, and below that it is 0, which hides the figures.
    const int scale = size.height() >= 58 ? 2 : (size.height() >= 29 ? 1 : 0);
    const int count = int(_podium_order.size());
    const double gap = 8 * scale;
    const double width = count * 16 * scale + (count - 1) * gap;
    double x = std::floor((size.width() - width) / 2);
    for (int seat : std::as_const(_podium_order)) {
        auto* figure = _celebration_netizens.value(seat);
        // A seat whose figure is gone is skipped without moving x on, so the next one closes the
        // gap.
        if (!figure)
            continue;
        figure->setVisible(scale > 0);
        if (auto* node = engine::NodeBase::of(figure))
            node->set_scale_xy(QPointF(scale, scale));
        figure->setPos(std::floor(x), std::floor(size.height() - 24 * scale));
        x += 16 * scale + gap;
    }
    // Remembered for _emote_anchor(), which needs it to work out the size of a figure on screen.
    _podium_scale = scale;
}

// Shows the ranking line only when the account has a change, the match has a final result and the
// panel is visible. If one of these fails the line is hidden and its old text is left alone.
void GameTable::_refresh_pr() {
    const bool show = _session && _session->account().has_pr_change && !_session->match().final_result.isEmpty() &&
                      _results->isVisible();
    _pr_line->setVisible(show);
    if (!show)
        return;
    const int change = _session->account().pr_change;
    // Zero counts as a gain. 12 gives +12, 0 gives +0, and -7 is negated first so that the
    // typographic minus is its only sign: −7.
    const QString signed_change = change >= 0 ? QStringLiteral("+%1").arg(change)
                                              : QString(MINUS) + QString::number(-change);
    _pr_line->set_text_key(QStringLiteral("RESULTS_PR"),
                           {{"cambio", signed_change}, {"pr", _session->account().profile.value("pr").toInt(0)}});
}

// Adds the emote menu and puts its button beside "Continuar". It has to run after _build_scene(),
// which creates that button and the column it sits in.
void GameTable::_build_emotes() {
    _emote_menu = new EmoteMenu();
    _emote_menu->hide();
    add_child(_emote_menu);
    _emote_menu->setZValue(8);
    connect(_emote_menu, &EmoteMenu::emote_chosen, this, [this](const QString& id) {
        if (_session)
            _session->send_emote(id);
    });
    auto* row = new engine::HBoxContainer(QStringLiteral("FilaFinal"));
    row->set_separation(6);
    _emote_button = new engine::Button(QString(), QStringLiteral("BotonEmotes"));
    _emote_button->set_text_key(QStringLiteral("WAIT_EMOTES"));
    _emote_button->set_icon(QImage(QStringLiteral(":/assets/arte/ui/menu/emotes_chico.png")));
    _emote_button->set_custom_minimum_size(QSizeF(84, 36));
    LobbyUi::neon_button(_emote_button, Palette::NEON_MAGENTA, false);
    row->add_child(_emote_button);
    // The new row goes last into the column that holds "Continuar", and the button is then moved
    // into the row, so the pair takes its old place. The cast expects that parent to be a box
    // container.
    auto* parent = dynamic_cast<engine::BoxContainer*>(_continue->parentObject());
    parent->add_child(row);
    row->add_child(_continue);
    _continue->set_h_size_flags(EXPAND_FILL);
    connect(_emote_button, &engine::Button::pressed, this, [this] {
        _emote_menu->toggle();
        _emote_menu->move_to_front();
        const QRectF b = CardFx::screen_rect(_emote_button);
        const QSizeF m = _emote_menu->minimum_size();
        // Keeps the menu 4 from either side. With a table 360 wide and a menu of 200, a button at
        // 250 gives 156. The inner max matters when the menu is wider than the table, because
        // std::clamp needs a lower bound no greater than the upper one.
        const double x = std::clamp(b.left(), 4.0, std::max(4.0, size().width() - m.width() - 4));
        _emote_menu->setPos(x, b.top() - m.height() - 4);
    });
}

// Finds where a seat's bubble should point, in scene coordinates: the podium figure if it is
// showing, else a small area near the right end of the result row, else a null rectangle that
// makes _on_emote() draw nothing.
QRectF GameTable::_emote_anchor(int seat) const {
    auto* figure = _celebration_netizens.value(seat);
    if (figure && figure->isVisible() && _podium_scale > 0) {
        const int s = _podium_scale;
        QRectF r(figure->scenePos(), QSizeF(16 * s, 24 * s));
        // A crowned head needs more room, so the anchor rises 8 units times the scale, 16 at scale
        // 2.
        if (figure->property("corona").toBool())
            r.translate(0, -8 * s);
        return r;
    }
    if (Control* row = _result_rows.value(seat)) {
        const QRectF rr = CardFx::screen_rect(row);
        return QRectF(rr.right() - 40, rr.top() + 14, 30, 10);
    }
    return {};
}

void GameTable::_on_emote(int seat, const QString& id, const QString& player_name) {
    Q_UNUSED(player_name);
    if (!_results->isVisible())
        return;
    // Muting silences the other seats only; the player still sees their own emotes.
    if (_session && _session->settings().mute_emotes && seat != my_seat())
        return;
    const QRectF anchor = _emote_anchor(seat);
    const QImage picture = CosmeticArt::emote_texture(Cosmetics::value(id));
    // Tested before the old bubble is released, so an emote that cannot be drawn leaves the
    // current one on screen.
    if (anchor.isNull() || picture.isNull())
        return;
    // Each seat has one bubble at most, and a newer emote replaces the one still showing.
    if (Control* old = _emote_bubbles.value(seat))
        old->release();
    auto* bubble = new engine::TextureRect(picture, QStringLiteral("Emote_%1").arg(seat));
    bubble->set_stretch(engine::TextureRect::Stretch::Scale);
    bubble->set_smooth(false);
    bubble->set_mouse_filter(MouseFilter::Ignore);
    const QSizeF size(picture.width() * 2, picture.height() * 2);
    bubble->set_custom_minimum_size(size);
    bubble->set_size(size);
    // The anchor is in scene coordinates while the bubble is placed inside the table, so the
    // table's own position is taken off.
    const QPointF local = anchor.topLeft() - scenePos();
    // Centres the bubble over the anchor, overlapping its top by 4, and never nearer than 2 to the
    // top or left edge. With an anchor at 100, 200 that is 32 wide and a bubble of 32 by 32, it
    // lands at 100, 172.
    bubble->setPos(std::max(2.0, std::floor(local.x() + anchor.width() / 2 - size.width() / 2)),
                   std::max(2.0, std::floor(local.y() + 4 - size.height())));
    // The pivot is the middle of the bottom edge, so the bubble grows upwards out of the head.
    bubble->set_pivot(QPointF(size.width() / 2, size.height()));
    add_child(bubble);
    bubble->setZValue(9);
    _emote_bubbles.insert(seat, bubble);
    QPointer<engine::TextureRect> guard(bubble);
    engine::Tween* t = bubble->create_tween();
    // With reduced motion the bubble does not scale or fade: it appears whole, waits and is
    // released.
    if (Motion::reduced) {
        t->tween_interval(2.2);
    } else {
        bubble->set_scale_xy(QPointF(0, 0));
        t->tween_property(bubble, "scale_xy", QPointF(1, 1), 0.18)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
        t->tween_interval(1.8);
        t->tween_property(bubble, "opacity", 0.0, 0.35);
    }
    // A newer emote may have released this bubble before its tween ends, hence the guarded
    // pointer.
    t->tween_callback([guard] {
        if (guard)
            guard->release();
    });
}

// Entries are not removed from the hash when a bubble ends, so the null ones are filtered out
// here.
QHash<int, Control*> GameTable::emote_bubbles() const {
    QHash<int, Control*> out;
    for (auto it = _emote_bubbles.cbegin(); it != _emote_bubbles.cend(); ++it)
        if (it.value())
            out.insert(it.key(), it.value());
    return out;
}
