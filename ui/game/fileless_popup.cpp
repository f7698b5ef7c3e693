/*
 * Announces a fileless card event in a panel that is built once, starts hidden and is reused. The
 * constructor lays out a card, a title and one line per rule; show_event() fills in what depends
 * on the card and restarts a single tween that pops the panel in, holds it, fades it and hides it.
 * The panel and its containers ignore the mouse, so they don't take clicks during the show.
 */
#include "ui/game/fileless_popup.h"

#include "client/interface_language.h"
#include "core/zenta_match.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

namespace {
struct Rule {
    const char* key;
    const char* icon;
};
// The order matters: show_event() fills in the first two rules by index, the chance and then the
// points. The other two keep the text set at construction.
constexpr Rule RULES[] = {{"FILELESS_RULE_EVENT", "campana"},
                          {"FILELESS_RULE_POINTS", "corona"},
                          {"FILELESS_RULE_VECTOR", "cruz"},
                          {"FILELESS_RULE_STEAL", "candado"}};
} // namespace

FilelessPopup::FilelessPopup(const QString& name) : engine::PanelContainer(name) {
    hide();
    set_mouse_filter(MouseFilter::Ignore);
    add_stylebox_override(QStringLiteral("panel"),
                          Palette::neon_box(Palette::GOLD, QColor::fromRgbF(0.14f, 0.08f, 0.04f, 0.95f),
                                            2, 14));
    auto* row = new engine::HBoxContainer();
    row->set_separation(10);
    row->set_mouse_filter(MouseFilter::Ignore);
    _card = new CardView(QStringLiteral("CartaFileless"));
    _card->set_custom_minimum_size(QSizeF(70, 96));
    _card->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(_card);
    auto* column = new engine::VBoxContainer();
    column->set_separation(3);
    column->set_v_size_flags(SHRINK_CENTER);
    column->set_mouse_filter(MouseFilter::Ignore);
    _title = LobbyUi::label(QString(), 14, Palette::GOLD);
    _title->set_name(QStringLiteral("Titulo"));
    column->add_child(_title);
    for (const Rule& r : RULES) {
        auto* line = new engine::HBoxContainer();
        line->set_separation(5);
        line->set_mouse_filter(MouseFilter::Ignore);
        IconGlyph* icon = LobbyUi::glyph(QString::fromLatin1(r.icon), Palette::GOLD, 11);
        icon->set_mouse_filter(MouseFilter::Ignore);
        line->add_child(icon);
        engine::Label* text =
            LobbyUi::label(QString::fromLatin1(r.key), 10, Palette::lightened(Palette::YELLOW, 0.4));
        line->add_child(text);
        _rules.append(text);
        column->add_child(line);
    }
    row->add_child(column);
    add_child(row);
    // Keeps the pivot at the centre whenever the size changes, for instance with a longer title,
    // so the pop grows from the middle.
    connect(this, &Control::resized, this,
            [this] { set_pivot(QPointF(size().width() / 2, size().height() / 2)); });
}

// Turns a fraction into a percentage with at most two decimals and no trailing zeros. 0.05 gives
// "5", 0.125 goes from "12.50" to "12.5", and 0.3333 gives "33.33". The decimal mark is left to
// InterfaceLanguage.
QString FilelessPopup::percent(double chance) {
    const double value = std::round(chance * 100.0 * 100.0) / 100.0;
    QString text;
    if (std::abs(value - std::round(value)) < 1e-9) {
        text = QString::number(qint64(std::round(value)));
    } else {
        text = QString::number(value, 'f', 2);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return InterfaceLanguage::decimal(text);
}

void FilelessPopup::show_event(const QString& card_name) {
    const int points = ZentaMatch::golden_points(card_name);
    // The same points value goes to the card and to the second rule, so the two can't disagree.
    _card->show_card(QJsonObject{{"malware", card_name},
                                 {"vector", QString()},
                                 {"valor", points},
                                 {"legendaria", card_name}});
    _title->set_text_key(QStringLiteral("GAME_FILELESS"), {{"carta", card_name.toUpper()}});
    _rules[0]->set_text_key(QString::fromLatin1(RULES[0].key),
                            {{"p", percent(ZentaMatch::legendary_chance(card_name))}});
    _rules[1]->set_text_key(QString::fromLatin1(RULES[1].key), {{"n", points}});
    // A previous run still in progress has to be stopped, or its fade and final hide() would close
    // the panel during the new event.
    if (_tween)
        _tween->kill();
    // An earlier run may have left the panel faded out, so scale and opacity are reset before it
    // is shown.
    set_scale_xy(QPointF(0.5, 0.5));
    setOpacity(1.0);
    show();
    _tween = create_tween();
    _tween->tween_property(this, "scale_xy", QPointF(1, 1), Motion::time(0.4))
        .set_trans(engine::Trans::Elastic)
        .set_ease(engine::Ease::Out);
    // The hold doesn't go through Motion::time, unlike the pop and the fade, so the reading time
    // doesn't depend on the motion setting.
    _tween->tween_interval(DURATION);
    _tween->tween_property(this, "opacity", 0.0, Motion::time(0.3));
    _tween->tween_callback([this] { hide(); });
}
