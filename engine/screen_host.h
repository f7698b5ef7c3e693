#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>

class QGraphicsObject;

namespace engine {

class Node;
class SceneTree;

// Shows one screen at a time in a tree's screen root: change_to() releases the current screen
// and builds the scene registered under the given path (see ResourceLoader), sized to the
// viewport. Layers above the screen (tree->layer()) are left alone, so overlays survive a
// change of screen; a shake moves the screen root only.
class ScreenHost : public QObject {
    Q_OBJECT
public:
    explicit ScreenHost(SceneTree* tree, QObject* parent = nullptr);

    bool change_to(const QString& path);
    QGraphicsObject* current() const { return _current; }
    QString current_path() const { return _path; }
    void set_viewport_size(const QSizeF& size);
    QSizeF viewport_size() const { return _viewport; }
    // Moves the screen (not the layers) by `offset`; QPointF() puts it back.
    void shake(const QPointF& offset);

signals:
    void screen_changed(const QString& path);

private:
    void _fit(QGraphicsObject* item) const;

    SceneTree* _tree;
    QPointer<QGraphicsObject> _current;
    QString _path;
    QSizeF _viewport{1280, 720};
};

} // namespace engine
