#include <QCoreApplication>

#include "server/server_main.h"

int main(int argc, char** argv) {
    // The sockets have their own loops (WsIoThread); the lobby's thread keeps timers, posted
    // calls and a few sockets, for which Qt's plain poll loop is cheaper than GLib's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-server"));
    ServerMain server(QCoreApplication::arguments());
    server.launch();
    return QCoreApplication::exec();
}
