#pragma once

#include "engine/sprite_frames.h"
#include "ui/arte/frame_decor.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>

#include "engine/label.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace engine {
class AnimatedSprite;
class CenterContainer;
class Control;
} // namespace engine
class NameMaterial;

// Pictures and texts of cosmetic items on the client. A static class, main thread only: every
// picture it builds is cached for the life of the process and never written anywhere.
//
// Skins: the netizen colours beyond the base ones have no packaged pictures; they are painted
// over the white netizen's sheets (body drawn in four grey levels) by one rule per skin.
class CosmeticArt {
public:
    // ---- Items ---------------------------------------------------------------------------
    static inline const QString MASCOTS = QStringLiteral("assets/arte/mascotas/");
    static inline const QString EMOTES = QStringLiteral("assets/arte/emotes/");
    static const QHash<QString, QColor>& RARITY_COLORS();
    // The name styles; a style's position is the index the name shader draws it by.
    static const QStringList& NAME_STYLES();

    static bool is_skin(const QString& colour);
    // The colour of the item's rarity; "comun"'s for anything the catalogue does not hold.
    static QColor rarity_color(const QString& id);
    // The translated name of an item.
    static QString display_name(const QString& id);
    // The text key behind display_name.
    static QString display_key(const QString& id);

    // Decorated player names. player_name sets the plain text colour first when the style is
    // a catalogued name style; decorate_name applies the style's animated colouring (a name
    // material on the label and, unless the label has a shadow already, a 1-px dark shadow),
    // or removes what the decoration added when the style is empty or not catalogued.
    static void player_name(engine::Label* label, const QString& style);
    static void decorate_name(engine::Label* label, const QString& style);
    // The name material a label holds, or nullptr.
    static NameMaterial* name_material(const engine::Label* label);
    static constexpr double NAME_CLOCK_HZ = 15.0;
    static bool name_clock_running() { return _name_clock; }
    // One pass of the name clock (the clock's timer runs it 15 times a second): drops freed
    // and undecorated labels, gives the visible ones the time, stops when none is left.
    static void name_clock_pass();
    // Seconds of the name clock: since start, modulo one hour. Tests may replace the source.
    static double name_time();
    static void set_name_time_source(std::function<double()> source);

    // Pets: frames ("descansar", "celebrar", "sorpresa") cached per pet, and a new sprite
    // named "Mascota" of them (top-left origin; plays unless motion is reduced).
    static engine::SpriteFrames mascot_frames(const QString& pet);
    // The frames made from a still picture (16x16 transparent when null) and an optional
    // strip of resting frames; the work behind mascot_frames.
    static engine::SpriteFrames mascot_frames_from(const QImage& still, const QImage& strip);
    static engine::AnimatedSprite* mascot_sprite(const QString& pet,
                                                 const QString& animation = "descansar");
    // The emote's picture, or a null image when it has none.
    static QImage emote_texture(const QString& emote);
    // A new centring container "Miniatura" with a preview of the item, ignoring the mouse.
    static engine::CenterContainer* thumbnail(const QString& id, int pixel_scale = 1);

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

    // ---- Portrait backgrounds and frames ----------------------------------------------------
    static inline const QString BACKGROUNDS = QStringLiteral("assets/arte/fondos/fondo_");
    static constexpr int BACKGROUND_FRAMES = 4;
    static constexpr QSize BACKGROUND_SIZE{30, 33};
    static constexpr double BACKGROUND_FPS = 4.0;
    static constexpr QPoint BACKGROUND_OFFSET{1, 2};
    // The animation of a background's frame set.
    static inline const QString BACKGROUND_ANIMATION = QStringLiteral("default");
    using FrameDecor = ::FrameDecor;

    // One looping animation at 4 fps of the style's packaged strip; no frames when the style
    // has no picture. Cached either way.
    static engine::SpriteFrames background_frames(const QString& style);
    // Adds the animated background of a catalogued "fondo" style behind whatever the box gets
    // afterwards, kept inside the box's 1-px border; `portrait_at` is where the bust lies in
    // the box. Returns whether anything was added.
    static bool add_background(engine::Control* box, const QString& style, int k,
                               QPointF portrait_at);
    // Adds a catalogued "marco" style over the box; the box stops clipping. Returns whether a
    // frame was added.
    static bool add_frame(engine::Control* box, const QString& style, int k);

private:
    static void _on_name_resized(engine::Label* label);
    static void _ensure_name_clock();

    static inline QHash<QString, engine::SpriteFrames> _mascots;
    static inline QList<QPointer<engine::Label>> _named_labels;
    static inline bool _name_clock = false;
    static inline QHash<QString, QImage> _emotes;
    static inline QHash<QString, QImage> _sheets;
    static inline QHash<QString, engine::SpriteFrames> _background_frames;
};
