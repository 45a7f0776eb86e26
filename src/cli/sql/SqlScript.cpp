/*
 * Cuts a script into separate statements by reading it line by line and gathering lines until a
 * terminator is met. An open quote or block comment carries over from line to line and holds back
 * both terminators. The two helpers strip outer blanks and recognise PL/SQL blocks, which only a
 * lone "/" may end before the script does.
 */
#include "cli/sql/SqlScript.h"

#include <cctype>

namespace est03::cli {

namespace {

std::string trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

bool startsBlock(const std::string& statement)
{
    // Collects the first word in upper case up to the first blank, so "begin" followed by a line
    // break counts as BEGIN.
    std::string head;
    for (char c : statement) {
        if (std::isspace(static_cast<unsigned char>(c)))
            break;
        head += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return head == "BEGIN" || head == "DECLARE";
}

} // namespace

std::vector<std::string> splitSqlScript(std::string_view script)
{
    std::vector<std::string> out;
    std::string current;
    char quote = 0;
    bool blockComment = false;
    auto finish = [&](bool dropSemicolon) {
        std::string s = trimmed(current);
        // Only one ';' goes: "SELECT 1 ;" becomes "SELECT 1 " and the second trim removes the
        // blank. A block ended by "/" keeps the ';' of its "END;".
        if (dropSemicolon && !s.empty() && s.back() == ';')
            s.pop_back();
        s = trimmed(s);
        if (!s.empty())
            out.push_back(s);
        current.clear();
    };
    size_t pos = 0;
    while (pos <= script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string_view::npos)
            end = script.size();
        const std::string_view line = script.substr(pos, end - pos);
        // At the last line this puts pos past script.size(), which ends the loop; an empty script
        // still gets one pass.
        pos = end + 1;
        if (!quote && !blockComment && trimmed(line) == "/") {
            finish(false);
            continue;
        }
        bool lineComment = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char n = i + 1 < line.size() ? line[i + 1] : '\0';
            if (quote) {
                // A doubled quote needs no special case: in 'it''s' the second quote closes the
                // text and the third reopens it.
                if (c == quote)
                    quote = 0;
            } else if (blockComment) {
                if (c == '*' && n == '/')
                    blockComment = false;
            } else if (lineComment) {
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '/' && n == '*') {
                blockComment = true;
            } else if (c == '-' && n == '-') {
                lineComment = true;
            }
        }
        current.append(line);
        current += '\n';
        const std::string t = trimmed(line);
        if (!quote && !blockComment && !lineComment && !t.empty() && t.back() == ';' && !startsBlock(trimmed(current)))
            finish(true);
    }
    // Text left without a terminator still becomes a statement.
    finish(true);
    return out;
}

} // namespace est03::cli
