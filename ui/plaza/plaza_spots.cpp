/*
 * Turns the own figure's position into a spot name, and that name into button text. near gathers
 * the figure's state from the model for near_point, which overwrites one string as its tests hit;
 * action_text asks action_key for the text key and translates it. The spot names link these steps,
 * so a name changed in near_point must change in the key table too.
 */
#include "ui/plaza/plaza_spots.h"

#include "engine/tr.h"
#include "net/plaza_geometry.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_seats.h"

#include <cmath>

namespace {

constexpr QLatin1String GAME_PREFIX("juego:");

bool closer(QPointF a, QPointF b, double reach) {
    return PlazaGeometry::distance(a, b) < reach;
}

} // namespace

QString PlazaSpots::near(const PlazaModel& model, bool gift_shown) {
    const PlazaActor* me = model.own();
    if (me == nullptr)
        return {};
    const bool seat_free = PlazaSeats::free_seat_near(model, me->feet, 24.0, true) >= 0;
    return near_point(me->feet, gift_shown, me->seated(), seat_free);
}

QString PlazaSpots::near_point(QPointF feet, bool gift_shown, bool seated, bool seat_free) {
    const double x = feet.x();
    const double y = feet.y();
    QString spot;
    // A base at (100, 120) accepts x from 88 to 112 and y from 120 to 136, edges included.
    for (const auto& m : PlazaPlan::MACHINES)
        if (std::abs(x - m.base.x()) <= 12.0 && y >= m.base.y() && y <= m.base.y() + 16.0)
            spot = GAME_PREFIX + QLatin1String(m.game);
    if (y < 154.0 && x > 232.0 && x < 328.0)
        spot = QStringLiteral("pantalla");
    if (closer(feet, PlazaPlan::ARRIVAL, 36.0))
        spot = QStringLiteral("portal");
    if (std::abs(x - 390.0) < 14.0 && y < 152.0)
        spot = QStringLiteral("salida");
    // An ellipse with radii 58 and 29: (338, 208) gives exactly 1 and still counts, (338, 209)
    // does not.
    const double fx = (x - 280.0) / 58.0;
    const double fy = (y - 208.0) / 29.0;
    if (fx * fx + fy * fy <= 1.0)
        spot = QStringLiteral("fuente");
    if (closer(feet, {290.0, 288.0}, 36.0))
        spot = QStringLiteral("kiosco");
    if (closer(feet, {503.0, 156.0}, 22.0))
        spot = QStringLiteral("vestidor");
    if (gift_shown && closer(feet, QPointF(PlazaPlan::GIFT), 22.0))
        spot = QStringLiteral("regalo");
    // Tested last, so a seated figure is offered standing up whatever else is near.
    if (seated)
        spot = QStringLiteral("levantarse");
    else if (seat_free)
        spot = QStringLiteral("banca");
    return spot;
}

QString PlazaSpots::action_key(const QString& spot) {
    if (spot.startsWith(GAME_PREFIX))
        return QStringLiteral("PLAZA_ACT_PLAY");
    static const QHash<QString, QString> keys = {
        {QStringLiteral("pantalla"), QStringLiteral("PLAZA_ACT_RECORDS")},
        {QStringLiteral("portal"), QStringLiteral("PLAZA_ACT_PORTAL")},
        {QStringLiteral("fuente"), QStringLiteral("PLAZA_ACT_WISH")},
        {QStringLiteral("kiosco"), QStringLiteral("PLAZA_ACT_KIOSK")},
        {QStringLiteral("vestidor"), QStringLiteral("PLAZA_ACT_BOOTH")},
        {QStringLiteral("regalo"), QStringLiteral("PLAZA_ACT_GIFT")},
        {QStringLiteral("banca"), QStringLiteral("PLAZA_ACT_SIT")},
        {QStringLiteral("levantarse"), QStringLiteral("PLAZA_ACT_STAND")},
        {QStringLiteral("salida"), QStringLiteral("PLAZA_ACT_EXIT")}};
    // An unlisted spot yields an empty key, which action_text turns into empty text.
    return keys.value(spot);
}

QString PlazaSpots::action_text(const QString& spot) {
    const QString key = action_key(spot);
    if (key.isEmpty() || !spot.startsWith(GAME_PREFIX))
        return key.isEmpty() ? QString() : engine::Tr::t(key);
    // The id after the prefix picks the name's key: "juego:abc" gives MINI_NAME_ABC, translated
    // before it is filled in.
    const QString game = QStringLiteral("MINI_NAME_") + spot.mid(GAME_PREFIX.size()).toUpper();
    return engine::Tr::t(key, {{QStringLiteral("juego"), engine::Tr::t(game)}});
}
