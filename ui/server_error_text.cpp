/*
 * Maps server error codes to catalogue keys, with a general fallback; text() translates what key()
 * chooses.
 */
#include "ui/server_error_text.h"

#include "engine/tr.h"

QString ServerErrorText::key(const QString& code) {
    const QString own = QStringLiteral("ERR_") + code.toUpper();
    return engine::Tr::instance().has(own) ? own : QStringLiteral("ERR_DESCONOCIDO");
}

QString ServerErrorText::text(const QString& code) {
    return engine::Tr::t(key(code));
}
