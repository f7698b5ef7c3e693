/*
 * Shows a player's place on the league path as a row of cells, a bar and one line of text. The
 * constructor builds the nodes that stay; show_record turns a career record into a LeagueProgress,
 * rebuilds the cells from it and updates the bar and the line in place. The rules for ranks and
 * thresholds live in LeagueProgress, so the code here only picks colours, sizes and texts.
 */
#include "ui/career/career_leagues.h"

#include "engine/box_container.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/career/league_bar.h"
#include "ui/career/league_progress.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"

namespace {

engine::Control* league_cell(const QString& league, bool lit, bool current) {
    auto* cell = new engine::VBoxContainer(QStringLiteral("Liga_") + league);
    cell->set_alignment(engine::BoxContainer::Align::End);
    cell->set_separation(1);
    cell->set_h_size_flags(engine::Control::EXPAND_FILL);
    engine::TextureRect* cup =
        LobbyUi::league_cup(lit ? league : QStringLiteral("gris"), current ? 2 : 1);
    cup->set_h_size_flags(engine::Control::SHRINK_CENTER);
    cell->add_child(cup);
    QColor colour = lit ? Palette::league_color(league) : Palette::TEXT_DIM;
    if (!lit)
        colour.setAlphaF(0.5f);
    engine::Label* name =
        LobbyUi::label(Palette::league_key(league), 8, colour, engine::Label::HAlign::Center);
    name->set_name(QStringLiteral("Nombre"));
    cell->add_child(name);
    // The mark is added even when this is not the current league, then fully transparent: it takes
    // the same height in each cell, so the bottom-aligned names stay on one line.
    auto* mark = new engine::Panel(current ? QStringLiteral("Actual") : QStringLiteral("Marca"));
    mark->add_stylebox_override(
        "panel", engine::StyleBoxFlat::make(current ? Palette::league_color(league)
                                                    : QColor(0, 0, 0, 0)));
    mark->set_custom_minimum_size(QSizeF(0, 2));
    cell->add_child(mark);
    return cell;
}

} // namespace

CareerLeagues::CareerLeagues(const QColor& accent)
    : engine::PanelContainer(QStringLiteral("PanelLigas")) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    add_child(column);
    column->add_child(LobbyUi::panel_title(QStringLiteral("CAREER_LEAGUES")));
    _path = new engine::HBoxContainer(QStringLiteral("Ligas"));
    _path->set_separation(2);
    column->add_child(_path);
    _bar = new LeagueBar(accent);
    column->add_child(_bar);
    _next = LobbyUi::label(QString(), 9, Palette::TEXT);
    _next->set_name(QStringLiteral("Siguiente"));
    column->add_child(_next);
    engine::Label* hint = LobbyUi::label(QStringLiteral("CAREER_TITLES_HINT"), 8, Palette::TEXT_DIM);
    hint->set_name(QStringLiteral("Pista"));
    hint->set_autowrap(true);
    column->add_child(hint);
}

void CareerLeagues::show_record(const QJsonObject& r) {
    const LeagueProgress p =
        LeagueProgress::of(r.value("clasificadas").toInt(), r.value("liga").toString(),
                           r.value("liga_max").toString(), r.value("pr").toInt());
    CardRows::clear(_path);
    const QStringList leagues = LeagueProgress::leagues();
    // An unranked player has reached = -1, which lights no cell; reached = 2 lights cells 0, 1 and
    // 2. The ranked test is needed because current falls back to "bronce" even without ranked
    // results.
    for (int i = 0; i < leagues.size(); ++i)
        _path->add_child(league_cell(leagues[i], i <= p.reached, p.ranked && leagues[i] == p.current));

    // The bar takes the colour of the league it leads to, or of the current one when none is left.
    const QColor fill = Palette::league_color(p.next.isEmpty() ? p.current : p.next);
    _bar->set_progress(p.value, p.maximum, fill);
    // Unranked comes first, because p.next is filled from the PR in that case too and would
    // otherwise announce a next league.
    if (!p.ranked)
        _next->set_text_key(QStringLiteral("CAREER_UNRANKED"));
    else if (p.next.isEmpty())
        _next->set_text_key(QStringLiteral("CAREER_TOP_LEAGUE"));
    else
        _next->set_text_key(QStringLiteral("CAREER_NEXT_LEAGUE"),
                            {{"n", p.to_next}, {"liga", engine::Tr::t(Palette::league_key(p.next))}});
}
