/*
 * Connects the raid's rules, held in the raid member, with the screen. Snapshots, hub messages,
 * taps and clock steps change that model, which queues cues; _raid_cues then plays them, copies
 * the phase and brings virus sprites and texts in line. A change to the model should therefore be
 * followed by _raid_cues, or its sounds, notices and sprites wait until the next call.
 */
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/sprite.h"
#include "net/wire.h"
#include "ui/arte/critter_art.h"
#include "ui/plaza/raid_summary.h"

#include <QJsonArray>

#include <cmath>

namespace {
// Only malware has a blinking picture; for the other kinds the flag has no effect.
QString picture_of(const PlazaRaid::Virus& v, bool blinking) {
    if (v.kind == QLatin1String("malware"))
        return blinking ? QStringLiteral("malware_parpadeo") : QStringLiteral("malware");
    return QStringLiteral("bichito_mini");
}
} // namespace

// A snapshot replaces the raid instead of adding to it: old viruses go first, and empty info means
// no raid, so the phase is emptied too.
void PlazaScreen::_raid_snapshot(const QJsonObject& attack_info) {
    raid.clear_viruses();
    if (attack_info.isEmpty()) {
        raid.set_phase(QString(), 0.0);
    } else {
        raid.apply_phase(attack_info, playing);
        raid.add_viruses(attack_info.value(wire::key::VIRUS).toArray(), rng);
    }
    _raid_cues();
}

void PlazaScreen::_on_attack(const QJsonObject& info) {
    raid.apply_phase(info, playing);
    _raid_cues();
}

// Returns whether the tap was used up, which is wider than whether it was sent: a result that is
// neither Sent nor Missed still returns true but tells the hub nothing.
bool PlazaScreen::tap_virus_at(QPointF point) {
    const PlazaActor* me = own();
    if (!me || attack != QLatin1String("ataque"))
        return false;
    int id = -1;
    const PlazaRaid::Tap tap = raid.tap_at(point, me->feet, &id);
    _raid_cues();
    if (tap == PlazaRaid::Tap::Sent && _session)
        _session->plaza_tap_virus(id);
    return tap != PlazaRaid::Tap::Missed;
}

// Plays what the raid asked for, then brings the drawing in line with it.
void PlazaScreen::_raid_cues() {
    using Kind = PlazaRaid::Cue::Kind;
    for (const PlazaRaid::Cue& cue : raid.take_cues()) {
        switch (cue.kind) {
        case Kind::Sound:
            _play_sound(cue.text);
            break;
        case Kind::Toast:
            show_toast(cue.text);
            break;
        case Kind::Burst:
            _burst(cue.at, cue.color, cue.count);
            break;
        case Kind::Float:
            _float_text(cue.text, cue.at, cue.color);
            break;
        case Kind::Pose:
            // Poses only the bots and the own figure, and leaves anyone in a paired animation
            // alone.
            for (PlazaActor& a : actors)
                if ((a.bot || a.name == own_name) && a.sprite && !a.paired)
                    a.sprite->play(cue.text);
            break;
        case Kind::Summary:
            _play_sound(cue.text);
            _show_summary();
            break;
        case Kind::SummaryGone:
            if (_summary)
                _summary->release();
            break;
        }
    }
    // Copied after the cues have run; tap_virus_at tests this copy to decide whether taps count.
    attack = raid.phase();
    _sync_virus_nodes();
    _refresh_raid_texts();
}

void PlazaScreen::_show_summary() {
    // A summary still open is released first, so there is at most one.
    if (_summary)
        _summary->release();
    if (!_notices)
        return;
    auto* summary = new RaidSummary(raid.summary(), own_name, _session && _session->sales_hidden());
    _notices->add_child(summary);
    _summary = summary;
}

void PlazaScreen::_sync_virus_nodes() {
    const QMap<int, PlazaRaid::Virus>& shown = raid.viruses();
    for (auto it = _virus_nodes.begin(); it != _virus_nodes.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->release();
        // Carrying on from the iterator erase returns is what keeps the loop valid after a
        // removal.
        it = _virus_nodes.erase(it);
    }
    for (const PlazaRaid::Virus& v : shown) {
        if (_virus_nodes.contains(v.id))
            continue;
        const QImage picture = CritterArt::texture(picture_of(v, false));
        auto* node = new engine::Sprite(picture, QStringLiteral("Virus_%1").arg(v.id));
        node->set_centered(false);
        // Puts the bottom centre of the picture on the virus's point: a 16 by 12 picture gets (-8,
        // -12). Its y can then serve as the sort key, as with the props.
        node->set_offset(QPointF(-picture.width() / 2, -picture.height()));
        _world->add_child(node);
        _virus_nodes.insert(v.id, node);
    }
    // Old and new sprites alike are refreshed here, so creation above need not set position or
    // tint.
    for (const PlazaRaid::Virus& v : shown) {
        engine::Sprite* node = _virus_nodes.value(v.id);
        const QPointF at = raid.drawn(v);
        node->setPos(at);
        node->setZValue(at.y());
        node->set_flip(v.mirrored, false);
        if (v.kind == QLatin1String("malware"))
            node->set_texture(CritterArt::texture(picture_of(v, raid.blinking(v))));
        node->set_self_tint(raid.flashing(v) ? engine::Tint(1.0f, 0.45f, 0.45f)
                                             : engine::Tint());
    }
}

void PlazaScreen::_step_raid(double dt) {
    if (raid.phase().isEmpty())
        return;
    const bool changed = raid.step(dt, time, rng);
    if (_alarm)
        _alarm->setOpacity(raid.tint_opacity());
    _raid_cues();
    if (changed)
        _refresh_raid_texts();
}

void PlazaScreen::_refresh_raid_texts() {
    if (_attack_bar) {
        _attack_bar->setVisible(raid.bar_shown());
        _attack_label->set_text(raid.bar_text());
    }
    if (_screen_attack_count)
        _screen_attack_count->set_text(raid.screen_count());
    // Cleared here because _step_raid returns at once when there is no phase and would leave the
    // last tint on screen.
    if (_alarm && raid.phase().isEmpty())
        _alarm->setOpacity(0.0);
}
