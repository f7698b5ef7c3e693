/*
 * Turns cosmetic ids into what the interface shows: rarity colours, display names, decorated
 * player names, pet animations and emote pictures. decorate_name() hangs a NameMaterial on a label
 * and puts the label in a shared list. One timer drives them all through name_clock_pass(), which
 * passes on the time, forgets labels that lost their material and stops the timer when none is
 * left. Pet frames and emote pictures are loaded on first request and then kept by name.
 */
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "ui/arte/name_material.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace {

// Set on a label only when decorate_name() gave it the shadow, so that a shadow the label already
// had is not removed later.
const char* SHADOW_MARK = "sombra_nombre";
// Stays on the label when its style changes, so the resize signal is connected only once.
const char* RESIZE_HOOKED = "_nombre_redimension";

// Holds the replacement clock, if one is set. An empty function means that real time is used.
std::function<double()>& name_time_source() {
    static std::function<double()> source;
    return source;
}

// One timer for all labels, created on first use as a child of the application object. Both
// callers check that there is an application first.
QTimer& name_timer() {
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        // QTimer takes whole milliseconds, so the interval is rounded: a rate of 30 would give 33
        // ms.
        t->setInterval(int(std::round(1000.0 / CosmeticArt::NAME_CLOCK_HZ)));
        QObject::connect(t, &QTimer::timeout, [] { CosmeticArt::name_clock_pass(); });
        return t;
    }();
    return *timer;
}

// A still picture moved `lift` px up within a picture 2 px taller.
QImage lifted(const QImage& still, int lift) {
    QImage out(still.width(), still.height() + 2, QImage::Format_RGBA8888);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Source mode copies the pixels with their alpha instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // A lift of 0 draws at y = 2 and a lift of 2 at y = 0, so a 16 px picture moves within 18 px
    // without being cut.
    p.drawImage(0, 2 - lift, still);
    return out;
}

} // namespace

// ---- Items --------------------------------------------------------------------------------

const QHash<QString, QColor>& CosmeticArt::RARITY_COLORS() {
    static const QHash<QString, QColor> m{{"comun", QColor(0x5adc6e)},
                                          {"rara", QColor(0x3c8cff)},
                                          {"epica", QColor(0xaa50f0)},
                                          {"legendaria", QColor(0xffb428)}};
    return m;
}

// The position in this list is what NameMaterial receives, from 0 for liga_oro to 19 for volcan.
// Moving an entry would give styles another effect.
const QStringList& CosmeticArt::NAME_STYLES() {
    static const QStringList s{"liga_oro",    "synthwave",    "matrix",        "glitch",
                               "holografico", "toxico",       "navidad",       "liga_bronce",
                               "liga_plata",  "liga_platino", "liga_diamante", "arcoiris",
                               "llamarada",   "escarcha",     "oleaje",        "atardecer",
                               "arcade",      "chicle",       "tico",          "volcan"};
    return s;
}

bool CosmeticArt::is_skin(const QString& colour) {
    return Palette::NETIZEN_SKINS().contains(colour);
}

QColor CosmeticArt::rarity_color(const QString& id) {
    // An id whose rarity is not in the table gets the colour of "comun".
    return RARITY_COLORS().value(Cosmetics::rarity(id), RARITY_COLORS().value("comun"));
}

// Base colours and accessories have keys of their own: kind "color" with value "azul" gives
// NETIZEN_C_AZUL if COLORS lists azul. Everything else uses the catalogue's key.
QString CosmeticArt::display_key(const QString& id) {
    const QString kind = Cosmetics::kind(id), value = Cosmetics::value(id);
    if (kind == "color" && NetizenArt::COLORS.contains(value))
        return "NETIZEN_C_" + value.toUpper();
    if (kind == "accesorio" && NetizenArt::ACCESSORIES.contains(value))
        return "NETIZEN_A_" + value.toUpper();
    return Cosmetics::name_key(id);
}

QString CosmeticArt::display_name(const QString& id) {
    return engine::Tr::t(display_key(id));
}

// ---- Decorated names ------------------------------------------------------------------------

double CosmeticArt::name_time() {
    if (name_time_source())
        return name_time_source()();
    static QElapsedTimer since_start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Real time starts at the first call and wraps each hour, so the result stays below 3600:
    // after 3725 s it is 125.
    return std::fmod(since_start.elapsed() / 1000.0, 3600.0);
}

void CosmeticArt::set_name_time_source(std::function<double()> source) {
    name_time_source() = std::move(source);
}

NameMaterial* CosmeticArt::name_material(const engine::Label* label) {
    if (!label)
        return nullptr;
    // A released material can still be among the children for a while. Skipping it lets the search
    // find its replacement.
    for (QGraphicsItem* child : label->childItems())
        if (auto* m = dynamic_cast<NameMaterial*>(child); m && !m->is_releasing())
            return m;
    return nullptr;
}

void CosmeticArt::player_name(engine::Label* label, const QString& style) {
    if (!label)
        return;
    // A catalogued style is drawn over the standard text colour. decorate_name() itself leaves the
    // font colour alone.
    if (!style.isEmpty() && Cosmetics::in_catalog("nombre:" + style))
        label->set_font_color(Palette::TEXT);
    decorate_name(label, style);
}

void CosmeticArt::decorate_name(engine::Label* label, const QString& style) {
    if (!label)
        return;
    const int index = NAME_STYLES().indexOf(style);
    const bool catalogued = !style.isEmpty() && Cosmetics::in_catalog("nombre:" + style);
    // The old material goes before the new style is judged, so a label never keeps two, and an
    // empty or unknown style simply removes the decoration.
    if (NameMaterial* old = name_material(label)) {
        old->release();
    }
    // A style needs both a catalogue entry and a place in NAME_STYLES; indexOf() gives -1 for one
    // that is not listed.
    if (!catalogued || index < 0) {
        if (label->has_meta(SHADOW_MARK)) {
            label->remove_meta(SHADOW_MARK);
            label->remove_override("font_shadow_color");
            label->remove_override("shadow_offset_x");
            label->remove_override("shadow_offset_y");
        }
        label->update();
        return;
    }
    // Alpha 0 means the label shows no shadow yet. Only then is one added and marked for later
    // removal.
    if (label->theme_color("font_shadow_color").alpha() == 0) {
        label->set_shadow(Palette::BG_DEEP, 1, 1);
        label->set_meta(SHADOW_MARK, true);
    }
    auto* material = new NameMaterial(index);
    // Size and time are set before the material joins the label, so its first picture does not
    // have to wait for the timer.
    material->set_tamano(label->size());
    material->set_tiempo(name_time());
    label->add_child(material);
    if (!label->meta(RESIZE_HOOKED).toBool()) {
        label->set_meta(RESIZE_HOOKED, true);
        // With the label as context object, the connection ends when the label is destroyed, so
        // the captured pointer is not used after that.
        QObject::connect(label, &engine::Control::resized, label,
                         [label] { _on_name_resized(label); });
    }
    bool known = false;
    // A label that changes style is already in the list; a second entry would make each pass
    // update it twice.
    for (const QPointer<engine::Label>& l : std::as_const(_named_labels))
        known = known || l == label;
    if (!known)
        _named_labels.append(label);
    _ensure_name_clock();
}

void CosmeticArt::_on_name_resized(engine::Label* label) {
    if (NameMaterial* m = name_material(label))
        m->set_tamano(label->size());
}

void CosmeticArt::_ensure_name_clock() {
    // While the flag is set the timer needs no second start. name_clock_pass() clears it when the
    // list runs empty, and the next decorated name starts the clock again.
    if (_name_clock)
        return;
    _name_clock = true;
    if (QCoreApplication::instance())
        name_timer().start();
}

void CosmeticArt::name_clock_pass() {
    // Keeps only labels that still exist and still have a material. A QPointer turns null when its
    // label is deleted.
    QList<QPointer<engine::Label>> kept;
    for (const QPointer<engine::Label>& label : std::as_const(_named_labels)) {
        if (!label || !name_material(label))
            continue;
        kept.append(label);
    }
    _named_labels = kept;
    if (_named_labels.isEmpty()) {
        _name_clock = false;
        if (QCoreApplication::instance())
            name_timer().stop();
        return;
    }
    // Read once, so all names in a pass show the same moment. Hidden labels stay listed but are
    // not updated; once visible they get the current time at the next pass.
    const double now = name_time();
    for (const QPointer<engine::Label>& label : std::as_const(_named_labels))
        if (label->is_visible_in_tree())
            name_material(label)->set_tiempo(now);
}

// ---- Pets and emotes ------------------------------------------------------------------------

engine::SpriteFrames CosmeticArt::mascot_frames_from(const QImage& source, const QImage& strip_in) {
    QImage still = source.isNull() ? QImage() : source.convertToFormat(QImage::Format_RGBA8888);
    // A missing picture becomes a transparent 16 x 16 one, so the animations below exist for every
    // pet.
    if (still.isNull()) {
        still = QImage(16, 16, QImage::Format_RGBA8888);
        still.fill(Qt::transparent);
    }
    const QImage lifts[3] = {lifted(still, 0), lifted(still, 1), lifted(still, 2)};
    engine::SpriteFrames frames;
    if (!strip_in.isNull() && still.width() > 0) {
        const QImage strip = strip_in.convertToFormat(QImage::Format_RGBA8888);
        // Each cell is as wide as the still picture: a 64 px strip with a 16 px still has 4 cells,
        // and at 70 px the last 6 px are ignored. A strip narrower than the still has none, and
        // the table's resting animation is used.
        const int cells = strip.width() / still.width();
        if (cells > 0) {
            frames.add_animation("descansar");
            frames.set_animation_speed("descansar", 6.0);
            frames.set_animation_loop("descansar", true);
            for (int i = 0; i < cells; ++i)
                frames.add_frame("descansar",
                                 strip.copy(i * still.width(), 0, still.width(), strip.height()));
        }
    }
    struct Step {
        int lift;
        double duration;
    };
    struct Anim {
        const char* name;
        double fps;
        bool loop;
        QList<Step> steps;
    };
    // Each step is a lift and a duration. The lift is an index into `lifts`, so it must be 0, 1 or
    // 2. At rest the pet stays down for 4, rises 1 px for 1, stays down for 3 and rises again for
    // 1.
    const Anim table[] = {
        {"descansar", 3.0, true, {{0, 4}, {1, 1}, {0, 3}, {1, 1}}},
        {"celebrar", 8.0, false, {{0, 1}, {2, 1}, {0, 1}, {2, 1}, {0, 1}, {2, 1}, {0, 1}}},
        {"sorpresa", 6.0, false, {{0, 1}, {1, 1}, {0, 3}, {0, 1}}},
    };
    for (const Anim& a : table) {
        // True only for "descansar" when a strip supplied it; the other animations always come
        // from the still.
        if (frames.has_animation(a.name))
            continue;
        frames.add_animation(a.name);
        frames.set_animation_speed(a.name, a.fps);
        frames.set_animation_loop(a.name, a.loop);
        for (const Step& s : a.steps)
            frames.add_frame(a.name, lifts[s.lift], s.duration);
    }
    return frames;
}

// The result is stored even when no picture was found, so a wrong name is looked up in the
// resources only once.
engine::SpriteFrames CosmeticArt::mascot_frames(const QString& pet) {
    const auto it = _mascots.constFind(pet);
    if (it != _mascots.constEnd())
        return *it;
    // Names come from looks and messages: keep them to one plain file name in the folder.
    const bool plain =
        !pet.isEmpty() && !pet.contains('/') && !pet.contains('\\') && !pet.contains("..");
    const QString base = QStringLiteral(":/") + MASCOTS + pet;
    const QImage still = plain ? QImage(base + ".png") : QImage();
    const QImage strip = plain ? QImage(base + "_anim.png") : QImage();
    const engine::SpriteFrames frames = mascot_frames_from(still, strip);
    _mascots.insert(pet, frames);
    return frames;
}

engine::AnimatedSprite* CosmeticArt::mascot_sprite(const QString& pet, const QString& animation) {
    auto* sprite = new engine::AnimatedSprite(mascot_frames(pet), QStringLiteral("Mascota"));
    sprite->set_centered(false);
    sprite->set_animation(animation);
    // With reduced motion the animation is chosen but not started.
    if (!Motion::reduced)
        sprite->play(animation);
    return sprite;
}

// Returns a null image for a name that is refused or has no picture, and stores that result as
// well, so callers have to expect one.
QImage CosmeticArt::emote_texture(const QString& emote) {
    const auto it = _emotes.constFind(emote);
    if (it != _emotes.constEnd())
        return *it;
    QImage img;
    if (!emote.isEmpty() && !emote.contains('/') && !emote.contains('\\') && !emote.contains(".."))
        img = QImage(QStringLiteral(":/") + EMOTES + emote + QStringLiteral(".png"));
    _emotes.insert(emote, img);
    return img;
}
