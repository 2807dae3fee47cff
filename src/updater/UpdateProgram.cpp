#include "updater/UpdateProgram.h"

#include "runtime/FormHolder.h"
#include "updater/UPDSoftwae.h"
#include "updater/UPDdrivers.h"
#include "updater/UPDsecurity.h"

#include <memory>
#include <utility>

namespace updater {

namespace {

// The program's one window. A plain pointer, destroyed only by stopUpdateProgram: at the end of
// the process the window stays as it is (as in the main program).
rt::FormHolderBase* g_window = nullptr;

template <typename Window>
void load(UpdateKind kind) {
    auto* holder = new rt::FormHolder<Window>(kindTexts(kind).formName);
    g_window = holder;
    holder->get();
}

}  // namespace

void startUpdateProgram(UpdateKind kind) {
    stopUpdateProgram();
    switch (kind) {
        case UpdateKind::Security:
            load<UPDsecurity>(kind);
            break;
        case UpdateKind::Software:
            load<UPDSoftwae>(kind);
            break;
        case UpdateKind::Drivers:
            load<UPDdrivers>(kind);
            break;
    }
}

void stopUpdateProgram() { delete std::exchange(g_window, nullptr); }

}  // namespace updater
