#pragma once
#include <functional>
#include "platform/System.h"

#include <QDBusConnection>

namespace linuxbackend {

class LinuxSystem : public platform::System {
public:
    // rootIsAdministrator = false asks polkit even as root (the tests' way to reach the bus).
    LinuxSystem(const QDBusConnection& systemBus, const QString& arguments, bool rootIsAdministrator = true,
                int startupWindowStyle = platform::StyleNormalFocus);

    QString windowsDirectory() override { return QStringLiteral("C:\\WINDOWS"); }
    QString systemDirectory() override { return QStringLiteral("C:\\WINDOWS\\system32"); }
    unsigned lastError() override { return m_lastError; }
    void setLastError(unsigned code) override { m_lastError = code; }
    // Root, or a user polkit lets run programs as root (asking for the password when it must).
    bool isAdministrator() override;
    // Where the machine's privileged part keeps the settings, it decides who is an administrator.
    void setAdministratorCheck(std::function<bool()> check) { m_administratorCheck = std::move(check); }
    QChar dateSeparator() override;
    QChar timeSeparator() override;
    QString commandLineArguments() override { return m_arguments; }
    int startupWindowStyle() override { return m_startupWindowStyle; }

    // The first character of a date or time format that is not part of a field, of quoted text,
    // or of a word (letters with their marks, bidi marks).
    static QChar separatorOf(const QString& format, QChar fallback);
    // The separators of the system's regional settings.
    static QChar systemDateSeparator();
    static QChar systemTimeSeparator();

private:
    QDBusConnection m_systemBus;
    QString m_arguments;
    bool m_rootIsAdministrator;
    int m_startupWindowStyle;
    unsigned m_lastError = 0;
    std::function<bool()> m_administratorCheck;
};

}  // namespace linuxbackend
