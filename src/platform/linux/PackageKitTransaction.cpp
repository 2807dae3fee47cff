/*
 * Drives one PackageKit transaction synchronously. It creates the transaction over the bus,
 * subscribes to its Package, ErrorCode and Finished signals, sets the unattended hints and starts
 * the requested method. It then spins a local event loop until Finished arrives or the time limit
 * runs out. The signal handlers write into m_packages, m_error and local flags that run reads
 * after the loop, so every subscription must exist before the method is started.
 */
#include "platform/linux/PackageKitTransaction.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/DBusSignal.h"

#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

namespace linuxbackend {

namespace {

const QString kPackageKitPath = QStringLiteral("/org/freedesktop/PackageKit");
const QString kInterface = QStringLiteral("org.freedesktop.PackageKit");
const QString kTransaction = QStringLiteral("org.freedesktop.PackageKit.Transaction");
constexpr uint kExitSuccess = 1;
// Newer daemons carry an update's severity in the high half of a Package signal's info.
constexpr uint kInfoMask = 0xffff;
// After Cancel the daemon still reports the end of the transaction; it is not waited for longer.
constexpr std::chrono::milliseconds kTransactionCancelGrace{5000};

// Nobody watches the update programs: the daemon must not ask questions and may run the work at
// low priority.
const QStringList kHints{QStringLiteral("background=true"), QStringLiteral("interactive=false")};

QString busError(const QString& what, const QDBusMessage& reply) {
    return QStringLiteral("%1: %2 %3").arg(what, reply.errorName(), reply.errorMessage());
}

}  // namespace

bool PackageKitTransaction::run(const QString& method, const QVariantList& args) {
    // Both are cleared so that one object can run again without carrying the last run's packages
    // or error.
    m_packages.clear();
    m_error.clear();
    const QDBusMessage created =
        callMethod(m_bus, serviceName(), kPackageKitPath, kInterface, QStringLiteral("CreateTransaction"));
    // When the reply carries no object path, path stays empty and creating the transaction counts
    // as failed.
    const QString path = firstValue(created).value<QDBusObjectPath>().path();
    if (path.isEmpty()) {
        m_error = busError(QStringLiteral("CreateTransaction"), created);
        return false;
    }

    QEventLoop loop;
    bool finished = false;
    bool reportedError = false;
    uint exitCode = 0;
    DBusSignal package(m_bus, serviceName(), path, kTransaction, QStringLiteral("Package"), [&](const QDBusMessage& m) {
        const QVariantList a = m.arguments();
        // A signal with fewer than three arguments is ignored; the mask drops the severity bits
        // from the info.
        if (a.size() >= 3) m_packages.push_back(Package{a[0].toUInt() & kInfoMask, a[1].toString(), a[2].toString()});
    });
    DBusSignal error(m_bus, serviceName(), path, kTransaction, QStringLiteral("ErrorCode"), [&](const QDBusMessage& m) {
        const QVariantList a = m.arguments();
        reportedError = true;
        // A later ErrorCode overwrites an earlier message; reportedError makes the run fail
        // whatever the exit code.
        m_error = QStringLiteral("%1 error %2: %3").arg(method, a.value(0).toString(), a.value(1).toString());
    });
    DBusSignal done(m_bus, serviceName(), path, kTransaction, QStringLiteral("Finished"), [&](const QDBusMessage& m) {
        finished = true;
        exitCode = m.arguments().value(0).toUInt();
        loop.quit();
    });
    // Without all three subscriptions the end or an error could go unseen, so the run gives up
    // before the daemon starts any work.
    if (!package.isConnected() || !error.isConnected() || !done.isConnected()) {
        m_error = QStringLiteral("%1: cannot receive the transaction's signals").arg(method);
        return false;
    }
    const QDBusMessage hinted =
        callMethod(m_bus, serviceName(), path, kTransaction, QStringLiteral("SetHints"), {QVariant::fromValue(kHints)});
    if (!succeeded(hinted)) {
        m_error = busError(QStringLiteral("SetHints"), hinted);
        return false;
    }
    const QDBusMessage started = callMethod(m_bus, serviceName(), path, kTransaction, method, args);
    if (!succeeded(started)) {
        m_error = busError(method, started);
        return false;
    }

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The limit counts from the method's start, not from the transaction's creation.
    limit.start(m_limit);
    // Finished may already have arrived while the method call was waited for; then the loop is not
    // entered.
    if (!finished) loop.exec();
    if (!finished) {
        // The Cancel reply is not checked. The grace wait only lets the daemon end the
        // transaction. The run fails even if Finished comes within it, and the timeout message
        // replaces any reported error.
        callMethod(m_bus, serviceName(), path, kTransaction, QStringLiteral("Cancel"));
        limit.start(kTransactionCancelGrace);
        if (!finished) loop.exec();
        m_error = QStringLiteral("%1 did not finish within %2 ms and was cancelled").arg(method).arg(m_limit.count());
        return false;
    }
    // A transaction that reported an error failed, whatever exit code it finishes with.
    if (exitCode != kExitSuccess || reportedError) {
        if (m_error.isEmpty()) m_error = QStringLiteral("%1 ended with exit code %2").arg(method).arg(exitCode);
        return false;
    }
    return true;
}

}  // namespace linuxbackend
