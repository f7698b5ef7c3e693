#pragma once

#include "engine/control.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <memory>

namespace engine {
class StyleBoxFlat;
class Tween;
} // namespace engine

// The glossary: a full-window overlay with six concept cards (a picture, a name and a
// definition) for the security words the game is built on. The cards are built once and follow
// the language through their text keys. Hidden until opened; a tap on the dark backdrop or
// either close button hides it and emits `closed`.
class ConceptsView : public engine::Control {
    Q_OBJECT
public:
    static constexpr const char* ICON_DIR = "assets/arte/ui/conceptos/";
    static constexpr double FADE_IN = 0.12;
    static const QColor CARD_BLUE;
    static const QColor CONCEPT_FILL;
    static const QColor CONCEPT_BORDER;
    // Text-key stem and picture name of each concept, in display order.
    static const QList<QPair<QString, QString>>& CONCEPTS();

    explicit ConceptsView(const QString& name = QStringLiteral("Conceptos"));

    void open();
    void close();
    // The box of a blue information card (also the settings window's quote cards).
    static std::shared_ptr<engine::StyleBoxFlat> card_box(int border_width = 1);

signals:
    void closed();

private:
    QPointer<engine::Tween> _fade;
};
