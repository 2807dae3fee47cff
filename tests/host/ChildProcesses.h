#pragma once
// The running children of a process, from /proc: whether lullmeterd runs the program headless.

#include <QDir>
#include <QFile>
#include <QList>

namespace hosttest {

inline QList<qint64> childrenOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A child that has ended and waits to be reaped is no running program.
        if (fields.size() > 1 && fields[1].toLongLong() == parent && fields[0] != "Z") children << pid;
    }
    return children;
}

}  // namespace hosttest
