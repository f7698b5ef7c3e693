/*
 * Builds a hidden panel once, then refills it for each answer and plays it as one tween: grow in,
 * hold, fade out, hide. The tween is the only state carried from one result to the next, and it
 * must be killed before a new one starts. Otherwise the old one's closing step would hide the
 * newer result.
 */
#include "ui/game/turn_result_popup.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

TurnResultPopup::TurnResultPopup(const QString& name) : engine::PanelContainer(name) {
    hide();
    set_custom_minimum_size(QSizeF(MIN_WIDTH, 0));
    set_mouse_filter(MouseFilter::Ignore);
    auto* column = new engine::VBoxContainer();
    column->set_separation(2);
    column->set_mouse_filter(MouseFilter::Ignore);
    auto* row = new engine::HBoxContainer();
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    _avatar = new Avatar(QStringLiteral("Avatar"));
    _avatar->set_custom_minimum_size(QSizeF(34, 34));
    _avatar->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(_avatar);
    _mark = new IconGlyph(QStringLiteral("check"), Palette::GREEN, QStringLiteral("Marca"));
    _mark->set_custom_minimum_size(QSizeF(30, 30));
    _mark->set_v_size_flags(SHRINK_CENTER);
    _mark->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(_mark);
    column->add_child(row);
    const auto centred = engine::Label::HAlign::Center;
    _title = LobbyUi::label(QString(), 14, Palette::GREEN, centred);
    _title->set_name(QStringLiteral("Titulo"));
    _points = LobbyUi::label(QString(), 18, Palette::YELLOW, centred);
    _points->set_name(QStringLiteral("Puntos"));
    _detail = LobbyUi::label(QString(), 9, Palette::TEXT_DIM, centred);
    _detail->set_name(QStringLiteral("Detalle"));
    column->add_child(_title);
    column->add_child(_points);
    column->add_child(_detail);
    add_child(column);
    // The grow effect scales around the pivot, so it has to follow the centre whenever new text
    // changes the panel's size.
    connect(this, &Control::resized, this,
            [this] { set_pivot(QPointF(size().width() / 2, size().height() / 2)); });
}

// The verdict sets the colour of mark, title and border, while the avatar ring takes the vector's
// colour. The points argument is used only for a right answer, and is_me only for a right answer
// without a legendary card.
void TurnResultPopup::show_result(const QString& player_name, const QString& vector, bool correct,
                                  int points, bool is_me, const QString& legendary,
                                  const QString& netizen) {
    const QColor c = correct ? Palette::GREEN : Palette::RED;
    _avatar->set_player_name(player_name);
    _avatar->set_netizen(netizen);
    _avatar->set_ring_color(Palette::vector_color(vector));
    _mark->set_icon(correct ? QStringLiteral("check") : QStringLiteral("cruz"));
    _mark->set_color(c);
    _title->set_text_key(correct ? QStringLiteral("GAME_RESULT_RIGHT")
                                 : QStringLiteral("GAME_RESULT_WRONG"));
    _title->set_font_color(c);
    // For a wrong answer the label is hidden and keeps its old text, which the next right answer
    // overwrites before it is seen.
    _points->setVisible(correct);
    if (correct)
        _points->set_text(QStringLiteral("+") +
                          engine::Tr::t(QStringLiteral("GAME_POINTS"), {{"n", points}}));
    // The legendary case is tested first because its wording replaces the ordinary lines for right
    // and wrong alike.
    if (!legendary.isEmpty())
        _detail->set_text_key(correct ? QStringLiteral("GAME_RESULT_FILELESS_RIGHT")
                                      : QStringLiteral("GAME_RESULT_FILELESS_WRONG"),
                              {{"carta", legendary}});
    else if (correct)
        _detail->set_text_key(is_me ? QStringLiteral("GAME_RESULT_TO_YOU")
                                    : QStringLiteral("GAME_RESULT_TO_THEM"));
    else
        _detail->set_text_key(QStringLiteral("GAME_RESULT_BACK_TO_DECK"));
    add_stylebox_override(QStringLiteral("panel"),
                          Palette::neon_box(c, QColor::fromRgbF(0.05f, 0.04f, 0.14f, 0.94f), 2, 10));

    if (_tween)
        _tween->kill();
    set_pivot(QPointF(size().width() / 2, size().height() / 2));
    // The previous run may have stopped part way through growing or fading, so scale and opacity
    // are both put back to their starting values.
    set_scale_xy(QPointF(0.6, 0.6));
    setOpacity(1.0);
    show();
    // The Back curve overshoots full size a little before settling. The hold does not go through
    // Motion::time, so it stays at 1.6 s whatever that does to the other two steps.
    _tween = create_tween();
    _tween->tween_property(this, "scale_xy", QPointF(1, 1), Motion::time(0.25))
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    _tween->tween_interval(DURATION);
    _tween->tween_property(this, "opacity", 0.0, Motion::time(0.25));
    _tween->tween_callback([this] { hide(); });
}

// Killing the tween also drops its pending hide, so the panel is hidden here directly. It may be
// called when nothing is showing.
void TurnResultPopup::dismiss() {
    if (_tween)
        _tween->kill();
    hide();
}
