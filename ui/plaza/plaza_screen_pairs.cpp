#include "ui/plaza/plaza_screen.h"

#include "engine/animated_sprite.h"

namespace {

double pose_seconds(const QString& kind) {
    if (kind == QLatin1String("baile"))
        return 4.0;
    if (kind == QLatin1String("cinco"))
        return 1.4;
    return 2.0;
}

QString pose_animation(const QString& kind) {
    return kind == QLatin1String("baile") ? QStringLiteral("caminar_abajo")
                                          : QStringLiteral("celebrar");
}

} // namespace

void PlazaScreen::play_pair(const QString& inviter, const QString& partner, const QString& kind) {
    static const QStringList PAIRS{QStringLiteral("cinco"), QStringLiteral("baile"),
                                   QStringLiteral("foto")};
    PlazaActor* a = actor(inviter);
    PlazaActor* b = actor(partner);
    if (!a || !b || a == b || !PAIRS.contains(kind))
        return;
    const double until = time + pose_seconds(kind);
    const int facing = b->feet.x() >= a->feet.x() ? 1 : -1;
    for (auto [who, face] : {std::pair{a, facing}, std::pair{b, -facing}}) {
        _stand(*who);
        who->paired = true;
        who->plan.clear();
        who->target.reset();
        who->facing = face;
        who->heading = QStringLiteral("lado");
        who->pose = kind;
        who->pose_until = until;
        who->sprite->play(pose_animation(kind));
    }
    // The pose ends on the screen's clock; a figure replaced meanwhile is left alone.
    after(pose_seconds(kind), [this, inviter, partner, until] {
        for (const QString& name : {inviter, partner})
            if (PlazaActor* p = actor(name); p && p->pose_until == until) {
                p->paired = false;
                p->pose.clear();
            }
    });
}
