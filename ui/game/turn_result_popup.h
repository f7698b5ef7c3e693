/*
 * A panel that shows one answer's result and takes itself away again. One call fills it and starts
 * the animation, another ends it early, and the accessors hand out the inner parts.
 */
#pragma once

#include "engine/panel_container.h"

#include <QPointer>

class Avatar;
class IconGlyph;
namespace engine {
class Label;
class Tween;
} // namespace engine

// For a moment after each answer: who answered, right or wrong, and what the card was worth.
class TurnResultPopup : public engine::PanelContainer {
    Q_OBJECT
public:
    // Seconds of the hold alone; growing in and fading out come on top.
    static constexpr double DURATION = 1.6;
    static constexpr double MIN_WIDTH = 190;

    explicit TurnResultPopup(const QString& name = QStringLiteral("ResultadoTurno"));

    // An empty legendary name means an ordinary card.
    void show_result(const QString& player_name, const QString& vector, bool correct, int points,
                     bool is_me, const QString& legendary = {}, const QString& netizen = {});
    void dismiss();

    engine::Label* title() const { return _title; }
    engine::Label* points() const { return _points; }
    engine::Label* detail() const { return _detail; }
    IconGlyph* mark() const { return _mark; }
    Avatar* avatar() const { return _avatar; }

private:
    Avatar* _avatar = nullptr;
    IconGlyph* _mark = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _points = nullptr;
    engine::Label* _detail = nullptr;
    // Turns null by itself when the tween object is deleted, so it can be tested before killing.
    QPointer<engine::Tween> _tween;
};
