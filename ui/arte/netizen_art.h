#pragma once

#include "engine/sprite_frames.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

namespace engine {
class AnimatedSprite;
class Control;
} // namespace engine

// The player character, the netizen, drawn from the packaged sheets: the body (16x24, six
// animations) and the portrait bust (28x30, an idle loop or a pose loop), with accessory
// overlays, pose items, the equipped background and frame, random casts of extras and short
// reactions with speech bubbles. A static class for the main thread; every composed frame set
// is cached for the life of the process and nothing is written anywhere.
//
// A look ("NetizenLook") is "colour[:accessory][|slot=value...]". The art accepts any text:
// an unknown colour draws "verde", unknown or uncatalogued pieces are left out.
class NetizenArt {
public:
    static inline const QStringList COLORS = {"verde", "azul",     "rojo",    "amarillo", "morado",
                                              "cian",  "rosa",     "naranja", "lima",     "blanco",
                                              "negro", "turquesa", "cafe"};
    static inline const QStringList ACCESSORIES = {"audifonos", "antena",  "lentes",     "bufanda",
                                                   "gorra",     "gorro",   "lentes_sol", "visor",
                                                   "cuernos",   "aureola", "mascara",    "parche"};
    static inline const QStringList POSES = {
        "enamorado", "cafe",      "hacker", "fiesta", "escudo", "dormido", "carta",
        "gamer",     "detective", "pizza",  "selfie", "musica", "cazabugs"};
    static inline const QStringList STYLE_SLOTS = {"marco", "nombre", "pose", "fondo"};
    static constexpr QSize SIZE{16, 24};
    static constexpr QSize PORTRAIT_SIZE{28, 30};
    // An overlay pixel of exactly ERASE clears the composed pixel; a held-layer pixel of
    // exactly KEEP puts back the body pixel from before the accessory.
    static constexpr QRgb ERASE = 0xffff00ff;
    static constexpr QRgb KEEP = 0xff00ffff;
    static inline const QString DIR = QStringLiteral("assets/arte/netizens/");
    static inline const QString SHEET = QStringLiteral("assets/arte/netizens/netizen_base.png");
    // The portrait's single animation.
    static inline const QString PORTRAIT_ANIMATION = QStringLiteral("default");
    static constexpr double PORTRAIT_FPS = 4.0;

    struct Animation {
        const char* name;
        int row;
        double fps;
        bool loop;
        std::array<double, 4> durations;
    };
    static const std::array<Animation, 6>& ANIMATIONS();
    // Portrait loop of each pose: [frame index, duration factor]; "" is the plain loop.
    static const QHash<QString, QList<QPair<int, double>>>& PORTRAIT_STEPS();
    // Offset of the portrait accessory in posed frames 0..2.
    static const QHash<QString, std::array<QPoint, 3>>& POSE_HEAD();
    // 5x5 bubble symbols of the reactions: rows ("." empty) and the palette name of the ink.
    static const QHash<QString, QPair<QStringList, QString>>& EMOTES();

    // The festive event the art shows; set by the session from the server's event list.
    static inline QString festive;
    // `festive`, or "navidad" when the calendar has Christmas active now, or "".
    static QString festive_now();
    static QString festive_at(double unix_time);

    // [colour, accessory] of a look; see the class comment.
    static QPair<QString, QString> parse(const QString& look);
    // Slot -> value of the look's catalogued "marco", "nombre", "pose" and "fondo" pieces.
    static QHash<QString, QString> style(const QString& look);
    static QString netizen(const QString& colour, const QString& accessory = {});
    static QPoint pose_head(const QString& pose, int frame);
    static bool is_skin(const QString& colour);

    // The body frame set of a look (style pieces play no part), cached.
    static engine::SpriteFrames frames(const QString& look = QStringLiteral("verde"));
    // The portrait frame set of a look, with its pose, cached.
    static engine::SpriteFrames portrait_frames(const QString& look = QStringLiteral("verde"));
    // `count` base looks: colours without repeats until all 13 are used, an accessory now and
    // then ("santa" at Christmas). Seeded when color_seed >= 0: the same cast on every client.
    static QStringList variety(int count, qint64 color_seed = -1);

    // New sprites, top-left anchored, playing from a random frame unless motion is reduced.
    static engine::AnimatedSprite* sprite(const QString& animation,
                                          const QString& look = QStringLiteral("verde"));
    static engine::AnimatedSprite* portrait(const QString& look = QStringLiteral("verde"));
    // A panel "Retrato" holding the portrait at pixel scale k with the look's background and
    // frame, framed in the look's colour.
    static engine::Control* portrait_box(const QString& look, int pixel_scale = 1);

    // Plays "celebrar" or "sorpresa" once on a body or pet sprite, with its bubble, then goes
    // back to what it played. Nothing under reduced motion, on a freed sprite, or while a
    // reaction already plays; the sprite may be freed at any time meanwhile.
    static void react(engine::AnimatedSprite* sprite, const QString& reaction, double delay = 0);
    // Pops the reaction's bubble over a sprite without playing the animation.
    static void _emote(engine::AnimatedSprite* sprite, const QString& reaction);
    static QImage emote_texture(const QString& reaction);

    // The composition behind the caches, on images given. A body sheet with an accessory
    // overlay laid over it from the top-left corner (ERASE pixels clear). The portrait row of
    // a pose (row 0 when the sheet is too short for it, `posed` false), with the overlay moved
    // by the head offsets in each cell and the held layer (KEEP puts back the bare bust).
    static QImage compose_body(const QImage& sheet, const QImage& overlay);
    static QImage compose_portrait_row(const QImage& sheet, const QImage& overlay,
                                       const QImage& held, const QString& pose,
                                       bool* posed = nullptr);
    // The portrait loop of a pose over a composed row.
    static engine::SpriteFrames portrait_set(const QImage& row, const QString& pose);

    // A packaged picture (path under the resources) as 8-bit ARGB; null when missing.
    static QImage load(const QString& path);
    // "Over" blending of two unpremultiplied colours.
    static QRgb over(QRgb dst, QRgb src);

private:
    static QImage _body_sheet(const QString& colour, const QString& accessory);

    static inline QHash<QString, engine::SpriteFrames> _frames;
    static inline QHash<QString, QImage> _emote_textures;
};
