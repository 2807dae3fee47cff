#pragma once
// Collects, while it lives, the messages of the logging categories that its rules switch on, each as
// "category: message". Messages may come from any thread.

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

class LogCapture {
public:
    explicit LogCapture(const QString& rules) {
        {
            QMutexLocker lock(&s_mutex);
            s_messages.clear();
        }
        QLoggingCategory::setFilterRules(rules);
        m_previous = qInstallMessageHandler(&LogCapture::collect);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const {
        QMutexLocker lock(&s_mutex);
        return s_messages;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        QMutexLocker lock(&s_mutex);
        s_messages << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    }

    inline static QMutex s_mutex;
    inline static QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
