#include "ui/kit/crisp_text.h"

#include "engine/font_bank.h"
#include "ui/text_floor.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

static_assert(CrispText::MIN_SIZE == TextFloor::MIN_SIZE,
              "the text floor and the factory must agree on the smallest size");

const QStringList& CrispText::FONT_FILES() {
    static const QStringList files{QStringLiteral(":/assets/fonts/PixelOperatorJuego.ttf"),
                                   QStringLiteral(":/assets/fonts/PixelOperatorJuego-Bold.ttf")};
    return files;
}

int CrispText::fit(int size, const QFont& font) {
    Q_UNUSED(font);
    return std::max(MIN_SIZE, size);
}

void CrispText::even_spacing() {
    engine::FontBank::load();
    for (const QString& file : FONT_FILES()) {
        if (!QFile::exists(file))
            qWarning("CrispText: the packaged font %s is missing", qPrintable(file));
    }
    // Unhinted glyph outlines are placed at fractional advances by Qt's text engine (which
    // positions in sub-pixel steps finer than a quarter pixel); hinting would round them.
    QFont app = QGuiApplication::font();
    if (app.hintingPreference() != QFont::PreferNoHinting) {
        app.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(app);
    }
}
