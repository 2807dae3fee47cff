#pragma once
// The program run by the privileged part itself, with no display, while nobody is logged on.

#include <QString>

namespace lmdaemon {

class HeadlessInstance {
public:
    explicit HeadlessInstance(const QString& programFolder);
    ~HeadlessInstance();
    HeadlessInstance(const HeadlessInstance&) = delete;
    HeadlessInstance& operator=(const HeadlessInstance&) = delete;

    void start();
    // The service's stop request: the program ends through its own stop path.
    void stop();
    bool running() const;

private:
    QString m_programFolder;
};

}  // namespace lmdaemon
