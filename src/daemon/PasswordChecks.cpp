#include "daemon/PasswordChecks.h"

#include "store/PasswordForm.h"

#include <QMetaObject>
#include <QPointer>

namespace lmdaemon {

PasswordChecks::PasswordChecks(QObject* parent) : QObject(parent) {}

PasswordChecks::~PasswordChecks() {
    if (m_worker.joinable()) m_worker.join();
}

bool PasswordChecks::enqueue(const QString& sender, const QString& stored, const QString& typed,
                             std::function<void(bool)> done) {
    if (m_waiting.size() >= kMostWaiting) return false;
    for (const Check& check : m_waiting)
        if (check.sender == sender) return false;
    m_waiting.push_back(Check{sender, stored, typed, std::move(done)});
    if (!m_running) startNext();
    return true;
}

void PasswordChecks::startNext() {
    if (m_worker.joinable()) m_worker.join();
    if (m_waiting.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    const Check& check = m_waiting.front();
    m_worker = std::thread([this, stored = check.stored, typed = check.typed] {
        const bool matches = store::passwordMatches(stored, typed);
        QMetaObject::invokeMethod(this, [this, matches] { finished(matches); }, Qt::QueuedConnection);
    });
}

void PasswordChecks::finished(bool matches) {
    Check check = std::move(m_waiting.front());
    m_waiting.pop_front();
    startNext();
    check.done(matches);
}

}  // namespace lmdaemon
