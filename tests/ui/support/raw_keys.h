#pragma once

#include "engine/label.h"
#include "engine/scene_tree.h"

#include <QRegularExpression>
#include <QStringList>

// Every visible label's text in the tree that reads like a text key (upper snake case with an
// underscore): what a screen must never show.
inline QStringList raw_keys(engine::SceneTree& tree) {
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
    QStringList out;
    for (QGraphicsItem* item : tree.items()) {
        auto* label = dynamic_cast<engine::Label*>(item->toGraphicsObject());
        if (label && label->isVisible() && label->opacity() > 0 && key.match(label->text()).hasMatch())
            out << label->text();
    }
    return out;
}
