#pragma once

#include "engine/panel_container.h"

#include <QList>
#include <QPointer>

class CardView;
namespace engine {
class Label;
class Tween;
} // namespace engine

// Announces a legendary card in play: its card, its rules, its chance and its points.
class FilelessPopup : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr double DURATION = 2.6;

    explicit FilelessPopup(const QString& name = QStringLiteral("Fileless"));

    void show_event(const QString& card_name);
    // A chance from 0 to 1 as a percentage text without the sign: 0.006 -> "0,6" in Spanish.
    static QString percent(double chance);

    CardView* card() const { return _card; }
    engine::Label* title() const { return _title; }
    engine::Label* rule(int i) const { return _rules.value(i); }

private:
    CardView* _card = nullptr;
    engine::Label* _title = nullptr;
    QList<engine::Label*> _rules;
    QPointer<engine::Tween> _tween;
};
