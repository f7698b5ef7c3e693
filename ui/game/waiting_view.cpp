/*
 * Builds a centred column that switches between two states: waiting for a player, with a spinner,
 * and showing a result in its place. Both states share the same labels, so each call also undoes
 * what the other left visible. The portrait is kept from call to call and rebuilt only when a
 * different look arrives.
 */
#include "ui/game/waiting_view.h"

#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/spinner.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

WaitingView::WaitingView(const QString& name) : engine::PanelContainer(name) {
    QColor border = Palette::NEON_CYAN;
    border.setAlphaF(0.5f);
    add_stylebox_override(QStringLiteral("panel"),
                          Palette::neon_box(border, QColor::fromRgbF(0.05f, 0.05f, 0.16f, 0.75f),
                                            1, 4));
    set_mouse_filter(MouseFilter::Ignore);
    _content = new engine::VBoxContainer(QStringLiteral("Contenido"));
    _content->set_separation(4);
    _content->set_alignment(engine::BoxContainer::Align::Center);
    _content->set_mouse_filter(MouseFilter::Ignore);
    _holder = new engine::CenterContainer(QStringLiteral("RetratoActivo"));
    _holder->set_mouse_filter(MouseFilter::Ignore);
    // The portrait holder starts hidden because no look has been given yet.
    _holder->hide();
    _content->add_child(_holder);
    auto* spin_row = new engine::CenterContainer(QStringLiteral("Giro"));
    spin_row->set_mouse_filter(MouseFilter::Ignore);
    _spinner = new Spinner(QStringLiteral("Indicador"));
    _spinner->set_custom_minimum_size(QSizeF(16, 16));
    spin_row->add_child(_spinner);
    _content->add_child(spin_row);
    _who = LobbyUi::label(QString(), 11, Palette::TEXT, engine::Label::HAlign::Center);
    _who->set_name(QStringLiteral("Quien"));
    _who->set_autowrap(true);
    _content->add_child(_who);
    _result = LobbyUi::label(QString(), 12, Palette::TEXT, engine::Label::HAlign::Center);
    _result->set_name(QStringLiteral("Resultado"));
    _result->hide();
    _content->add_child(_result);
    auto* air = new engine::Control(QStringLiteral("Aire"));
    air->set_custom_minimum_size(QSizeF(0, 4));
    air->set_mouse_filter(MouseFilter::Ignore);
    _content->add_child(air);
    add_child(_content);
}

// Clears the last result and brings the spinner back, so it can follow a shown result directly.
void WaitingView::show_turn(const QString& player_name, const QString& look) {
    _who->set_text_key(QStringLiteral("GAME_WAITING_FOR"), {{"nombre", player_name}});
    _result->set_text(QString());
    _result->hide();
    _spinner->show();
    // Repeated calls with the same look keep the existing portrait instead of building it again.
    if (look != _look) {
        // childItems returns its own list, so releasing children does not disturb the loop.
        for (QGraphicsItem* item : _holder->childItems())
            if (auto* node = engine::NodeBase::of(item))
                node->release();
        if (!look.isEmpty())
            _holder->add_child(NetizenArt::portrait_box(look, 2));
        _look = look;
    }
    // An empty look removes the old portrait above and hides the holder here.
    _holder->setVisible(!_look.isEmpty());
}

// The name line and portrait stay as they were. Empty text hides the result label, and the spinner
// stays off until the next turn is shown.
void WaitingView::show_result(const QString& text, const QColor& color) {
    _result->set_text(text);
    _result->set_font_color(color);
    _result->setVisible(!text.isEmpty());
    _spinner->hide();
}
