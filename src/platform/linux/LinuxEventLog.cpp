#include "platform/linux/LinuxEventLog.h"

#include <syslog.h>
#include <systemd/sd-journal.h>
#include <QFileInfo>
#include <cstdio>

namespace linuxbackend {

LinuxEventLog::LinuxEventLog(const QString& journalSocket) : m_journalSocket(journalSocket) {}

LinuxEventLog::~LinuxEventLog() {
    if (m_syslogOpen) closelog();
}

int LinuxEventLog::priority(int eventType) {
    switch (eventType) {
        case 1:
            return LOG_ERR;
        case 2:
            return LOG_WARNING;
        default:
            return LOG_INFO;
    }
}

void LinuxEventLog::write(int eventType, int eventId, const QString& message) {
    const QByteArray text = message.toUtf8();
    const int level = priority(eventType);
    if (qEnvironmentVariable("LULLMETER_LOG_STDERR") == QLatin1String("1")) {
        std::fprintf(stderr, "event %d %d: %s\n", eventType, eventId, text.constData());
        std::fflush(stderr);
    }
    // sd_journal_send reports success even when nothing listens, so the socket decides.
    if (QFileInfo::exists(m_journalSocket)) {
        sd_journal_send("MESSAGE=%s", text.constData(), "SYSLOG_IDENTIFIER=Lullmeter", "PRIORITY=%d", level,
                        "LULLMETER_EVENT_TYPE=%d", eventType, "LULLMETER_EVENT_ID=%d", eventId, nullptr);
        return;
    }
    if (!m_syslogOpen) {
        openlog("Lullmeter", LOG_PID, LOG_USER);
        m_syslogOpen = true;
    }
    syslog(level, "%s (event %d, type %d)", text.constData(), eventId, eventType);
}

}  // namespace linuxbackend
