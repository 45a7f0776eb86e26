/*
 * Finds the placeholders that act as switches in a statement tree and rewrites the tree in place
 * once their values are known. Both entry points use the same walk overloads, which hand a visitor
 * the owning pointer of an expression, so the visitor can swap the node for another. Because
 * children are visited first, a DECODE meets its placeholder already turned into a number, and a
 * single pass both writes the literals and folds.
 */
#include "platform/db/oracle/SwitchSpecialiser.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>

namespace est03::db::oracle {

namespace {

using Visit = std::function<void(ExprPtr&)>;

// Declared ahead because an expression may hold a subquery and a select holds expressions, so the
// two recurse into each other.
void walk(SelectStmt& select, const Visit& visit);

// Every expression under e, children before their parent.
void walk(ExprPtr& e, const Visit& visit)
{
    // Optional slots such as where, having and elseExpr may be empty; testing here spares the
    // callers the check.
    if (!e)
        return;
    for (ExprPtr& a : e->args)
        walk(a, visit);
    walk(e->elseExpr, visit);
    if (e->subquery)
        walk(*e->subquery, visit);
    if (e->over)
        for (ExprPtr& p : e->over->partitionBy)
            walk(p, visit);
    // The visitor may put another node in e and destroy this one, so nothing may use the old node
    // after this call.
    visit(e);
}

void walk(TableRef& t, const Visit& visit)
{
    if (t.subquery)
        walk(*t.subquery, visit);
    for (ExprPtr& on : t.on)
        walk(on, visit);
}

void walk(SelectStmt& select, const Visit& visit)
{
    for (SelectCore& c : select.cores) {
        for (SelectItem& item : c.items)
            walk(item.expr, visit);
        for (TableRef& t : c.from)
            walk(t, visit);
        walk(c.where, visit);
        for (ExprPtr& g : c.groupBy)
            walk(g, visit);
        walk(c.having, visit);
    }
    for (OrderItem& o : select.orderBy)
        walk(o.expr, visit);
}

void walk(Statement& stmt, const Visit& visit)
{
    if (stmt.select)
        walk(*stmt.select, visit);
    walk(stmt.table, visit);
    for (ExprPtr& v : stmt.values)
        walk(v, visit);
    walk(stmt.where, visit);
    walk(stmt.call, visit);
    for (auto& step : stmt.body)
        walk(*step, visit);
}

bool isDecode(const Expr& e)
{
    return e.kind == Expr::Kind::Function && e.parts.size() == 1 && e.parts[0] == "DECODE" && !e.over;
}

bool isNumber(const ExprPtr& e)
{
    return e && e->kind == Expr::Kind::Number;
}

bool isPlaceholder(const ExprPtr& e)
{
    return e && e->kind == Expr::Kind::Placeholder;
}

} // namespace

std::vector<int> SwitchSpecialiser::switches(Statement& stmt)
{
    // Kept in the order the walk first meets them, not by number: a test of ?2 visited before one
    // of ?1 gives {2, 1}.
    std::vector<int> found;
    auto add = [&found](int index) {
        if (std::find(found.begin(), found.end(), index) == found.end())
            found.push_back(index);
    };
    walk(stmt, [&](ExprPtr& e) {
        if (isDecode(*e) && !e->args.empty() && isPlaceholder(e->args[0]))
            add(e->args[0]->index);
        // The number may stand on either side of the equals sign; other comparison operators do
        // not make a switch.
        if (e->kind == Expr::Kind::Binary && e->text == "=" && e->args.size() == 2) {
            if (isPlaceholder(e->args[0]) && isNumber(e->args[1]))
                add(e->args[0]->index);
            if (isNumber(e->args[0]) && isPlaceholder(e->args[1]))
                add(e->args[1]->index);
        }
    });
    return found;
}

void SwitchSpecialiser::specialise(Statement& stmt, const std::vector<std::optional<long long>>& literals)
{
    walk(stmt, [&](ExprPtr& e) {
        // Placeholder i reads literals[i - 1]. One past the end of the list, or whose entry is
        // unset, stays a bound parameter.
        if (e->kind == Expr::Kind::Placeholder && e->index >= 1 && static_cast<size_t>(e->index) <= literals.size()) {
            if (const std::optional<long long>& v = literals[static_cast<size_t>(e->index) - 1]) {
                auto number = std::make_unique<Expr>(Expr::Kind::Number, e->pos);
                number->text = std::to_string(*v);
                e = std::move(number);
            }
            return;
        }
        if (!isDecode(*e) || e->args.size() < 3 || !isNumber(e->args[0]))
            return;
        // DECODE(subject, search, result, ..., [default]): every search a number too, or it stays.
        const size_t pairs = (e->args.size() - 1) / 2;
        // With 4 arguments pairs is (4 - 1) / 2 = 1 and one is left over as the default; with 5 it
        // is 2 and nothing is left.
        for (size_t i = 0; i < pairs; ++i)
            if (!isNumber(e->args[1 + 2 * i]))
                return;
        // A literal's value read in C's notation, whatever the process's locale.
        auto valueOf = [](const std::string& text) {
            double v = 0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            return v;
        };
        // Compared by value rather than by text, so 1 and 1.0 match.
        const double subject = valueOf(e->args[0]->text);
        ExprPtr picked;
        // The first match wins, as the loop ends once picked is set.
        for (size_t i = 0; i < pairs && !picked; ++i)
            if (valueOf(e->args[1 + 2 * i]->text) == subject)
                picked = std::move(e->args[2 + 2 * i]);
        // An even count means a default: DECODE(0, 1, A, B) gives B, while DECODE(0, 1, A) gives
        // NULL.
        if (!picked)
            picked = e->args.size() % 2 == 0 ? std::move(e->args.back()) : std::make_unique<Expr>(Expr::Kind::Null, e->pos);
        // The branch was moved out of the arguments first, so it survives the DECODE that this
        // assignment destroys. An enclosing DECODE visited later sees the result.
        e = std::move(picked);
    });
}

} // namespace est03::db::oracle
