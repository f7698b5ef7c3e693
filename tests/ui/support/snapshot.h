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
// every run). Each returns false only when a picture was due and could not be written.

// `image` enlarged `scale` times without smoothing, laid over `backdrop` when that is valid, as
// <name>.png.
bool snapshot(const QString& name, const QImage& image, int scale = 1, const QColor& backdrop = {});
// The tree drawn at `view` size (only `part` of it when given), then written as above.
bool snapshot(const QString& name, engine::SceneTree& tree, const QSize& view, int scale = 1,
              const QRect& part = {});
