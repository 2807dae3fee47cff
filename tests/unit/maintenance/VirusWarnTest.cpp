// The infection report's copy of a scanner's raw report: a copy that cannot be made leaves the
// older copy, which is read instead, keeps the raw report, and is logged. A scenario cannot make
// a disk full.

#include "../core/MainWindowFixture.h"
#include "../platform/QStringPrinting.h"

#include "maintenance/Runner.h"
#include "maintenance/VirusWarn.h"
#include "runtime/Registry.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

const QString kRaw = QStringLiteral("c:\\sophos.log");
const QString kCopy = QStringLiteral("c:\\sophosvirus.txt");

// Files of this process may not grow past `bytes` while it lives: their writes fail there, as on
// a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

class VirusWarnTest : public MainWindowFixture {
protected:
    std::unique_ptr<core::MaintenanceRunner> makeMaintenance() override {
        return std::make_unique<maintenance::Runner>();
    }

    void SetUp() override {
        MainWindowFixture::SetUp();
        store::settings().SweepSophos = 1;
    }

    void write(const QString& windowsPath, const QByteArray& content) {
        QFile file(m_machine->hostPath(windowsPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    QByteArray content(const QString& windowsPath) {
        QFile file(m_machine->hostPath(windowsPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& windowsPath) { return QFile::exists(m_machine->hostPath(windowsPath)); }
    QStringList driveFiles() { return QDir(m_machine->driveCRoot()).entryList(QDir::Files, QDir::Name); }

    maintenance::VirusWarn* report() {
        const rt::FormSlot* slot = rt::Registry::instance().form(QStringLiteral("VirusWarn"));
        return slot ? static_cast<maintenance::VirusWarn*>(slot->form()) : nullptr;
    }
};

// A Sophos report larger than the disk has room for, with an infection at its end.
QByteArray hugeReport(qsizetype bytes) {
    QByteArray report;
    while (report.size() < bytes) report += "Scanning c:\\windows\\system32\\some file.dll\r\n";
    return report + ">>> Virus 'New' found in file c:\\new.exe\r\n";
}

TEST_F(VirusWarnTest, CopyThatFailsLeavesTheOlderCopyToBeReadAndKeepsTheRawReport) {
    constexpr rlim_t kDiskRoom = 64 * 1024;
    const QByteArray older = "Sophos\r\n>>> Virus 'Old' found in file c:\\old.exe\r\n";
    for (const bool olderCopy : {true, false}) {
        SCOPED_TRACE(olderCopy ? "older copy" : "no older copy");
        QFile::remove(m_machine->hostPath(kCopy));
        if (olderCopy) write(kCopy, older);
        write(kRaw, hugeReport(4 * kDiskRoom));
        m_machine->trace().clear();
        {
            FileSizeLimit full(kDiskRoom);
            core::maintenanceRunner().loadVirusWarn();
        }

        const QString failure = QStringLiteral(
                                    "log 1 110 \"Lullmeter, Anti-Virus Log c:\\sophos.log could not be "
                                    "copied to c:\\sophosvirus.txt: %1\"")
                                    .arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
        ASSERT_FALSE(trace().isEmpty());
        EXPECT_EQ(trace().first(), failure);
        if (olderCopy) {
            EXPECT_EQ(trace().mid(1),
                      QStringList(QStringLiteral("log 1 110 \">>> Virus 'Old' found in file c:\\old.exe\"")));
            EXPECT_EQ(content(kCopy), older);
            ASSERT_NE(report(), nullptr);
            EXPECT_EQ(report()->GRID1->item(1, 0)->text(), QStringLiteral(" 'Old' "));
        } else {
            EXPECT_EQ(trace().size(), 1);
            EXPECT_EQ(main().Timer13.interval(), 1000);
        }
        // The reading's end, the tick and the unload leave the raw report for the next check.
        m_runtime.advance(1000);
        core::maintenanceRunner().unloadVirusWarn();
        EXPECT_TRUE(exists(kRaw));
        EXPECT_EQ(driveFiles(), olderCopy
                                    ? QStringList({QStringLiteral("sophos.log"), QStringLiteral("sophosvirus.txt")})
                                    : QStringList({QStringLiteral("sophos.log")}));
    }
}

// Once the copy is made, the raw report goes as before.
TEST_F(VirusWarnTest, CopiedRawReportIsDeletedAfterTheReading) {
    write(kCopy, "an older copy, longer than the new one\r\n");
    write(kRaw, ">>> Virus 'New' found in file c:\\new.exe\r\n");
    core::maintenanceRunner().loadVirusWarn();
    EXPECT_EQ(content(kCopy), QByteArray(">>> Virus 'New' found in file c:\\new.exe\r\n"));
    EXPECT_FALSE(exists(kRaw));
    EXPECT_EQ(trace(), QStringList(QStringLiteral("log 1 110 \">>> Virus 'New' found in file c:\\new.exe\"")));
    core::maintenanceRunner().unloadVirusWarn();
    EXPECT_EQ(driveFiles(), QStringList(QStringLiteral("sophosvirus.txt")));
}

// A report of several blocks is copied and read with the program's events running between the
// blocks; a scanner that goes on writing meanwhile adds nothing to this check.
TEST_F(VirusWarnTest, LongReportLetsEventsRunAndIsReadAsFarAsItReached) {
    const QByteArray report = hugeReport(3 << 20);
    write(kRaw, report);
    int pumps = 0;
    m_runtime.onDoEvents = [&] {
        ++pumps;
        for (const QString& path : {kRaw, kCopy}) {
            QFile file(m_machine->hostPath(path));
            if (file.open(QIODevice::Append)) file.write(">>> Virus 'Grown' found in file c:\\grown.exe\r\n");
        }
    };
    core::maintenanceRunner().loadVirusWarn();
    m_runtime.onDoEvents = nullptr;

    EXPECT_GE(pumps, 4);
    EXPECT_EQ(trace(), QStringList(QStringLiteral("log 1 110 \">>> Virus 'New' found in file c:\\new.exe\"")));
    EXPECT_TRUE(content(kCopy).startsWith(report));
    EXPECT_FALSE(exists(kRaw));
}

// The service stops while a long report is copied: the program ends there, the copy made so far
// is dropped, and the raw report, not copied, stays with the older copy for the next start.
TEST_F(VirusWarnTest, ServiceStopDuringTheCopyKeepsTheRawReport) {
    const QByteArray older = ">>> Virus 'Old' found in file c:\\old.exe\r\n";
    write(kCopy, older);
    write(kRaw, hugeReport(3 << 20));
    m_runtime.onDoEvents = [this] {
        m_runtime.onDoEvents = nullptr;
        m_machine->serviceRequest(sim::ServiceRequest::Stop);
    };
    EXPECT_THROW(core::maintenanceRunner().loadVirusWarn(), rt::ProgramEnded);
    EXPECT_TRUE(exists(kRaw));
    EXPECT_EQ(content(kCopy), older);
    EXPECT_EQ(driveFiles(), QStringList({QStringLiteral("sophos.log"), QStringLiteral("sophosvirus.txt")}));
    EXPECT_TRUE(trace().filter(QStringLiteral("log 1 ")).isEmpty());
}

}  // namespace
