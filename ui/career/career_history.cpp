/*
 * A record's match list becomes a scrolling column of rows, one for each entry. show_record
 * empties the column and rebuilds it, or puts a single notice there when the list is empty. _row
 * lays out one entry from left to right: a badge from badge_for, the mode above the date, then
 * points and PR change if the entry has them. Absent fields fall back to JSON defaults.
 */
#include "ui/career/career_history.h"

#include "engine/box_container.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "ui/career/result_badge.h"
#include "ui/game/game_table.h"
#include "ui/kit/local_dates.h"
#include "ui/kit/lobby_ui.h"
#include "ui/components/card_rows.h"

#include <algorithm>

namespace {

QColor faded(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// A duel shows the first letter of its translated result, so the letter depends on the language.
// Other modes show the finishing place as a number.
ResultBadge* badge_for(const QJsonObject& e) {
    if (e.value("modo").toString() == QLatin1String("1vs1")) {
        const QString key = CareerHistory::duel_key(e.value("resultado").toString());
        const QColor colour = key == QLatin1String("CAREER_WIN")    ? Palette::YELLOW
                              : key == QLatin1String("CAREER_LOSS") ? Palette::RED
                                                                    : Palette::TEXT_DIM;
        return new ResultBadge(engine::Tr::t(key).left(1).toUpper(), colour);
    }
    const int place = e.value("puesto").toInt();
    // Places from 4 on share the fourth colour: 7 is clamped to 4 and reads index 3. An absent
    // place reads as 0, which is clamped to 1 for the colour but still printed as 0.
    return new ResultBadge(QString::number(place),
                           GameTable::PLACE_COLORS().at(std::clamp(place, 1, 4) - 1));
}

} // namespace

CareerHistory::CareerHistory() : engine::PanelContainer(QStringLiteral("PanelHistorial")) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    add_child(column);
    column->add_child(LobbyUi::panel_title(QStringLiteral("CAREER_HISTORY")));
    _scroll = new engine::ScrollContainer(QStringLiteral("Desplazamiento"));
    // With sideways scrolling off and the rows set to expand, entries are laid out to the width of
    // the panel.
    _scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _scroll->set_v_size_flags(EXPAND_FILL);
    column->add_child(_scroll);
    _rows = new engine::VBoxContainer(QStringLiteral("Historial"));
    _rows->set_separation(3);
    _rows->set_h_size_flags(EXPAND_FILL);
    _scroll->add_child(_rows);
}

// Any result other than the two known words, an absent one included, counts as a draw. badge_for
// compares the returned keys to choose its colour, so a renamed key must change there too.
QString CareerHistory::duel_key(const QString& result) {
    if (result == QLatin1String("victoria"))
        return QStringLiteral("CAREER_WIN");
    if (result == QLatin1String("derrota"))
        return QStringLiteral("CAREER_LOSS");
    return QStringLiteral("CAREER_DRAW");
}

QString CareerHistory::date(qint64 unix_seconds) {
    return LocalDates::day_and_time(unix_seconds, QStringLiteral(" · "));
}

// Can be called again with another record, because the previous rows or notice are cleared first.
void CareerHistory::show_record(const QJsonObject& r) {
    CardRows::clear(_rows);
    const QJsonArray entries = r.value("historial").toArray();
    if (entries.isEmpty()) {
        engine::Label* empty = LobbyUi::label(QStringLiteral("CAREER_HISTORY_EMPTY"), 10,
                                              Palette::TEXT_DIM, engine::Label::HAlign::Center);
        empty->set_name(QStringLiteral("SinHistorial"));
        empty->set_autowrap(true);
        empty->set_custom_minimum_size(QSizeF(0, 60));
        _rows->add_child(empty);
        return;
    }
    // Rows keep the order of the array, as nothing is sorted here.
    for (const QJsonValue& v : entries)
        _rows->add_child(_row(v.toObject()));
}

engine::Control* CareerHistory::_row(const QJsonObject& e) const {
    auto* panel = new engine::PanelContainer(QStringLiteral("Partida"));
    // The win test ignores the mode, so a victory with more players gets the yellow frame as well
    // as a duel. Other rows pass a fully transparent colour with the same sizes, so the two kinds
    // differ only in colour.
    const bool won = e.value("resultado").toString() == QLatin1String("victoria");
    auto frame = Palette::neon_box(won ? faded(Palette::YELLOW, 0.5) : QColor(0, 0, 0, 0),
                                   QColor::fromRgbF(0.07f, 0.06f, 0.18f, 0.7f), 1, 0);
    frame->content_margins = QMarginsF(4, 2, 6, 2);
    panel->add_stylebox_override("panel", frame);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(6);
    row->set_custom_minimum_size(QSizeF(0, 24));
    panel->add_child(row);

    ResultBadge* badge = badge_for(e);
    badge->set_v_size_flags(SHRINK_CENTER);
    row->add_child(badge);

    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    // The text column takes the spare width, which pushes points and PR change to the right end of
    // the row.
    texts->set_h_size_flags(EXPAND_FILL);
    texts->set_alignment(engine::BoxContainer::Align::Center);
    row->add_child(texts);
    const bool duel = e.value("modo").toString() == QLatin1String("1vs1");
    const QString mode = duel ? engine::Tr::t(QStringLiteral("CAREER_MODE_1VS1"))
                              : engine::Tr::t(QStringLiteral("CAREER_MODE_PLAYERS"),
                                              {{"n", e.value("jugadores").toInt()}});
    const QString kind = engine::Tr::t(e.value("privada").toBool() ? QStringLiteral("CAREER_PRIVATE")
                                                                   : QStringLiteral("CAREER_PUBLIC"));
    engine::Label* what = LobbyUi::plain_label(mode + QStringLiteral(" · ") + kind, 10);
    what->set_name(QStringLiteral("Modo"));
    texts->add_child(what);
    // The timestamp is read as a double because toInt gives 0 for numbers beyond the int range.
    // Doubles hold whole seconds exactly far past that. An absent date becomes 0, the Unix epoch.
    engine::Label* when = LobbyUi::plain_label(date(qint64(e.value("fecha").toDouble())), 8,
                                               Palette::TEXT_DIM);
    when->set_name(QStringLiteral("Fecha"));
    texts->add_child(when);

    // Presence is tested, not the value, so a match that ended with 0 points still shows them.
    if (e.contains("puntos")) {
        engine::Label* points = LobbyUi::label(QString(), 9, Palette::TEXT, engine::Label::HAlign::Right);
        points->set_name(QStringLiteral("Puntos"));
        points->set_text_key(QStringLiteral("CAREER_POINTS"), {{"n", e.value("puntos").toInt()}});
        row->add_child(points);
    }
    // An entry without this field gets no label, while a change of 0 is shown as +0 in the dim
    // colour.
    if (e.contains("cambio_pr")) {
        const int change = e.value("cambio_pr").toInt();
        const QColor colour = change > 0 ? Palette::GREEN : change < 0 ? Palette::RED : Palette::TEXT_DIM;
        engine::Label* pr = LobbyUi::plain_label(
            QString::asprintf("%+d ", change) + engine::Tr::t(QStringLiteral("RANKING_COL_PR")), 9,
            colour, engine::Label::HAlign::Right);
        pr->set_name(QStringLiteral("CambioPR"));
        // Reserving 46 px and aligning right keeps short and long changes lined up from row to
        // row.
        pr->set_custom_minimum_size(QSizeF(46, 0));
        row->add_child(pr);
    }
    return panel;
}
