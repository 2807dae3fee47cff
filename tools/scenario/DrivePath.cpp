/*
 * Checks that a scenario's path, once its placeholders are expanded, lies on drive C:; otherwise
 * the statement fails at the path's token.
 */
#include "DrivePath.h"

#include "Placeholders.h"

namespace scenario {

bool onSimulatedDrive(const QString& expandedPath) {
    if (expandedPath.startsWith(u'\\')) return true;
    // Only the drive letter and the colon are tested: "c:x" passes, while "D:\x" and "x" fail.
    return expandedPath.size() >= 2 && expandedPath.at(1) == u':' && expandedPath.at(0).toUpper() == u'C';
}

QString drivePath(ArgReader& args, const char* what) {
    const QString path = args.string(what);
    if (!onSimulatedDrive(expandPlaceholders(path)))
        args.failPrevious(QStringLiteral("a path on the simulated drive C: (\"C:\\...\" or \"%APP%\\...\")"));
    return path;
}

}  // namespace scenario
