#include "engine/font_bank.h"

#include <QDir>
#include <QFontDatabase>

namespace engine {

QStringList FontBank::load() {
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

QFont FontBank::font(const QString& family, int pixel_size, bool bold) {
    load();
    QFont f(family.isEmpty() ? QString::fromLatin1(PIXEL_FAMILY) : family);
    f.setPixelSize(std::max(1, pixel_size));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // At whole multiples of its cell size the pixel font lands on the pixel grid and is drawn
    // hard-edged; at other sizes cells would come out one or two pixels wide at random, so it
    // is smoothed instead.
    if (is_pixel_family(family) && pixel_size % PIXEL_CELLS_PER_EM == 0)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace engine
