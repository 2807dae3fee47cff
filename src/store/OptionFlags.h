#pragma once
// The maintenance options: one flag each, 1 = on. Settings holds the live flags; a window that
// edits them keeps a working copy of this type. Their stored layout is OptionColumns.h's.

#include <QtGlobal>

namespace store {

struct OptionFlags {
    qint16 UpdateSecurity = 0;
    qint16 UpdateSoftware = 0;
    qint16 UpdateDrivers = 0;
    qint16 MaintCleanup = 0;
    qint16 MaintDefrag = 0;
    qint16 MaintTuneup = 0;
    qint16 SweepDefender = 0;
    // The anti-virus group: at most one of these six is 1.
    qint16 SweepSophos = 0;
    qint16 SweepMcAfee = 0;
    qint16 SweepNorton = 0;
    qint16 SweepAvg = 0;
    qint16 SweepCa = 0;
    qint16 SweepZoneAlarm = 0;
    qint16 ReplaceShutdownDialog = 0;

    // Turns the six flags of the anti-virus group off, before one of them is turned on.
    void clearAntiVirus();

    bool operator==(const OptionFlags&) const = default;
};

}  // namespace store
