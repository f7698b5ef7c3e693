/*
 * Lays out a card in two rows: the portrait beside the name and pair buttons, then the closing
 * row. The bot flag decides two things, the decoration of the name and whether a report button
 * exists at all. The pair buttons are made from PAIRS, whose strings serve as signal value, text
 * key and node name at once.
 */
#include "ui/plaza/plaza_figure_card.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_popups.h"

namespace {

// Falls through to cyan, so "foto" and a kind added to PAIRS later get that colour without a case
// here.
QColor pair_color(const QString& kind) {
    if (kind == QLatin1String("cinco"))
        return Palette::YELLOW;
    return kind == QLatin1String("baile") ? Palette::NEON_MAGENTA : Palette::NEON_CYAN;
}

} // namespace

PlazaFigureCard::PlazaFigureCard(const QString& name, const QString& look, bool bot)
    : engine::PanelContainer(QStringLiteral("Tarjeta")), _name(name), _look(look) {
    engine::BoxContainer* column = PlazaPopups::frame(this, Palette::NEON_CYAN);
    auto* top = new engine::HBoxContainer(QStringLiteral("Fila"));
    top->set_separation(8);
    column->add_child(top);
    top->add_child(NetizenArt::portrait_box(look, 1));
    auto* side = new engine::VBoxContainer(QStringLiteral("Datos"));
    side->set_separation(6);
    top->add_child(side);
    _name_label = LobbyUi::plain_label(name, 11, Palette::TEXT);
    _name_label->set_name(QStringLiteral("Nombre"));
    // A bot's name keeps the plain label style, whatever its look says under "nombre".
    if (!bot)
        CosmeticArt::decorate_name(_name_label, NetizenArt::style(look).value("nombre"));
    side->add_child(_name_label);
    auto* pairs = new engine::HBoxContainer(QStringLiteral("Pareja"));
    pairs->set_separation(4);
    // One string drives the whole button: "foto" reads the key PLAZA_PAIR_FOTO, names the node
    // Pareja_foto and is what pair_chosen carries. A new kind therefore needs its text key too.
    for (const QString& kind : PAIRS) {
        engine::Button* b = PlazaPopups::button(engine::Tr::t("PLAZA_PAIR_" + kind.toUpper()),
                                                pair_color(kind), QSizeF(0, 24), 8, true);
        b->set_name(QStringLiteral("Pareja_") + kind);
        connect(b, &engine::Button::pressed, this, [this, kind] { emit pair_chosen(kind); });
        pairs->add_child(b);
    }
    side->add_child(pairs);
    auto* bottom = new engine::HBoxContainer(QStringLiteral("Botones"));
    bottom->set_separation(6);
    bottom->set_alignment(engine::BoxContainer::Align::Center);
    // For a bot _report stays null, so callers of report_button() must check it before use.
    if (!bot) {
        _report = PlazaPopups::button(engine::Tr::t(QStringLiteral("REPORT_BUTTON")),
                                      Palette::lightened(Palette::RED, 0.2), QSizeF(70, 24), 8);
        _report->set_name(QStringLiteral("Reportar"));
        connect(_report, &engine::Button::pressed, this, &PlazaFigureCard::report_asked);
        bottom->add_child(_report);
    }
    engine::Button* close = PlazaPopups::close_button();
    connect(close, &engine::Button::pressed, this, &PlazaFigureCard::close_asked);
    bottom->add_child(close);
    column->add_child(bottom);
}

// Expects the kind exactly as written in PAIRS, in lower case; only the text key is upper-cased.
engine::Button* PlazaFigureCard::pair_button(const QString& kind) const {
    return find<engine::Button>(QStringLiteral("Pareja_") + kind);
}
