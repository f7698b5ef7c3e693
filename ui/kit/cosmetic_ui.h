#pragma once

#include <QColor>
#include <QString>
#include <functional>

namespace engine {
class Button;
class Control;
class HBoxContainer;
class Label;
class TextureRect;
} // namespace engine
class BitsBadge;
class Session;

// What the screens that deal in cosmetics and bits share: the header row on top of them (back
// button, menu icon, title, subtitle and the player's bits), the bits badge with its animated
// update, square menu icons, the preview of a cosmetic, and the time-left text. Static functions
// only; main thread only.
class CosmeticUi {
public:
    CosmeticUi() = delete;

    static inline const QColor BITS_COLOR = QColor(0x2a, 0xc3, 0xde);
    static constexpr qint64 SETTLE_MSEC = 700;
    static constexpr const char* AMOUNT_META = "cantidad";
    static constexpr const char* SINCE_META = "desde";
    static constexpr const char* EFFECT_META = "efecto";
    static constexpr const char* MENU_ICON_PATH = ":/assets/arte/ui/menu/%1.png";

    struct ScreenHeader {
        engine::HBoxContainer* fila = nullptr;
        engine::Label* subtitulo = nullptr;
        BitsBadge* bits = nullptr;
        engine::Button* volver = nullptr;
    };

    // The header row "Encabezado": back button "Volver", the menu icon and title over the
    // subtitle, and the badge "MisBits" with the session's bits.
    static ScreenHeader header(const QString& title_key, const QString& icon,
                               const QColor& title_color);
    // The packaged menu icon in a side x side box (aspect kept, centred); an unknown name gives
    // an empty picture that still takes its box.
    static engine::TextureRect* menu_icon(const QString& name, int side = 20);
    static BitsBadge* bits_badge(qint64 amount, int font_size = 12);
    // The badge shows the amount: with the coin effect when the amount changed on a badge that
    // is visible and settled, else at once (or, while an effect runs, by that effect's end).
    static void set_bits(engine::Control* badge, qint64 amount, engine::Control* toward = nullptr);
    // "2 d 3 h", "4 h 5 min", "6 min" (translated); under a minute counts as one.
    static QString time_left(double seconds);
    // A new control previewing the cosmetic; a name style shows the player's own name.
    static engine::Control* thumbnail(const QString& id, int pixel_scale = 1);

    // The monotonic milliseconds clock of badges; tests put their own in place (nullptr goes
    // back to the process clock).
    static void set_clock(std::function<qint64()> msec);
    static qint64 now_msec();
    // The client's session node in any live tree, or nullptr.
    static Session* session();
};
