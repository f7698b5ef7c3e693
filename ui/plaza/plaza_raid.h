#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

class Rng;

// What the plaza shows of a virus raid, apart from the drawing: the phase and its countdown,
// the viruses wandering round their spawn points, the local judgement of a tap and the hub's
// hits. The hub decides every phase, virus, hit and prize; this class only counts down, moves
// the viruses for show and answers a tap that the hub would refuse anyway. Each call leaves
// what the screen should play or show in `take_cues()`.
class PlazaRaid {
public:
    static constexpr double BICHO_SPEED = 24.0;
    static constexpr double MALWARE_SPEED = 14.0;
    static constexpr double FLASH = 0.12;
    // One tap per hub cooldown, with a margin for the frame the tap lands in.
    static constexpr double TAP_GAP = 0.12;
    static constexpr QRectF WANDER{16.0, 150.0, 528.0, 140.0};
    static constexpr QPointF DEFAULT_SPAWN{280.0, 220.0};

    struct Virus {
        int id = 0;
        QString kind; // "bicho" or "malware"
        int life = 1;
        QPointF home, pos, goal;
        double wait = 0.0;
        double hit_until = 0.0;
        bool mirrored = false;
    };

    struct Cue {
        enum class Kind { Sound, Toast, Burst, Float, Pose, Summary, SummaryGone };
        Kind kind;
        QString text; // sound id, text key, pose animation or floating text
        QPointF at;   // art pixels
        QColor color;
        int count = 0;
    };

    enum class Tap { Missed, TooFar, TooSoon, Sent };

    // Picture heights in art pixels; the tap box and a virus's middle depend on them.
    int bicho_height = 8;
    int malware_height = 10;

    // A phase record ("plaza_ataque" or a snapshot's `ataque`). `game_open` turns the alert
    // into a toast for a player inside a minigame.
    void apply_phase(const QJsonObject& info, bool game_open);
    // Stores the phase and its seconds; "" also drops the summary.
    void set_phase(const QString& phase, double seconds);
    // Removes every virus without effects (a new snapshot rebuilds them).
    void clear_viruses();
    void add_viruses(const QJsonArray& list, Rng& rng);
    void apply_hit(const QJsonObject& hit, const QString& own_name);
    // One frame; true when the shown texts changed.
    bool step(double delta, double now, Rng& rng);
    // The tap (art pixels) judged against what is drawn now; Sent leaves the id in `sent_id`.
    Tap tap_at(const QPointF& point, const QPointF& own_feet, int* sent_id = nullptr);

    QString phase() const { return _phase; }
    double seconds_left() const { return _seconds; }
    int total() const { return _total; }
    int cleaned() const { return _cleaned; }
    const QMap<int, Virus>& viruses() const { return _viruses; }
    QJsonObject summary() const { return _summary; }
    double tint_opacity() const;
    // Raid bar text and big-screen count, translated.
    QString bar_text() const;
    QString screen_count() const;
    bool bar_shown() const;

    // Where the virus's picture stands now: whole pixels, a bug bobbing one pixel up.
    QPointF drawn(const Virus& v) const;
    bool blinking(const Virus& v) const;
    bool flashing(const Virus& v) const { return _now < v.hit_until; }
    QRectF tap_box(const Virus& v) const;
    int picture_height(const Virus& v) const;

    QList<Cue> take_cues();

private:
    void _cue(Cue::Kind kind, const QString& text, const QPointF& at = {}, const QColor& color = {},
              int count = 0);
    void _move(Virus& v, double delta, Rng& rng) const;
    int _ceiling() const;

    QString _phase;
    double _seconds = 0.0;
    int _total = 0;
    int _cleaned = 0;
    double _now = 0.0;
    double _last_tap = -1.0;
    QMap<int, Virus> _viruses;
    QJsonObject _summary;
    QList<Cue> _cues;
};
