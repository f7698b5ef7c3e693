#pragma once

#include "engine/box_container.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace engine {
class Button;
class GridContainer;
} // namespace engine

// The four answer options of the question, shown to the player whose turn it is; reports the
// option tapped. It finds the grid "Opciones" in its scene when it enters the tree and builds
// the four buttons there.
class ActiveView : public engine::VBoxContainer {
    Q_OBJECT
public:
    static inline const QStringList LETTERS{"A", "B", "C", "D"};

    // The 15 x 15 pixel plate with the option's letter.
    class LetterBadge : public engine::Control {
    public:
        static constexpr int SIZE = 15;
        explicit LetterBadge(const QString& letter);
        QString letter;

    protected:
        void _draw(QPainter* painter) override;
    };

    explicit ActiveView(const QString& name = QStringLiteral("VistaActiva"));

    void show_options(const QStringList& texts, bool can_answer, const QJsonObject& feedback,
                      int selected);
    void animate_in();
    const QList<engine::Button*>& buttons() const { return _buttons; }

signals:
    void option_chosen(int index);

protected:
    void _enter_tree() override;

private:
    bool _find_grid();
    void _build(engine::GridContainer* grid);
    QList<engine::Button*> _buttons;
};
