/*
 * Builds three columns side by side for the top of a ranking page. show_entries empties the row
 * and asks _column for each place, which stacks a picture from _picture, a name, a points line and
 * a numbered step from _step. A null entry pointer runs through these helpers as the sign that the
 * list is too short for that place, and each answers it with a dimmer variant. No state is kept
 * between calls, so a new page replaces the old widgets completely.
 */
#include "ui/ranking/ranking_podium.h"

#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/card_rows.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"

#include <QJsonObject>

namespace {

QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

// Places outside 1 to 3 are clamped, so 0 gets the first colour and 7 the third, and the index
// stays inside the table. The colours are function statics, so the returned reference stays valid
// after the call.
const QColor& RankingPodium::place_color(int place) {
    static const QColor COLORS[] = {QColor(0xff, 0xd2, 0x3f), QColor(0xc9, 0xd2, 0xe3),
                                    QColor(0xd0, 0x8a, 0x4e)};
    return COLORS[std::clamp(place, 1, 3) - 1];
}

RankingPodium::RankingPodium() : engine::HBoxContainer(QStringLiteral("Podio")) {
    set_separation(6);
    set_alignment(Align::Center);
    set_h_size_flags(SHRINK_CENTER);
}

void RankingPodium::show_entries(const QJsonArray& entries, bool institutions) {
    CardRows::clear(this);
    setVisible(!entries.isEmpty());
    if (entries.isEmpty())
        return;
    // Children stand in the order they are added, which puts the winner in the middle. With two
    // entries, place 3 exceeds the size and gets a null pointer; at(2) then only yields an
    // undefined value that reads as an empty object.
    for (int place : {2, 1, 3}) {
        const QJsonObject entry = entries.at(place - 1).toObject();
        add_child(_column(place, place <= entries.size() ? &entry : nullptr, institutions));
    }
}

engine::Control* RankingPodium::_column(int place, const QJsonObject* e, bool institutions) const {
    auto* column = new engine::VBoxContainer(QStringLiteral("Puesto%1").arg(place));
    // Packing at the end puts the step at the bottom, so a higher step lifts the picture and name
    // above it.
    column->set_alignment(Align::End);
    column->set_separation(1);
    column->set_custom_minimum_size(QSizeF(institutions ? 110 : 84, 0));
    if (place == 1) {
        engine::TextureRect* crown = LobbyUi::color_icon(QStringLiteral("victorias"));
        crown->set_name(QStringLiteral("Corona"));
        crown->set_h_size_flags(SHRINK_CENTER);
        column->add_child(crown);
    }
    column->add_child(_picture(place, e, institutions));

    // Player entries mark the user with "eres_tu" and institution entries with "la_tuya", so both
    // are tested and one flag serves either kind of list.
    const bool mine = e && (e->value("eres_tu").toBool() || e->value("la_tuya").toBool());
    const QString name = e ? e->value("nombre").toString() : QStringLiteral("—");
    MarqueeLabel* label = CardRows::name_label(
        name, e && !institutions ? e->value("estilo").toString() : QString(), 9,
        !e ? Palette::TEXT_DIM : mine ? Palette::NEON_CYAN : Palette::TEXT);
    label->label->set_h_align(engine::Label::HAlign::Center);
    label->set_h_size_flags(EXPAND_FILL);
    column->add_child(label);

    engine::Label* points =
        LobbyUi::plain_label(QStringLiteral(" "), 9, Palette::lightened(place_color(place), 0.3),
                             engine::Label::HAlign::Center);
    // A missing place matches neither branch and keeps the single space. The player text comes
    // from a function, which captures the number instead of e: e points at a loop local of
    // show_entries and would dangle if the function ran again later.
    if (e && institutions)
        points->set_text(QString::number(e->value("puntaje").toInt()));
    else if (e)
        points->set_text_with([pr = e->value("pr").toInt()] {
            return engine::Tr::t(QStringLiteral("RANKING_PR"), {{"n", pr}});
        });
    points->set_name(QStringLiteral("Puntos"));
    column->add_child(points);
    column->add_child(_step(place, e != nullptr));
    return column;
}

engine::Control* RankingPodium::_picture(int place, const QJsonObject* e, bool institutions) const {
    const QColor colour = place_color(place);
    engine::Control* picture = nullptr;
    if (institutions) {
        auto* emblem = new engine::PanelContainer(QStringLiteral("Edificio"));
        emblem->add_stylebox_override(
            "panel", Palette::neon_box(with_alpha(colour, 0.8), Palette::darkened(colour, 0.78), 2, 0));
        emblem->set_custom_minimum_size(QSizeF(NetizenArt::PORTRAIT_SIZE) + QSizeF(4, 4));
        IconGlyph* house = LobbyUi::glyph(QStringLiteral("casa"), Palette::lightened(colour, 0.2), 24);
        house->set_h_size_flags(SHRINK_CENTER);
        emblem->add_child(house);
        picture = emblem;
    } else {
        // An entry without a "netizen" gets a look derived from its name, while a missing place
        // takes one chosen by its place number.
        QString look = e ? e->value("netizen").toString() : Avatar::NETIZENS().value(place);
        if (look.isEmpty())
            look = Avatar::color_for(e->value("nombre").toString());
        picture = NetizenArt::portrait_box(look);
    }
    picture->set_h_size_flags(SHRINK_CENTER);
    // The tint goes on last, so it darkens the emblem and the portrait alike.
    if (!e) {
        picture->set_name(QStringLiteral("Silueta"));
        picture->set_tint(engine::Tint(0.25f, 0.22f, 0.4f, 0.7f));
    }
    return picture;
}

engine::Control* RankingPodium::_step(int place, bool present) const {
    const QColor colour = place_color(place);
    const QColor border = present ? colour : with_alpha(colour, 0.35);
    const QColor fill = present ? Palette::darkened(colour, 0.6) : with_alpha(Palette::darkened(colour, 0.8), 0.6);
    auto* step = new engine::PanelContainer(QStringLiteral("Escalon"));
    auto box = Palette::neon_box(border, fill, 2, present && place == 1 ? 4 : 0);
    box->set_content_margins(0);
    step->add_stylebox_override("panel", box);
    // Indexed by place - 1: the first step is 34 high, the second 26, the third 20. There is no
    // clamping here as in place_color, so place must be 1 to 3, which the loop in show_entries
    // ensures.
    static const int HEIGHTS[] = {34, 26, 20};
    static const int SIZES[] = {18, 14, 12};
    step->set_custom_minimum_size(QSizeF(0, HEIGHTS[place - 1]));
    engine::Label* number = LobbyUi::plain_label(QString::number(place), SIZES[place - 1],
                                                 Palette::lightened(border, 0.3), engine::Label::HAlign::Center);
    number->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    number->set_name(QStringLiteral("Numero"));
    step->add_child(number);
    return step;
}
