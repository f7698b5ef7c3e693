/*
 * Draws small pixel figures from character maps in which '#' is outline, 'p' is body and '.' is
 * clear. paint first floods the clear area from the border to learn what lies outside the figure,
 * then shades body cells by the outer edge they touch. The malware and tank figures go through it,
 * while bichito comes from a packaged picture. texture chooses among them by key and caches the
 * result.
 */
#include "ui/arte/critter_art.h"

#include "ui/art_palette.h"

#include <QtDebug>

#include <vector>

// The first row sets the picture's width, so the rows have to be equally long. malware finds the
// eyes by the index MALWARE_EYES, which must follow when rows are added or removed above them.
const QStringList CritterArt::MALWARE = {
    "###...........###", "#p#...........#p#", "#p#...........#p#", "#p#...........#p#",
    "#p#..#######..#p#", "#p#.#ppppppp#.#p#", "#p##ppppppppp##p#", "#ppppppppppppppp#",
    "#ppppppppppppppp#", ".#ppp##ppp##ppp#.", ".#ppp##ppp##ppp#.", ".#ppppppppppppp#.",
    ".#ppppppppppppp#.", ".#pppp#####pppp#.", ".#pppp#####pppp#.", ".#pppp#####pppp#.",
    "..#ppppppppppp#..", "..#ppppppppppp#..", "...#p#######p#...", "...#p#.....#p#...",
    "...#p#.....#p#...", "...#p#.....#p#...", "...###.....###...",
};

const QStringList CritterArt::MALWARE_MINI = {
    "###.....###", "#p#.....#p#", "#p#.###.#p#", "#p##ppp##p#", "#ppppppppp#",
    ".#p#ppp#p#.", ".#p#ppp#p#.", ".#ppppppp#.", ".#pp###pp#.", ".#pp###pp#.",
    "..#ppppp#..", "..#p###p#..", "..#p#.#p#..", "..###.###..",
};

const QStringList CritterArt::TANK = {
    ".............##########...", "...........##pppppppppp#..", ".........##ppppppppppppp#.",
    "##.......#pppppppppppppp#.", "#p########pppppppppppppp#.", "#p#pppppp#pppppppppppppp#.",
    "#p########pppppppppppppp#.", "##.......#pppppppppppppp#.", ".........################.",
    "...........#pppppppppp#...", "...........#pppppppppp#...", ".........################.",
    "........#ppp#ppp##ppp#ppp#", "........#p#p#p#p##p#p#p#p#", "........#ppp#ppp##ppp#ppp#",
    ".........################.",
};

// The order matters: paint takes the three names as dark, middle and light.
const QStringList CritterArt::MALWARE_TONES = {"malware_1", "malware_2", "malware_3"};
const QStringList CritterArt::TANK_TONES = {"verde_1", "verde_2", "verde_3"};
const QString CritterArt::BICHITO = QStringLiteral("assets/arte/mascotas/bichito.png");
const QString CritterArt::BICHITO_MINI = QStringLiteral("assets/arte/mascotas/mini/bichito.png");

QHash<QString, QImage> CritterArt::_textures;

namespace {

// The character at (x, y), or 0 beyond the map (rows shorter than the first count as clear).
QChar cell(const QStringList& rows, int x, int y) {
    if (y < 0 || y >= rows.size() || x < 0 || x >= rows[y].size())
        return QChar(0);
    return rows[y][x];
}

} // namespace

QImage CritterArt::paint(const QStringList& rows, const QStringList& tones) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    QImage image(width, height, QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels, and paint writes only '#' and 'p' cells, so the clear
    // ones depend on this fill.
    image.fill(Qt::transparent);
    if (width == 0 || height == 0)
        return image;
    // Too few tones give a transparent picture of the full size, not a null one.
    if (tones.size() < 3) {
        qWarning("CritterArt::paint needs three tones, got %lld", static_cast<long long>(tones.size()));
        return image;
    }

    // The outside: clear cells reachable from the border through clear cells (4-connected).
    auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    std::vector<char> outside(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::pair<int, int>> stack;
    // Marks a cell as it is pushed, so no cell enters the stack twice and the flood ends.
    // Coordinates beyond the map are refused here, which lets the callers pass neighbours
    // unchecked.
    auto seed = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height || outside[index(x, y)])
            return;
        if (cell(rows, x, y) != QLatin1Char('.'))
            return;
        outside[index(x, y)] = 1;
        stack.emplace_back(x, y);
    };
    for (int x = 0; x < width; ++x) {
        seed(x, 0);
        seed(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        seed(0, y);
        seed(width - 1, y);
    }
    // Clear cells enclosed by the figure are never reached, so an outline around such a hole does
    // not count as an outer edge.
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        seed(x + 1, y);
        seed(x - 1, y);
        seed(x, y + 1);
        seed(x, y - 1);
    }
    auto beyond_or_outside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return true;
        return outside[index(x, y)] != 0;
    };
    // A body cell lies on the outer edge towards (dx, dy) when that neighbour is beyond the map,
    // or is outline with the map's end or the outside right behind it.
    auto outer_edge = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            return true;
        return cell(rows, nx, ny) == QLatin1Char('#') && beyond_or_outside(nx + dx, ny + dy);
    };

    const QRgb outline = ArtPalette::c("noche").rgba();
    const QRgb dark = ArtPalette::c(tones[0]).rgba();
    const QRgb middle = ArtPalette::c(tones[1]).rgba();
    const QRgb light = ArtPalette::c(tones[2]).rgba();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QChar ch = cell(rows, x, y);
            if (ch == QLatin1Char('#')) {
                image.setPixel(x, y, outline);
            } else if (ch == QLatin1Char('p')) {
                // Body cells beside the eyes keep this tone: the '#' next to them has more figure
                // behind it, not the outside.
                QRgb tone = middle;
                // Top and left are tested first and win over right and bottom. The cell at (1, 1)
                // of MALWARE touches outer edges above, left and right, and becomes light.
                if (outer_edge(x, y, 0, -1) || outer_edge(x, y, -1, 0))
                    tone = light;
                else if (outer_edge(x, y, 1, 0) || outer_edge(x, y, 0, 1))
                    tone = dark;
                image.setPixel(x, y, tone);
            }
        }
    }
    return image;
}

QImage CritterArt::malware(bool mini, bool blink) {
    // Editing this copy leaves the shared map unchanged, since a QStringList detaches on writing.
    QStringList rows = mini ? MALWARE_MINI : MALWARE;
    if (blink) {
        // The eyes close to a slit: only the eye row changes, its outer two columns each side kept.
        QString& row = rows[mini ? MALWARE_MINI_EYES : MALWARE_EYES];
        // In a row 17 wide this covers columns 2 to 14, so the outline at columns 1 and 15 stays.
        for (int x = 2; x < row.size() - 2; ++x) {
            if (row[x] == QLatin1Char('#'))
                row[x] = QLatin1Char('p');
        }
    }
    return paint(rows, MALWARE_TONES);
}

QImage CritterArt::tank() { return paint(TANK, TANK_TONES); }

QImage CritterArt::bichito(bool mini) {
    const QString path = QStringLiteral(":/") + (mini ? BICHITO_MINI : BICHITO);
    QImage image(path);
    if (image.isNull())
        qWarning("CritterArt: packaged picture %s is missing", qPrintable(path));
    // A null image stays null through the conversion, so a missing file yields an empty result.
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QImage CritterArt::texture(const QString& key) {
    const auto found = _textures.constFind(key);
    if (found != _textures.constEnd())
        return *found;
    QImage image;
    // A key that is neither "tanque" nor starts with "bichito" gets the malware figure, even a
    // misspelt one. "mini" may stand anywhere in the key but "parpadeo" only at its end:
    // "malware_mini_parpadeo" gives the small one blinking.
    if (key == QLatin1String("tanque"))
        image = tank();
    else if (key.startsWith(QLatin1String("bichito")))
        image = bichito(key.contains(QLatin1String("mini")));
    else
        image = malware(key.contains(QLatin1String("mini")), key.endsWith(QLatin1String("parpadeo")));
    // Null pictures are cached too, so a missing file is tried and reported once per key.
    _textures.insert(key, image);
    return image;
}
