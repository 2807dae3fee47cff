/*
 * Joins argv from index 1, decoded from the local encoding, with single blanks; no arguments yield
 * empty text.
 */
#include "app/ArgumentText.h"

#include <QStringList>

namespace app {

QString argumentText(int argc, const char* const* argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}

}  // namespace app
