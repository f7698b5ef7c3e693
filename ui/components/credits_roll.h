#pragma once

#include "engine/control.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class NetizenWorld;
namespace engine {
class ScrollContainer;
class Tween;
class VBoxContainer;
} // namespace engine

// The credits: a column of headings, names and notes rising slowly over the dimmed city
// backdrop. The player may scroll it by hand; after the last touch it rests 2 s and then rises
// again from where it was left. It starts on an empty view (a spacer as high as the roll above
// the logo) and ends on one (the same below the last line), then starts over from the top.
// Per-frame work happens only while it is open.
class CreditsRoll : public engine::Control {
    Q_OBJECT
public:
    static constexpr double SPEED = 26.0;           // px per second
    static constexpr double HOLD_AFTER_TOUCH = 2.0; // seconds
    static constexpr double FADE_IN = 0.2;
    static constexpr int FADE_HEIGHT = 48;
    static constexpr const char* LOGO = "assets/arte/ui/logo.png";
    static constexpr const char* TANK = "assets/arte/ui/creditos/tanque.png";
    static const QString STUDIO;
    static const QString NAME_SEPARATOR; // between names on one line

    struct Block {
        QString heading; // text key
        QStringList lines;
    };
    // A role pair is written "ROLE_KEY|Name · Name".
    static const QList<Block>& SECTIONS();

    explicit CreditsRoll(const QString& name = QStringLiteral("Creditos"));

    void open();
    void close();
    double offset() const { return _offset; }
    double hold() const { return _hold; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::VBoxContainer* column() const { return _column; }

signals:
    void closed();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _on_resized() override;

private:
    class Fade;
    void _build_column();
    void _fit_spacers();
    bool _on_input(const engine::InputEvent& event);

    NetizenWorld* _world = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _column = nullptr;
    engine::Control* _top = nullptr;
    engine::Control* _bottom = nullptr;
    double _offset = 0.0;
    double _hold = 0.0;
    bool _hooked = false;
    QPointer<engine::Tween> _fade;
};
