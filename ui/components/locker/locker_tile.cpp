/*
 * A toggle button for one locker item, with its picture, a stripe in the accent colour, a cup for
 * league rewards and a tick for the selected state. The parts laid over it ignore the pointer, so
 * presses reach the button itself. Selection is set from outside: set_selected brings the toggle,
 * the tick and the style boxes into line, and _restyle derives those boxes from the accent. A
 * press alone moves only the toggle, so the owner has to call set_selected afterwards.
 */
#include "ui/components/locker/locker_tile.h"

#include "engine/center_container.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

namespace {
const QColor BASE_FILL = QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.92f);
}

// An amount of 0 gives the base fill and 1 the accent's colour, while the opacity stays that of
// the base. With an accent red of 1.0 and an amount of 0.10, red becomes 0.08 + 0.92 * 0.10 =
// 0.172.
QColor LockerTile::fill_toward(const QColor& accent, double amount) {
    auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(float(mix(BASE_FILL.redF(), accent.redF())),
                            float(mix(BASE_FILL.greenF(), accent.greenF())),
                            float(mix(BASE_FILL.blueF(), accent.blueF())), BASE_FILL.alphaF());
}

LockerTile::LockerTile(const QString& id, const QColor& accent, engine::Control* picture,
                       const QString& league, const QSizeF& size)
    : engine::Button(QString(), QStringLiteral("Ficha")), _id(id), _accent(accent),
      _picture(picture) {
    set_toggle_mode(true);
    set_custom_minimum_size(size);
    setFocusPolicy(Qt::NoFocus);

    auto* centre = new engine::CenterContainer(QStringLiteral("Dibujo"));
    centre->set_mouse_filter(MouseFilter::Ignore);
    centre->set_clip_contents(true);
    add_child(centre);
    centre->set_anchors(0, 0, 1, 1);
    // The larger inset at the bottom leaves room for the stripe. On a tile 60 px high the picture
    // area ends at 55 and the stripe runs from 56 to 58.
    centre->set_offsets(2, 2, -2, -5);
    // A tile may come without a picture; the drawing area then stays empty.
    if (picture) {
        picture->set_mouse_filter(MouseFilter::Ignore);
        centre->add_child(picture);
    }

    auto* stripe = new engine::Panel(QStringLiteral("Franja"));
    stripe->add_stylebox_override("panel", engine::StyleBoxFlat::make(accent));
    stripe->set_mouse_filter(MouseFilter::Ignore);
    add_child(stripe);
    // Both vertical anchors sit on the bottom edge, so the stripe stays 2 px high whatever the
    // tile's height.
    stripe->set_anchors(0, 1, 1, 1);
    stripe->set_offsets(2, -4, -2, -2);

    if (!league.isEmpty()) {
        engine::TextureRect* cup = LobbyUi::league_cup(league);
        cup->setObjectName(QStringLiteral("Copa"));
        cup->set_mouse_filter(MouseFilter::Ignore);
        add_child(cup);
        cup->set_rect(QRectF(2, 2, LobbyUi::CUP_SIDE, LobbyUi::CUP_SIDE));
        _cup = cup;
    }

    _tick = new IconGlyph(QStringLiteral("check"), Palette::YELLOW, QStringLiteral("Marca"));
    _tick->set_mouse_filter(MouseFilter::Ignore);
    add_child(_tick);
    // Placed from the requested size, as the tile has not been laid out yet: at a width of 50 the
    // tick covers x = 38 to 48.
    _tick->set_rect(QRectF(size.width() - 12, 2, 10, 10));
    _tick->hide();
    // Needed here because set_selected(false) on a new tile returns before it styles anything.
    _restyle();
}

void LockerTile::set_selected(bool on) {
    // Must run before the early return. Pressing the selected tile again releases its toggle while
    // `_selected` stays true, and this line puts it back without a signal.
    set_pressed_no_signal(on); // a press flips the toggle by itself
    if (on == _selected)
        return; // a new style re-measures the whole screen above the tile
    _selected = on;
    _tick->setVisible(on);
    _restyle();
}

void LockerTile::_restyle() {
    std::shared_ptr<engine::StyleBoxFlat> normal, hover;
    if (_selected) {
        const QColor fill = fill_toward(_accent, 0.18);
        normal = Palette::neon_box(Palette::YELLOW, fill, 2, 6);
        hover = Palette::neon_box(Palette::lightened(Palette::YELLOW, 0.4), fill, 2, 6);
    } else {
        const QColor fill = fill_toward(_accent, 0.10);
        QColor border = _accent;
        border.setAlphaF(0.5f);
        normal = Palette::neon_box(border, fill, 1, 0);
        QColor bright = Palette::lightened(_accent, 0.3);
        bright.setAlphaF(0.9f);
        hover = Palette::neon_box(bright, fill, 1, 0);
    }
    for (auto* box : {normal.get(), hover.get()})
        box->set_content_margins(0);
    add_stylebox_override("normal", normal);
    add_stylebox_override("disabled", normal);
    add_stylebox_override("hover", hover);
    // The pressed styles repeat the normal and hover ones, so the look follows `_selected` and not
    // the toggle, which a press can change before the owner has decided.
    add_stylebox_override("pressed", normal);
    add_stylebox_override("hover_pressed", hover);
}
