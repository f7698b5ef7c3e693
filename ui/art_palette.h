#pragma once

#include <QColor>
#include <QHash>
#include <QString>

// The named colours every picture painted in code takes its colours from. Other code tests for
// names directly (whether a family has a "_3" tone), so the set of names matters as much as the
// colours.
class ArtPalette {
public:
    static const QHash<QString, QColor>& COLORS();
    static bool has(const QString& name);
    // Callers pass names of the table; an unknown name is a programming error, logged once and
    // drawn in loud magenta so it shows.
    static QColor c(const QString& name);
};
