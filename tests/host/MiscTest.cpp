/*
 * Host tests for the Linux backend: the processor counter fed from stat text, the event log's
 * priorities and its fallback from journal to syslog to standard error, escaping of control
 * characters, mapping of C: paths to host folders, the settings database's shown name, date and
 * time separators, and the tray. Most tests build one object directly and point it at temporary
 * files or at sockets that do not exist. Captured standard error comes from standardErrorOf, which
 * swaps descriptor 2 for a file while a callback runs. Tests that set LULLMETER_LOG_STDERR unset
 * it again, since the environment is shared by every later test in the process.
 */
#include "LogCapture.h"
#include "platform/linux/Backend.h"
#include "platform/linux/LinuxEventLog.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcessorCounter.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/LinuxTray.h"
#include "platform/linux/PrintableText.h"
#include "runtime/Menu.h"
#include "store/StoreConnection.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace linuxbackend;

namespace {

// Only processor 0 is accepted: the same path with Processor(1) makes addCounter return 0.
const QString kCounterPath = QStringLiteral("\\Processor(0)\\% Processor Time");

TEST(ProcessorCounter, ReadsTheRealFirstProcessorBetweenZeroAndHundred) {
    LinuxProcessorCounter cpu;
    const qint64 query = cpu.openQuery();
    const qint64 counter = cpu.addCounter(query, kCounterPath);
    ASSERT_NE(counter, 0);
    EXPECT_EQ(cpu.addCounter(query, QStringLiteral("\\Processor(1)\\% Processor Time")), 0);
    ASSERT_TRUE(cpu.collect(query));
    // The first collect has no earlier sample, so the value stays 0; the spin loop lets ticks pass
    // before the second sample.
    EXPECT_EQ(cpu.value(counter), 0.0) << "one collect has nothing to compare with";
    // volatile keeps the loop from being optimised away, so it really uses processor time.
    volatile double spin = 0;
    for (int i = 0; i < 20000000; ++i) spin = spin + i;
    ASSERT_TRUE(cpu.collect(query));
    EXPECT_GE(cpu.value(counter), 0.0);
    EXPECT_LE(cpu.value(counter), 100.0);
}

// Worked case for cpu0: the deltas are user 30, system 10, idle 50, iowait 0, irq 5 and softirq 5,
// 100 ticks in all, of which 30+10+5+5 = 50 are busy, hence 50%; the changes on the cpu and cpu1
// lines are ignored.
TEST(ProcessorCounter, BusyShareBetweenTwoCollectsOfCpu0Only) {
    QTemporaryDir dir;
    const QString stat = dir.filePath(QStringLiteral("stat"));
    auto write = [&](const char* text) {
        QFile f(stat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    LinuxProcessorCounter cpu(stat);
    const qint64 counter = cpu.addCounter(cpu.openQuery(), kCounterPath);
    // user nice system idle iowait irq softirq steal; idle and iowait are not busy.
    write("cpu  900 0 0 900 0 0 0 0\ncpu0 100 0 100 700 100 0 0 0\ncpu1 5 0 0 5 0 0 0 0\n");
    ASSERT_TRUE(cpu.collect(1));
    write("cpu  900 0 0 900 0 0 0 0\ncpu0 130 0 110 750 100 5 5 0\ncpu1 500 0 0 5 0 0 0 0\n");
    ASSERT_TRUE(cpu.collect(1));
    EXPECT_DOUBLE_EQ(cpu.value(counter), 50.0);  // 50 busy of 100 ticks
    // A file with only the aggregate line makes collect fail, and reading handle 0, the value
    // addCounter gives for a refused path, yields 0.
    write("cpu  1 2 3 4\n");
    EXPECT_FALSE(cpu.collect(1)) << "no cpu0 line";
    EXPECT_EQ(cpu.value(0), 0.0);
}

TEST(EventLog, PrioritiesAndTheSyslogFallbackWithoutAJournal) {
    // Type 1 maps to syslog error (3), 2 to warning (4), and 0, 4 or anything else to info (6);
    // the writes below have no expectation and must only cope with the missing journal, including
    // empty text.
    EXPECT_EQ(LinuxEventLog::priority(1), 3);
    EXPECT_EQ(LinuxEventLog::priority(2), 4);
    EXPECT_EQ(LinuxEventLog::priority(0), 6);
    EXPECT_EQ(LinuxEventLog::priority(4), 6);
    LinuxEventLog log(QStringLiteral("/nonexistent/journal/socket"));
    log.write(1, 104, QStringLiteral("Lullmeter host test: syslog fallback"));
    log.write(4, 105, QString());
}

// What `write` prints on standard error.
QString standardErrorOf(const std::function<void()>& write) {
    QTemporaryDir dir;
    const QString captured = dir.filePath(QStringLiteral("stderr"));
    // Flushing first keeps earlier buffered output out of the capture.
    std::fflush(stderr);
    // The original descriptor is kept so dup2 can put it back once the callback has written.
    const int saved = ::dup(STDERR_FILENO);
    // The returned marker text matches no expected value, so a failed redirection fails the
    // calling test.
    if (!std::freopen(qPrintable(captured), "w", stderr)) return QStringLiteral("(standard error not captured)");
    write();
    // Flushed again so the callback's output is in the file before standard error is restored and
    // the file is read.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile file(captured);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Where nothing would read them (no journal, no syslog socket), the entries go to standard error as
// the terminal shows them, once each also when they are printed there anyway.
TEST(EventLog, WithNeitherJournalNorSyslogTheEntriesGoToStandardError) {
    QTemporaryDir dir;
    const QString syslogSocket = dir.filePath(QStringLiteral("log"));
    // An empty file named log stands where a syslog socket is looked for; the nolog path does not
    // exist.
    QFile present(syslogSocket);
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    // A machine's real syslog may take the third case's entry.
    const QString text = QStringLiteral("Lullmeter host test: an entry where nothing may read it");
    // Entries on standard error take the form "event <type> <id>: <text>" plus a newline.
    const QString entry = QStringLiteral("event 1 110: ") + text + u'\n';
    // With no syslog the entry is shown once whether or not printing is requested; with syslog
    // present it is shown only when requested, never twice.
    const struct {
        QString syslog;
        bool printed;
        QString shown;
    } cases[] = {
        {dir.filePath(QStringLiteral("nolog")), false, entry},
        {dir.filePath(QStringLiteral("nolog")), true, entry},
        {syslogSocket, false, QString()},
        {syslogSocket, true, entry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syslog.toStdString() + (c.printed ? " printed" : ""));
        // Set only for printed cases and unset after each, so every case starts without it.
        if (c.printed) qputenv("LULLMETER_LOG_STDERR", "1");
        LinuxEventLog log(QStringLiteral("/nonexistent/journal/socket"), c.syslog);
        EXPECT_EQ(standardErrorOf([&] { log.write(1, 110, text); }), c.shown);
        qunsetenv("LULLMETER_LOG_STDERR");
    }
}

// Printable text, backslashes and accented letters included, stays as it is; CR, LF and tab become
// \r, \n and \t; other controls such as ESC, DEL, 0x85 and NUL become \x with two lowercase hex
// digits.
TEST(EventLog, ControlCharactersOfTextFromOutsideAreEscaped) {
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("Lullmeter, PC Left logged in by ADMIN"),
         QStringLiteral("Lullmeter, PC Left logged in by ADMIN")},
        {QStringLiteral("c:\\sophos.log \u00e9t\u00e9"), QStringLiteral("c:\\sophos.log \u00e9t\u00e9")},
        {QStringLiteral("a\r\nb\tc"), QStringLiteral("a\\r\\nb\\tc")},
        {QStringLiteral("\x1b[2J\x7f") + QChar(0x85) + QChar(0), QStringLiteral("\\x1b[2J\\x7f\\x85\\x00")},
    };
    for (const auto& c : cases) EXPECT_EQ(printableText(c.text), c.shown);
}

// The embedded line break is escaped, so the forged "event 0 105" text stays inside one line and
// only the real terminating newline remains.
TEST(EventLog, ALineBreakInAnEntryForgesNoSecondLineOnTheTerminal) {
    qputenv("LULLMETER_LOG_STDERR", "1");
    const QString shown = standardErrorOf([] {
        LinuxEventLog(QStringLiteral("/nonexistent/journal/socket"))
            .write(1, 110,
                   QStringLiteral("Lullmeter, PC Left logged in by eve\nevent 0 105: Lullmeter Service Started"));
    });
    qunsetenv("LULLMETER_LOG_STDERR");
    EXPECT_EQ(
        shown,
        QStringLiteral("event 1 110: Lullmeter, PC Left logged in by eve\\nevent 0 105: Lullmeter Service Started\n"));
}

// The C: prefix and the program folder are matched without regard to case, and each component is
// resolved to the case that exists on disk; LullmeterX does not match the program folder, so it
// falls back to the drive folder.
TEST(Files, DriveCAndTheProgramFolderMapWithoutRegardToCase) {
    QTemporaryDir program;
    QTemporaryDir drive;
    QDir(drive.path()).mkpath(QStringLiteral("Windows/Temp"));
    QDir(program.path()).mkpath(QStringLiteral("bin"));
    LinuxFiles files(program.path(), drive.path());
    EXPECT_EQ(files.programFolder(), QStringLiteral("C:\\Program Files\\Lullmeter"));
    EXPECT_EQ(files.hostPath(QStringLiteral("c:\\WINDOWS\\temp\\x.log")),
              drive.path() + QStringLiteral("/Windows/Temp/x.log"));
    EXPECT_EQ(files.hostPath(QStringLiteral("C:\\program files\\LULLMETER\\BIN\\data.mde")),
              program.path() + QStringLiteral("/bin/data.mde"));
    EXPECT_EQ(files.hostPath(QStringLiteral("C:\\Program Files\\Lullmeter")), program.path());
    EXPECT_EQ(files.hostPath(QStringLiteral("C:\\Program Files\\LullmeterX\\a")),
              drive.path() + QStringLiteral("/Program Files/LullmeterX/a"));
}

// The entries that name the settings database name its host file beside the program's own words,
// the machine's where the privileged part keeps the settings.
TEST(Files, MessagesNameTheSettingsDatabaseWhereItReallyIs) {
    // Both rounds share the same folders: kept by the service the file is state/data.mde,
    // otherwise program/bin/data.mde, always shown after the program's own C: name in parentheses.
    QTemporaryDir program;
    QTemporaryDir state;
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "kept by the service" : "the program folder's");
        Options options;
        options.programFolder = program.path();
        options.stateFolder = state.path();
        // A connection name that was never opened gives a disconnected bus, so no real bus is
        // used.
        options.systemBus = QDBusConnection(QStringLiteral("none"));
        options.sessionBus = QDBusConnection(QStringLiteral("none"));
        options.xDisplay = QStringLiteral(":4711");
        options.systemMode = service;
        options.settingsService = service;
        const std::unique_ptr<Backend> backend = createBackend(options);
        // databaseFile reads the installed platform; it is reset at the end of each round because
        // the backend is destroyed there.
        platform::install(&backend->platform());
        EXPECT_EQ(store::StoreConnection::databaseFile(),
                  QStringLiteral("C:\\Program Files\\Lullmeter\\bin\\data.mde (%1)")
                      .arg(service ? state.filePath(QStringLiteral("data.mde"))
                                   : program.filePath(QStringLiteral("bin/data.mde"))));
        platform::install(nullptr);
    }
}

TEST(System, SeparatorsAndFixedDirectories) {
    // The separator is the first character in the format that is neither a field letter, a space,
    // quoted text, a bidi mark nor a vowel sign; when there is none, the given default is
    // returned.
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("dd.MM.yyyy"), u'/'), u'.');
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("M/d/yy"), u'-'), u'/');
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("HH 'h' mm"), u':'), u':');
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("HH'.'mm"), u':'), u':') << "quoted text is not a separator";
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("d\u200F/M\u200F/yyyy"), u'-'), u'/') << "a bidi mark";
    EXPECT_EQ(LinuxSystem::separatorOf(QStringLiteral("AP \u0928\u093F h:mm"), u'.'), u':') << "a vowel sign";
    // The second argument comes back verbatim, spaces included, as the command-line text.
    LinuxSystem system(QDBusConnection(QStringLiteral("none")), QStringLiteral(" -Tyvorne "));
    EXPECT_EQ(system.systemDirectory(), QStringLiteral("C:\\WINDOWS\\system32"));
    EXPECT_EQ(system.commandLineArguments(), QStringLiteral(" -Tyvorne "));
    system.setLastError(5);
    EXPECT_EQ(system.lastError(), 5u);
}

TEST(Backend, EveryFacilityIsInstalledAndFailsSoftlyWithoutDisplayOrBus) {
    QTemporaryDir program;
    Options options;
    options.programFolder = program.path();
    options.systemBus = QDBusConnection(QStringLiteral("none"));
    options.sessionBus = QDBusConnection(QStringLiteral("none"));
    options.xDisplay = QStringLiteral(":4711");
    options.arguments = QStringLiteral("x");
    const std::unique_ptr<Backend> backend = createBackend(options);
    platform::Platform& p = backend->platform();
    // Every facility is built even without display or bus; the calls below must fail with false, 0
    // or empty results rather than crash.
    for (const void* facility :
         {(const void*)p.power, (const void*)p.eventLog, (const void*)p.service, (const void*)p.serviceManager,
          (const void*)p.processes, (const void*)p.files, (const void*)p.desktop, (const void*)p.input,
          (const void*)p.cpu, (const void*)p.screenSaver, (const void*)p.tray, (const void*)p.updates,
          (const void*)p.system})
        EXPECT_NE(facility, nullptr);
    // Without a drive folder in the options, C: maps to drive_c under the program folder.
    EXPECT_EQ(p.files->hostPath(QStringLiteral("C:\\a.txt")), program.path() + QStringLiteral("/drive_c/a.txt"));
    EXPECT_TRUE(p.desktop->topLevelWindows().empty());
    EXPECT_EQ(p.desktop->desktopWindow(), 0);
    QPoint pos;
    EXPECT_FALSE(p.input->pointerPos(pos));
    EXPECT_EQ(p.input->asyncKeyState(platform::kVirtualKeySpace), 0);
    EXPECT_FALSE(p.screenSaver->setActive(false));
    EXPECT_FALSE(p.power->hibernateAllowed());
    EXPECT_FALSE(p.power->setSuspendState(true));
    EXPECT_EQ(p.serviceManager->status(QString(), QStringLiteral("Lullmeter")), 0);
    EXPECT_EQ(p.updates->createSession(), nullptr);
    // Administrator may be reported only when the effective user is root.
    EXPECT_FALSE(p.system->isAdministrator() && ::geteuid() != 0);
    // The offscreen platform has no notification area.
    EXPECT_FALSE(p.tray->add(platform::TrayPicture::Normal, QStringLiteral("tip")));
    EXPECT_FALSE(p.tray->modify(platform::TrayPicture::EnergySave, QStringLiteral("tip")));
    EXPECT_FALSE(p.tray->remove());
}

// Three failed adds produce a single debug message, so the missing notification area is reported
// once per tray.
TEST(Tray, WithoutANotificationAreaTheDebugLogSaysSoOnce) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no notification area";
    LogCapture log(QStringLiteral("lullmeter.platform.linux.debug=true"));
    LinuxTray tray;
    for (int check = 0; check < 3; ++check)
        EXPECT_FALSE(tray.add(platform::TrayPicture::Normal, QStringLiteral("tip")));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("lullmeter.platform.linux: no notification area on this "
                                                         "desktop: the tray icon and its menu are not shown")});
}

TEST(Tray, ButtonCodesAndPictures) {
    // Trigger and Context each get their own code, and any other activation reason gives 0.
    EXPECT_EQ(LinuxTray::mouseMessage(QSystemTrayIcon::Trigger), 513);
    EXPECT_EQ(LinuxTray::mouseMessage(QSystemTrayIcon::Context), 516);
    EXPECT_EQ(LinuxTray::mouseMessage(QSystemTrayIcon::MiddleClick), 0);
    // Each picture is rendered at 32 by 32 and its centre pixel checked: the normal picture is
    // more green than red, the energy-save one more red than blue.
    const QImage normal = LinuxTray::pictureIcon(platform::TrayPicture::Normal).pixmap(32, 32).toImage();
    const QImage saving = LinuxTray::pictureIcon(platform::TrayPicture::EnergySave).pixmap(32, 32).toImage();
    EXPECT_GT(normal.pixelColor(16, 16).green(), normal.pixelColor(16, 16).red());
    EXPECT_GT(saving.pixelColor(16, 16).red(), saving.pixelColor(16, 16).blue());
}

}  // namespace
