#pragma once
// The program run by the privileged part itself, with no display, while nobody is logged on.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <chrono>

namespace lmdaemon {

class HeadlessInstance : public QObject {
    Q_OBJECT
public:
    explicit HeadlessInstance(const QString& programFolder, QObject* parent = nullptr);
    ~HeadlessInstance() override;
    HeadlessInstance(const HeadlessInstance&) = delete;
    HeadlessInstance& operator=(const HeadlessInstance&) = delete;

    // Starts the program unless it runs; until stop(), a program that ends is started again after
    // the restart delay.
    void start();
    // The service's stop request: the program ends through its own stop path (SIGTERM); one that
    // has not ended within the stop wait is killed. Returns when it has ended.
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

    void setRestartDelay(std::chrono::milliseconds delay) { m_restart.setInterval(delay); }
    void setStopWait(std::chrono::milliseconds wait) { m_stopWait = wait; }

Q_SIGNALS:
    // Each time just before the program is started.
    void aboutToLaunch();
    void started(qint64 processId);
    void ended();

private:
    void launch();
    void onEnded();

    QString m_programFolder;
    QProcess m_process;
    QTimer m_restart;
    std::chrono::milliseconds m_stopWait;
    bool m_wanted = false;
};

}  // namespace lmdaemon
