#pragma once

#include <cstddef>
#include <string>

namespace est03::db::oracle {

enum class TokenKind {
    End,
    Identifier,        // unquoted; text upper-cased
    QuotedIdentifier,  // "..." ; text as written, without the quotes
    String,            // '...' ; text with doubled quotes undone
    Number,
    Placeholder,       // ?N ; text is N
    Symbol,            // punctuation and operators: ( ) , . ; + - * / || = <> != ^= < > <= >=
};

struct SourcePos {
    int line = 1;
    int column = 1;
    size_t offset = 0;
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    SourcePos pos;
    size_t endOffset = 0;   // one past the token's last character

    bool is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool isSymbol(const char* t) const { return is(TokenKind::Symbol, t); }
    bool isKeyword(const char* k) const { return is(TokenKind::Identifier, k); }
};

} // namespace est03::db::oracle
