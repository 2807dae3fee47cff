#include "platform/linux/LinuxEventLog.h"

#include "platform/linux/LinuxLog.h"
#include "platform/linux/PrintableText.h"

#include <syslog.h>
#include <systemd/sd-journal.h>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace linuxbackend {

namespace {

void printEntry(int eventType, int eventId, const QByteArray& line) {
    std::fprintf(stderr, "event %d %d: %s\n", eventType, eventId, line.constData());
    std::fflush(stderr);
}

}  // namespace

LinuxEventLog::LinuxEventLog(const QString& journalSocket, const QString& syslogSocket)
    : m_journalSocket(journalSocket), m_syslogSocket(syslogSocket) {}

LinuxEventLog::~LinuxEventLog() {
    if (m_syslogOpen) closelog();
}

int LinuxEventLog::priority(int eventType) {
    switch (eventType) {
        case platform::EventError:
            return LOG_ERR;
        case platform::EventWarning:
            return LOG_WARNING;
        default:
            return LOG_INFO;
    }
}

void LinuxEventLog::write(int eventType, int eventId, const QString& message) {
    const QByteArray text = message.toUtf8();
    // Entries carry text from outside (a user name, a scanner's report line, a window title). The
    // journal keeps it as a field of its own, unchanged; a line of the terminal or of syslog gets
    // it with its control characters escaped, so a line break cannot forge an entry of its own.
    const QByteArray line = printableText(message).toUtf8();
    const int level = priority(eventType);
    const bool printed = qEnvironmentVariable("LULLMETER_LOG_STDERR") == QLatin1String("1");
    if (printed) printEntry(eventType, eventId, line);
    // sd_journal_send reports success even when nothing listens, so the socket decides.
    if (QFileInfo::exists(m_journalSocket)) {
        const int rc =
            sd_journal_send("MESSAGE=%s", text.constData(), "SYSLOG_IDENTIFIER=Lullmeter", "PRIORITY=%d", level,
                            "LULLMETER_EVENT_TYPE=%d", eventType, "LULLMETER_EVENT_ID=%d", eventId, nullptr);
        if (rc < 0) qCDebug(lcLinux, "the journal did not take event %d: %s", eventId, std::strerror(-rc));
        return;
    }
    // syslog() drops what it cannot hand to a socket: with nobody to take them, the entries would
    // be lost without a word.
    if (!QFileInfo::exists(m_syslogSocket)) {
        if (!m_toldNoLog)
            qCDebug(lcLinux, "no journal at %s and no syslog at %s; events go to standard error",
                    qUtf8Printable(m_journalSocket), qUtf8Printable(m_syslogSocket));
        m_toldNoLog = true;
        if (!printed) printEntry(eventType, eventId, line);
        return;
    }
    if (!m_syslogOpen) {
        qCDebug(lcLinux, "no journal at %s; events go to syslog", qUtf8Printable(m_journalSocket));
        openlog("Lullmeter", LOG_PID, LOG_USER);
        m_syslogOpen = true;
    }
    syslog(level, "%s (event %d, type %d)", line.constData(), eventId, eventType);
}

}  // namespace linuxbackend
