#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace engine {
class SceneTree;
}

// The pictures the interface tests write for a person to look at. Nothing is written unless
// ZV_SNAPSHOT_DIR is set (use_snapshot_dir() sets a scratch folder for tests that must draw in
// every run). A picture that is due and cannot be written fails the running test.

// `image` enlarged `scale` times without smoothing, laid over `backdrop` when that is valid, as
// <name>.png.
void snapshot(const QString& name, const QImage& image, int scale = 1, const QColor& backdrop = {});
// The tree drawn at `view` size (only `part` of it when given), then written as above.
void snapshot(const QString& name, engine::SceneTree& tree, const QSize& view, int scale = 1,
              const QRect& part = {});
