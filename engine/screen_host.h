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
    ~ScreenHost() override;

    bool change_to(const QString& path);
    // Builds the screen at `path` now, sized to the viewport but outside the tree, so that a
    // later change_to(path) only has it join the tree: a show can build the next screen a
    // frame or two before it leaves. Another prepare() drops the one not used.
    bool prepare(const QString& path);
    // Prepares the screen and adds it to the tree undrawn (opacity 0), beneath the current
    // screen, so that it enters the tree (and does its own setting up) frames before the
    // change shows it.
    bool stage(const QString& path);
    // Shows the staged screen beneath the current one: its first drawing, the costly one, is
    // done while an opaque current screen still covers it.
    bool draw_beneath(const QString& path);
    QString prepared_path() const { return _prepared ? _prepared_path : QString(); }
    QGraphicsObject* current() const { return _current; }
    QString current_path() const { return _path; }
    void set_viewport_size(const QSizeF& size);
    QSizeF viewport_size() const { return _viewport; }
    // Moves the screen (not the layers) by `offset`; QPointF() puts it back.
    void shake(const QPointF& offset);

signals:
    void screen_changed(const QString& path);

private:
    static constexpr double STAGED_Z = -1;

    void _fit(QGraphicsObject* item) const;
    void _drop_prepared();
    QGraphicsObject* _take_or_build(const QString& path);

    SceneTree* _tree;
    QPointer<QGraphicsObject> _current;
    QString _path;
    QPointer<QGraphicsObject> _prepared;
    QString _prepared_path;
    QSizeF _viewport{1280, 720};
};

} // namespace engine
