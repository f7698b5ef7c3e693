#pragma once

#include "engine/panel_container.h"

#include <QStringList>

namespace engine {
class Button;
class Label;
} // namespace engine

// The card of a figure on the plaza, "Tarjeta": its portrait and name (as typed, decorated
// with the look's name style for players), the three pair actions and, for players only,
// "Reportar". It sends nothing: a pair button raises pair_chosen with the kind, "Reportar"
// report_asked and "Cerrar" close_asked.
class PlazaFigureCard : public engine::PanelContainer {
    Q_OBJECT
public:
    static inline const QStringList PAIRS = {QStringLiteral("cinco"), QStringLiteral("baile"),
                                             QStringLiteral("foto")};

    PlazaFigureCard(const QString& name, const QString& look, bool bot);

    QString figure() const { return _name; }
    QString look() const { return _look; }
    engine::Label* name_label() const { return _name_label; }
    engine::Button* pair_button(const QString& kind) const;
    engine::Button* report_button() const { return _report; }

signals:
    void pair_chosen(const QString& kind);
    void report_asked();
    void close_asked();

private:
    QString _name;
    QString _look;
    engine::Label* _name_label = nullptr;
    engine::Button* _report = nullptr;
};
