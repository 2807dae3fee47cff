// Scenario files: the runner checks every line before anything runs, so that whatever a file holds
// either parses into statements, each on its own line, or names the first line it cannot parse;
// the lexer's tokens lie within their statement, and a quoted string reads back as written.

#include "FuzzCheck.h"

#include "scenario/Lexer.h"
#include "scenario/Parser.h"

namespace {

QString quoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

void checkTokens(const QList<scenario::Token>& tokens, const QString& text) {
    qsizetype previousColumn = -1;
    for (const scenario::Token& token : tokens) {
        FUZZ_REQUIRE(token.column > previousColumn && token.column < text.size(),
                     fuzz::shown(text) + " at " + QByteArray::number(token.column));
        previousColumn = token.column;
        if (token.kind == scenario::Token::Kind::Word || token.text.contains(u'%')) continue;
        const auto again = scenario::Lexer::tokenize(quoted(token.text), nullptr);
        FUZZ_REQUIRE(again && again->size() == 1 && again->first().kind == scenario::Token::Kind::String &&
                         again->first().text == token.text,
                     fuzz::shown(token.text));
    }
}

void check(const QString& text) {
    const int lineCount = int(text.count(u'\n')) + 1;

    std::optional<scenario::ParseError> lexError;
    const std::vector<scenario::SourceLine> lines = scenario::Lexer::split(text, &lexError);
    for (const scenario::SourceLine& line : lines) {
        checkTokens(line.tokens, line.text);
        for (const scenario::BlockLine& blockLine : line.block)
            FUZZ_REQUIRE(blockLine.line > line.line && blockLine.line <= lineCount, fuzz::shown(blockLine.text));
    }

    const scenario::Script script = scenario::Parser::parse(text);
    if (script.error) {
        FUZZ_REQUIRE(script.statements.empty(), fuzz::shown(script.error->message));
        FUZZ_REQUIRE(script.error->line >= 1 && script.error->line <= lineCount,
                     QByteArray::number(script.error->line) + ": " + fuzz::shown(script.error->message));
        return;
    }
    int previousLine = 0;
    for (const scenario::Statement& statement : script.statements) {
        FUZZ_REQUIRE(statement.line > previousLine && statement.line <= lineCount && statement.run,
                     QByteArray::number(statement.line) + ": " + fuzz::shown(statement.text));
        previousLine = statement.line;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(fuzz::textsOf(data, size).first());
    return 0;
}
