#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

#include <functional>

namespace engine {
class BoxContainer;
class Button;
class Control;
class PanelContainer;
} // namespace engine

struct PlazaModel;

// The plaza's one popup slot and the frame every plaza popup uses: a panel with a neon frame
// holding a centred column, shown over a shade that closes it when pressed outside the panel.
// The open popup and its kind live in the screen's model. While the own figure is inside an
// arcade game the game's overlay is the popup and closes itself, so close() refuses then.
class PlazaPopups {
public:
    static constexpr const char* SHADE = "Ventana";
    static constexpr const char* COLUMN = "Columna";
    static constexpr const char* CLOSE = "Cerrar";

    PlazaPopups(engine::Control* screen, PlazaModel& model) : _screen(screen), _model(model) {}

    // Run after a popup shows, so the notices stay above it.
    std::function<void()> on_shown;

    // Closes the open popup, takes `kind` as the new one and returns a framed panel; the
    // caller fills its column and shows it.
    engine::PanelContainer* panel(const QColor& color, const QString& kind);
    // Shows a panel (from panel() or one of the popup widgets, after set_kind()) over the
    // shade; the shade becomes the open popup.
    void show(engine::Control* panel);
    void set_kind(const QString& kind);
    // A popup widget of its own: closes the open popup, takes `kind` and shows `panel`.
    void open(engine::Control* panel, const QString& kind);
    // Frees the open popup; false while playing or when none is open.
    bool close();
    QString kind() const;
    engine::Control* open() const;

    // The frame of a plaza popup on `panel`: neon box in `color`, inner margin 10, and the
    // centred column it returns.
    static engine::BoxContainer* frame(engine::PanelContainer* panel, const QColor& color);
    static engine::BoxContainer* column_of(engine::Control* panel);
    // A plaza button: the text as given (callers translate), no keyboard focus, at least 30 px
    // high and font 10.
    static engine::Button* button(const QString& text, const QColor& color, QSizeF min_size,
                                  int font_size, bool filled = false);
    // "Cerrar", centred; the caller connects it.
    static engine::Button* close_button();

private:
    engine::Control* _screen;
    PlazaModel& _model;
};
