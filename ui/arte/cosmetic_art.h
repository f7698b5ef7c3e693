#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>

// Pictures and texts of cosmetic items on the client. A static class, main thread only: every
// picture it builds is cached for the life of the process and never written anywhere.
//
// Skins: the netizen colours beyond the base ones have no packaged pictures; they are painted
// over the white netizen's sheets (body drawn in four grey levels) by one rule per skin.
class CosmeticArt {
public:
    // ---- Skins ---------------------------------------------------------------------------
    // The four grey levels of the white sheets, darkest first.
    static constexpr std::array<unsigned, 4> LEVELS = {0x7c7a9c, 0xaeadc8, 0xdcdcec, 0xffffff};
    static constexpr unsigned EYES = 0x2ac3de;
    static const QHash<QString, QColor>& SKIN_EYES();
    static const QList<QString>& TOP_ANCHORED();
    static inline const QString NETIZENS = QStringLiteral("assets/arte/netizens/");

    // The white portrait (flag true, 28x30 cells) or body sheet (16x24 cells) recoloured for a
    // skin, cached per skin and kind. A missing white sheet gives an empty image.
    static QImage skin_sheet(const QString& skin, bool portrait);
    // The colour of one pixel of a skin at (x, y) of the 28x30 pattern space and a level 0..3;
    // a name that is no skin gets the tones of 2a78e6.
    static QColor skin_color(const QString& skin, int x, int y, int level);
    // [c darkened by 0.5, c darkened by 0.25, c, c lightened by 0.35].
    static std::array<QColor, 4> tones(const QColor& c);
    static QColor hls(double h, double l, double s);
    // Recolours one sheet with cells of `cell` size; the work behind skin_sheet, for any image.
    static QImage recolor(const QImage& sheet, const QString& skin, QSize cell, bool portrait);

private:
    static inline QHash<QString, QImage> _sheets;
};
