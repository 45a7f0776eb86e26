/*
 * Scans SQL text byte by byte into tokens for the parser. tokenize() loops: it skips blanks and
 * comments, notes where the next token starts, picks a branch by its first character and collects
 * the text. Each step forward goes through advance(), so the offset stays in step with the line
 * and column that errors report. The list ends with one token that has a position but no text, and
 * the parser's lookahead depends on it being there.
 */
#include "platform/db/oracle/Lexer.h"

#include "platform/db/oracle/SyntaxError.h"

namespace est03::db::oracle {

namespace {

bool isIdentStart(char c)
{
    // Bytes from 0x80 up count as letters, so a UTF-8 name stays in one piece. The cast matters
    // where plain char is signed, as such bytes would otherwise compare as negative.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void Lexer::advance(size_t n)
{
    // Stops at the end of the text even when n asks for more. Columns count bytes, so a two-byte
    // UTF-8 letter moves the column by two.
    for (size_t i = 0; i < n && m_pos < m_text.size(); ++i) {
        if (m_text[m_pos] == '\n') {
            ++m_at.line;
            m_at.column = 1;
        } else {
            ++m_at.column;
        }
        ++m_pos;
    }
}

void Lexer::skipBlanksAndComments()
{
    while (m_pos < m_text.size()) {
        const char c = peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            advance();
        } else if (c == '-' && peek(1) == '-') {
            while (m_pos < m_text.size() && peek() != '\n')
                advance();
        } else if (c == '/' && peek(1) == '*') {
            // The start is kept because a missing end is noticed only at the end of the text, too
            // late to point at the comment. advance() maintains line and column but not offset, so
            // offset is set by hand.
            SourcePos start = m_at;
            start.offset = m_pos;
            advance(2);
            while (m_pos < m_text.size() && !(peek() == '*' && peek(1) == '/'))
                advance();
            if (m_pos >= m_text.size())
                throw SyntaxError("unterminated comment", start);
            advance(2);
        } else {
            break;
        }
    }
}

std::vector<Token> Lexer::tokenize()
{
    std::vector<Token> tokens;
    while (true) {
        skipBlanksAndComments();
        Token t;
        t.pos = m_at;
        t.pos.offset = m_pos;
        if (m_pos >= m_text.size()) {
            tokens.push_back(t);
            return tokens;
        }
        const char c = peek();
        if (isIdentStart(c)) {
            t.kind = TokenKind::Identifier;
            while (isIdentChar(peek())) {
                const char ch = peek();
                t.text += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
                advance();
            }
        } else if (c == '"') {
            t.kind = TokenKind::QuotedIdentifier;
            advance();
            // Case is kept here, unlike in the unquoted branch above.
            while (m_pos < m_text.size() && peek() != '"') {
                t.text += peek();
                advance();
            }
            if (m_pos >= m_text.size())
                throw SyntaxError("unterminated quoted identifier", t.pos);
            advance();
            if (t.text.empty())
                throw SyntaxError("empty quoted identifier", t.pos);
        } else if (c == '\'') {
            t.kind = TokenKind::String;
            advance();
            while (true) {
                if (m_pos >= m_text.size())
                    throw SyntaxError("unterminated text literal", t.pos);
                if (peek() == '\'') {
                    // A doubled quote stands for one quote inside the literal: 'it''s' gives the
                    // text it's.
                    if (peek(1) == '\'') {
                        t.text += '\'';
                        advance(2);
                        continue;
                    }
                    advance();
                    break;
                }
                t.text += peek();
                advance();
            }
        } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
            t.kind = TokenKind::Number;
            while (isDigit(peek()))
                t.text += peek(), advance();
            // A dot joins the number only with a digit behind it, so ".5" and "1.5" keep theirs,
            // while in "1..5" the number ends at 1.
            if (peek() == '.' && isDigit(peek(1))) {
                t.text += '.', advance();
                while (isDigit(peek()))
                    t.text += peek(), advance();
            } else if (peek() == '.' && !isIdentStart(peek(1)) && peek(1) != '.') {
                advance();   // "1." is the number 1
            }
            // Looks ahead for a digit before taking the letter: "2e-3" becomes 2E-3, while "2e"
            // stops at 2 and is refused below as an invalid number.
            if ((peek() == 'e' || peek() == 'E')
                && (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
                t.text += 'E', advance();
                if (peek() == '+' || peek() == '-')
                    t.text += peek(), advance();
                while (isDigit(peek()))
                    t.text += peek(), advance();
            }
            if (isIdentStart(peek()))
                throw SyntaxError("invalid number '" + t.text + std::string(1, peek()) + "'", t.pos);
        } else if (c == '?') {
            t.kind = TokenKind::Placeholder;
            advance();
            while (isDigit(peek()))
                t.text += peek(), advance();
            if (t.text.empty())
                throw SyntaxError("placeholder without a number", t.pos);
        } else {
            t.kind = TokenKind::Symbol;
            static const char* twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":="};
            const std::string_view rest = m_text.substr(m_pos);
            for (const char* s : twoChar)
                if (rest.substr(0, 2) == s)
                    t.text = s;
            // No two-character symbol matched, so a single character must do. Trying the longer
            // ones first keeps "<=" from splitting into "<" and "=".
            if (t.text.empty()) {
                if (std::string_view("(),.;+-*/=<>%:@").find(c) == std::string_view::npos)
                    throw SyntaxError(std::string("unexpected character '") + c + "'", t.pos);
                t.text = std::string(1, c);
            }
            advance(t.text.size());
        }
        // One past the last character, closing quote included, so the parser can cut source text
        // out between two tokens.
        t.endOffset = m_pos;
        tokens.push_back(std::move(t));
    }
}

} // namespace est03::db::oracle
