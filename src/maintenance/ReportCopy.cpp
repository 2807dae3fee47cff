#include "maintenance/ReportCopy.h"

#include "platform/OwnFiles.h"

#include <QFile>
#include <algorithm>

namespace maintenance {

namespace {
// A block small enough that a report of any size is copied in little memory.
constexpr qint64 kCopyBlockBytes = 1 << 20;

}  // namespace

ReportCopyResult copyReport(const QString& rawHost, const QString& copyHost, const std::function<bool()>& between) {
    auto failed = [](const QString& why) { return ReportCopyResult{ReportCopyResult::Failed, why}; };
    // Only a report of this user's or of root's is read: a link or another user's file at its name
    // would make the copy, and the window, show what somebody chose.
    QFile raw;
    QString why;
    if (!platform::openOwnFile(raw, rawHost, &why)) return failed(why);
    platform::FileReplacement copy(copyHost);
    if (!copy.open()) return failed(copy.errorString());
    QByteArray block(kCopyBlockBytes, Qt::Uninitialized);
    for (qint64 left = raw.size(); left > 0;) {
        const qint64 read = raw.read(block.data(), std::min(left, kCopyBlockBytes));
        if (read < 0) return failed(raw.errorString());
        if (read == 0) break;  // the raw report was cut short meanwhile: the copy holds what it had
        if (!copy.write(block.constData(), read)) return failed(copy.errorString());
        left -= read;
        if (left > 0 && !between()) return {ReportCopyResult::GivenUp, QString()};
    }
    if (!copy.commit()) return failed(copy.errorString());
    return {};
}

}  // namespace maintenance
