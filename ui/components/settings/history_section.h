#pragma once

#include "engine/scroll_container.h"

#include <QImage>
#include <QPointer>

namespace engine {
class Control;
class TextureRect;
class Tween;
} // namespace engine

// The story section: two quote cards about the game's world with the virus critter between
// them, which hops 2 px every 1.2 s while it shows (still under reduced motion).
class HistorySection : public engine::ScrollContainer {
    Q_OBJECT
public:
    static constexpr const char* PICTURE = ":/assets/arte/historia/bichito.png";
    static constexpr int MIN_HEIGHT = 196;
    static constexpr double HOP_EVERY = 1.2;
    static constexpr int HOP = 2;
    static constexpr int SCALE = 2;

    explicit HistorySection(const QString& name = QStringLiteral("Historia"));
    ~HistorySection() override;

    // The drawing shown: the background (the top-left pixel's colour, flooded in from the
    // borders) made transparent, a 1 px margin added and a light cyan outline drawn in it.
    static QImage critter_picture(const QImage& source);
    // A quote card "Cita_" + key in lower case: title, quote and author of "HISTORY_" + key.
    static engine::Control* quote_card(const QString& key);

    engine::Control* holder() const { return _holder; }
    engine::TextureRect* drawing() const { return _drawing; }
    bool is_bobbing() const;
    // Stops any hop, puts the picture at rest and starts hopping again when it shows.
    void restart_bob();

protected:
    void _enter_tree() override;

private:
    QPointer<engine::Control> _holder;
    engine::TextureRect* _drawing = nullptr;
    QPointer<engine::Tween> _bob;
};
