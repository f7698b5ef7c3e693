/*
 * Builds a dark veil and a centred panel of explanatory texts, all in the constructor, and
 * afterwards only adapts the panel's width and closes. The veil and the window work as a pair: the
 * veil lets presses through, and the window receives them and frees itself. The close button ends
 * in the same close(), so both ways out share one guard.
 */
#include "ui/ranking/how_pr_window.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/input_event.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "ui/kit/lobby_ui.h"
#include "ui/ranking/ranking_list.h"

#include <algorithm>

namespace {

// A title is larger, centred and kept on one line; other texts wrap to the panel's width. The
// coloured section headings are added without the title flag, so only their colour sets them
// apart. Each label is named after its key, which makes it findable in the tree.
void add_text(engine::VBoxContainer* column, const QString& key, const QColor& colour, bool title = false) {
    engine::Label* l = LobbyUi::label(key, title ? 11 : 9, colour,
                                      title ? engine::Label::HAlign::Center : engine::Label::HAlign::Left);
    l->set_name(key);
    l->set_autowrap(!title);
    if (title)
        l->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    column->add_child(l);
}

} // namespace

HowPrWindow::HowPrWindow(bool sales_hidden) : engine::Control(QStringLiteral("VentanaPR")) {
    auto* veil = new engine::Panel(QStringLiteral("Velo"));
    veil->add_stylebox_override("panel", engine::StyleBoxFlat::make(QColor::fromRgbF(0, 0, 0, 0.7f)));
    // Without this the veil would take the presses itself, and _gui_input would not see them.
    veil->set_mouse_filter(MouseFilter::Ignore);
    add_child(veil);
    veil->set_full_rect();

    _panel = new engine::PanelContainer(QStringLiteral("Panel"));
    auto box = Palette::neon_box(RankingList::ACCENT, RankingList::PANEL_FILL);
    box->content_margins = QMarginsF(14, 10, 14, 10);
    _panel->add_stylebox_override("panel", box);
    _panel->set_custom_minimum_size(QSizeF(WIDTH, 0));
    add_child(_panel);
    // All four anchors meet at the centre and the panel grows both ways from there, so it stays
    // centred whatever height its texts need.
    _panel->set_grow(Grow::Both, Grow::Both);
    _panel->set_anchors(0.5, 0.5, 0.5, 0.5);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    _panel->add_child(column);
    add_text(column, QStringLiteral("RANKING_HOW_TITLE"), RankingList::ACCENT, true);
    add_text(column, QStringLiteral("RANKING_HOW_PR"), Palette::TEXT);
    add_text(column, QStringLiteral("RANKING_HOW_PTS"), Palette::TEXT);
    add_text(column, QStringLiteral("RANKING_HOW_EDU_TITLE"), Palette::NEON_CYAN);
    add_text(column, QStringLiteral("RANKING_HOW_EDU"), Palette::TEXT_DIM);
    add_text(column, QStringLiteral("RANKING_HOW_PVP_TITLE"), Palette::NEON_MAGENTA);
    add_text(column, QStringLiteral("RANKING_HOW_PVP"), Palette::TEXT_DIM);
    add_text(column, QStringLiteral("RANKING_HOW_LEAVE"), Palette::TEXT_DIM);
    // Only the footer depends on the flag; the rest of the explanation is the same in both cases.
    add_text(column, sales_hidden ? QStringLiteral("RANKING_HOW_FOOT_NO_SALES") : QStringLiteral("RANKING_HOW_FOOT"),
             Palette::TEXT_DIM);
    _close = new engine::Button(QString(), QStringLiteral("CerrarPR"));
    _close->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    _close->set_font_size(10);
    _close->setFocusPolicy(Qt::NoFocus);
    _close->set_custom_minimum_size(QSizeF(90, 22));
    _close->set_h_size_flags(SHRINK_CENTER);
    LobbyUi::neon_button(_close, RankingList::ACCENT);
    connect(_close, &engine::Button::pressed, this, &HowPrWindow::close);
    column->add_child(_close);
}

// With a width of 360 the panel gets min(440, 360 - 20) = 340, and from 460 upwards it keeps its
// full 440. The check covers a resize that comes before the constructor has made the panel.
void HowPrWindow::_on_resized() {
    // A phone held upright is narrower than the panel's width: keep a margin instead.
    if (_panel)
        _panel->set_custom_minimum_size(QSizeF(std::min(WIDTH, size().width() - 2 * MARGIN), 0));
}

// A second call, for instance from a touch followed by a mouse press, finds the window already on
// its way out and does nothing.
void HowPrWindow::close() {
    if (!is_releasing())
        release();
}

void HowPrWindow::_gui_input(const engine::InputEvent& event) {
    // The panel takes its own presses; what reaches the veil is outside it.
    if ((event.kind == engine::InputEvent::Kind::MouseButton && event.pressed) ||
        event.kind == engine::InputEvent::Kind::TouchDown) {
        // The press is used up here so that it does not also act on the screen under the window.
        accept_event();
        close();
    }
}
