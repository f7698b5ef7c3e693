#pragma once

#include "engine/label.h"
#include "ui/kit/crisp_text.h"
#include "ui/palette.h"

#include <QColor>
#include <QString>

namespace engine {
class Button;
class Control;
class HBoxContainer;
class TextureRect;
} // namespace engine
class IconGlyph;
class Session;

// The widget factory: builds and styles the controls every screen repeats (labels, shrinking
// name labels, icons, league cups, neon buttons, panel titles, the standard panel box and the
// small netizen above an empty list), so that sizes, colours and neon styles agree on every
// screen. Static functions only; what it builds belongs to the caller's tree.
class LobbyUi {
public:
    LobbyUi() = delete;

    static constexpr int TITLE_SIZE = 12; // from this font size on a label takes the title style
    static constexpr const char* TITLE_VARIATION = "Titulo";
    static constexpr const char* FIT_META = "letra";           // a fitted label's first size
    static constexpr const char* FIGURE_NAME = "NetizenVacio"; // the empty-list figure
    static constexpr const char* CUP_NAME = "Copa";
    static constexpr const char* ICON_PREFIX = "Icono_";
    static constexpr const char* LINK_NAME = "VerMas";
    static constexpr const char* CUP_PATH = ":/assets/arte/ui/ligas/copa_%1.png";
    static constexpr const char* ICON_PATH = ":/assets/arte/ui/barra/%1.png";
    static constexpr int CUP_SIDE = 12;

    // A label of `text` (a text key is shown translated and follows the language), vertically
    // centred, ignoring the pointer.
    static engine::Label* label(const QString& text, int size, const QColor& color = Palette::TEXT,
                                engine::Label::HAlign align = engine::Label::HAlign::Left);
    // The same label for player text (a name, a room code, a chat line, an e-mail address):
    // shown exactly as typed, never translated, even when it reads like a text key.
    static engine::Label* plain_label(const QString& text, int size,
                                      const QColor& color = Palette::TEXT,
                                      engine::Label::HAlign align = engine::Label::HAlign::Left);
    // Makes the label one line that shrinks its font, 1 px at a time from its first size, until
    // its text fits `width` (its own width when 0), never below max(min_size, 10). It refits on
    // every resize and once it enters the tree.
    static void fit_text(engine::Label* label, double width = 0,
                         int min_size = CrispText::MIN_SIZE);
    // A named icon of `side` x `side` px, centred vertically in its row.
    static IconGlyph* glyph(const QString& name, const QColor& color, int side);
    // The cup of a league (or "gris"), scaled into at least 12 x 12 times `scale` px.
    static engine::TextureRect* league_cup(const QString& league, int scale = 1);
    // A coloured bar icon at its own size; an unknown name takes no room.
    static engine::TextureRect* color_icon(const QString& name);
    static void neon_button(engine::Button* button, const QColor& color, bool filled = false);
    // Room at the sides of a neon button's text, `side` px inside its frame in every state, so
    // that the text never touches the border. Only for buttons styled by neon_button(), and
    // again after each neon_button().
    static constexpr double BUTTON_SIDE = 8.0;
    static void pad_sides(engine::Button* button, double side = BUTTON_SIDE);
    // A row: the title label first, then the link button "VerMas" when `link` is not empty.
    static engine::HBoxContainer* panel_title(const QString& title, const QString& link = {});
    static void style_panel(engine::Control* panel, const QColor& color = Palette::NEON_CYAN);

    // Stands the player's own netizen, resting, centred 2 px above the label's text, and makes
    // room for it above the text; it follows the label's size and text. The session is the
    // label's tree's "Session" node unless given.
    static void empty_netizen(engine::Label* label, int scale = 1, Session* session = nullptr);
    // Where the figure of empty_netizen goes now (public for callers that move the text).
    static void place_empty_netizen(engine::Label* label);

    // Shows `text` on a label: translated and kept translated when it is a text key.
    static void set_label_text(engine::Label* label, const QString& text);
    // Shows player text on a label as typed; any translation the label followed ends.
    static void set_plain_text(engine::Label* label, const QString& text);
    // 1234567 -> "1.234.567"; -1500 -> "-1.500".
    static QString thousands(qint64 value);
    // The one fitting step of fit_text (public for callers that change the text themselves).
    static void refit(engine::Label* label, double width, int min_size);

private:
    static void _style(engine::Label* label, int size, const QColor& color,
                       engine::Label::HAlign align);
};
