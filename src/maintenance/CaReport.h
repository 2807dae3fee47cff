#pragma once
// The CA report c:\cavirus.log as the CA sweep writes it from the scanner's console output, block
// by block as the console runner reads it: the text of a block up to its last line break is
// appended as one field in double quotes, followed by CR LF. The rest of the block, a line that a
// read cut, waits for the next block, so that every line reaches the report whole: the infection
// report would miss an infection line cut in two. The empty block that ends the output appends
// what still waits.
//
// A line is kept as far as the infection report looks at it, with its field's quotes: the rest of
// a longer line is dropped, so that output without line breaks waits in little memory.

#include "maintenance/ReportReaders.h"

#include <QByteArray>
#include <QString>

namespace maintenance {

inline constexpr qsizetype kCaReportLineChars = kReportLineBytes - 2;

class CaReportFields {
public:
    // The bytes to append for the block just read (text of the 8-bit code page); empty while the
    // output has brought no line break since the last field.
    QByteArray next(const QString& block);

private:
    QString m_waiting;
    qsizetype m_lineChars = 0;  // of the last line in m_waiting, which no break has ended yet
};

}  // namespace maintenance
