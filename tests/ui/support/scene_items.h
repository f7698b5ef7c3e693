#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QList>
#include <QString>

// Every item of type T below `item`, depth first.
template <class T> QList<T*> items_of(QGraphicsItem* item) {
    QList<T*> out;
    for (QGraphicsItem* c : item->childItems()) {
        if (auto* t = dynamic_cast<T*>(c))
            out.append(t);
        out += items_of<T>(c);
    }
    return out;
}

// How many items of type T the scene holds, only those of object name `name` when given.
template <class T> int count_items(const QGraphicsScene* scene, const QString& name = {}) {
    int n = 0;
    for (QGraphicsItem* item : scene->items()) {
        auto* obj = dynamic_cast<T*>(item);
        if (obj && (name.isEmpty() || obj->objectName() == name))
            ++n;
    }
    return n;
}
