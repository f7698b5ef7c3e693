#pragma once

#include "ui/plaza/plaza_popup.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace engine {
class Button;
class Control;
} // namespace engine

// The weekly minigame records "Records": a tab per game ("Pestana_<id>") in the games' tones,
// the sheet "Tabla" with the week's ten places in two columns (the own row green), the player's
// best on this device and the reset footer. It reads only what it is given; records that
// arrive while it is open come in through `set_tables`, which rebuilds the tab on display.
class RecordsWindow : public PlazaPopup {
    Q_OBJECT
public:
    struct Game {
        QString id;
        QString tone; // palette tone family of the game's cabinet
    };
    using BestFn = std::function<int(const QString& game)>;
    static constexpr int PLACES = 10;
    static constexpr double TAB_WIDTH = 70.0;

    RecordsWindow(const QList<Game>& games, const QJsonObject& tables, const QString& own_name,
                  const QString& tab, BestFn best);
    // The local best of the runner or of a minigame.
    static int device_best(const QString& game);

    void show_tab(const QString& game);
    void set_tables(const QJsonObject& tables);
    QString tab() const { return _tab; }
    engine::Button* tab_button(const QString& game) const;
    engine::Control* row(int place) const;

private:
    void _build();
    engine::Control* _tabs();
    engine::Control* _sheet(const Game& game);
    engine::Control* _row(int place, const QJsonObject& entry, bool filled, const QColor& tone);
    Game _game(const QString& id) const;

    QList<Game> _games;
    QJsonObject _tables;
    QString _own;
    QString _tab;
    BestFn _best;
    engine::Control* _content = nullptr;
};
