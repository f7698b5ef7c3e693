/*
 * Builds the ranking panel once and then shows whatever it is handed; it requests no data itself.
 * The owner fills it through set_tabs, set_head and show_page, which empty their own box and build
 * its contents anew. The institutions flag given to set_head and show_page has to agree, or the
 * headings will not match the rows. A press on a tab only emits tab_pressed, and the list changes
 * when the owner answers with new calls.
 */
#include "ui/ranking/ranking_list.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "net/wire.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"
#include "ui/ranking/ranking_podium.h"
#include "ui/ranking/ranking_row.h"

#include <QJsonArray>

// HowPrWindow takes these two colours as well, so a change here also alters that window.
const QColor RankingList::ACCENT = QColor(0xf2, 0xd4, 0x3d);
const QColor RankingList::PANEL_FILL = QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.92f);

namespace {

// Maps each scope to its text key and its icon name, in that order. A scope missing here yields
// two empty strings, so a new entry in SCOPES needs a row in this table too.
const QHash<QString, QPair<QString, QString>>& tab_texts() {
    static const QHash<QString, QPair<QString, QString>> texts = {
        {"global", {"RANKING_TAB_GLOBAL", "mundo"}},
        {"nacional", {"RANKING_TAB_NATIONAL", "bandera"}},
        {"instituciones", {"RANKING_TAB_INSTITUTIONS", "casa"}},
    };
    return texts;
}

// A positive width makes a fixed, centred cell; zero makes a left-aligned one that takes the
// remaining space. The fixed widths come from RankingRow, which keeps the headings above their
// columns.
engine::Label* head_cell(const QString& key, double width) {
    engine::Label* l = LobbyUi::label(key, 9, Palette::NEON_CYAN,
                                      width > 0 ? engine::Label::HAlign::Center : engine::Label::HAlign::Left);
    l->set_custom_minimum_size(QSizeF(width, 0));
    if (width <= 0)
        l->set_h_size_flags(engine::Control::EXPAND_FILL);
    return l;
}

} // namespace

RankingList::RankingList() : engine::PanelContainer(QStringLiteral("Lista")) {
    auto box = Palette::neon_box(ACCENT, PANEL_FILL);
    box->content_margins = QMarginsF(8, 6, 8, 6);
    add_stylebox_override("panel", box);
    set_h_size_flags(EXPAND_FILL);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    add_child(column);

    _tabs = new engine::HBoxContainer(QStringLiteral("Pestanas"));
    _tabs->set_separation(4);
    column->add_child(_tabs);
    _podium = new RankingPodium;
    column->add_child(_podium);
    _head = new engine::HBoxContainer(QStringLiteral("Columnas"));
    _head->set_separation(6);
    column->add_child(_head);
    auto* line = new engine::Panel(QStringLiteral("Linea"));
    QColor faint = ACCENT;
    faint.setAlphaF(0.35f);
    line->add_stylebox_override("panel", engine::StyleBoxFlat::make(faint));
    line->set_custom_minimum_size(QSizeF(0, 1));
    column->add_child(line);
    _line = line;

    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazar"));
    // With no sideways scrolling, the rows have to fit the width of the list.
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _scroll->set_v_size_flags(EXPAND_FILL);
    column->add_child(_scroll);
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(2);
    _rows->set_h_size_flags(EXPAND_FILL);
    _scroll->add_child(_rows);

    _status = LobbyUi::label(QStringLiteral("LOBBY_RANKING_LOADING"), 10, Palette::TEXT_DIM,
                             engine::Label::HAlign::Center);
    _status->set_name(QStringLiteral("EstadoRanking"));
    _status->set_v_align(engine::Label::VAlign::Center);
    _status->set_autowrap(true);
    // The status fills the same space as the scroll area, which works because show_page leaves
    // only one of the two visible.
    _status->set_v_size_flags(EXPAND_FILL);
    column->add_child(_status);
    LobbyUi::empty_netizen(_status, 2);
    _count = LobbyUi::label(QString(), 9, Palette::TEXT_DIM, engine::Label::HAlign::Right);
    _count->set_name(QStringLiteral("Cuenta"));
    column->add_child(_count);
}

// All tabs are made again on each call, since the selected look is fixed when a tab is built. If
// `selected` matches no tab on show, none is highlighted.
void RankingList::set_tabs(const QString& selected, bool sales_hidden) {
    CardRows::clear(_tabs);
    for (const QString& scope : SCOPES) {
        if (sales_hidden && scope == QLatin1String("instituciones"))
            continue;
        _tabs->add_child(_tab(scope, scope == selected));
    }
}

engine::Button* RankingList::_tab(const QString& scope, bool selected) {
    auto* tab = new engine::Button(QString(), QStringLiteral("Pestana_") + scope);
    tab->set_custom_minimum_size(QSizeF(0, 20));
    tab->set_h_size_flags(EXPAND_FILL);
    tab->setFocusPolicy(Qt::NoFocus);
    // The selected tab uses the full accent; the others use cyan at 0.6 opacity, mixed in a lambda
    // that is called on the spot.
    LobbyUi::neon_button(tab, selected ? ACCENT : [] {
        QColor c = Palette::NEON_CYAN;
        c.setAlphaF(0.6f);
        return c;
    }(), selected);
    // The text turns dark on the selected tab because its background is the bright accent.
    const QColor ink = selected ? Palette::BG_DEEP : Palette::lightened(Palette::NEON_CYAN, 0.25);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(4);
    row->set_alignment(engine::BoxContainer::Align::Center);
    // The row covers the whole button, so it must let the mouse through for the button to be
    // pressed.
    row->set_mouse_filter(MouseFilter::Ignore);
    row->set_full_rect();
    auto* icon = new engine::TextureRect(IconGlyph::button_icon(tab_texts().value(scope).second, 1),
                                         QStringLiteral("Icono"));
    icon->set_stretch(engine::TextureRect::Stretch::KeepCentered);
    icon->set_v_size_flags(SHRINK_CENTER);
    icon->set_self_tint(engine::Tint::from_color(selected ? QColor(0xff, 0xf6, 0xd0) : ink));
    icon->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(icon);
    engine::Label* text = LobbyUi::label(tab_texts().value(scope).first, 10, ink);
    text->set_name(QStringLiteral("Texto"));
    row->add_child(text);
    tab->add_child(row);
    // The scope is captured by value, as the connection outlives this call.
    connect(tab, &engine::Button::pressed, this, [this, scope] { emit tab_pressed(scope); });
    return tab;
}

// The name column is the only one with width 0, so it absorbs whatever the three fixed columns
// leave.
void RankingList::set_head(bool institutions) {
    CardRows::clear(_head);
    _head->add_child(head_cell(QStringLiteral("RANKING_COL_POS"), RankingRow::COLUMN_POS));
    _head->add_child(head_cell(institutions ? QStringLiteral("RANKING_COL_INSTITUTION")
                                            : QStringLiteral("RANKING_COL_PLAYER"), 0));
    _head->add_child(head_cell(institutions ? QStringLiteral("RANKING_COL_SCORE")
                                            : QStringLiteral("RANKING_COL_PR"), RankingRow::COLUMN_PR));
    _head->add_child(head_cell(institutions ? QStringLiteral("RANKING_COL_MEMBERS")
                                            : QStringLiteral("RANKING_COL_LEAGUE"), RankingRow::COLUMN_LEAGUE));
}

// Replaces the rows, podium, status and count for one page. An empty object means that no page is
// there yet, which is different from a page with no entries.
void RankingList::show_page(const QJsonObject& page, bool institutions, bool online) {
    CardRows::clear(_rows);
    const QJsonArray entries =
        page.value(institutions ? QStringLiteral("instituciones") : QStringLiteral("jugadores")).toArray();
    const bool any = !entries.isEmpty();
    // Either the status or the table with its heading and line is visible, never both.
    _status->setVisible(!any);
    _scroll->setVisible(any);
    _head->setVisible(any);
    _line->setVisible(any);
    // The order of the tests matters: an empty page also has no entries, and so may one without a
    // country, so the general "empty" text comes last. When there are entries the status is hidden
    // and its text is of no consequence.
    if (page.isEmpty())
        _status->set_text_key(online ? QStringLiteral("LOBBY_RANKING_LOADING")
                                     : QStringLiteral("LOBBY_RANKING_OFFLINE"));
    else if (page.value(wire::key::NO_COUNTRY).toBool())
        _status->set_text_key(QStringLiteral("RANKING_NO_COUNTRY"));
    else if (!any)
        _status->set_text_key(institutions ? QStringLiteral("RANKING_INSTITUTIONS_EMPTY")
                                           : QStringLiteral("LOBBY_RANKING_EMPTY"));
    for (const QJsonValue& v : entries)
        _rows->add_child(institutions ? RankingRow::institution(v.toObject())
                                      : RankingRow::player(v.toObject()));
    // Called before the early return below, so the podium is also told when the list is empty.
    _podium->show_entries(entries, institutions);
    if (!any) {
        _count->set_text(QString());
        return;
    }
    // For institutions the total is the number of rows. For players it comes from the page,
    // falling back to the number of rows if it is absent or not a number: 50 entries with a total
    // of 1200 give n = 50 and total = 1200, and without that total both are 50.
    const int total = institutions ? int(entries.size()) : page.value(wire::key::TOTAL).toInt(int(entries.size()));
    _count->set_text_key(QStringLiteral("RANKING_TOP"), {{"n", int(entries.size())}, {"total", total}});
}
