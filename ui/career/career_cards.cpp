/*
 * A record's card and vector counts are reduced to at most three picks, each shown as one line
 * with a title, a name and a score. pick does the choosing without touching the panel, and
 * show_record clears the old lines and builds new ones from its result. An empty name in a pick
 * means there is nothing to show for it.
 */
#include "ui/career/career_cards.h"

#include "engine/box_container.h"
#include "engine/tr.h"
#include "ui/career/career_summary.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Malformed entries do not fail: a value that is not an array, or is too short, reads as 0 for the
// absent counts.
CareerCards::Tally tally_of(const QString& name, const QJsonValue& v) {
    const QJsonArray pair = v.toArray();
    return {name, pair.at(0).toInt(), pair.at(1).toInt()};
}

// The divisor is at least 1, so a tally without answers rates 0 instead of dividing by zero.
double rate(const CareerCards::Tally& t) {
    return double(t.correct) / std::max(t.answered, 1);
}

engine::Control* line(const QString& title, const CareerCards::Tally& t, const QString& shown,
                      const QColor& colour) {
    auto* row = new engine::HBoxContainer(QStringLiteral("Linea_") + title);
    row->set_separation(6);
    engine::Label* head = LobbyUi::label(title, 9, Palette::TEXT_DIM);
    // The fixed minimum width lets the names of successive lines start at the same place, while
    // the name takes the spare room.
    head->set_custom_minimum_size(QSizeF(92, 0));
    row->add_child(head);
    MarqueeLabel* name = MarqueeLabel::make(shown, 9, colour);
    name->set_name(QStringLiteral("Nombre"));
    name->set_h_size_flags(engine::Control::EXPAND_FILL);
    row->add_child(name);
    engine::Label* stat = LobbyUi::label(QString(), 9, Palette::TEXT);
    stat->set_name(QStringLiteral("Dato"));
    stat->set_text_key(QStringLiteral("CAREER_CARD_STAT"),
                       {{"pct", CareerSummary::percent(t.correct, std::max(t.answered, 1))},
                        {"ok", t.correct},
                        {"n", t.answered}});
    row->add_child(stat);
    return row;
}

} // namespace

CareerCards::Picks CareerCards::pick(const QJsonObject& cards, const QJsonObject& vectors) {
    QList<Tally> counted;
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        const Tally t = tally_of(it.key(), it.value());
        if (t.answered >= MIN_ANSWERS)
            counted.append(t);
    }
    // Best rate first, and on equal rates the card with more answers first. With 3/4, 6/8 and 1/2
    // the order is 6/8, 3/4, 1/2. Among equally low rates, the worst is therefore the one with the
    // fewest answers.
    std::stable_sort(counted.begin(), counted.end(), [](const Tally& a, const Tally& b) {
        if (rate(a) != rate(b))
            return rate(a) > rate(b);
        return a.answered > b.answered;
    });
    Picks p;
    if (!counted.isEmpty())
        p.best = counted.first();
    // A lone card is named best only, so the same card never fills both lines.
    if (counted.size() >= 2)
        p.worst = counted.last();
    // The first of equal counts wins, in the record's order.
    for (auto it = vectors.begin(); it != vectors.end(); ++it) {
        // MIN_ANSWERS does not apply to vectors. The first one is taken even with 0 answers, and a
        // later one must have strictly more to replace it.
        const Tally t = tally_of(it.key(), it.value());
        if (p.vector.name.isEmpty() || t.answered > p.vector.answered)
            p.vector = t;
    }
    return p;
}

CareerCards::CareerCards() : engine::PanelContainer(QStringLiteral("PanelCartas")) {
    LobbyUi::style_panel(this);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(3);
    add_child(column);
    column->add_child(LobbyUi::panel_title(QStringLiteral("CAREER_CARDS")));
    _lines = new engine::VBoxContainer(QStringLiteral("Cartas"));
    _lines->set_separation(2);
    column->add_child(_lines);
}

void CareerCards::show_record(const QJsonObject& r) {
    CardRows::clear(_lines);
    const Picks p = pick(r.value("cartas").toObject(), r.value("vectores").toObject());
    // There is no need to test worst, since it is set only when best is.
    if (p.best.name.isEmpty() && p.vector.name.isEmpty()) {
        engine::Label* empty =
            LobbyUi::label(QStringLiteral("CAREER_CARDS_EMPTY"), 9, Palette::TEXT_DIM);
        empty->set_name(QStringLiteral("SinCartas"));
        empty->set_autowrap(true);
        _lines->add_child(empty);
        return;
    }
    if (!p.best.name.isEmpty())
        _lines->add_child(line(QStringLiteral("CAREER_CARD_BEST"), p.best, p.best.name, Palette::GREEN));
    if (!p.worst.name.isEmpty())
        _lines->add_child(line(QStringLiteral("CAREER_CARD_WORST"), p.worst, p.worst.name, Palette::RED));
    // The vector's name is an identifier in the record, so it is translated and also selects the
    // colour, unlike the card names above.
    if (!p.vector.name.isEmpty())
        _lines->add_child(line(QStringLiteral("CAREER_VECTOR_FAV"), p.vector,
                               engine::Tr::t(Palette::vector_key(p.vector.name)),
                               Palette::vector_color(p.vector.name)));
}
