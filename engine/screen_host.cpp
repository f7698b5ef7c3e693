/*
 * Keeps two slots, the current screen and one prepared ahead of it, and moves a screen from the
 * second to the first. A prepared screen begins outside any scene, stage() puts it in the tree at
 * opacity 0, draw_beneath() raises the opacity, and change_to() makes it current or builds one on
 * the spot. The early steps may be left out, but draw_beneath() succeeds only after stage() with
 * the same path. Both slots are QPointers, so a screen destroyed elsewhere reads as empty.
 */
#include "engine/screen_host.h"

#include "engine/control.h"
#include "engine/node.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"

#include <optional>

namespace engine {

ScreenHost::ScreenHost(SceneTree* tree, QObject* parent) : QObject(parent), _tree(tree) {
    _tree->setSceneRect(QRectF(QPointF(), _viewport));
}

ScreenHost::~ScreenHost() {
    // One staged in the tree belongs to the tree.
    if (_prepared && !_prepared->scene())
        delete _prepared.data();
}

void ScreenHost::_drop_prepared() {
    if (_prepared) {
        if (!_prepared->scene())
            delete _prepared.data();
        else if (NodeBase* node = NodeBase::of(_prepared))
            node->release();
        else
            delete _prepared.data();
    }
    _prepared = nullptr;
    _prepared_path.clear();
}

bool ScreenHost::prepare(const QString& path) {
    if (_prepared && _prepared_path == path)
        return true;
    // Dropped before building, so a path that fails to build leaves nothing prepared.
    _drop_prepared();
    Control::AnchorBatch batch;
    QGraphicsObject* next = ResourceLoader::instantiate(path);
    if (!next)
        return false;
    _prepared = next;
    _prepared_path = path;
    _fit(next);
    return true;
}

bool ScreenHost::stage(const QString& path) {
    if (!prepare(path))
        return false;
    // Staging twice changes nothing: a screen already raised by draw_beneath() keeps its opacity.
    if (_prepared->scene())
        return true;
    Control::AnchorBatch batch;
    // Not drawn, yet visible: hiding and showing it again would have every control of it tell
    // its parent, and lay the whole screen out again, in the frame it is first drawn.
    _prepared->setOpacity(0);
    _prepared->setZValue(STAGED_Z);
    _tree->add_child(_prepared);
    // Fitted again because set_viewport_size() resizes only the current screen, and the size may
    // have changed since prepare().
    _fit(_prepared);
    return true;
}

bool ScreenHost::draw_beneath(const QString& path) {
    if (!_prepared || _prepared_path != path || !_prepared->scene())
        return false;
    _prepared->setOpacity(1);
    return true;
}

QGraphicsObject* ScreenHost::_take_or_build(const QString& path) {
    if (_prepared && _prepared_path == path) {
        QGraphicsObject* next = _prepared;
        _prepared = nullptr;
        _prepared_path.clear();
        return next;
    }
    _drop_prepared();
    return ResourceLoader::instantiate(path);
}

bool ScreenHost::change_to(const QString& path) {
    // Optional so that the batch can end before screen_changed is emitted; listeners then run
    // outside it.
    std::optional<Control::AnchorBatch> batch(std::in_place);
    // Built before the old screen is released, so a failed path leaves the current one showing. A
    // screen prepared for another path is dropped even then.
    QGraphicsObject* next = _take_or_build(path);
    if (!next) {
        qWarning("ScreenHost: no scene at \"%s\"", qPrintable(path));
        return false;
    }
    if (_current) {
        if (NodeBase* old = NodeBase::of(_current))
            old->release();
        else
            delete _current.data();
    }
    _current = next;
    _path = path;
    if (next->scene()) {
        next->setZValue(0);
        next->setOpacity(1);
    } else
        _tree->add_child(next);
    _fit(next);
    batch.reset();
    emit screen_changed(path);
    return true;
}

void ScreenHost::_fit(QGraphicsObject* item) const {
    if (auto* c = dynamic_cast<Control*>(item)) {
        c->setPos(0, 0);
        c->set_size(_viewport);
    }
}

void ScreenHost::set_viewport_size(const QSizeF& size) {
    _viewport = size;
    _tree->setSceneRect(QRectF(QPointF(), size));
    if (_current)
        _fit(_current);
    // Full-screen controls on the layers follow the viewport too.
    for (Node* layer : _tree->layers()) {
        for (QGraphicsItem* child : layer->childItems()) {
            if (auto* c = dynamic_cast<Control*>(child))
                c->apply_anchors(QRectF(QPointF(), size));
        }
    }
}

void ScreenHost::shake(const QPointF& offset) {
    _tree->screen_root()->setPos(offset);
}

} // namespace engine
