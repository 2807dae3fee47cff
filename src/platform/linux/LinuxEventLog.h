#pragma once
#include "platform/EventLog.h"

namespace linuxbackend {

// Entries go to the journal with the event type and id as fields of their own; without a journal
// (no socket to send to) they go to syslog, and where there is no syslog socket either, to standard
// error as LULLMETER_LOG_STDERR=1 prints them.
class LinuxEventLog : public platform::EventLog {
public:
    explicit LinuxEventLog(const QString& journalSocket = QStringLiteral("/run/systemd/journal/socket"),
                           const QString& syslogSocket = QStringLiteral("/dev/log"));
    ~LinuxEventLog() override;

    void write(int eventType, int eventId, const QString& message) override;

    // Syslog priority of an event type: error 3, warning 4, the rest 6.
    static int priority(int eventType);

private:
    QString m_journalSocket;
    QString m_syslogSocket;
    bool m_syslogOpen = false;
    bool m_toldNoLog = false;
};

}  // namespace linuxbackend
