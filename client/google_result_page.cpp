// The page the browser shows once Google has redirected back to the game.
#include "client/google_sign_in.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {
// toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards so that the & of its own
// entity isn't escaped again.
QString escape_xml(const QString& s) {
    return s.toHtmlEscaped().replace('\'', "&#39;");
}

// Each image is encoded afresh as PNG; a missing file gives empty data.
QString png_data(const QString& path) {
    // Decoding and saving again makes the bytes match the image/png label of the data URI,
    // whatever format the source had.
    QImage image(path);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// The font passes through byte for byte. If the file can't be opened the data is empty and the
// page falls back to monospace.
QString file_data(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                          : QString();
}
} // namespace

// Builds one self-contained page. The loopback listener serves nothing but the answer to the
// redirect, so styles, font and images have to travel inline.
QString GoogleSignIn::result_page(bool success, const QString& title, const QString& text) {
    const QString accent = success ? "#caa857" : "#f04050";
    const QString mark = success ? QString::fromUtf8("\u2713") : QString::fromUtf8("\u2717");
    auto img = [](const char* path) { return "data:image/png;base64," + png_data(path); };
    // The %NAME% markers are filled in below; CSS values such as 25% don't collide, as a marker
    // needs its name between two signs. The script asks for the tab to close 1.5 seconds after
    // loading, but browsers may refuse this for a tab no script opened, so the page must also make
    // sense if it stays.
    QString page = QStringLiteral(R"(<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zentavo</title>
<style>
@font-face { font-family: "Pixel"; src: url(data:font/ttf;base64,%FONT%) format("truetype"); }
html, body { margin: 0; height: 100%; overflow: hidden; }
body { font-family: "Pixel", monospace; color: #f4f0ff; text-align: center;
  background: linear-gradient(to bottom, #332f5f 30%, rgba(51,47,95,0) 75%),
    repeating-conic-gradient(#252246 0% 25%, #332f5f 0% 50%) 0 0 / 12px 12px; }
img { image-rendering: pixelated; image-rendering: crisp-edges; }
.luna { position: absolute; top: 30px; width: 234px;
  right: max(2%, calc(50% - 620px)); }
.logo { display: block; width: 344px; margin: 28px auto 0; }
.tarjeta { display: inline-block; margin-top: 26px; padding: 18px 34px; max-width: 90%;
  background: rgba(13, 10, 31, 0.92); border: 3px solid %ACCENT%;
  box-shadow: 0 0 0 3px #0d0a1f, 0 0 22px %ACCENT%; }
h1 { font-size: 30px; color: %ACCENT%; margin: 0; }
h1 span { margin-right: 12px; }
p { font-size: 19px; color: #dcdcec; margin: 10px 0 0; }
.escena { position: absolute; bottom: 0; left: 50%; width: 486px; height: 420px;
  margin-left: -243px; }
.escena img { position: absolute; }
</style></head><body>
<img class="luna" src="%MOON%" alt="">
<img class="logo" src="%LOGO%" alt="Zentavo">
<div class="tarjeta"><h1><span>%MARK%</span>%TITLE%</h1><p>%TEXT%</p></div>
<div class="escena">
<img src="%SIDE%" style="width:78px;bottom:90px;left:60px" alt="">
<img src="%SIDE%" style="width:78px;bottom:90px;left:354px" alt="">
<img src="%TOWER%" style="width:186px;bottom:144px;left:150px" alt="">
<img src="%GROUP%" style="width:486px;bottom:0;left:0" alt="">
</div>
<script>window.addEventListener("load", function () { setTimeout(function () { window.close(); }, 1500); });</script>
</body></html>
)");
    // Each replace changes every occurrence, so one call fills both %SIDE% images or all three
    // %ACCENT% places. Base64 has no % sign, so inserted data can't be taken for a later marker.
    page.replace("%FONT%", file_data(":/assets/arte/fuentes/pixelify_sans/PixelifySans.ttf"));
    page.replace("%ACCENT%", accent);
    page.replace("%MOON%", img(":/assets/arte/escenarios/portada_luna.png"));
    page.replace("%LOGO%", img(":/assets/arte/ui/logo_chico.png"));
    page.replace("%SIDE%", img(":/assets/arte/escenarios/portada_torre_lado.png"));
    page.replace("%TOWER%", img(":/assets/arte/escenarios/portada_torre.png"));
    page.replace("%GROUP%", img(":/assets/arte/escenarios/portada_grupo.png"));
    page.replace("%MARK%", mark);
    // Title and text come from the caller and are escaped; the other values are fixed strings or
    // base64.
    page.replace("%TITLE%", escape_xml(title));
    page.replace("%TEXT%", escape_xml(text));
    return page;
}
