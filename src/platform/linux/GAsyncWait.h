#pragma once
// Waits for one asynchronous call of the run-time loaded fwupd library while Qt's events and timers
// go on, so the update programs' window repaints and its timer ticks during a long firmware download
// or flash.

#include <QString>
#include <chrono>
#include <memory>

typedef struct _GAsyncResult GAsyncResult;
typedef struct _GCancellable GCancellable;
typedef struct _GObject GObject;
typedef void* gpointer;

namespace linuxbackend {

struct FwupdLibrary;

class GAsyncWait {
public:
    explicit GAsyncWait(const FwupdLibrary& library);
    ~GAsyncWait();
    GAsyncWait(const GAsyncWait&) = delete;
    GAsyncWait& operator=(const GAsyncWait&) = delete;

    // Pass these as the call's cancellable, callback and callback data.
    GCancellable* cancellable() const;
    static void ready(GObject* source, GAsyncResult* result, gpointer data);
    gpointer data();

    // Runs events until the call has answered. After `limit` the call is cancelled and the wait goes
    // on for its answer (an error). nullptr only when the answer never came; otherwise the result,
    // owned by this object, to hand to the call's finish function.
    GAsyncResult* wait(std::chrono::milliseconds limit);
    bool timedOut() const { return m_timedOut; }

private:
    struct State;
    std::shared_ptr<State> m_state;
    bool m_timedOut = false;
};

}  // namespace linuxbackend
