// The logged-on user file, written by a program outside the system: the name read from it depends on
// its first line only, and holds no line break.

#include "FuzzCheck.h"

#include "core/FILEIO.h"

#include <QBuffer>

namespace {

QString nameIn(QByteArray content) {
    QBuffer file(&content);
    file.open(QIODevice::ReadOnly);
    return core::loggedUserName(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = nameIn(content);
    FUZZ_REQUIRE(!name.contains(u'\r') && !name.contains(u'\n'), fuzz::shown(name));

    qsizetype lineEnd = 0;
    while (lineEnd < content.size() && content.at(lineEnd) != '\r' && content.at(lineEnd) != '\n') ++lineEnd;
    const QByteArray firstLine = content.left(lineEnd);
    for (const QByteArray& rest : {QByteArray(), QByteArray("\r\n"), QByteArray("\n\"Other\",x\"\r\nmore\r\n")}) {
        const QString other = nameIn(firstLine + rest);
        FUZZ_REQUIRE(other == name, fuzz::shown(name) + " != " + fuzz::shown(other) + " after " + rest.toHex());
    }
    return 0;
}
