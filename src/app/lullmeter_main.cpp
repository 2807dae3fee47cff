// The main program. Until the host backend exists it only starts and ends; the behaviour runs on
// the simulated machine (lullmeter-scenario).
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "Lullmeter " << QStringLiteral(LULLMETER_VERSION)
                        << ": the host backend is not built yet; run the scenarios instead.\n";
    return 0;
}
