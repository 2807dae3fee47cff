/*
 * Parses a whole script before anything runs. parse lets the Lexer split the text, then
 * parseStatement turns each line into a Statement. It tries the `at` form first, then the
 * expectation, action and world families, and the first that recognizes the verb wins. Any
 * ParseError stops parsing and empties the statement list, so a script with one bad line runs
 * nothing.
 */
#include "Parser.h"

#include "ArgReader.h"
#include "Executor.h"

namespace scenario {

namespace {

// `at +10m STATEMENT`: the rest of the line is a statement of its own, with this line's block.
Statement parseAt(const SourceLine& source) {
    ArgReader args(source, 1);
    // The delay is written "+10m". Its '+' is stripped and the rest is read again as a one-token
    // line, so the usual duration parsing and its errors apply.
    const QString when = args.word("+DURATION");
    if (!when.startsWith(u'+')) args.failPrevious(QStringLiteral("+DURATION"));
    const SourceLine whenLine{source.line, source.text, {Token{Token::Kind::Word, when.mid(1), 0}}, false, {}};
    const qint64 delay_ms = ArgReader(whenLine).duration_ms("+DURATION");
    if (args.atEnd()) args.fail(QStringLiteral("a statement to schedule"));

    SourceLine inner = source;
    // The scheduled statement's text starts at its first token, and its token columns are shifted
    // by the same amount so they stay relative to that shorter text.
    const qsizetype column = source.tokens[args.position()].column;
    inner.text = source.text.mid(column);
    inner.tokens = source.tokens.mid(args.position());
    for (Token& token : inner.tokens) token.column -= column;
    const Statement scheduled = Parser::parseStatement(inner);

    Statement statement;
    statement.line = source.line;
    statement.text = source.text;
    // Copying usesBlock lets the block check in parseStatement accept an `at` line whose scheduled
    // statement takes a block.
    statement.usesBlock = scheduled.usesBlock;
    statement.run = [delay_ms, scheduled](Executor& executor) { executor.scheduleAt(delay_ms, scheduled); };
    return statement;
}

}  // namespace

Statement Parser::parseStatement(const SourceLine& source) {
    if (source.tokens.isEmpty() || source.tokens.front().kind != Token::Kind::Word)
        throw ParseError{source.line, QStringLiteral("cannot parse \"%1\": expected a verb").arg(source.text)};
    std::optional<Statement> statement;
    if (source.tokens.front().isWord(QLatin1String("at"))) statement = parseAt(source);
    if (!statement) statement = parseExpectation(source);
    if (!statement) statement = parseActionStatement(source);
    if (!statement) statement = parseWorldStatement(source);
    if (!statement)
        throw ParseError{
            source.line,
            QStringLiteral("cannot parse \"%1\": unknown verb \"%2\"").arg(source.text, source.tokens.front().text)};
    // A block must be present exactly when the statement uses one, in both directions.
    if (source.opensBlock != statement->usesBlock)
        throw ParseError{
            source.line,
            QStringLiteral("cannot parse \"%1\": a block only after a `file` or `program` statement ending in \":\"")
                .arg(source.text)};
    statement->line = source.line;
    statement->text = source.text;
    return *statement;
}

Script Parser::parse(const QString& text) {
    Script script;
    const std::vector<SourceLine> lines = Lexer::split(text, &script.error);
    if (script.error) return script;
    try {
        for (const SourceLine& line : lines) script.statements.push_back(parseStatement(line));
    } catch (const ParseError& error) {
        script.error = error;
        script.statements.clear();
    }
    return script;
}

}  // namespace scenario
