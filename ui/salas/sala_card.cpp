/*
 * Builds the card of one sala from its JSON: a picture, the texts, and a side part with the state
 * and the play button. Whether "estado" is "activa" is read once at construction and decides the
 * frame, the dates shown, the button and the pulse. The card keeps its own copy of the JSON and
 * sends it whole with play_requested, so the receiver need not look the sala up. The pulse starts
 * only when the card enters the tree, after the button exists.
 */
#include "ui/salas/sala_card.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/netizen_group.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/salas/sala_texts.h"

#include <QImage>

const QColor SalaCard::COLOR = QColor(0xff, 0xb0, 0x2e);

namespace {

// Used for both the loaded image and the drawn group, so the texts start at the same offset on
// either kind of card.
constexpr QSizeF PICTURE{96, 64};

QColor faded(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

// _sala and _active are set in the initialiser list because _picture, _info and _side read them
// from the body. Any "estado" other than "activa", a missing one included, counts as not active.
SalaCard::SalaCard(const QJsonObject& sala, const QString& language, bool online)
    : engine::PanelContainer(QStringLiteral("Sala_") + SalaTexts::localized(sala.value("id"), language)),
      _sala(sala), _active(sala.value("estado").toString() == QLatin1String("activa")) {
    // An inactive card keeps the same hue at 0.45 opacity, and its last argument drops from 8 to
    // 0.
    auto box = Palette::neon_box(_active ? COLOR : faded(COLOR, 0.45),
                                 QColor::fromRgbF(0.08f, 0.05f, 0.02f, 0.9f), 2, _active ? 8 : 0);
    box->content_margins = QMarginsF(8, 6, 8, 6);
    add_stylebox_override("panel", box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(8);
    add_child(row);
    row->add_child(_picture());
    row->add_child(_info(language));
    row->add_child(_side(online));
}

engine::Control* SalaCard::_picture() const {
    // An empty path means there is no picture to load for this "imagen", and the drawn group below
    // takes its place.
    const QString path = SalaTexts::picture_path(_sala.value("imagen").toString());
    if (!path.isEmpty()) {
        auto* image = new engine::TextureRect(QImage(path), QStringLiteral("Imagen"));
        image->set_expand(true);
        // The picture keeps its proportions inside the 96 by 64 area, so one of another shape is
        // centred instead of stretched.
        image->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        image->set_smooth(false);
        image->set_custom_minimum_size(PICTURE);
        image->set_v_size_flags(SHRINK_CENTER);
        return image;
    }
    auto* group = new NetizenGroup(QStringLiteral("ImagenGenerica"));
    group->set_accent(COLOR);
    group->set_emblem(_sala.value("modo").toString() == QLatin1String("pvp") ? QStringLiteral("vs")
                                                                             : QStringLiteral("triangulo"));
    // A missing or non-numeric "jugadores" draws three figures; a number in the data is passed on
    // as it is, 0 included.
    group->set_count(_sala.value("jugadores").toInt(3));
    // The seed comes from the id, which ties the colours to the sala and not to the card's place
    // in a list.
    group->set_color_seed(SalaTexts::seed(_sala.value("id")));
    group->set_custom_minimum_size(PICTURE);
    group->set_v_size_flags(SHRINK_CENTER);
    return group;
}

engine::Control* SalaCard::_info(const QString& language) const {
    auto* column = new engine::VBoxContainer(QStringLiteral("Info"));
    column->set_separation(2);
    // The texts take the width left between the picture and the side part, and wrap within it
    // instead of widening the card.
    column->set_h_size_flags(EXPAND_FILL);
    column->set_alignment(engine::BoxContainer::Align::Center);
    // Operators' texts are shown as written, never looked up as text keys.
    engine::Label* name =
        LobbyUi::plain_label(SalaTexts::localized(_sala.value("nombre"), language), 13, Palette::TEXT);
    name->set_name(QStringLiteral("Nombre"));
    name->set_autowrap(true);
    column->add_child(name);
    engine::Label* about = LobbyUi::plain_label(SalaTexts::localized(_sala.value("descripcion"), language),
                                                8, Palette::TEXT_DIM);
    about->set_name(QStringLiteral("Descripcion"));
    about->set_autowrap(true);
    column->add_child(about);
    engine::Label* details = LobbyUi::plain_label(SalaTexts::details(_sala), 8, COLOR);
    details->set_name(QStringLiteral("Detalles"));
    details->set_autowrap(true);
    column->add_child(details);
    return column;
}

engine::Control* SalaCard::_side(bool online) {
    auto* column = new engine::VBoxContainer(QStringLiteral("Lado"));
    column->set_separation(3);
    column->set_custom_minimum_size(QSizeF(104, 0));
    column->set_alignment(engine::BoxContainer::Align::Center);
    engine::Label* state = LobbyUi::label(QString(), 9, _active ? Palette::GREEN : Palette::TEXT_DIM,
                                          engine::Label::HAlign::Center);
    state->set_name(QStringLiteral("Estado"));
    state->set_autowrap(true);
    // An active sala shows its state here and its end date in a second label below. One that is
    // not active shows only its start date, as part of the state text.
    if (_active)
        state->set_text_key(QStringLiteral("SALAS_ACTIVE"));
    else
        state->set_text_key(QStringLiteral("SALAS_SCHEDULED"),
                            {{"fecha", SalaTexts::date(_sala.value("inicio").toString())}});
    column->add_child(state);
    if (_active) {
        engine::Label* until = LobbyUi::label(QString(), 8, Palette::TEXT_DIM, engine::Label::HAlign::Center);
        until->set_name(QStringLiteral("Hasta"));
        until->set_text_key(QStringLiteral("SALAS_UNTIL"), {{"fecha", SalaTexts::date(_sala.value("fin").toString())}});
        column->add_child(until);
    }
    _play = new engine::Button(QString(), QStringLiteral("Jugar"));
    _play->set_text_key(QStringLiteral("SALAS_PLAY"));
    _play->set_font_size(_active ? 12 : 11);
    _play->set_custom_minimum_size(QSizeF(0, _active ? 30 : 26));
    _play->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_play, COLOR, _active);
    // The button needs both conditions: an active sala is still disabled while offline, and a
    // scheduled one is disabled even when online.
    _play->set_disabled(!(_active && online));
    // The card is the context object of the connection, so the lambda is dropped with it and
    // cannot run on a destroyed card.
    connect(_play, &engine::Button::pressed, this, [this] { emit play_requested(_sala); });
    column->add_child(_play);
    return column;
}

void SalaCard::_enter_tree() {
    engine::PanelContainer::_enter_tree();
    // Entering the tree can happen more than once, and the _pulse test keeps a second tween from
    // being started on the same button. A button that cannot be pressed does not draw attention,
    // and reduced motion turns the effect off.
    if (_pulse || !_active || _play->is_disabled() || Motion::reduced)
        return;
    _pulse = _play->create_tween();
    _pulse->set_loops(0);
    // One cycle waits PULSE_REST, brightens the button by PULSE_GAIN on all three channels, waits
    // PULSE_BRIGHT and restores the default tint. The changes are callbacks between intervals, so
    // the tint switches in steps and does not fade.
    _pulse->tween_interval(PULSE_REST);
    _pulse->tween_callback([this] { _play->set_self_tint(engine::Tint(PULSE_GAIN, PULSE_GAIN, PULSE_GAIN)); });
    _pulse->tween_interval(PULSE_BRIGHT);
    _pulse->tween_callback([this] { _play->set_self_tint(engine::Tint()); });
}
