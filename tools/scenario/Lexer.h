#pragma once
// Splits scenario text into statements: comment lines, blank lines, block openers (a statement
// ending in ':') with their block lines, and each statement's tokens (bare words and quoted strings
// with doubled quotes).

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace scenario {

struct Token {
    enum class Kind { Word, String };
    Kind kind = Kind::Word;
    QString text;
    qsizetype column = 0;  // where the token starts in its statement's text

    bool isWord(QLatin1String word) const { return kind == Kind::Word && text == word; }
};

struct BlockLine {
    int line = 0;
    QString text;  // as written, with its leading "| " or two blanks
};

struct SourceLine {
    int line = 0;
    QString text;         // leading blanks removed, the block's ':' still there
    QList<Token> tokens;  // without the block's ':'
    bool opensBlock = false;
    std::vector<BlockLine> block;
};

struct ParseError {
    int line = 0;
    QString message;
};

class Lexer {
public:
    // Tokens of one statement; std::nullopt with *error set when a string is not closed.
    static std::optional<QList<Token>> tokenize(const QString& text, QString* error);

    // The statements of a script (or of a block's lines with their two leading blanks removed).
    static std::vector<SourceLine> split(const std::vector<BlockLine>& lines, std::optional<ParseError>* error);
    static std::vector<SourceLine> split(const QString& script, std::optional<ParseError>* error);

    // The content lines of a file block ("| text", or "|" alone for an empty line).
    static std::optional<QStringList> fileContent(const std::vector<BlockLine>& block,
                                                  std::optional<ParseError>* error);
    // The lines of a program block with their two leading blanks removed.
    static std::vector<BlockLine> unindent(const std::vector<BlockLine>& block);
};

}  // namespace scenario
