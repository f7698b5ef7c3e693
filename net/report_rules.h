#pragma once

#include <QString>
#include <QStringList>

// What a player may say when reporting another: the server refuses other motives and cuts the
// detail, and the report form offers the same motives and stops typing at the same length.
struct ReportRules {
    static inline const QStringList MOTIVES = {
        QStringLiteral("nombre_ofensivo"), QStringLiteral("mensajes_ofensivos"),
        QStringLiteral("trampa"),          QStringLiteral("no_juega"),
        QStringLiteral("suplantacion"),    QStringLiteral("otro")};
    // Longest detail, in characters.
    static constexpr int DETAIL_MAX = 200;
};
