#pragma once
// The main program and its settings database in a folder of their own, for tests that start it as
// a user would; no stand-in for powercfg, so that the program touches no device of this machine.

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>

namespace hosttest {

inline bool layOutProgramFolder(const QString& folder) {
    const QString built = QStringLiteral(LULLMETER_PROGRAM_FOLDER);
    const QString program = folder + QStringLiteral("/lullmeter");
    if (!QDir().mkpath(folder)) return false;
    if (::link(QFile::encodeName(built + QStringLiteral("/lullmeter")).constData(),
               QFile::encodeName(program).constData()) != 0 &&
        !QFile::copy(built + QStringLiteral("/lullmeter"), program))
        return false;
    return QDir(folder).mkpath(QStringLiteral("bin")) &&
           QFile::copy(built + QStringLiteral("/bin/data.mde"), folder + QStringLiteral("/bin/data.mde"));
}

}  // namespace hosttest
