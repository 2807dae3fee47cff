#pragma once
// The machine's privileged part on the system bus, as its clients and its installation name it.
// The program in each graphical session and the program run while nobody is logged on are its
// clients: the settings database, the password check and the installing of updates are its alone.

#include <QDBusConnection>
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace linuxbackend::systemservice {

inline constexpr QLatin1String kBusName{"org.lullmeter.Lullmeter1"};
inline constexpr QLatin1String kObjectPath{"/org/lullmeter/Lullmeter1"};
inline constexpr QLatin1String kInterface{"org.lullmeter.Lullmeter1"};

// polkit actions: resetting the factory settings (an administrator's act), installing updates, and
// sharing the maintenance (stamping the machine's maintenance time, taking the reports of the
// machine's own sweeps); the last two are for the user at the machine, or root.
inline constexpr QLatin1String kAdministerAction{"org.lullmeter.lullmeter1.administer"};
inline constexpr QLatin1String kUpdateAction{"org.lullmeter.lullmeter1.update"};
inline constexpr QLatin1String kMaintenanceAction{"org.lullmeter.lullmeter1.maintenance"};

// Errors the service answers with.
inline constexpr QLatin1String kErrorNotAuthorized{"org.lullmeter.Lullmeter1.Error.NotAuthorized"};
inline constexpr QLatin1String kErrorInvalidArgs{"org.lullmeter.Lullmeter1.Error.InvalidArgs"};
inline constexpr QLatin1String kErrorNoRow{"org.lullmeter.Lullmeter1.Error.NoRow"};
inline constexpr QLatin1String kErrorFailed{"org.lullmeter.Lullmeter1.Error.Failed"};
inline constexpr QLatin1String kErrorBusy{"org.lullmeter.Lullmeter1.Error.Busy"};

// The machine's state, root's alone to write: the settings database (the service's alone), the
// maintenance time stamp (written by the service, read by every instance), the machine's drive C:
// (the installed programs, and the reports of root's own sweeps), the reports of those sweeps that
// wait for the next user, and the service settings.
inline constexpr QLatin1String kStateFolder{"/var/lib/lullmeter"};
inline constexpr QLatin1String kDatabaseFileName{"data.mde"};
inline constexpr QLatin1String kMaintStampFileName{"maint.inf"};
inline constexpr QLatin1String kDriveCFolderName{"drive_c"};
inline constexpr QLatin1String kHeldReportsFolderName{"reports"};
inline constexpr QLatin1String kServiceSettingsFileName{"service.ini"};

// The scanners' raw reports at the root of drive C:, as the infection report reads them. Those of
// the machine's own sweeps (the program run while nobody is logged on) wait for the next user's
// session, which takes them over into its own drive C: at its start and shows them once.
inline const QStringList kSweepReportNames = {QStringLiteral("mcafeevirus.log"), QStringLiteral("sophos.log"),
                                              QStringLiteral("avg.log"), QStringLiteral("cavirus.log")};

// The systemd units: the privileged part (a system unit) and the program in each graphical session
// (a user unit enabled for every user).
inline constexpr QLatin1String kSystemUnit{"lullmeter.service"};
inline constexpr QLatin1String kUserUnit{"lullmeter.service"};
// The privileged part's executable, beside the programs in the program folder.
inline constexpr QLatin1String kDaemonProgram{"lullmeterd"};

// Whether the machine has the service installed: its name is owned or activatable on the system bus.
bool installed(const QDBusConnection& systemBus);

}  // namespace linuxbackend::systemservice
