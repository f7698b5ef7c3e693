/*
 * Builds the closing panel once, in the constructor, from the end record: a frame and title
 * coloured by the result, a line per entry of the top list, and a prize line if prize_key names
 * one. Lines holding values are filled by callbacks given to Tr::follow, which capture copies and
 * so do not depend on the record.
 */
#include "ui/plaza/raid_summary.h"

#include "core/json_util.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonArray>

QString RaidSummary::prize_key(const QJsonObject& end, bool sales_hidden) {
    const bool won = end.value(wire::key::WON).toBool();
    const QString why = end.value(wire::key::PRIZE_REASON).toString();
    // Tested before the amount, so a won raid shows no prize line here even with a prize above 0;
    // a lost one goes on to the tests below.
    if (won && sales_hidden)
        return {};
    // The amount outranks the reason: a prize of 5 with reason "tope" gives this key, not the cap
    // one.
    if (json::int_of(end, wire::key::PRIZE, 0) > 0)
        return QStringLiteral("PLAZA_ATTACK_PRIZE");
    if (won && why == QLatin1String("tope"))
        return QStringLiteral("PLAZA_ATTACK_PRIZE_CAP");
    if (won && why == QLatin1String("nada"))
        return QStringLiteral("PLAZA_ATTACK_PRIZE_NONE");
    if (!won)
        return QStringLiteral("PLAZA_ATTACK_LOST_HINT");
    return {};
}

RaidSummary::RaidSummary(const QJsonObject& end, const QString& own_name, bool sales_hidden)
    : engine::PanelContainer(QStringLiteral("FinAtaque")) {
    set_mouse_filter(MouseFilter::Ignore);
    const bool won = end.value(wire::key::WON).toBool();
    const QColor frame = won ? Palette::GREEN : Palette::RED;
    auto box = Palette::neon_box(frame, QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.92f), 2, 8);
    box->set_content_margins(8);
    add_stylebox_override("panel", box);

    _column = new engine::VBoxContainer(QStringLiteral("Columna"));
    _column->set_separation(3);
    add_child(_column);

    _title = LobbyUi::label(won ? QStringLiteral("PLAZA_ATTACK_WON")
                                : QStringLiteral("PLAZA_ATTACK_LOST"),
                            12, frame, engine::Label::HAlign::Center);
    _title->set_name(QStringLiteral("TituloFin"));
    _column->add_child(_title);

    const QJsonArray top = end.value(wire::key::TOP).toArray();
    // Entries keep the order and number in which they arrive; the place shown is the index plus
    // one.
    for (int i = 0; i < top.size(); ++i) {
        const QJsonObject entry = top.at(i).toObject();
        const QString name = entry.value(wire::key::NAME).toString();
        const qint64 count = json::int_of(entry, wire::key::VIRUS, 0);
        engine::Label* line = LobbyUi::plain_label(
            QString(), 10, name == own_name ? Palette::GREEN : Palette::TEXT,
            engine::Label::HAlign::Center);
        line->set_name(QStringLiteral("Top%1").arg(i + 1));
        // The name is player text inside a translated line: filled again on a language change.
        engine::Tr::follow(line, [line, i, name, count] {
            line->set_text(engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_ATTACK_TOP")),
                                              {i + 1, name, count}));
        });
        _column->add_child(line);
        _top.append(line);
    }

    const QString key = prize_key(end, sales_hidden);
    // _prize stays null on this path, so callers of prize() must allow for that.
    if (key.isEmpty())
        return;
    _prize = LobbyUi::plain_label(QString(), 10, Palette::YELLOW, engine::Label::HAlign::Center);
    _prize->set_name(QStringLiteral("Premio"));
    const qint64 points = json::int_of(end, wire::key::PRIZE, 0);
    // A local copy of the pointer lets the callback capture the label itself and not the panel.
    engine::Label* prize = _prize;
    engine::Tr::follow(prize, [prize, key, points] {
        prize->set_text(engine::Tr::format(engine::Tr::t(key), {points}));
    });
    _column->add_child(_prize);
}
