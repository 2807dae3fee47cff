/*
 * Holds the fixed data of the three update programs: one KindTexts per kind and a program name.
 * Each table is built once, on the first call, and returned by reference. An UpdateKind value
 * outside the switch's cases falls through to the driver entries.
 */
#include "updater/UpdateKind.h"

namespace updater {

// The initialisers follow KindTexts' field order; only the drivers entry sets
// pauseBeforeNoUpdateEntry.
const KindTexts& kindTexts(UpdateKind kind) {
    static const KindTexts software{
        QStringLiteral("UPDSoftwae"),
        QStringLiteral("IsInstalled=0 and Type='Software'"),
        QStringLiteral("Searching for Windows Security Updates ..."),
        QStringLiteral("Lullmeter, Software Wrong Command Line"),
        QStringLiteral("Lullmeter, No New Windows Software Updates"),
        QStringLiteral("Lullmeter, Windows Software Updates Complete"),
        QStringLiteral("Lullmeter, CRITICAL ERROR, FAILED WINDOW SOFTWARE UPDATE"),
        false,
        QStringLiteral("Lullmeter Software Update"),
    };
    static const KindTexts security{
        QStringLiteral("UPDsecurity"),
        QStringLiteral("IsInstalled=0 and IsAssigned=1"),
        QStringLiteral("Searching for Windows Security Updates ..."),
        QStringLiteral("Lullmeter, Security Wrong Command Line"),
        QStringLiteral("Lullmeter, No New Windows Security Updates"),
        QStringLiteral("Lullmeter, Windows Security Update Complete"),
        QStringLiteral("Lullmeter, CRITICAL ERROR, FAILED WINDOWS SECURITY UPDATE"),
        false,
        QStringLiteral("Lullmeter Security Updates"),
    };
    static const KindTexts drivers{
        QStringLiteral("UPDdrivers"),
        QStringLiteral("IsInstalled=0 and Type='Driver'"),
        QStringLiteral("Searching for Windows Driver Updates ..."),
        QStringLiteral("Lullmeter, Drivers Wrong Command Line"),
        QStringLiteral("Lullmeter, No New Windows Driver Updates"),
        QStringLiteral("Lullmeter, Windows Driver Updates Completed"),
        QStringLiteral("Lullmeter, CRITICAL ERROR, FAILED WINDOWS DRIVER UPDATE"),
        true,
        QStringLiteral("Lullmeter Driver Updates"),
    };
    // Drivers breaks out to the return below, which also covers any value the switch does not
    // list.
    switch (kind) {
        case UpdateKind::Software:
            return software;
        case UpdateKind::Security:
            return security;
        case UpdateKind::Drivers:
            break;
    }
    return drivers;
}

// Same shape as kindTexts: Drivers and any unlisted value give the last name.
QString programName(UpdateKind kind) {
    switch (kind) {
        case UpdateKind::Software:
            return QStringLiteral("quennet");
        case UpdateKind::Security:
            return QStringLiteral("sollary");
        case UpdateKind::Drivers:
            break;
    }
    return QStringLiteral("varrick");
}

}  // namespace updater
