// The hostile server's table against every screen (tests/ui/hostile_stage.h), timed: for each
// screen, the dearest frame beyond what the same real messages cost the screen, the cases past
// the 50 ms goal, and the heap's growth. Run it on a Release build on a quiet machine;
// ZV_BENCH_SCREEN=part runs only the screens whose path holds that part.
#include "hostile_stage.h"
#include "frame_stats.h"
#include "ui/motion.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    offscreen_by_default();
    QApplication app(argc, argv);
    Motion::reduced = true;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    hostile::real_messages();
    int slow_screens = 0;
    const QString only = qEnvironmentVariable("ZV_BENCH_SCREEN");
    for (const hostile::ScreenCase& c : hostile::screen_cases()) {
        if (!only.isEmpty() && !c.path.contains(only))
            continue;
        hostile::HostileStage s;
        s.show(c);
        const qint64 before = hostile::memory_mb();
        if (!s.attack(c)) {
            std::printf("%-32s no real message for an attacked type\n", qUtf8Printable(c.path));
            continue;
        }
        std::printf("%-32s worst frame %7.1f ms beyond the real ones (%s), heap %+lld MB\n",
                    qUtf8Printable(c.path), s.worst_ms, qUtf8Printable(s.worst_what),
                    hostile::memory_mb() - before);
        for (const QString& slow : s.slow)
            std::printf("    past the goal: %s\n", qUtf8Printable(slow));
        slow_screens += !s.slow.isEmpty();
    }
    std::printf("goal: every frame within %.0f ms of thread CPU beyond the real messages' own: %s\n",
                hostile::HostileStage::FRAME_MS, slow_screens == 0 ? "yes" : "NO");
    return 0;
}
