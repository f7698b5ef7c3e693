/*
 * Keeps a small orange panel with one label, hidden until refresh() is given a time to show.
 * refresh() takes the words from countdown() and then centres the panel by its new minimum size.
 */
#include "ui/components/notices/maintenance_banner.h"

#include "engine/label.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <cmath>

MaintenanceBanner::MaintenanceBanner() : engine::PanelContainer(QStringLiteral("Mantenimiento")) {
    set_mouse_filter(MouseFilter::Ignore);
    add_stylebox_override(
        "panel", Palette::neon_box(Palette::ORANGE, QColor::fromRgbF(0.1f, 0.05f, 0.02f, 0.92f), 1, 6));
    _label = LobbyUi::label(QString(), 9, Palette::ORANGE, engine::Label::HAlign::Center);
    _label->set_name(QStringLiteral("Texto"));
    add_child(_label);
    hide();
}

QString MaintenanceBanner::countdown(double seconds_left) {
    // Rounded up so the last second still reads "0:01" at 0.2 left; 65 gives "1:05".
    const int s = int(std::ceil(seconds_left));
    if (s <= 0)
        return engine::Tr::t(QStringLiteral("MAINTENANCE_NOW"));
    const QString time = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return engine::Tr::t(QStringLiteral("MAINTENANCE_IN"), {{QStringLiteral("tiempo"), time}});
}

void MaintenanceBanner::refresh(double seconds_left, bool reconnecting, double view_width) {
    setVisible(seconds_left >= 0);
    if (!isVisible())
        return;
    const QString text = countdown(seconds_left);
    if (_label->text() != text)
        _label->set_text(text);
    // Measured after the text is set, since the width follows it. The floor keeps x whole: 101
    // wide in a 640 view gives 269, not 269.5.
    const QSizeF size = minimum_size();
    set_size(size);
    setPos(std::floor((view_width - size.width()) / 2.0),
           reconnecting ? TOP_RECONNECTING : TOP);
}
