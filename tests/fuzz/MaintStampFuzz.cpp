// The maintenance time stamp: a moment written with any regional separators reads back as that
// moment, to the second; whatever else the file holds is read without harm.

#include "FuzzCheck.h"

#include "common/DateText.h"
#include "maintenance/MaintStamp.h"

#include <QBuffer>

#include <ctime>

namespace {

// What a locale's short formats can give as a separator: no letter or digit (those are fields),
// no blank, mark or format character (those belong to the text around a field), no single quote
// (which quotes text in a format), no half of a surrogate pair; and no double quote, which no
// locale uses and which would end the stamp's quoted field.
bool canSeparate(QChar c) {
    return !c.isLetterOrNumber() && !c.isSpace() && !c.isMark() && c.category() != QChar::Other_Format &&
           !c.isSurrogate() && c != u'\'' && c != u'"';
}

QDateTime read(QByteArray content, QChar dateSeparator, QChar timeSeparator) {
    QBuffer file(&content);
    file.open(QIODevice::ReadOnly);
    return maintenance::readStamp(file, dateSeparator, timeSeparator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Local time with summer time, whatever zone the machine is in: its changes skip and repeat hours.
    static const bool zoneSet = [] {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        return true;
    }();
    (void)zoneSet;

    fuzz::FuzzInput input(data, size);
    const QChar dateSeparator(char16_t(input.number(0, 0xffff)));
    const QChar timeSeparator(char16_t(input.number(0, 0xffff)));
    const int year = input.number(1, 9999);
    const int month = input.number(1, 12);
    const QDate date(year, month, input.number(1, QDate(year, month, 1).daysInMonth()));
    const QTime time(input.number(0, 23), input.number(0, 59), input.number(0, 59));

    // A clock never shows a time that a change to summer time skips.
    const QDateTime moment(date, time);
    if (canSeparate(dateSeparator) && canSeparate(timeSeparator) && moment.time() == time) {
        const QString line = common::maintStampLine(moment, dateSeparator, timeSeparator);
        const QDateTime back = read(line.toUtf8(), dateSeparator, timeSeparator);
        // Local date and time as written: the file holds no offset, so the clock's face is the moment.
        FUZZ_REQUIRE(back.date() == date && back.time() == time,
                     fuzz::shown(line) + " -> " + back.toString(Qt::ISODate).toUtf8());
    }

    // Any other content: read without harm; what it gives is a whole second of a real day.
    const QDateTime other = read(input.rest(), dateSeparator, timeSeparator);
    FUZZ_REQUIRE(!other.isValid() || other.time().msec() == 0, other.toString(Qt::ISODateWithMs).toUtf8());
    return 0;
}
