#include "client/support/session_harness.h"
#include "ui/client_program.h"
#include "ui/components/server_notices.h"

#include <QTest>

// The notices layer over every screen, driven by Session's fields and signals.
class TestServerNotices : public QObject {
    Q_OBJECT

    static SessionHarness::Setup with_layer() {
        SessionHarness::Setup setup;
        setup.services = ClientProgram::services();
        return setup;
    }

private slots:
    void the_program_gives_session_its_layer() {
        SessionHarness h(with_layer());
        auto* layer = qobject_cast<ServerNotices*>(h.session->notices_layer());
        QVERIFY(layer && h.session->has_child(layer));
        QCOMPARE(layer->name(), QString("AvisosServidor"));
        QCOMPARE(h.session->zValue(), double(ServerNotices::LEVEL));
        const QStringList parts{"Mantenimiento", "Actualizar", "Suspendida", "Aviso"};
        QCOMPARE(layer->childItems().size(), parts.size());
        for (int i = 0; i < parts.size(); ++i) {
            auto* part = dynamic_cast<engine::NodeBase*>(layer->childItems()[i]);
            QVERIFY(part);
            QCOMPARE(part->name(), parts[i]);
            QVERIFY(!layer->childItems()[i]->isVisible());
        }
    }
};

QTEST_MAIN(TestServerNotices)
#include "tst_server_notices.moc"
