/*
 * Builds the whole column once in the constructor and afterwards only rewrites its labels.
 * show_place and show_institution write to the same labels, so each must undo what the other left:
 * one hides the league line, the other sets its visibility from the place. The page is the main
 * source, and the profile only fills in a missing league or explains why no institution is listed.
 */
#include "ui/ranking/ranking_side.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "net/league_rules.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"
#include "ui/ranking/ranking_list.h"

#include <QJsonArray>

namespace {

const QString NONE = QStringLiteral("—");

// Adds the panel to the parent at once, so the order of calls is the order on screen. It returns
// the inner column, not the panel, for the caller to fill below the heading; title is a text key.
engine::VBoxContainer* side_panel(engine::VBoxContainer* parent, const QString& name,
                                  const QString& title, const QColor& colour) {
    auto* panel = new engine::PanelContainer(name);
    auto box = Palette::neon_box(colour, RankingList::PANEL_FILL);
    box->content_margins = QMarginsF(8, 6, 8, 6);
    panel->add_stylebox_override("panel", box);
    parent->add_child(panel);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(2);
    panel->add_child(column);
    engine::Label* heading = LobbyUi::label(title, 11, colour);
    heading->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    column->add_child(heading);
    return column;
}

} // namespace

RankingSide::RankingSide() : engine::VBoxContainer(QStringLiteral("Lateral")) {
    set_separation(6);
    set_custom_minimum_size(QSizeF(170, 0));

    engine::VBoxContainer* mine = side_panel(this, QStringLiteral("MiPosicion"),
                                             QStringLiteral("RANKING_ME_TITLE"), Palette::NEON_CYAN);
    // The place starts as a dash and uses plain_label, since text such as "#12" is not a key. The
    // league line below it is a translated label.
    _place = LobbyUi::plain_label(NONE, 16, Palette::TEXT, engine::Label::HAlign::Center);
    _place->set_name(QStringLiteral("Posicion"));
    mine->add_child(_place);
    _league = LobbyUi::label(QString(), 10, Palette::TEXT, engine::Label::HAlign::Center);
    _league->set_name(QStringLiteral("MiLiga"));
    _league->set_uppercase(true);
    mine->add_child(_league);
    _detail = LobbyUi::plain_label(QString(), 9, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    _detail->set_name(QStringLiteral("Detalle"));
    _detail->set_autowrap(true);
    mine->add_child(_detail);

    // This adds itself to the column through side_panel, so the result is not needed here, but the
    // call must stay between the user's own panel and the rules to keep that position.
    _leagues_panel();

    _rules = LobbyUi::label(QStringLiteral("RANKING_RULES"), 9, Palette::TEXT_DIM);
    _rules->set_name(QStringLiteral("Reglas"));
    _rules->set_autowrap(true);
    add_child(_rules);
    _how = new engine::Button(QString(), QStringLiteral("ComoSeGananPR"));
    _how->set_text_key(QStringLiteral("RANKING_HOW_BUTTON"));
    _how->set_font_size(10);
    _how->setFocusPolicy(Qt::NoFocus);
    _how->set_custom_minimum_size(QSizeF(0, 22));
    LobbyUi::neon_button(_how, RankingList::ACCENT);
    connect(_how, &engine::Button::pressed, this, &RankingSide::how_requested);
    add_child(_how);
}

engine::Control* RankingSide::_leagues_panel() {
    engine::VBoxContainer* column = side_panel(this, QStringLiteral("Ligas"),
                                               QStringLiteral("RANKING_LEAGUES_TITLE"), RankingList::ACCENT);
    // Walks the table backwards, so the last league in LEAGUES stands at the top.
    for (auto it = LeagueRules::LEAGUES.rbegin(); it != LeagueRules::LEAGUES.rend(); ++it) {
        const QString league = QString::fromLatin1(it->name);
        auto* row = new engine::HBoxContainer(QStringLiteral("Liga_") + league);
        row->set_separation(4);
        row->add_child(LobbyUi::league_cup(league));
        engine::Label* name = LobbyUi::label(Palette::league_key(league), 9, Palette::league_color(league));
        name->set_h_size_flags(EXPAND_FILL);
        row->add_child(name);
        engine::Label* from = LobbyUi::label(QString(), 9, Palette::TEXT_DIM);
        from->set_name(QStringLiteral("Desde"));
        // The threshold is passed as a parameter of the text key, so the wording around the number
        // stays with the translation.
        from->set_text_key(QStringLiteral("RANKING_LEAGUE_FROM"), {{"n", it->min_pr}});
        row->add_child(from);
        column->add_child(row);
    }
    return column;
}

void RankingSide::set_sales_hidden(bool hidden) {
    _rules->set_text_key(hidden ? QStringLiteral("RANKING_RULES_NO_SALES") : QStringLiteral("RANKING_RULES"));
}

void RankingSide::show_place(const QJsonObject& page, const QJsonObject& profile) {
    const int place = page.value(wire::key::YOUR_POSITION).toInt();
    QString league = page.value(wire::key::YOUR_LEAGUE).toString();
    // The league is looked for in the page, then in the profile, then set to "bronce". The default
    // given to toString covers only a missing or non-string value; a profile with "liga" set to ""
    // passes it and is caught by the second test.
    if (league.isEmpty())
        league = profile.value("liga").toString(QStringLiteral("bronce"));
    if (league.isEmpty())
        league = QStringLiteral("bronce");
    // A page without a position reads as 0, which hides the league and shows the dash; position 12
    // shows "#12".
    _league->setVisible(place > 0);
    _place->set_text(place > 0 ? QStringLiteral("#%1").arg(place) : NONE);
    // The order of the cases matters. An empty page means nothing has arrived, so no reason is
    // given. The no-country case comes before the place test, because such a page without a
    // position would otherwise be reported as unranked.
    if (page.isEmpty()) {
        _detail->set_text(QString());
    } else if (page.value(wire::key::NO_COUNTRY).toBool()) {
        _detail->set_text_key(QStringLiteral("RANKING_ME_NO_COUNTRY"));
    } else if (place <= 0) {
        _detail->set_text_key(QStringLiteral("RANKING_ME_UNRANKED"));
    } else {
        // The detail joins two translated parts inside a function, so it can be composed again
        // after this call. The capture copies page, since the caller's object may be gone by then.
        _detail->set_text_with([=, this] {
            return engine::Tr::t(QStringLiteral("RANKING_PR"),
                                 {{"n", page.value("tu_pr").toInt()}}) +
                   QStringLiteral("  ·  ") +
                   engine::Tr::t(QStringLiteral("RANKING_ME_OF"),
                                 {{"n", page.value("total").toInt()}});
        });
        _league->set_text_key(Palette::league_key(league));
        _league->set_font_color(Palette::league_color(league));
    }
}

void RankingSide::show_institution(const QJsonObject& page, const QJsonObject& profile) {
    // Institutions have no league, so the line is hidden until show_place shows it again.
    _league->hide();
    // Stops at the first marked row: one with "posicion" 5 gives "#5", and its name and score go
    // into the detail.
    for (const QJsonValue& v : page.value(wire::key::INSTITUTIONS).toArray()) {
        const QJsonObject row = v.toObject();
        if (!row.value("la_tuya").toBool())
            continue;
        _place->set_text(QStringLiteral("#%1").arg(row.value("posicion").toInt()));
        // The institution's name as typed, beside a translated score.
        _detail->set_text(row.value("nombre").toString() + QStringLiteral("  ·  ") +
                          engine::Tr::t(QStringLiteral("RANKING_SCORE"), {{"n", row.value("puntaje").toInt()}}));
        return;
    }
    // Reached when no row of the page is marked, which also covers an empty page. The profile
    // tells the two reasons apart: no institution name means the user has none, otherwise it has
    // one that is not in these rows.
    _place->set_text(NONE);
    _detail->set_text_key(profile.value("institucion_nombre").toString().isEmpty()
                              ? QStringLiteral("RANKING_ME_NO_INSTITUTION")
                              : QStringLiteral("RANKING_ME_INSTITUTION_UNRANKED"));
}
