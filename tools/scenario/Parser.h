#pragma once
// Turns scenario text into statements, checking every line before anything runs, so that a line
// the runner cannot understand fails its scenario even when it would run late or never.

#include "Lexer.h"
#include "Statement.h"

#include <optional>
#include <vector>

namespace scenario {

struct Script {
    std::vector<Statement> statements;
    std::optional<ParseError> error;  // the first line that could not be parsed
};

class Parser {
public:
    static Script parse(const QString& text);
    // One statement; throws ParseError.
    static Statement parseStatement(const SourceLine& source);
};

// The statement families, each in its own file; each returns std::nullopt for a verb it does not
// know and throws ParseError for a known verb written wrongly.
std::optional<Statement> parseWorldStatement(const SourceLine& source);
std::optional<Statement> parseActionStatement(const SourceLine& source);
std::optional<Statement> parseExpectation(const SourceLine& source);

}  // namespace scenario
