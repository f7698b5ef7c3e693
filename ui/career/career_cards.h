#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>
#include <QString>

namespace engine {
class VBoxContainer;
}

// The best and the worst answered malware card and the favourite attack vector. Malware names
// are shown exactly as the record holds them.
class CareerCards : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int MIN_ANSWERS = 2; // before a card may be named best or worst

    struct Tally {
        QString name; // "" when there is none
        int correct = 0;
        int answered = 0;
    };
    struct Picks {
        Tally best, worst, vector;
    };
    // From the record's "cartas" and "vectores" (name -> [correct, answered]).
    static Picks pick(const QJsonObject& cards, const QJsonObject& vectors);

    CareerCards();
    void show_record(const QJsonObject& record);
    engine::VBoxContainer* lines() const { return _lines; }

private:
    engine::VBoxContainer* _lines = nullptr;
};
