/*
 * Shows career totals as a grid of tiles, each a value over its caption. The constructor builds
 * the title and an empty grid of three columns; show_record clears that grid and adds six tiles,
 * so the order of the calls is the order on screen, left to right in two rows.
 */
#include "ui/career/career_summary.h"

#include "engine/box_container.h"
#include "engine/grid_container.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"

#include <cmath>

namespace {

const QString NONE = QStringLiteral("—");

QString percent_text(int n) {
    return QStringLiteral("%1 %").arg(n);
}

// key serves twice, as the end of the node's name and as the caption's text key; value arrives
// already formatted.
engine::Control* tile(const QString& key, const QString& value, const QColor& color) {
    auto* t = new engine::VBoxContainer(QStringLiteral("Ficha_") + key);
    // A negative separation pulls the caption up towards the number.
    t->set_separation(-2);
    t->set_h_size_flags(engine::Control::EXPAND_FILL);
    engine::Label* v = LobbyUi::plain_label(value, 16, color, engine::Label::HAlign::Center);
    v->set_name(QStringLiteral("Valor"));
    t->add_child(v);
    engine::Label* caption = LobbyUi::label(key, 8, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    caption->set_name(QStringLiteral("Titulo"));
    t->add_child(caption);
    return t;
}

} // namespace

CareerSummary::CareerSummary() : engine::PanelContainer(QStringLiteral("PanelResumen")) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    add_child(column);
    column->add_child(LobbyUi::panel_title(QStringLiteral("CAREER_SUMMARY")));
    _grid = new engine::GridContainer(3, QStringLiteral("Resumen"));
    _grid->add_constant_override("h_separation", 4);
    _grid->add_constant_override("v_separation", 4);
    column->add_child(_grid);
}

// Adding 0.5 before the floor rounds halves up: 1 of 8 is 12.5 and gives 13, 2 of 3 gives 67.
// whole must not be 0, as the result of that division has no valid int.
int CareerSummary::percent(double part, double whole) {
    return int(std::floor(100.0 * part / whole + 0.5));
}

void CareerSummary::show_record(const QJsonObject& r) {
    CardRows::clear(_grid);
    const int played = r.value("partidas").toInt();
    const int won = r.value("victorias").toInt();
    const auto count = [&r](const char* key) { return QString::number(r.value(key).toInt()); };
    _grid->add_child(tile(QStringLiteral("CAREER_MATCHES"), QString::number(played), Palette::TEXT));
    _grid->add_child(tile(QStringLiteral("CAREER_WINS"), QString::number(won), Palette::YELLOW));
    // The test for 0 matches keeps percent from dividing by zero.
    _grid->add_child(tile(QStringLiteral("CAREER_WIN_RATE"),
                          played == 0 ? NONE : percent_text(percent(won, played)),
                          Palette::NEON_CYAN));
    // The record already holds a percentage. Testing for the key tells a real 0, shown as "0 %",
    // from a missing value; toInt also gives 0 for a number with a fraction.
    _grid->add_child(tile(QStringLiteral("CAREER_ACCURACY"),
                          r.contains("precision") ? percent_text(r.value("precision").toInt()) : NONE,
                          Palette::GREEN));
    _grid->add_child(tile(QStringLiteral("CAREER_BEST_STREAK"), count("mejor_racha"), Palette::ORANGE));
    _grid->add_child(tile(QStringLiteral("CAREER_BEST_SCORE"),
                          r.contains("mejor_puntaje") ? count("mejor_puntaje") : NONE,
                          Palette::NEON_MAGENTA));
}
