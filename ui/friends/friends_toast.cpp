#include "ui/friends/friends_toast.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainterPath>

FriendsToast::FriendsToast(const QString& name) : engine::PanelContainer(name) {
    set_mouse_filter(MouseFilter::Ignore);
    auto box = Palette::neon_box(Palette::YELLOW, QColor::fromRgbF(0.16f, 0.1f, 0.02f, 0.94f), 2, GLOW);
    box->content_margins = QMarginsF(12, 6, 14, 6);
    add_stylebox_override("panel", box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    row->set_mouse_filter(MouseFilter::Ignore);
    add_child(row);
    row->add_child(LobbyUi::glyph(QStringLiteral("campana"), Palette::YELLOW, 14));
    _label = LobbyUi::plain_label(QString(), 12, Palette::TEXT);
    _label->set_name(QStringLiteral("Aviso"));
    // A line of the capsule, not a title: the title style's dark outline would merge around
    // the pixel letters into a box darker than the capsule's fill.
    _label->set_theme_type_variation(QString());
    row->add_child(_label);
    setZValue(30);
    hide();
}

QRectF FriendsToast::boundingRect() const {
    // The glow never grows past its nominal size; one pixel more for the fractional rise.
    const double reach = GLOW + 1;
    return local_rect().adjusted(-reach, -reach, reach, reach);
}

QPainterPath FriendsToast::shape() const {
    QPainterPath path;
    path.addRect(local_rect());
    return path;
}

void FriendsToast::show_text(const QString& text) {
    LobbyUi::set_plain_text(_label, text);
    if (_tween)
        _tween->kill();
    const QSizeF parent = parentItem() ? parentItem()->boundingRect().size() : QSizeF();
    const QSizeF fit = minimum_size();
    const double x = std::round((parent.width() - fit.width()) / 2);
    const double rest = parent.height() - fit.height() - BOTTOM_GAP;
    set_rect(QRectF(QPointF(x, rest + RISE_FROM), fit));
    show();
    // Under reduced motion the text still stays long enough to be read; only the motion goes.
    if (Motion::reduced) {
        setY(rest);
        setOpacity(1.0);
        _tween = create_tween();
        _tween->tween_interval(HOLD);
        _tween->tween_callback([this] { hide(); });
        return;
    }
    setOpacity(0.0);
    _tween = Motion::tween(this);
    _tween->tween_property(this, "opacity", 1.0, FADE_IN);
    _tween->parallel()
        .tween_property(this, "y", rest, RISE)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    _tween->tween_interval(HOLD);
    _tween->tween_property(this, "opacity", 0.0, FADE_OUT);
    _tween->tween_callback([this] { hide(); });
}
