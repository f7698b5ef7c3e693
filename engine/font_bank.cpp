/*
 * Registers the packaged fonts with Qt and builds the fonts that text is measured and drawn with.
 * Both kinds go through make_font(), which loads the families first; they differ in the pixel size
 * they pass, which drawn_size() works out.
 */
#include "engine/font_bank.h"

#include <QDir>
#include <QFontDatabase>

namespace engine {

QStringList FontBank::load() {
    // A local static runs its initialiser once, so later calls return the same list, even when no
    // usable font was found.
    static const QStringList families = [] {
        QStringList found;
        const QDir dir(QStringLiteral(":/assets/fonts"));
        for (const QString& file : dir.entryList({"*.ttf", "*.otf"}, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0) {
                qWarning("FontBank: %s is not a usable font", qPrintable(file));
                continue;
            }
            for (const QString& f : QFontDatabase::applicationFontFamilies(id)) {
                if (!found.contains(f))
                    found << f;
            }
        }
        return found;
    }();
    return families;
}

bool FontBank::is_pixel_family(const QString& family) {
    return family.isEmpty() || family == QLatin1String(PIXEL_FAMILY);
}

int FontBank::drawn_size(const QString& family, int pixel_size) {
    pixel_size = std::max(1, pixel_size);
    if (!is_pixel_family(family) || pixel_size < PIXEL_READABLE_SIZE)
        return pixel_size;
    // Integer division rounds down to the cell grid: 27 / 10 = 2 gives 20. For 8 the quotient is
    // 0, raised to 1, which gives 10.
    return std::max(1, pixel_size / PIXEL_CELLS_PER_EM) * PIXEL_CELLS_PER_EM;
}

static QFont make_font(const QString& family, int pixel_size, bool bold) {
    FontBank::load();
    QFont f(family.isEmpty() ? QString::fromLatin1(FontBank::PIXEL_FAMILY) : family);
    f.setPixelSize(std::max(1, pixel_size));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // On the cell grid the pixel font's squares land on whole pixels: smoothing would only
    // soften their edges.
    if (FontBank::is_pixel_family(family) && pixel_size % FontBank::PIXEL_CELLS_PER_EM == 0)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont FontBank::font(const QString& family, int pixel_size, bool bold) {
    // Taking the larger size keeps room for the drawn text: 9 lays out at 10, while 27 stays 27
    // though it is drawn at 20.
    return make_font(family, std::max(pixel_size, drawn_size(family, pixel_size)), bold);
}

QFont FontBank::drawn_font(const QString& family, int pixel_size, bool bold) {
    return make_font(family, drawn_size(family, pixel_size), bold);
}

} // namespace engine
