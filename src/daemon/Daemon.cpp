/*
 * Builds the service's parts from its options. start() checks the bus, exports the service object
 * with its update installer and takes the bus name. When headless running is asked for, it also
 * lets a session watch start and stop the headless program. All parts live in one heap-held Parts,
 * so lambdas capturing it by reference stay valid for the daemon's life.
 */
#include "daemon/Daemon.h"

#include "daemon/DaemonLog.h"
#include "daemon/HeadlessInstance.h"
#include "daemon/ServiceObject.h"
#include "daemon/SessionWatch.h"
#include "daemon/SweepReports.h"
#include "daemon/UpdateInstaller.h"
#include "platform/linux/LinuxUpdateAgent.h"
#include "platform/linux/Backend.h"
#include "platform/linux/SystemService.h"

#include <QDBusConnectionInterface>

namespace lmdaemon {

namespace {

// An explicit folder wins; otherwise the first entry of STATE_DIRECTORY is used, so
// "/var/lib/a:/var/lib/b" gives "/var/lib/a". If that is unset or empty, the built-in folder is
// used.
QString stateFolderOf(const DaemonOptions& options) {
    if (!options.stateFolder.isEmpty()) return options.stateFolder;
    // systemd names the unit's StateDirectory= here; several are separated by colons.
    const QString fromManager = qEnvironmentVariable("STATE_DIRECTORY").section(u':', 0, 0);
    return fromManager.isEmpty() ? QString(linuxbackend::systemservice::kStateFolder) : fromManager;
}

}  // namespace

struct Daemon::Parts {
    DaemonOptions options;
    QDBusConnection bus;
    QString programFolder;
    QString stateFolder;
    std::unique_ptr<ServiceObject> object;
    std::unique_ptr<SessionWatch> sessions;
    std::unique_ptr<HeadlessInstance> headless;
};

Daemon::Daemon(const DaemonOptions& options)
    : m_parts(std::make_unique<Parts>(Parts{options, options.systemBus.value_or(QDBusConnection::systemBus()),
                                            options.programFolder.isEmpty() ? linuxbackend::executableFolder()
                                                                            : options.programFolder,
                                            stateFolderOf(options), nullptr, nullptr, nullptr})) {}

Daemon::~Daemon() {
    stop();
    // The name goes with the service, also where its connection outlives it (a test's).
    if (m_parts->object) {
        m_parts->bus.unregisterService(QString(linuxbackend::systemservice::kBusName));
        m_parts->bus.unregisterObject(QString(linuxbackend::systemservice::kObjectPath));
    }
}

const QString& Daemon::stateFolder() const { return m_parts->stateFolder; }

bool Daemon::start(QString* why) {
    Parts& p = *m_parts;
    if (!p.bus.isConnected()) {
        if (why) *why = QStringLiteral("the system bus cannot be reached: ") + p.bus.lastError().message();
        return false;
    }
    p.object = std::make_unique<ServiceObject>(p.bus, p.programFolder, p.stateFolder);
    p.object->setUpdateInstaller(
        std::make_unique<UpdateInstaller>(std::make_unique<linuxbackend::LinuxUpdateAgent>(p.bus)));
    if (!p.object->exportOn(why)) return false;
    // The name is taken only after the object is exported, so a caller that finds the name finds
    // the object to answer it.
    if (!p.bus.registerService(QString(linuxbackend::systemservice::kBusName))) {
        if (why) *why = QStringLiteral("the bus name cannot be taken: ") + p.bus.lastError().message();
        return false;
    }
    if (p.options.runHeadless) {
        p.headless = std::make_unique<HeadlessInstance>(p.programFolder);
        // Root's instance would read its own sweeps' reports at its start, where nobody sees them.
        QObject::connect(p.headless.get(), &HeadlessInstance::aboutToLaunch, [&p] { p.object->sweepReports().hold(); });
        p.sessions = std::make_unique<SessionWatch>(p.bus);
        // A graphical session stops the headless program and its absence starts it; this is
        // connected before sessions->start, so the first look's answer is acted on.
        QObject::connect(p.sessions.get(), &SessionWatch::changed, [&p](bool graphical) {
            if (graphical)
                p.headless->stop();
            else
                p.headless->start();
        });
        // The first look tells whether the program runs now.
        p.sessions->start();
    }
    return true;
}

void Daemon::stop() {
    if (m_parts->headless) m_parts->headless->stop();
}

}  // namespace lmdaemon
