#pragma once

#include "engine/style_box_flat.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <memory>

// The client's colour table and the factory of its standard panel style, the neon box: a
// flat dark box with a coloured border and a soft glow of that colour. The glow follows one
// process-wide intensity (`effects`), applied at once to every neon box already built.
class Palette {
public:
    static const QColor BACKGROUND, BG_DEEP, TABLE, PANEL, PANEL_LIGHT, TEXT, TEXT_DIM, YELLOW,
        CYAN, NEON_CYAN, NEON_MAGENTA, GREEN, RED, ORANGE, GOLD, BOX_GOLD, NEUTRAL_VECTOR,
        OPTION_COLOR;
    static constexpr int REGISTRY_PRUNE_AT = 4000;

    static const QHash<QString, QColor>& VECTORS();
    static const QHash<QString, QString>& VECTOR_KEYS();
    static const QHash<QString, QString>& VECTOR_ICONS();
    static const QHash<QString, QColor>& ACTIONS();
    static const QHash<QString, QColor>& LEAGUES();
    static const QHash<QString, QColor>& NETIZENS();
    static const QHash<QString, QColor>& NETIZEN_SKINS();

    static std::shared_ptr<engine::StyleBoxFlat>
    neon_box(const QColor& border,
             const QColor& background = QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.88f), int width = 2,
             double glow = 6.0);
    static void set_effects(double value);
    static double effects();
    // Live neon boxes with a glow (the registry's size after dropping dead references).
    static int registered_boxes();

    static QColor league_color(const QString& league);
    static QString league_key(const QString& league);
    static QColor netizen_color(const QString& look);
    static QColor vector_color(const QString& vector);
    static QString vector_key(const QString& vector);
    static QString vector_icon(const QString& vector);

    // Each of red, green and blue moved `amount` of the way toward 1, or multiplied by
    // 1 - `amount`; alpha is kept.
    static QColor lightened(const QColor& c, double amount);
    static QColor darkened(const QColor& c, double amount);
};
