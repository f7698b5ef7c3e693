#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// The enemies of the plaza's raids, the minigames and the runner: the malware (large and small,
// eyes open or shut) and the tank, painted from character maps, and the bichito bug, loaded from
// its packaged picture. Static only; textures are cached by key for the life of the process.
//
// Map legend: "#" outline (noche), "p" body in one of three tones, anything else transparent.
class CritterArt {
public:
    static const QStringList MALWARE;
    static constexpr int MALWARE_EYES = 9;
    static const QStringList MALWARE_MINI;
    static constexpr int MALWARE_MINI_EYES = 5;
    static const QStringList TANK;
    // Palette names, dark, middle, light.
    static const QStringList MALWARE_TONES;
    static const QStringList TANK_TONES;
    static const QString BICHITO;
    static const QString BICHITO_MINI;

    // A new RGBA image of a map, one pixel per character. Body pixels on the silhouette's outer
    // edge are lit towards the top left and shaded towards the bottom right; body pixels beside
    // inner outline keep the middle tone. `tones` must name three palette colours.
    static QImage paint(const QStringList& rows, const QStringList& tones = MALWARE_TONES);
    static QImage malware(bool mini = false, bool blink = false);
    static QImage tank();
    // A fresh copy of the packaged picture, large or small.
    static QImage bichito(bool mini = false);
    // "tanque", keys beginning "bichito" (small with "mini"), anything else a malware (small with
    // "mini", eyes shut when the key ends with "parpadeo"). Made on first use, never released.
    static QImage texture(const QString& key);

private:
    static QHash<QString, QImage> _textures;
};
