#include "platform/linux/LinuxSystem.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/PolkitCheck.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QFile>
#include <QLocale>

namespace linuxbackend {

namespace {

// Field 22 of /proc/self/stat, which polkit needs to tell this process from a later one with its id.
quint64 processStartTime() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses; the fields after it start past the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

constexpr int kAuthorizationTimeout_ms = 300000;  // the user may take a while with the password

}  // namespace

LinuxSystem::LinuxSystem(const QDBusConnection& systemBus, const QString& arguments, bool rootIsAdministrator,
                         int startupWindowStyle)
    : m_systemBus(systemBus),
      m_arguments(arguments),
      m_rootIsAdministrator(rootIsAdministrator),
      m_startupWindowStyle(startupWindowStyle) {}

bool LinuxSystem::isAdministrator() {
    if (m_rootIsAdministrator && geteuid() == 0) return true;
    if (m_administratorCheck) return m_administratorCheck();
    const QDBusMessage request = polkit::checkAuthorization(
        QStringLiteral("unix-process"),
        {{QStringLiteral("pid"), uint(getpid())}, {QStringLiteral("start-time"), QVariant::fromValue(processStartTime())}},
        QStringLiteral("org.freedesktop.policykit.exec"), true);
    return polkit::authorized(m_systemBus.call(request, QDBus::Block, kAuthorizationTimeout_ms));
}

QChar LinuxSystem::separatorOf(const QString& format, QChar fallback) {
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // A bidi mark (Arabic dates: "d\u200F/M\u200F/yyyy") or a vowel sign belongs to the text
        // around it, not between the fields.
        const bool partOfText = c.isLetter() || c.isSpace() || c.isMark() || c.category() == QChar::Other_Format;
        if (!quoted && !partOfText) return c;
    }
    return fallback;
}

QChar LinuxSystem::systemDateSeparator() { return separatorOf(QLocale::system().dateFormat(QLocale::ShortFormat), u'/'); }

QChar LinuxSystem::systemTimeSeparator() { return separatorOf(QLocale::system().timeFormat(QLocale::ShortFormat), u':'); }

QChar LinuxSystem::dateSeparator() { return systemDateSeparator(); }

QChar LinuxSystem::timeSeparator() { return systemTimeSeparator(); }

}  // namespace linuxbackend
