/*
 * Covers the sign-in form during a connection attempt and switches one card between a working and
 * a failed face. show_working() and show_failed() each set the visibility of the same parts, so
 * they may follow one another in any order. No flag records the face: is_failed() reads it from
 * the button row. Retry can come from the button or from a key caught by the tree hook, and both
 * end in the same signal to the host.
 */
#include "ui/components/connection_view.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/spinner.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPainter>

ConnectionView::ConnectionView()
    : engine::Control(QStringLiteral("Conexion")), runner(new NetRunner) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Stop); // the form below cannot be used meanwhile

    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);

    auto* card = new engine::PanelContainer(QStringLiteral("Tarjeta"));
    card->add_stylebox_override(
        "panel",
        Palette::neon_box(Palette::NEON_CYAN, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.95f), 2, 8));
    card->set_custom_minimum_size(QSizeF(CARD_MIN_WIDTH, 0));
    centre->add_child(card);
    _card = card;

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    column->set_alignment(engine::BoxContainer::Align::Center);
    card->add_child(column);

    const QImage logo(LOGO);
    _logo = new engine::TextureRect(logo, QStringLiteral("Logo"));
    _logo->set_expand(true);
    _logo->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    // Shown at half the picture's size. The division is between integers, so an odd width of 301
    // would give 150.
    _logo->set_custom_minimum_size(QSizeF(logo.width() / 2, logo.height() / 2));
    _logo->set_h_size_flags(SHRINK_CENTER);
    _logo->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(_logo);

    _spinner = new Spinner(QStringLiteral("Spinner"));
    _spinner->set_custom_minimum_size(QSizeF(28, 28));
    _spinner->set_h_size_flags(SHRINK_CENTER);
    column->add_child(_spinner);

    _step = LobbyUi::label(QString(), 12, Palette::TEXT, engine::Label::HAlign::Center);
    _step->set_name(QStringLiteral("Paso"));
    column->add_child(_step);

    _detail = LobbyUi::label(QString(), 9, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    _detail->set_name(QStringLiteral("Detalle"));
    _detail->set_autowrap(true);
    _detail->set_custom_minimum_size(QSizeF(DETAIL_MIN_WIDTH, 0));
    column->add_child(_detail);

    runner->pixel_scale = 1;
    runner->set_custom_minimum_size(QSizeF(RUNNER_MIN_WIDTH, NetRunner::ART_HEIGHT));
    runner->hide();
    column->add_child(runner);

    _buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    _buttons->set_separation(8);
    _buttons->set_h_size_flags(SHRINK_CENTER);
    column->add_child(_buttons);
    _back = new engine::Button(QString(), QStringLiteral("Volver"));
    _back->set_text_key(QStringLiteral("CONNECT_BACK"));
    _back->set_custom_minimum_size(QSizeF(0, 28));
    _buttons->add_child(_back);
    _retry = new engine::Button(QString(), QStringLiteral("Reintentar"));
    _retry->set_text_key(QStringLiteral("CONNECT_RETRY"));
    _retry->set_theme_type_variation(QStringLiteral("BotonPrincipal"));
    _retry->set_custom_minimum_size(QSizeF(0, 28));
    // The button must be able to hold the keyboard focus: show_failed() hands it over, and
    // _on_key() answers only while it is there.
    _retry->setFocusPolicy(Qt::StrongFocus);
    _buttons->add_child(_retry);
    connect(_back, &engine::Button::pressed, this, &ConnectionView::back_pressed);
    connect(_retry, &engine::Button::pressed, this, &ConnectionView::retry_pressed);

    hide();
}

void ConnectionView::_enter_tree() {
    // Fits the overlay to its parent on each entry, when that parent is a control.
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem()))
        apply_anchors(parent->local_rect());
    // The overlay may leave the tree and enter it again, but the key hook must be registered just
    // once.
    if (_hooked)
        return;
    _hooked = true;
    // Keys the runner does not take reach the focused retry button, as they would a button
    // with the keyboard focus.
    tree()->add_unhandled_hook(this, [this](const engine::InputEvent& e) { return _on_key(e); });
}

// Returns true when the key was used. Repeats of a held key are refused, so keeping Enter down
// cannot start one attempt after another, and the working face ignores keys altogether.
bool ConnectionView::_on_key(const engine::InputEvent& e) {
    if (!e.is_key() || !e.pressed || e.echo || !is_failed() || !is_visible_in_tree())
        return false;
    // A key pressed while some other item has the focus, such as the back button, must not count
    // as a retry.
    if (!_retry->scene() || _retry->scene()->focusItem() != _retry)
        return false;
    if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter && e.key != Qt::Key_Space)
        return false;
    emit retry_pressed();
    return true;
}

void ConnectionView::show_working(const QString& step) {
    show();
    _spinner->show();
    _step->set_text(step);
    _step->set_font_color(Palette::TEXT);
    _detail->set_text_key(QStringLiteral("CONNECT_WAIT"));
    _buttons->hide();
    runner->hide();
    _logo->show();
}

void ConnectionView::show_failed(const QString& reason) {
    show();
    _spinner->hide();
    _step->set_text(reason);
    _step->set_font_color(Palette::YELLOW);
    _detail->set_text_key(QStringLiteral("CONNECT_FAILED_HINT"));
    _buttons->show();
    _logo->hide();
    runner->show();
    // The focus is given after the current call has finished. By then the host may have hidden the
    // overlay or gone back to the working face, so visibility is tested again.
    call_deferred([this] {
        if (isVisible() && _retry->isVisible())
            _retry->setFocus(Qt::OtherFocusReason);
    });
}

// Turns false as soon as the host hides the overlay, even if the last attempt failed.
bool ConnectionView::is_failed() const {
    return isVisible() && _buttons->isVisible();
}

// The overlay paints its own shade behind the card; at 0.86 the form underneath still shows
// faintly.
void ConnectionView::_draw(QPainter* painter) {
    QColor shade = Palette::BG_DEEP;
    shade.setAlphaF(0.86f);
    painter->fillRect(local_rect(), effective_tint().apply(shade));
}
