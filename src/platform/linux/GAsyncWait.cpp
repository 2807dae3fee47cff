/*
 * Lets a blocking caller wait for one GLib asynchronous call inside a nested Qt event loop. The
 * cancellable, the result and a pointer to the running loop sit in a state shared by the wait and
 * by a heap-held shared pointer given to the callback, so whichever ends last frees it. ready
 * references the result and quits the loop. wait runs the loop until then or the limit, and on
 * timeout cancels and waits once more.
 */
#include "platform/linux/GAsyncWait.h"

#include "platform/linux/FwupdLibrary.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

namespace linuxbackend {

namespace {
// Without Qt's GLib event dispatcher nothing else runs GLib's main context, so the wait does.
constexpr std::chrono::milliseconds kGLibPump{20};
// How long a cancelled call may take to give its answer.
constexpr std::chrono::milliseconds kAsyncCancelGrace{30000};
}  // namespace

// Shared with the callback, which may come after the wait has given up.
struct GAsyncWait::State {
    explicit State(const FwupdLibrary& l) : lib(l), cancellable(l.g_cancellable_new()) {}
    const FwupdLibrary& lib;
    GCancellable* cancellable;
    GAsyncResult* result = nullptr;
    QEventLoop* loop = nullptr;
    ~State() {
        if (result) lib.objectUnref(result);
        lib.objectUnref(cancellable);
    }
};

GAsyncWait::GAsyncWait(const FwupdLibrary& library) : m_state(std::make_shared<State>(library)) {}

GAsyncWait::~GAsyncWait() {
    m_state->loop = nullptr;
    m_state->lib.g_cancellable_cancel(m_state->cancellable);
}

GCancellable* GAsyncWait::cancellable() const { return m_state->cancellable; }

// Each call allocates one holder, which ready deletes, so each value must go to exactly one call
// that will answer.
gpointer GAsyncWait::data() { return new std::shared_ptr<State>(m_state); }

void GAsyncWait::ready(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State>*>(data));
    State& state = **held;
    // The result stays referenced until the state is destroyed, which is why the caller does not
    // release it.
    state.result = static_cast<GAsyncResult*>(state.lib.objectRef(result));
    if (state.loop) state.loop->quit();
}

GAsyncResult* GAsyncWait::wait(std::chrono::milliseconds limit) {
    if (m_state->result) return m_state->result;
    QEventLoop loop;
    m_state->loop = &loop;
    QTimer pump;
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Qt's GLib dispatcher already iterates GLib's default context, so the pump runs only without
    // it.
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
        QObject::connect(&pump, &QTimer::timeout, [] { g_main_context_iteration(nullptr, FALSE); });
        pump.start(kGLibPump);
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(limit);
    loop.exec();
    // On timeout the call is cancelled and gets up to 30 seconds more to deliver its error. A
    // later answer still reaches the shared state but comes too late for this wait.
    if (!m_state->result) {
        m_timedOut = true;
        m_state->lib.g_cancellable_cancel(m_state->cancellable);
        deadline.start(kAsyncCancelGrace);
        loop.exec();
    }
    m_state->loop = nullptr;
    return m_state->result;
}

}  // namespace linuxbackend
