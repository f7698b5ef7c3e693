/*
 * Reads the options into a ClientProgram::Config, starts the program and runs Qt's event loop
 * until it ends.
 */
#include "ui/client_program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>

// The client program. Options: --servidor=URL (or ZV_SERVER) points this run at a game server
// without changing the player's saved address; --ventana=WxH sets the window's first size.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zentavo"));
    QApplication::setOrganizationName(QStringLiteral("zentavo"));

    QCommandLineParser parser;
    // Makes "-servidor=..." mean the same as "--servidor=..." instead of a row of one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QCommandLineOption server(QStringLiteral("servidor"), QStringLiteral("game server address"),
                              QStringLiteral("url"));
    QCommandLineOption window(QStringLiteral("ventana"), QStringLiteral("window size WxH"),
                              QStringLiteral("size"));
    parser.addOption(server);
    parser.addOption(window);
    parser.addHelpOption();
    // Exits the process itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    ClientProgram::Config config;
    config.server_url = parser.isSet(server)
                            ? parser.value(server)
                            : QProcessEnvironment::systemEnvironment().value("ZV_SERVER");
    if (parser.isSet(window)) {
        const QStringList wh = parser.value(window).split('x');
        // "800x600" is taken; "800x" and "0x600" fail the test and leave window_size as Config set
        // it.
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            config.window_size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    ClientProgram program(std::move(config));
    program.start();
    return app.exec();
}
