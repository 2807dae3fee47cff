#pragma once
// The block of a `program "PATH":` statement: what the declared outside program does.

#include "Lexer.h"

#include "platform/sim/DeclaredProgram.h"

namespace scenario {

// Throws ParseError.
sim::DeclaredProgram parseProgramBlock(const QString& path, const SourceLine& opener);

// File content lines joined by CR LF, each ending with CR LF.
QByteArray fileBytes(const QStringList& lines);

}  // namespace scenario
