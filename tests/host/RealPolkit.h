#pragma once
// The machine's own polkitd on the private bus, for tests of what polkit really answers. It sees
// only the actions and rules the test gives it: it runs in a mount namespace of its own, where they
// are bound over its folders, so the machine's own are neither read nor changed.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace hosttest {

class RealPolkit {
public:
    // Whether this machine has polkitd and lets root make a mount namespace.
    static bool available();
    // `actions`: one policy file's text; `rules`: one rules file's text (JavaScript).
    RealPolkit(const QByteArray& actions, const QByteArray& rules);
    ~RealPolkit();
    RealPolkit(const RealPolkit&) = delete;
    RealPolkit& operator=(const RealPolkit&) = delete;

    // Whether it holds its name on the private bus, waiting for it a while.
    bool waitUntilReady();
    QString output();

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

}  // namespace hosttest
