#pragma once

#include <string_view>
#include <vector>

#include "platform/db/oracle/Token.h"

namespace est03::db::oracle {

// Splits a statement into tokens. Comments ("--" to the end of the line and
// "/* */", which is what a switched-off template block becomes) are dropped.
// Unquoted identifiers are upper-cased, as the server folds them.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}
    std::vector<Token> tokenize();   // raises SyntaxError

private:
    char peek(size_t ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0'; }
    void advance(size_t n = 1);
    void skipBlanksAndComments();

    std::string_view m_text;
    size_t m_pos = 0;
    SourcePos m_at;
};

} // namespace est03::db::oracle
