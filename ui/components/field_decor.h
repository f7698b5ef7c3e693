#pragma once

#include <QString>

namespace engine {
class Button;
class LineEdit;
} // namespace engine

// Decorations inside text fields: an icon at the left, the show-password toggle at the right,
// and the room either takes from the text.
class FieldDecor {
public:
    static constexpr int ICON_LEFT = 8;
    static constexpr int ICON_GAP = 6;
    static constexpr int EYE_WIDTH = 28;
    static constexpr const char* ICON_NAME = "Icono";
    static constexpr const char* EYE_NAME = "VerContrasena";

    // The packaged icon assets/arte/ui/iconos/<icon> at the left, with room for it.
    static void add_icon(engine::LineEdit* field, const QString& icon);
    // A flat toggle that unmasks the password while it is on.
    static engine::Button* add_eye(engine::LineEdit* field);
    // Shows the eye's state: the closed eye and "hide" while the password shows.
    static void show_eye(engine::Button* eye, bool shown);
    // Widens the field's inner margins (normal, focus and read-only boxes) to at least these.
    static void reserve(engine::LineEdit* field, int left, int right);
};
