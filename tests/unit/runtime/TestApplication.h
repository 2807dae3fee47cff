#pragma once
// One QApplication for the tests that need widgets or QTimers, on the offscreen platform when run
// outside ctest. Created on first use and kept for the rest of the process.

#include <QApplication>

inline void ensureTestApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "unit_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals (the SQL connections among them) go before a static would.
    new QApplication(argc, argv);
}
