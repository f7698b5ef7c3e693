#pragma once

#include "engine/button.h"
#include "engine/control.h"
#include "engine/scroll_container.h"

#include <QGraphicsScene>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

// Fails the running test when `part` (scene units) is empty or not wholly inside `view`.
inline void verify_inside(const QRectF& view, const QRectF& part, const QString& what) {
    QVERIFY2(!part.isEmpty() && view.contains(part),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen")
                            .arg(what)
                            .arg(part.x())
                            .arg(part.y())
                            .arg(part.width())
                            .arg(part.height())));
}

// What the fit tests walk: a screen's visible controls, the page each scrolls on, and who
// takes a press at a point.
namespace fit {

inline QRectF rect_of(engine::Control* c) {
    return c->mapRectToScene(c->local_rect());
}

// The nearest scrolling page around the item, if any.
inline engine::ScrollContainer* page_of(QGraphicsItem* item) {
    for (QGraphicsItem* up = item->parentItem(); up; up = up->parentItem())
        if (auto* s = dynamic_cast<engine::ScrollContainer*>(up->toGraphicsObject()))
            return s;
    return nullptr;
}

// "Margen/Fila/Lateral"-like: the names from the screen down to the control.
inline QString path_of(QGraphicsItem* item) {
    QStringList names;
    for (; item; item = item->parentItem())
        if (QGraphicsObject* o = item->toGraphicsObject())
            names.prepend(o->objectName());
    return names.join('/');
}

// The visible controls under `root` (not its hidden overlays, not the backdrop "Fondo" or
// any other control named in `skip`).
inline QList<engine::Control*> shown_controls(engine::Control* root,
                                              const QStringList& skip = {"Fondo"}) {
    QList<engine::Control*> out;
    auto walk = [&](auto&& self, QGraphicsItem* item) -> void {
        auto* c = dynamic_cast<engine::Control*>(item->toGraphicsObject());
        if (c && (!c->isVisible() || skip.contains(c->objectName())))
            return;
        if (c && c != root && !c->local_rect().isEmpty())
            out.append(c);
        for (QGraphicsItem* child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return out;
}

// The topmost visible control at `at` that takes the pointer.
inline QGraphicsItem* taker_at(QGraphicsScene& scene, const QPointF& at) {
    for (QGraphicsItem* item : scene.items(at)) {
        auto* under = dynamic_cast<engine::Control*>(item->toGraphicsObject());
        if (under && under->isVisible() &&
            under->mouse_filter() != engine::Control::MouseFilter::Ignore)
            return item;
    }
    return nullptr;
}

// Fails the running test unless a press on the middle of `button` reaches it or a part of it.
inline void verify_takes_press(QGraphicsScene& scene, engine::Control* button,
                               const QString& what) {
    QGraphicsItem* top = taker_at(scene, rect_of(button).center());
    QVERIFY2(top && (top == button || button->isAncestorOf(top)), qPrintable(what));
}

// Fails the running test unless each of `shown` lies inside `view`, or, on a scrolling page,
// within the window sideways and inside the page once `bring_up` scrolled it there (and ran
// the frame), and each enabled button among them takes a press on its middle. Each message
// is `prefix` and the control's path.
inline void verify_reachable(QGraphicsScene& scene, const QList<engine::Control*>& shown,
                             const QRectF& view,
                             const std::function<void(engine::Control*)>& bring_up,
                             const QString& prefix) {
    for (engine::Control* c : shown) {
        const QString what = prefix + path_of(c);
        engine::ScrollContainer* page = page_of(c);
        const QRectF at = rect_of(c);
        if (!page) {
            verify_inside(view, at, what);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        // Sideways the page never scrolls: the control must lie within the window as it is.
        QVERIFY2(at.left() >= view.left() && at.right() <= view.right(), qPrintable(what));
        bring_up(c);
        verify_inside(view, rect_of(page), prefix + path_of(page));
        const QRectF window = rect_of(page);
        const QRectF now = rect_of(c);
        if (now.height() <= window.height())
            verify_inside(window, now, what);
        if (QTest::currentTestFailed())
            return;
    }
    for (engine::Control* c : shown) {
        auto* b = qobject_cast<engine::Button*>(c);
        if (!b || b->is_disabled())
            continue;
        bring_up(b);
        verify_takes_press(scene, b, prefix + path_of(b));
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace fit
