/*
 * Turns one JSON entry into a framed line of cells. player and institution take the same path:
 * framed_row makes the panel and its inner row, the cells are added from left to right, and the
 * panel is returned with all of them inside. The cells share the COLUMN_ widths, which lets lines
 * built separately align as a table. A missing key reads as 0, false or empty text, so an
 * incomplete entry still gives a line.
 */
#include "ui/ranking/ranking_row.h"

#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"

namespace {

// Gives back two widgets: the inner row, to which the caller adds cells, and through panel_out the
// outer panel, which the caller returns. The row is already a child of the panel, so only the
// panel needs a parent. panel_out is written without a check and must not be null.
engine::HBoxContainer* framed_row(const QString& name, bool mine, engine::Control** panel_out) {
    auto* panel = new engine::PanelContainer(name);
    auto box = engine::StyleBoxFlat::make(mine ? QColor::fromRgbF(0.1f, 0.2f, 0.35f, 0.8f)
                                               : QColor::fromRgbF(0.07f, 0.06f, 0.18f, 0.6f));
    if (mine) {
        box->set_border_width_all(1);
        box->border_color = Palette::NEON_CYAN;
    }
    box->content_margins = QMarginsF(2, 0, 4, 0);
    panel->add_stylebox_override("panel", box);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, 28));
    panel->add_child(row);
    *panel_out = panel;
    return row;
}

// The width is a minimum, so a short number still fills its column and the next cell starts at the
// same offset.
engine::Label* number_cell(const QString& name, int value, double width, const QColor& colour) {
    engine::Label* l =
        LobbyUi::plain_label(QString::number(value), 10, colour, engine::Label::HAlign::Center);
    l->set_name(name);
    l->set_custom_minimum_size(QSizeF(width, 0));
    return l;
}

} // namespace

engine::Control* RankingRow::place_cell(int place) {
    // Place 3 takes MEDALS[2]; 4 and above, and also 0 from an entry without "posicion", fall
    // through to the plain number. The holder has the width of the number cell, so a medal does
    // not shift the rest of the line.
    if (place >= 1 && place <= 3) {
        static const char* MEDALS[] = {"victorias", "medalla_2", "medalla_3"};
        auto* holder = new engine::CenterContainer(QStringLiteral("Puesto"));
        holder->set_custom_minimum_size(QSizeF(COLUMN_POS, 0));
        holder->add_child(LobbyUi::color_icon(QString::fromLatin1(MEDALS[place - 1])));
        return holder;
    }
    engine::Label* l = number_cell(QStringLiteral("Puesto"), place, COLUMN_POS, Palette::TEXT);
    return l;
}

engine::Control* RankingRow::player(const QJsonObject& e) {
    const bool mine = e.value("eres_tu").toBool();
    const int place = e.value("posicion").toInt();
    engine::Control* panel = nullptr;
    // The user's own line has a name without the place, so it can be found whatever the rank;
    // another line with "posicion" 4 is named "Fila4".
    engine::HBoxContainer* row =
        framed_row(mine ? QStringLiteral("MiFila") : QStringLiteral("Fila%1").arg(place), mine, &panel);
    row->add_child(place_cell(place));
    const QString name = e.value("nombre").toString();
    const QString league = e.value("liga").toString();
    Avatar* avatar = CardRows::add_avatar(row, name, e.value("netizen").toString(), 18,
                                          Palette::league_color(league));
    avatar->set_name(QStringLiteral("Avatar"));
    row->add_child(CardRows::name_label(name, e.value("estilo").toString(), 10,
                                        mine ? Palette::NEON_CYAN : Palette::TEXT));
    // First place is yellow even on the user's own line, where the name is cyan: the two
    // highlights are independent.
    row->add_child(number_cell(QStringLiteral("PR"), e.value("pr").toInt(), COLUMN_PR,
                               place == 1 ? Palette::YELLOW : Palette::TEXT));
    // The league goes through label with a text key and is translated, unlike the names and
    // numbers in this line.
    engine::Label* l = LobbyUi::label(Palette::league_key(league), 9, Palette::league_color(league),
                                      engine::Label::HAlign::Center);
    l->set_name(QStringLiteral("Liga"));
    l->set_custom_minimum_size(QSizeF(COLUMN_LEAGUE, 0));
    row->add_child(l);
    return panel;
}

engine::Control* RankingRow::institution(const QJsonObject& e) {
    const bool mine = e.value("la_tuya").toBool();
    const int place = e.value("posicion").toInt();
    engine::Control* panel = nullptr;
    engine::HBoxContainer* row = framed_row(
        mine ? QStringLiteral("MiInstitucion") : QStringLiteral("Fila%1").arg(place), mine, &panel);
    row->add_child(place_cell(place));
    row->add_child(LobbyUi::glyph(QStringLiteral("casa"), mine ? Palette::NEON_CYAN : Palette::TEXT_DIM, 12));
    // plain_label keeps a typed name from being looked up as a text key. The name takes the spare
    // width and is cut with an ellipsis, so a long one does not push the numbers out of their
    // columns.
    engine::Label* name = LobbyUi::plain_label(e.value("nombre").toString(), 10,
                                               mine ? Palette::NEON_CYAN : Palette::TEXT);
    name->set_name(QStringLiteral("Nombre"));
    name->set_ellipsis(true);
    name->set_h_size_flags(engine::Control::EXPAND_FILL);
    row->add_child(name);
    // The score uses the PR width (56) and the members the league width (70), so lines of both
    // kinds share one column layout.
    row->add_child(number_cell(QStringLiteral("Puntaje"), e.value("puntaje").toInt(), COLUMN_PR,
                               place == 1 ? Palette::YELLOW : Palette::TEXT));
    row->add_child(number_cell(QStringLiteral("Miembros"), e.value("miembros").toInt(), COLUMN_LEAGUE,
                               Palette::TEXT_DIM));
    return panel;
}
