/*
 * Shows a panel over the screen inside a shade and a centring container, and records the shade and
 * the popup's kind in the shared model. A caller either hands a finished panel to open, or takes a
 * framed one from panel, fills it and passes it to show. Closing releases the shade that holds the
 * whole popup, and is refused while the model says a game is being played.
 */
#include "ui/plaza/plaza_popups.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/art_palette.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_model.h"

#include <QPointer>

namespace {

// The shade behind a popup: a press outside the panel closes it.
class Shade : public engine::Panel {
public:
    Shade(std::function<void()> close) : engine::Panel(QString::fromLatin1(PlazaPopups::SHADE)),
                                         _close(std::move(close)) {
        QColor c = ArtPalette::c(QStringLiteral("noche"));
        c.setAlphaF(0.6f);
        add_stylebox_override("panel", engine::StyleBoxFlat::make(c));
        set_mouse_filter(MouseFilter::Stop);
    }

protected:
    void _gui_input(const engine::InputEvent& event) override {
        if (event.kind == engine::InputEvent::Kind::MouseButton && event.pressed) {
            // The press is accepted before the callback because _close releases this very shade;
            // nothing after that call should touch its members.
            accept_event();
            if (_close)
                _close();
        }
    }

private:
    std::function<void()> _close;
};

} // namespace

engine::PanelContainer* PlazaPopups::panel(const QColor& color, const QString& kind) {
    // close wipes popup_kind, so the new kind has to be set after it. The panel returned has no
    // parent until it is given to show.
    close();
    set_kind(kind);
    auto* p = new engine::PanelContainer(QStringLiteral("Panel"));
    frame(p, color);
    return p;
}

void PlazaPopups::set_kind(const QString& kind) {
    _model.popup_kind = kind;
}

void PlazaPopups::open(engine::Control* panel, const QString& kind) {
    close();
    set_kind(kind);
    show(panel);
}

void PlazaPopups::show(engine::Control* panel) {
    // The kind is copied first because the close below clears it; without the copy, a kind set
    // beforehand would be lost when another popup is still up.
    const QString kind = _model.popup_kind;
    if (_model.popup && _model.popup != panel)
        close();
    _model.popup_kind = kind;
    auto* shade = new Shade([this] { close(); });
    _screen->add_child(shade);
    shade->set_full_rect();
    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    // Presses beside the panel must pass through the centring container to reach the shade, which
    // covers the same area.
    centre->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    shade->add_child(centre);
    centre->set_full_rect();
    centre->add_child(panel);
    _model.popup = shade;
    // Runs last, so the callback already finds the new popup and its kind in the model.
    if (on_shown)
        on_shown();
}

bool PlazaPopups::close() {
    // With no popup up, a kind left by set_kind or panel is still cleared; during a game both
    // popup and kind stay as they are.
    if (_model.playing || !_model.popup) {
        if (!_model.playing)
            _model.popup_kind.clear();
        return false;
    }
    engine::Control* open = _model.popup;
    // The model is emptied before the release, so code that runs during it already sees no popup.
    _model.popup = nullptr;
    _model.popup_kind.clear();
    open->release();
    return true;
}

QString PlazaPopups::kind() const {
    // A kind set for a panel that is not yet shown reads as empty here.
    return _model.popup ? _model.popup_kind : QString();
}

engine::Control* PlazaPopups::open() const {
    return _model.popup;
}

engine::BoxContainer* PlazaPopups::frame(engine::PanelContainer* panel, const QColor& color) {
    auto box = Palette::neon_box(color);
    box->set_content_margins(10);
    panel->add_stylebox_override("panel", box);
    auto* column = new engine::VBoxContainer(QString::fromLatin1(COLUMN));
    column->set_separation(6);
    column->set_alignment(engine::BoxContainer::Align::Center);
    panel->add_child(column);
    return column;
}

engine::BoxContainer* PlazaPopups::column_of(engine::Control* panel) {
    return panel ? panel->find<engine::BoxContainer>(QString::fromLatin1(COLUMN)) : nullptr;
}

engine::Button* PlazaPopups::button(const QString& text, const QColor& color, QSizeF min_size,
                                    int font_size, bool filled) {
    auto* b = new engine::Button(text);
    b->setFocusPolicy(Qt::NoFocus);
    // Sizes passed in are raised to a floor: a request for height 24 and font 8 gives 30 and 10,
    // and larger values pass unchanged.
    b->set_font_size(std::max(font_size, 10));
    b->set_custom_minimum_size(QSizeF(min_size.width(), std::max(min_size.height(), 30.0)));
    LobbyUi::neon_button(b, color, filled);
    return b;
}

engine::Button* PlazaPopups::close_button() {
    engine::Button* b = button(QString(), Palette::NEON_CYAN, QSizeF(100, 24), 9);
    b->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    b->set_name(QString::fromLatin1(CLOSE));
    b->set_h_size_flags(engine::Control::SHRINK_CENTER);
    return b;
}
