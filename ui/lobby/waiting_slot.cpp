/*
 * Fills one seat card with engine nodes, for a member or for an empty seat. Both show functions
 * follow the same sequence: empty the card, replace its panel style, add a new column, then fill
 * that column from top to bottom. The class has no fields of its own for the shown player; the
 * button handlers carry copies of what they need and turn a press into a signal. A change of state
 * is therefore displayed by calling a show function again with the new data.
 */
#include "ui/lobby/waiting_slot.h"

#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/resource_loader.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/report_dialog.h"
#include "ui/components/touch_button.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

using engine::Label;

namespace {

// Scales the alpha the colour already has instead of replacing it, so a translucent colour gets
// fainter still: 0.5 with a factor of 0.5 gives 0.25.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// Hands back the label it was given, so it can wrap a creation call inline. The text ignores the
// mouse and so does not take presses meant for what lies around it.
Label* centred(Label* label) {
    label->set_h_align(Label::HAlign::Center);
    label->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return label;
}

} // namespace

WaitingSlot::WaitingSlot(const QString& name) : engine::PanelContainer(name) {
    set_custom_minimum_size(QSizeF(SLOT_SIZE));
    set_h_size_flags(EXPAND_FILL);
}

// The prefix is cut off by its length and not compared. A name with no number after it fails the
// conversion and gives 0, as does "Lugar0", so the result is never negative.
int WaitingSlot::seat_number() const {
    bool ok = false;
    const int n = this->name().mid(int(qstrlen(NAME_PREFIX))).toInt(&ok);
    return ok ? std::max(0, n - 1) : 0;
}

void WaitingSlot::_clear() {
    // childItems() returns a copy of the list, so releasing nodes inside the loop does not disturb
    // the iteration. Graphics items that are not engine nodes are left alone.
    for (QGraphicsItem* child : childItems())
        if (engine::NodeBase* node = engine::NodeBase::of(child)) {
            // Hidden before the release, so old content cannot show beside the new column even if
            // a node outlives this call.
            child->setVisible(false);
            node->release();
        }
}

engine::Control* WaitingSlot::_column() {
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(2);
    add_child(column);
    return column;
}

void WaitingSlot::show_player(const QJsonObject& player, bool can_kick, bool is_me) {
    _clear();
    QString look = player.value(wire::key::COLOR).toString();
    // An absent colour falls back to a fixed look, so the accent, the portrait and the name style
    // below all work from the same non-empty key.
    if (look.isEmpty())
        look = QStringLiteral("verde");
    const QColor accent = Palette::netizen_color(look);
    auto box = Palette::neon_box(accent, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.88f), is_me ? 3 : 2);
    box->set_content_margins(2);
    add_stylebox_override("panel", box);
    engine::Control* column = _column();
    const QString name = player.value(wire::key::NAME).toString();

    auto* top = new engine::HBoxContainer(QStringLiteral("Arriba"));
    // The minimum height keeps the row in place when it has no children, as on the own card of a
    // member who is not the host and cannot be kicked.
    top->set_custom_minimum_size(QSizeF(0, 12));
    top->set_alignment(is_me ? engine::BoxContainer::Align::Center : engine::BoxContainer::Align::Begin);
    // The own card gets no report button. On the other cards the expanding gap pushes the host
    // mark or the kick button to the far end of the row; the own card has no gap and centres its
    // row instead.
    if (!is_me) {
        TouchButton* flag = ReportDialog::flag_button();
        flag->set_custom_minimum_size(QSizeF(18, 14));
        // The member object is captured by value: the parameter is a reference that may be gone by
        // the time the button is pressed.
        connect(flag, &engine::Button::pressed, this, [this, player] { emit report_pressed(player); });
        top->add_child(flag);
        auto* gap = new engine::Control(QStringLiteral("Hueco"));
        gap->set_h_size_flags(EXPAND_FILL);
        gap->set_mouse_filter(MouseFilter::Ignore);
        top->add_child(gap);
    }
    // The host test comes first, so a host's card never gets a kick button, even when can_kick is
    // true.
    if (player.value(wire::key::HOST).toBool()) {
        top->add_child(LobbyUi::glyph(QStringLiteral("corona"), Palette::YELLOW, 12));
        Label* host = centred(LobbyUi::label(QStringLiteral("ROOM_HOST_TAG"), 8, Palette::YELLOW));
        host->set_theme_type_variation(QStringLiteral("Titulo"));
        top->add_child(host);
    } else if (can_kick) {
        auto* kick = new TouchButton(QStringLiteral("✕"), QStringLiteral("Expulsar"));
        kick->setToolTip(engine::Tr::t(QStringLiteral("ROOM_KICK")));
        kick->set_touch_margin(5);
        kick->set_flat(true);
        kick->setFocusPolicy(Qt::NoFocus);
        kick->set_font_size(8);
        kick->add_color_override("font_color", Palette::RED);
        kick->set_custom_minimum_size(QSizeF(16, 14));
        connect(kick, &engine::Button::pressed, this, [this, name] { emit kick_pressed(name); });
        top->add_child(kick);
    }
    column->add_child(top);
    column->add_child(_stage(look, accent));

    Label* label = centred(LobbyUi::plain_label(name, 10, Palette::TEXT));
    label->set_name(QStringLiteral("Nombre"));
    label->set_ellipsis(true);
    CosmeticArt::decorate_name(label, NetizenArt::style(look).value(QStringLiteral("nombre")));
    column->add_child(label);

    const bool ready = player.value(wire::key::READY).toBool();
    const QColor tone = ready ? Palette::GREEN : Palette::TEXT_DIM;
    auto* state = new engine::HBoxContainer(QStringLiteral("Estado"));
    state->set_separation(2);
    state->set_alignment(engine::BoxContainer::Align::Center);
    state->add_child(LobbyUi::glyph(ready ? QStringLiteral("check") : QStringLiteral("cruz"), tone, 12));
    state->add_child(centred(LobbyUi::label(ready ? QStringLiteral("ROOM_READY")
                                                  : QStringLiteral("ROOM_NOT_READY"),
                                            9, tone)));
    column->add_child(state);
}

// Returns the stage without a parent; the caller adds it to the column. The children are placed in
// the resize handler and not here, because the stage expands with the column and gets its real
// width from the layout.
engine::Control* WaitingSlot::_stage(const QString& look, const QColor& accent) {
    auto* stage = new engine::PanelContainer(QStringLiteral("Dededod"));
    stage->set_custom_minimum_size(QSizeF(STAGE_SIZE));
    stage->set_h_size_flags(EXPAND_FILL);
    stage->set_clip_contents(true);
    stage->set_mouse_filter(MouseFilter::Ignore);
    stage->add_stylebox_override(
        "panel", Palette::neon_box(with_alpha(accent, 0.35), Palette::darkened(accent, 0.8)));
    engine::Particles* sparks = nullptr;
    // With reduced motion no particles are created and the pointer stays null, which the resize
    // handler has to check.
    if (!Motion::reduced) {
        sparks = new engine::Particles(QStringLiteral("Pixelitos"));
        sparks->set_texture(engine::ResourceLoader::image(QStringLiteral(":/assets/arte/props/pixel.png")));
        sparks->set_scale_range(2, 2);
        sparks->set_amount(5);
        sparks->set_lifetime(2.5);
        sparks->set_direction(QPointF(0, -1));
        sparks->set_spread(10);
        sparks->set_gravity(QPointF());
        sparks->set_speed(6, 12);
        sparks->set_color_ramp({{0.0, with_alpha(Palette::lightened(accent, 0.3), 0.9)},
                                {1.0, with_alpha(accent, 0.0)}});
        stage->add_child(sparks);
    }
    engine::AnimatedSprite* portrait = NetizenArt::portrait(look);
    portrait->set_name(QStringLiteral("Sprite"));
    // Without centring, the position means the top-left corner, which is what the resize handler
    // computes.
    portrait->set_centered(false);
    portrait->set_scale_xy({PIXEL_SCALE, PIXEL_SCALE});
    stage->add_child(portrait);
    // The stage is also the context object, so the connection ends with it and the captured child
    // pointers are not used after it is destroyed.
    connect(stage, &engine::Control::resized, stage, [stage, portrait, sparks] {
        const QSizeF s = stage->size();
        const QSizeF shown = portrait->current_texture().size() * PIXEL_SCALE;
        // Centres the portrait and leaves one pixel under it. On a 56 x 62 stage a 16 x 24 texture
        // is shown as 32 x 48 and lands at x 12, y 13. Rounding down keeps x on a whole pixel when
        // the spare width is odd.
        portrait->setPos(std::floor((s.width() - shown.width()) / 2), s.height() - 1 - shown.height());
        if (sparks) {
            sparks->setPos(s.width() / 2, s.height() - 8);
            sparks->set_emission_rect(QPointF(s.width() / 2 - 4, 2));
        }
    });
    return stage;
}

void WaitingSlot::show_empty(bool can_invite) {
    _clear();
    auto box = Palette::neon_box(with_alpha(Palette::TEXT_DIM, 0.5));
    box->set_content_margins(2);
    add_stylebox_override("panel", box);
    // The cast holds only because _column() creates a VBoxContainer; a different container there
    // must be matched here.
    auto* column = static_cast<engine::VBoxContainer*>(_column());
    column->set_alignment(engine::BoxContainer::Align::Center);
    // The silhouettes repeat after four seats: "Lugar6" is seat 5 and takes entry 1. The list
    // needs at least four entries.
    const QString colour = Avatar::NETIZENS().at(seat_number() % 4);
    engine::Control* silhouette = NetizenArt::portrait_box(colour);
    silhouette->set_name(QStringLiteral("Silueta"));
    silhouette->set_meta("color", colour);
    silhouette->set_tint(engine::Tint(0.25f, 0.22f, 0.4f, 0.7f));
    silhouette->set_h_size_flags(SHRINK_CENTER);
    column->add_child(silhouette);
    Label* waiting = centred(LobbyUi::label(QStringLiteral("ROOM_EMPTY_SLOT"), 8, Palette::TEXT_DIM));
    waiting->set_autowrap(true);
    column->add_child(waiting);
    if (!can_invite)
        return;
    auto* invite = new engine::Button(QString(), QStringLiteral("Invitar"));
    invite->setToolTip(engine::Tr::t(QStringLiteral("LOBBY_INVITE")));
    invite->set_flat(true);
    invite->setFocusPolicy(Qt::NoFocus);
    invite->set_custom_minimum_size(QSizeF(30, 30));
    invite->set_h_size_flags(SHRINK_CENTER);
    IconGlyph* plus = LobbyUi::glyph(QStringLiteral("mas"), Palette::NEON_CYAN, 26);
    // The glyph covers the whole button, so it must ignore the mouse for presses to reach the
    // button beneath it.
    plus->set_mouse_filter(MouseFilter::Ignore);
    invite->add_child(plus);
    plus->set_full_rect();
    connect(invite, &engine::Button::pressed, this, &WaitingSlot::invite_pressed);
    column->add_child(invite);
}
