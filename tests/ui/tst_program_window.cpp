/*
 * Starts a virtual display, the server and the client in that order, since each later process
 * needs what the earlier ones provide. The client's log tells when the sign-in screen is up, and
 * only then is the display photographed. main() serves both roles of this binary: with --grab it
 * saves one picture and exits, otherwise it runs the test. The grabber's result travels back as
 * its exit code and the saved file.
 */
#include "server/support/server_process.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTest>

// The built client program itself, in a virtual X display against the real local server: it
// must reach the sign-in screen and draw something there. The screenshot is kept in the build
// folder ("program_window.png"). The same binary, started with --grab FILE under that display,
// takes the picture.
namespace {

QString client_binary() {
    return QStringLiteral(ZV_BINARY_DIR "/ui/zentavo");
}

QString shot_path() {
    return QStringLiteral(ZV_BINARY_DIR "/program_window.png");
}

// The return value becomes the exit code: 0 for a saved picture, 2 without a screen, 3 when saving
// fails. Window 0 stands for the whole screen.
int grab(const QString& out) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 2;
    return screen->grabWindow(0).save(out) ? 0 : 3;
}

// The number of different colours in a picture, stopping at `enough`.
int colours(const QImage& image, int enough) {
    // Looks at every second pixel both ways, 640 x 360 samples for a 1280x720 picture, and never
    // returns more than needed to reach `enough`.
    QSet<QRgb> seen;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 2)
        for (int x = 0; x < rgb.width(); x += 2) {
            seen.insert(rgb.pixel(x, y));
            if (seen.size() >= enough)
                return int(seen.size());
        }
    return int(seen.size());
}

// A display number no X server holds yet.
int free_display() {
    // A display counts as taken if either its socket or its lock file exists. With all of 90 to
    // 139 taken the result is -1, which the test rejects.
    for (int n = 90; n < 140; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

struct Child {
    QProcess process;
    // Ends the process however the test returns, also after a failed check: first a request, then
    // a kill after five seconds.
    ~Child() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill(), process.waitForFinished(2000);
    }
};

} // namespace

class TestProgramWindow : public QObject {
    Q_OBJECT

private slots:
    void reaches_the_sign_in_screen_and_draws_it() {
        const int display = free_display();
        QVERIFY(display > 0);
        const QString name = QStringLiteral(":%1").arg(display);
        // Declared before the server and the client, so it is destroyed after them and the client
        // never loses its display first.
        Child xvfb;
        xvfb.process.start(QStringLiteral("Xvfb"),
                           {name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
        QVERIFY2(xvfb.process.waitForStarted(5000), "Xvfb is needed (tools/setup installs it)");
        // A started process does not yet accept connections; its socket file is awaited for up to
        // 50 x 100 ms, five seconds.
        for (int i = 0; i < 50 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); ++i)
            QTest::qWait(100);

        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.log()));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name);
        // Overrides an inherited platform such as "offscreen", which would draw nothing on the
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Keeps the client's data and settings apart from those of the user running the test.
        env.insert(QStringLiteral("XDG_DATA_HOME"), server.data_dir() + "/client");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), server.data_dir() + "/client");
        Child client;
        client.process.setProcessEnvironment(env);
        client.process.setProcessChannelMode(QProcess::MergedChannels);
        client.process.start(client_binary(),
                             {QStringLiteral("--servidor=ws://127.0.0.1:%1/").arg(server.port())});
        QVERIFY2(client.process.waitForStarted(10000), qPrintable(client_binary()));

        QByteArray log;
        QElapsedTimer clock;
        clock.start();
        // Ends on the log line, after 30 seconds or when the client dies, so an early crash is
        // reported at once with its log.
        while (!log.contains("pantalla ui/login/login") && clock.elapsed() < 30000 &&
               client.process.state() == QProcess::Running) {
            client.process.waitForReadyRead(200);
            log += client.process.readAll();
        }
        QVERIFY2(log.contains("pantalla ui/login/login"), log.constData());
        QTest::qWait(1500); // the title's fade-in

        QProcess grabber;
        grabber.setProcessEnvironment(env);
        grabber.start(QCoreApplication::applicationFilePath(), {"--grab", shot_path()});
        QVERIFY(grabber.waitForFinished(20000));
        QCOMPARE(grabber.exitCode(), 0);
        const QImage shot(shot_path());
        QCOMPARE(shot.size(), QSize(1280, 720));
        QVERIFY2(colours(shot, 64) >= 64, "the window shows next to nothing");
        // The picture alone would not show a client that stopped right after drawing.
        QCOMPARE(client.process.state(), QProcess::Running);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--grab") {
        QGuiApplication app(argc, argv);
        return grab(QString::fromLocal8Bit(argv[2]));
    }
    // The test itself needs no display, so a plain core application is enough; only the grabber
    // opens one.
    QCoreApplication app(argc, argv);
    TestProgramWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_window.moc"
