#include "maintenance/ReportCopy.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace maintenance {

namespace {
// A block small enough that a report of any size is copied in little memory.
constexpr qint64 kCopyBlockBytes = 1 << 20;

// A write cut short (the disk filled up on the way) is taken up again, so that the write that
// fails tells why.
bool writeAll(QSaveFile& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}
}  // namespace

ReportCopyResult copyReport(const QString& rawHost, const QString& copyHost, const std::function<bool()>& between) {
    auto failed = [](const QIODevice& file) { return ReportCopyResult{ReportCopyResult::Failed, file.errorString()}; };
    QFile raw(rawHost);
    if (!raw.open(QIODevice::ReadOnly)) return failed(raw);
    QSaveFile copy(copyHost);
    if (!copy.open(QIODevice::WriteOnly)) return failed(copy);
    QByteArray block(kCopyBlockBytes, Qt::Uninitialized);
    for (qint64 left = raw.size(); left > 0;) {
        const qint64 read = raw.read(block.data(), std::min(left, kCopyBlockBytes));
        if (read < 0) return failed(raw);
        if (read == 0) break;  // the raw report was cut short meanwhile: the copy holds what it had
        if (!writeAll(copy, block.constData(), read)) return failed(copy);
        left -= read;
        if (left > 0 && !between()) return {ReportCopyResult::GivenUp, QString()};
    }
    if (!copy.commit()) return failed(copy);
    return {};
}

}  // namespace maintenance
