#pragma once
// The users the host tests act as, beside root: processes started as another user, with that
// user's group alone.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <QProcess>

namespace hosttest {

constexpr uid_t kNobody = 65534;
// A user the system knows, as the bus wants one, who is not root and not nobody.
inline const uid_t kOtherUser = [] {
    const struct passwd* user = ::getpwnam("daemon");
    return user ? user->pw_uid : uid_t(1);
}();

inline void runAs(QProcess& process, uid_t user) {
    process.setChildProcessModifier([user] {
        const gid_t none[] = {user};
        if (::setgroups(1, none) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(127);
    });
}

}  // namespace hosttest
