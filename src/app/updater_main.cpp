// One source for the three update programs; UPDATE_KIND selects the kind at compile time.
#include "updater/UpdateKind.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr auto kind = updater::UpdateKind::UPDATE_KIND;
    (void)kind;
    return 0;
}
