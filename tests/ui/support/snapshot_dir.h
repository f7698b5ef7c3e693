#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// The rendering checks write their pictures to ZV_SNAPSHOT_DIR, to be looked at. When it is not
// set they write to a temporary folder of the run instead, so their drawing code runs (under the
// sanitizers too) in every test run all the same.
inline void use_snapshot_dir() {
    if (!qEnvironmentVariableIsEmpty("ZV_SNAPSHOT_DIR"))
        return;
    static QTemporaryDir scratch;
    qputenv("ZV_SNAPSHOT_DIR", QDir::toNativeSeparators(scratch.path()).toLocal8Bit());
}
