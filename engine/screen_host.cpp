#include "engine/screen_host.h"

#include "engine/control.h"
#include "engine/node.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"

namespace engine {

ScreenHost::ScreenHost(SceneTree* tree, QObject* parent) : QObject(parent), _tree(tree) {
    _tree->setSceneRect(QRectF(QPointF(), _viewport));
}

bool ScreenHost::change_to(const QString& path) {
    QGraphicsObject* next = ResourceLoader::instantiate(path);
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
    _tree->add_child(next);
    _fit(next);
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
