#pragma once
// The machine's maintenance time stamp, in the state folder: written by the privileged part alone,
// at its own time whenever an instance of the program reports a maintenance, and read by every
// instance. No caller names the time, so none can set a stamp that keeps the maintenance away.

#include <QString>

namespace lmdaemon {

class MachineStamp {
public:
    explicit MachineStamp(const QString& file);

    // A stamp that anyone but root could have written (an earlier installation let every user
    // rewrite it) proves nothing: it goes, and the next maintenance runs.
    void discardUntrusted() const;
    // Stamps now, in the layout every instance reads, with the machine's regional separators.
    bool write(QString* why) const;

    const QString& file() const { return m_file; }

private:
    QString m_file;
};

}  // namespace lmdaemon
