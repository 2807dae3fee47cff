/*
 * Matches window titles: a case-insensitive partial match, a case-insensitive whole-title match
 * for the scan window, and a case-sensitive partial match within the title's first 253 characters.
 */
#include "core/WindowTitles.h"

namespace core {

namespace {
const QString kZoneAlarmScanTitle = QStringLiteral("scanning status");
const QString kShutdownDialogTitle = QStringLiteral("Shut Down Windows");
constexpr int kTitleChars = 253;
}  // namespace

bool titleHoldsCaption(const QString& title, const QString& partialWindowCaption) {
    return title.toLower().contains(partialWindowCaption.toLower());
}

bool isZoneAlarmScanTitle(const QString& title) { return title.toLower() == kZoneAlarmScanTitle; }

bool isShutdownDialogTitle(const QString& title) { return title.left(kTitleChars).contains(kShutdownDialogTitle); }

}  // namespace core
