/*
 * Breaks scenario text into statements and their tokens. split numbers the raw lines, drops blank
 * and `#` lines and tokenizes the rest with tokenize. When a line's last bare word ends in ':',
 * split gathers the following block lines into that statement without reading them. The statement
 * that owns those lines later passes them through fileContent, or through unindent and split
 * again.
 */
#include "Lexer.h"

#include "Placeholders.h"

namespace scenario {

namespace {

bool isBlockLine(const QString& raw) {
    // Judged on the raw line, so a block ends at the first line that starts otherwise, an empty
    // line included.
    return raw.startsWith(QLatin1String("| ")) || raw == QLatin1String("|") || raw.startsWith(QLatin1String("  "));
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::optional<QList<Token>> Lexer::tokenize(const QString& text, QString* error) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        Token token;
        token.column = i;
        if (text[i] == u'"') {
            token.kind = Token::Kind::String;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == u'"') {
                    // A doubled quote inside a string stands for one quote: "say ""hi""" yields
                    // say "hi".
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        token.text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.text += text[i++];
            }
            if (!closed) {
                if (error) *error = QStringLiteral("a string that is not closed");
                return std::nullopt;
            }
        } else {
            while (i < text.size() && !isBlank(text[i]) && text[i] != u'"') token.text += text[i++];
        }
        // Placeholders are expanded in words and strings alike, after doubled quotes are resolved.
        token.text = expandPlaceholders(token.text);
        tokens << token;
    }
    return tokens;
}

std::vector<SourceLine> Lexer::split(const std::vector<BlockLine>& lines, std::optional<ParseError>* error) {
    std::vector<SourceLine> statements;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString raw = lines[i].text;
        QString text = raw;
        while (!text.isEmpty() && isBlank(text.front())) text.remove(0, 1);
        while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
        if (text.isEmpty() || text.startsWith(u'#')) continue;

        SourceLine statement;
        statement.line = lines[i].line;
        statement.text = text;
        QString message;
        std::optional<QList<Token>> tokens = tokenize(text, &message);
        if (!tokens) {
            *error = ParseError{statement.line, message};
            return {};
        }
        // Only a bare word can open a block, so a quoted "x:" never does. A lone ":" is dropped
        // entirely, so "file a.txt :" and "file a.txt:" give the same tokens.
        if (!tokens->isEmpty() && tokens->back().kind == Token::Kind::Word && tokens->back().text.endsWith(u':')) {
            statement.opensBlock = true;
            tokens->back().text.chop(1);
            if (tokens->back().text.isEmpty()) tokens->removeLast();
            while (i + 1 < lines.size() && isBlockLine(lines[i + 1].text)) {
                statement.block.push_back(lines[++i]);
            }
        }
        statement.tokens = *tokens;
        statements.push_back(std::move(statement));
    }
    return statements;
}

std::vector<SourceLine> Lexer::split(const QString& script, std::optional<ParseError>* error) {
    std::vector<BlockLine> lines;
    int number = 0;
    for (QString line : script.split(u'\n')) {
        // The carriage return is stripped so CRLF scripts lex the same. Lines are numbered from 1.
        if (line.endsWith(u'\r')) line.chop(1);
        lines.push_back(BlockLine{++number, line});
    }
    return split(lines, error);
}

std::optional<QStringList> Lexer::fileContent(const std::vector<BlockLine>& block, std::optional<ParseError>* error) {
    QStringList content;
    for (const BlockLine& line : block) {
        // A lone "|" is an empty content line. Any line not starting "| ", two-blank lines
        // included, is an error at that line.
        if (line.text == QLatin1String("|")) {
            content << QString();
        } else if (line.text.startsWith(QLatin1String("| "))) {
            content << expandPlaceholders(line.text.mid(2));
        } else {
            *error = ParseError{line.line, QStringLiteral("a file content line beginning with \"| \"")};
            return std::nullopt;
        }
    }
    return content;
}

std::vector<BlockLine> Lexer::unindent(const std::vector<BlockLine>& block) {
    std::vector<BlockLine> lines;
    for (const BlockLine& line : block)
        lines.push_back(BlockLine{line.line, line.text.startsWith(QLatin1String("  ")) ? line.text.mid(2) : line.text});
    return lines;
}

}  // namespace scenario
