#include <QCoreApplication>

#include "server/server_main.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-server"));
    ServerMain server(QCoreApplication::arguments());
    server.launch();
    return QCoreApplication::exec();
}
