// toolkit/linemode/programming.cpp
//
// Programming mode: the symbol table, the lexer, a bottom-up-equivalent parser
// written by hand (precedence climbing with the grammar's rules and messages), the
// code generator and the stack machine.
#include "toolkit/linemode/programming.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "toolkit/core/output.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/linemode/builtins.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace linemode {

// Evaluates one line of programming mode: assignments, expressions, show requests, procedure calls
// and quoted texts. UxTtyEvaluate hands the line to Compiler, whose lexer and recursive parser
// emit a list of instructions, and execute then runs that list on a stack of its own. Results
// leave as messages or as tokens queued for the command reader. Both passes share the one symbol
// table returned here and know a symbol by its index, which is why DestroySymbol blanks an entry
// rather than removing it. install_programming_mode has to run before the first evaluation.
SymbolTable& symbol_table() {
    static SymbolTable t;
    return t;
}

// The fresh table has neither symbols nor the installed mark, so install_programming_mode has to
// run again before the next evaluation.
void reset_programming_mode() { symbol_table() = SymbolTable{}; }

void install_programming_mode() {
    auto& t = symbol_table();
    // UxTtySymInstall does not look for an existing name, so without this mark a second call would
    // add the show keyword again.
    if (t.installed) return;
    t.installed = true;
    (void)UxTtySymInstall("show", "show  item    gives information on that item", kSymKeyword, 0);
    UxBuiltinInstall();
}

namespace {

// Undefined names that the lexer met and entries blanked by DestroySymbol count towards this limit
// too.
constexpr std::size_t kMaxSymbols = 1000;
// emit refuses the instruction that would bring the count to this number, so a line uses at most
// 999 words: a constant (2 words) still fits after 997 words, but not after 998.
constexpr std::size_t kProgramWords = 1000;
constexpr std::size_t kStackEntries = 1000;
// Bounds the recursion of the parser. One pair of parentheses costs two levels, one in unary and
// one in primary, and the innermost operand two more: 74 nested pairs reach 2 * 74 + 2 = 150 and
// pass, 75 are refused.
constexpr int kMaxParserStates = 150;

// Reports a message of programming mode: the first text, a blank and the second.
void report(std::string_view first, std::string_view second) {
    std::string text(first);
    if (!second.empty()) {
        text += ' ';
        text += second;
    }
    // issue flushes the whole queue, so text that was still waiting there goes out together with
    // this message on the error channel.
    issue(toolkit::kChannelError, text + "\n");
}

// Instructions take their operands from the stack, so operands are emitted before the operator: a
// = 2 + 3 becomes push 2, push 3, add, push symbol a, assign, stop.
enum Op : std::int32_t {
    kOpStop = 0, kOpPushConst, kOpPushSym, kOpEval, kOpAssign, kOpAdd, kOpSub, kOpMul, kOpDiv,
    kOpNeg, kOpPow, kOpCallFunc, kOpCallProc, kOpPrint, kOpValueToCommand, kOpTextToCommand,
};

struct Word {
    std::int32_t op = 0;
    std::int32_t operand = 0;  // symbol, argument count or index of a text
    // The constant of kOpPushConst. For the two call instructions it carries the argument count,
    // as operand already holds the symbol there; execute casts it back to an integer.
    double number = 0;
};

enum TokKind { kLexEnd, kLexNumber, kLexSymbol, kLexText, kLexPow, kLexChar };

struct LexToken {
    TokKind kind = kLexEnd;
    double number = 0;
    std::int32_t symbol = -1;
    std::string text;
    char c = 0;
};

// The state of compiling one line; each evaluation makes a new one. tok is the token under
// consideration and pos already stands behind it. Once failed is set, emit adds nothing and the
// parsing routines return early, so the first error ends the line without a test after every
// single call.
struct Compiler {
    std::string_view src;
    std::size_t pos = 0;
    LexToken tok;
    std::vector<Word> program;
    std::vector<std::string> texts;
    bool failed = false;
    // Set when a name could not be installed. It keeps compile from reading the rest of the line,
    // where the same name would be tried and reported again.
    bool table_full = false;
    std::size_t words = 0;  // words used in the program area
    // The number of unary and primary calls open at the moment, checked against kMaxParserStates.
    int depth = 0;

    LexToken lex() {
        LexToken t;
        while (pos < src.size() && (src[pos] == ' ' || src[pos] == '\t')) ++pos;
        // pos is not moved at the end of the line, so further calls keep answering kLexEnd.
        // Whatever follows the first line break outside a quoted text is not compiled.
        if (pos >= src.size() || src[pos] == '\n' || src[pos] == '\r') {
            t.kind = kLexEnd;
            return t;
        }
        const char c = src[pos];
        // A point starts a number only with a digit behind it; otherwise it becomes a plain
        // character. A sign is not part of the number: unary deals with it.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos + 1 < src.size() && std::isdigit(static_cast<unsigned char>(src[pos + 1])))) {
            std::size_t e = pos;
            while (e < src.size() && std::isdigit(static_cast<unsigned char>(src[e]))) ++e;
            if (e < src.size() && src[e] == '.') {
                ++e;
                while (e < src.size() && std::isdigit(static_cast<unsigned char>(src[e]))) ++e;
            }
            // The exponent is tried with a second index and taken only if a digit follows. In 2e+
            // the number ends after the 2, and e is read as a name next.
            if (e < src.size() && (src[e] == 'e' || src[e] == 'E' || src[e] == 'd' || src[e] == 'D')) {
                std::size_t x = e + 1;
                if (x < src.size() && (src[x] == '+' || src[x] == '-')) ++x;
                if (x < src.size() && std::isdigit(static_cast<unsigned char>(src[x]))) {
                    while (x < src.size() && std::isdigit(static_cast<unsigned char>(src[x]))) ++x;
                    e = x;
                }
            }
            std::string number(src.substr(pos, e - pos));
            // strtod does not know the exponent letter d, so 1.5d3 is turned into 1.5e3 and gives
            // 1500.
            for (char& d : number)
                if (d == 'd' || d == 'D') d = 'e';
            t.kind = kLexNumber;
            t.number = std::strtod(number.c_str(), nullptr);
            pos = e;
            return t;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::size_t e = pos;
            while (e < src.size() && (std::isalnum(static_cast<unsigned char>(src[e])) || src[e] == '_')) ++e;
            const std::string name(src.substr(pos, e - pos));
            pos = e;
            std::int32_t n = UxTtySymLookup(name);
            // An unknown name gets an entry at once, so that the token can carry an index and an
            // assignment has something to assign to. The entry stays even if the line is refused
            // later.
            if (n < 0) n = UxTtySymInstall(name, "", kSymUndefined, 0);
            if (n < 0) {
                failed = true;
                table_full = true;
                t.kind = kLexEnd;
                return t;
            }
            t.kind = kLexSymbol;
            t.symbol = n;
            return t;
        }
        if (c == '?') {
            // A question mark is another spelling of the show keyword. The index is used as the
            // lookup gives it, so the keyword has to be in the table.
            ++pos;
            t.kind = kLexSymbol;
            t.symbol = UxTtySymLookup("show");
            return t;
        }
        if (c == '"') {
            const std::size_t close = src.find('"', pos + 1);
            // A text without a closing quote runs to the end of the source; the line break that
            // UxTtyEvaluate appended is then stripped again below.
            const std::size_t end = close == std::string_view::npos ? src.size() : close;
            t.kind = kLexText;
            t.text = std::string(src.substr(pos + 1, end - pos - 1));
            while (!t.text.empty() && (t.text.back() == '\n' || t.text.back() == '\r')) t.text.pop_back();
            pos = close == std::string_view::npos ? end : end + 1;
            return t;
        }
        // Tested before the single characters, or the power operator would be read as two
        // multiplication signs.
        if (c == '*' && pos + 1 < src.size() && src[pos + 1] == '*') {
            pos += 2;
            t.kind = kLexPow;
            return t;
        }
        ++pos;
        t.kind = kLexChar;
        t.c = c;
        return t;
    }

    void advance() { tok = lex(); }
    bool is_char(char c) const { return tok.kind == kLexChar && tok.c == c; }
    std::int32_t sym_kind(const LexToken& t) const {
        return t.kind == kLexSymbol ? symbol_table().symbols[static_cast<std::size_t>(t.symbol)].kind : 0;
    }
    const std::string& sym_name(std::int32_t n) const {
        return symbol_table().symbols[static_cast<std::size_t>(n)].name;
    }

    void emit(std::int32_t op, std::int32_t operand = 0, double number = 0) {
        // Lets callers emit an operator after a failed operand without testing for the failure
        // first.
        if (failed) return;
        // Words in the program area: the instruction and its operands.
        const std::size_t size = (op == kOpCallFunc || op == kOpCallProc)                          ? 3
                                 : (op == kOpPushConst || op == kOpPushSym || op == kOpTextToCommand) ? 2
                                                                                                  : 1;
        // The count is in words, not in entries of program, because one Word stands for an
        // instruction together with its operands. Thus a = 1 takes 2 + 2 + 1 words and the final
        // stop one more.
        if (words + size >= kProgramWords) {
            report("Program too big", "");
            failed = true;
            return;
        }
        words += size;
        program.push_back(Word{op, operand, number});
    }

    void syntax_error() {
        // After a first error nothing more is said, so a failure noticed on several levels of the
        // recursion gives one message.
        if (!failed) report("syntax error", "");
        failed = true;
    }

    // Peeks at the token after the current one without consuming it.
    LexToken peek() {
        // Only the position is put back. A new name met while peeking stays in the symbol table,
        // and reading it again finds that entry instead of adding a second one.
        const std::size_t saved = pos;
        LexToken t = lex();
        pos = saved;
        return t;
    }

    // Expects the name as the current token and leaves the token after the closing parenthesis
    // current. The argument values stay on the run-time stack in the order written; count tells
    // the call how many to take: 0 for f(), 2 for f(1, 2).
    void arguments(std::int32_t symbol, std::int32_t& count) {
        count = 0;
        advance();  // past the name
        if (!is_char('(')) {
            if (!failed) report("Illegal argument in", sym_name(symbol));
            failed = true;
            return;
        }
        advance();
        if (is_char(')')) {
            advance();
            return;
        }
        for (;;) {
            expression();
            if (failed) return;
            ++count;
            if (is_char(',')) {
                advance();
                continue;
            }
            if (is_char(')')) {
                advance();
                return;
            }
            // After an argument only a comma or a closing parenthesis may follow, so f(1 2) ends
            // here.
            report("Illegal argument in", sym_name(symbol));
            failed = true;
            return;
        }
    }

    void primary() {
        if (failed) return;
        if (++depth > kMaxParserStates) {
            report("yacc stack overflow", "");
            failed = true;
            return;
        }
        switch (tok.kind) {
            case kLexNumber:
                emit(kOpPushConst, 0, tok.number);
                advance();
                break;
            case kLexSymbol: {
                const std::int32_t n = tok.symbol;
                const std::int32_t kind = sym_kind(tok);
                if (kind == kSymVariable) {
                    // The variable is read when the line runs, not now, so a statement sees what
                    // an earlier assignment on the same line stored.
                    emit(kOpPushSym, n);
                    emit(kOpEval);
                    advance();
                } else if (kind == kSymConstant) {
                    // A constant's value goes straight into the program; it needs no lookup at run
                    // time.
                    emit(kOpPushConst, 0, symbol_table().symbols[static_cast<std::size_t>(n)].value);
                    advance();
                } else if (kind == kSymFunction) {
                    std::int32_t count = 0;
                    arguments(n, count);
                    emit(kOpCallFunc, n, count);
                } else if (kind == kSymUndefined) {
                    // Only the report that follows names the symbol; syntax_error has to come
                    // first to set failed and give the general message.
                    syntax_error();
                    report(sym_name(n), " is undefined");
                } else {
                    syntax_error();
                }
                break;
            }
            case kLexChar:
                if (tok.c == '(') {
                    advance();
                    expression();
                    if (failed) break;
                    if (!is_char(')')) {
                        syntax_error();
                        break;
                    }
                    advance();
                    break;
                }
                syntax_error();
                break;
            default:
                syntax_error();
                break;
        }
        --depth;
    }

    // power: primary ("**" unary)?  (right-associative, binds tighter than unary)
    void power() {
        primary();
        if (failed) return;
        if (tok.kind == kLexPow) {
            advance();
            // Calling unary for the exponent allows a sign there, as in 2**-1, and groups to the
            // right: 2**3**2 emits 2, 3, 2, power, power, which is 2 to the 9th.
            unary();
            emit(kOpPow);
        }
    }

    void unary() {
        if (failed) return;
        if (++depth > kMaxParserStates) {
            report("yacc stack overflow", "");
            failed = true;
            return;
        }
        if (is_char('-')) {
            advance();
            // The operand is parsed with its power before the negation is emitted, so -2**2
            // negates 4 and gives -4.
            unary();
            emit(kOpNeg);
        } else if (is_char('+')) {
            advance();
            unary();
        } else {
            power();
        }
        --depth;
    }

    void term() {
        unary();
        // Emitting inside the loop groups to the left: 8/4/2 emits 8, 4, divide, 2, divide and
        // gives 1.
        while (!failed && (is_char('*') || is_char('/'))) {
            const char op = tok.c;
            advance();
            unary();
            emit(op == '*' ? kOpMul : kOpDiv);
        }
    }

    void expression() {
        term();
        while (!failed && (is_char('+') || is_char('-'))) {
            const char op = tok.c;
            advance();
            term();
            emit(op == '+' ? kOpAdd : kOpSub);
        }
    }

    // Compiles one statement and stops at the first token that does not belong to it. No separator
    // is needed: in a = 2 a*3 the second statement begins at the second a, which by then counts as
    // a variable, and the line queues 6.
    void statement() {
        if (tok.kind == kLexText) {
            texts.push_back(tok.text);
            emit(kOpTextToCommand, static_cast<std::int32_t>(texts.size() - 1));
            advance();
            return;
        }
        if (tok.kind == kLexSymbol) {
            const std::int32_t n = tok.symbol;
            const std::int32_t kind = sym_kind(tok);
            // A name alone does not tell whether it is assigned to or used, so the token behind it
            // decides.
            const LexToken next = peek();
            const bool assign = next.kind == kLexChar && next.c == '=';
            if (assign) {
                if (kind == kSymConstant || kind == kSymFunction || kind == kSymProcedure || kind == kSymKeyword) {
                    const char* what = kind == kSymConstant   ? " is a constant"
                                       : kind == kSymFunction ? " is a builtin function"
                                       : kind == kSymProcedure ? " is a builtin procedure"
                                                               : "";
                    if (kind == kSymKeyword) syntax_error();
                    else report(sym_name(n), what);
                    failed = true;
                    return;
                }
                advance();  // the name
                advance();  // "="
                // The right side is parsed while the name still has its old kind, so x = x + 1
                // with a new x is refused as undefined.
                expression();
                if (failed) return;
                // The symbol becomes a variable at once.
                symbol_table().symbols[static_cast<std::size_t>(n)].kind = kSymVariable;
                emit(kOpPushSym, n);
                emit(kOpAssign);
                // Assignments cannot be chained: a = b = 3 with a variable b stops at the second
                // equals sign.
                if (is_char('=')) syntax_error();
                return;
            }
            if (kind == kSymKeyword) {
                advance();
                if (tok.kind == kLexEnd) {
                    // Symbol information is issued while compiling, ahead of the line's
                    // instructions, and adds nothing to the program.
                    UxTtySymShow(n);
                    return;
                }
                const LexToken after = peek();
                const bool alone = after.kind == kLexEnd;
                // Decides between information on a symbol and the value of an expression. show x
                // gives the information, show x + 1 with a variable x prints the value; a function
                // or procedure name without an opening parenthesis gives its description.
                if (tok.kind == kLexSymbol && (alone || sym_kind(tok) == kSymUndefined ||
                                               sym_kind(tok) == kSymKeyword ||
                                               ((sym_kind(tok) == kSymFunction || sym_kind(tok) == kSymProcedure) &&
                                                !(after.kind == kLexChar && after.c == '(')))) {
                    UxTtySymShow(tok.symbol);
                    advance();
                    return;
                }
                expression();
                emit(kOpPrint);
                return;
            }
            if (kind == kSymProcedure) {
                std::int32_t count = 0;
                arguments(n, count);
                emit(kOpCallProc, n, count);
                return;
            }
        }
        expression();
        // A bare expression is input for the command being typed, not something to print; printing
        // takes the show keyword.
        emit(kOpValueToCommand);
    }

    bool compile() {
        // Loads the first token; the statements expect tok to be filled.
        advance();
        while (!failed && tok.kind != kLexEnd) statement();
        if (failed) {
            // The rest of the line is read and discarded (its names are installed).
            while (!table_full && tok.kind != kLexEnd) advance();
            return false;
        }
        emit(kOpStop);
        // The stop instruction itself may hit the word limit, so failed is looked at once more.
        return !failed;
    }
};

struct Entry {
    // Tells a reference to a symbol from a plain value. Assignment needs the reference, arithmetic
    // the value that kOpEval puts in its place.
    bool is_symbol = false;
    std::int32_t symbol = -1;
    double value = 0;
};

// Runs the program until the stop or the first error. What earlier instructions did is not taken
// back on an error: assigned values and queued tokens stay.
bool execute(const Compiler& c) {
    std::vector<Entry> stack;
    bool error = false;
    auto overflow = [&]() {
        if (stack.size() >= kStackEntries) {
            report("Stack overflow\n", " Computation is too complex");
            error = true;
            return true;
        }
        return false;
    };
    auto push_value = [&](double v) {
        if (!overflow()) stack.push_back(Entry{false, -1, v});
    };
    auto pop = [&](Entry& e) {
        if (stack.empty()) {
            report("Stack underflow\n", " Computation is too complex");
            error = true;
            return false;
        }
        e = stack.back();
        stack.pop_back();
        return true;
    };
    auto finite_or_error = [&](double v) {
        if (std::isfinite(v)) return true;
        report("Illegal value: the expression value is not a finite number", "");
        error = true;
        return false;
    };
    auto& symbols = symbol_table().symbols;
    for (std::size_t ip = 0; ip < c.program.size() && !error; ++ip) {
        const Word& w = c.program[ip];
        Entry a, b;
        switch (w.op) {
            case kOpStop: return true;
            case kOpPushConst: push_value(w.number); break;
            case kOpPushSym: {
                auto& s = symbols[static_cast<std::size_t>(w.operand)];
                if (s.kind != kSymVariable && s.kind != kSymUndefined) {
                    report(s.name, "is not a variable or undefined");
                    error = true;
                    break;
                }
                if (!overflow()) stack.push_back(Entry{true, w.operand, 0});
                break;
            }
            case kOpEval:
                if (!pop(a)) break;
                if (a.is_symbol) {
                    auto& s = symbols[static_cast<std::size_t>(a.symbol)];
                    if (s.kind == kSymUndefined) {
                        report("Cannot evaluate undefined variable", s.name);
                        error = true;
                        break;
                    }
                    push_value(s.value);
                } else {
                    push_value(a.value);
                }
                break;
            case kOpAssign: {
                // The symbol was pushed after the expression, so it comes off first and the value
                // second.
                if (!pop(a) || !pop(b)) break;
                auto& s = symbols[static_cast<std::size_t>(a.symbol)];
                if (s.kind != kSymVariable && s.kind != kSymUndefined) {
                    report("Assignment to non-variable", s.name);
                    error = true;
                    break;
                }
                if (!finite_or_error(b.value)) break;
                s.value = b.value;
                s.kind = kSymVariable;
                // The assigned value goes back on the stack and is not used again; it disappears
                // with the stack at the end of the line.
                push_value(b.value);
                break;
            }
            case kOpAdd:
            case kOpSub:
            case kOpMul:
            case kOpDiv:
                // The right operand was pushed last and comes off first: for 7 - 2, b is 2 and a
                // is 7. The result is not tested here; a value that is not finite is refused when
                // it is assigned, printed or queued.
                if (!pop(b) || !pop(a)) break;
                push_value(w.op == kOpAdd   ? a.value + b.value
                           : w.op == kOpSub ? a.value - b.value
                           : w.op == kOpMul ? a.value * b.value
                                            : a.value / b.value);
                break;
            case kOpNeg:
                if (!pop(a)) break;
                push_value(-a.value);
                break;
            case kOpPow: {
                if (!pop(b) || !pop(a)) break;
                std::int32_t code = 0;
                const double v = builtin_power(a.value, b.value, code);
                if (code != 0) {
                    report("Illegal argument value:", "exponentiation");
                    error = true;
                    break;
                }
                push_value(v);
                break;
            }
            case kOpCallFunc:
            case kOpCallProc: {
                auto& s = symbols[static_cast<std::size_t>(w.operand)];
                const bool func = w.op == kOpCallFunc;
                if (func ? s.kind != kSymFunction : s.kind != kSymProcedure) {
                    report(s.name, func ? "is not a builtin function" : "is not a builtin procedure");
                    error = true;
                    break;
                }
                const auto count = static_cast<std::int32_t>(w.number);
                // Checked before any argument is taken from the stack, so 99 arguments are the
                // most a call gets.
                if (count > 99) {
                    report(func ? "Too many arguments in function:" : "Too many arguments in procedure:", s.name);
                    error = true;
                    break;
                }
                std::vector<double> args(static_cast<std::size_t>(count));
                // Arguments come off in reverse, so the array is filled from its end: for f(1, 2,
                // 3) the 3 is popped first and goes to args[2].
                for (std::int32_t k = count - 1; k >= 0 && !error; --k) {
                    if (pop(a)) args[static_cast<std::size_t>(k)] = a.value;
                }
                if (error) break;
                std::int32_t code = 0;
                double v = 0;
                // A function returns its value and reports through code; a procedure returns the
                // code itself and, having no value, leaves nothing on the stack.
                if (func) v = s.function(args.data(), count, code);
                else code = s.procedure(args.data(), count);
                if (code != 0) {
                    const char* text = code == 1000   ? "Illegal number of arguments: "
                                       : code == 1001 ? "Illegal argument value:"
                                                      : "Cannot calculate function:";
                    report(text, s.name);
                    error = true;
                    break;
                }
                if (func) push_value(v);
                break;
            }
            case kOpPrint:
                if (!pop(a) || !finite_or_error(a.value)) break;
                issue(toolkit::kChannelInformation, toolkit::format_text("    %.10g\n", a.value));
                break;
            case kOpValueToCommand: {
                if (!pop(a) || !finite_or_error(a.value)) break;
                UxTtyToken t;
                // A whole number within the range becomes an integer token: 6.0 is typed as 6,
                // while 2.5 and 3000000000 become real tokens. The range test also keeps the cast
                // below within what 32 bits hold.
                if (a.value == std::floor(a.value) && a.value >= -2147483647.0 && a.value <= 2147483647.0) {
                    t.kind = kTokInteger;
                    t.int_value = static_cast<std::int32_t>(a.value);
                    t.typed = toolkit::format_text("%d", static_cast<int>(t.int_value));
                } else {
                    t.kind = kTokReal;
                    t.real_value = a.value;
                    // The text has at most ten significant digits; real_value keeps the full
                    // number.
                    t.typed = toolkit::format_text("%.10g", a.value);
                }
                t.value = t.typed;
                queue_token(std::move(t));
                break;
            }
            case kOpTextToCommand:
                queue_text_tokens(c.texts[static_cast<std::size_t>(w.operand)]);
                break;
            default:
                error = true;
                break;
        }
    }
    return !error;
}

}  // namespace
}  // namespace linemode

using linemode::symbol_table;

// Gives a pointer to the table's own entry, not to a copy: writing through it, as DestroySymbol
// does, changes the table. An illegal number is reported and answered with null.
UxTtySymbol* UxTtySymGet(std::int32_t n) {
    auto& t = symbol_table();
    if (n < 0 || static_cast<std::size_t>(n) >= t.symbols.size()) {
        linemode::report("UxTtySymGet called with illegal number: ", std::to_string(n));
        return nullptr;
    }
    return &t.symbols[static_cast<std::size_t>(n)];
}

// Searches from the newest entry back and ignores case, so SHOW finds show, and of two entries
// with one name the later wins. Answers -1 for an unknown name.
std::int32_t UxTtySymLookup(std::string_view name) {
    auto& t = symbol_table();
    for (std::size_t k = t.symbols.size(); k > 0; --k)
        if (toolkit::equal_no_case(t.symbols[k - 1].name, name)) return static_cast<std::int32_t>(k - 1);
    return -1;
}

// Always appends, without looking for the name; callers that want one entry per name look it up
// first. Answers the new index, or -1 with a message when the table is full.
std::int32_t UxTtySymInstall(std::string_view name, std::string_view description, std::int32_t kind,
                             double value) {
    auto& t = symbol_table();
    if (t.symbols.size() >= linemode::kMaxSymbols) {
        linemode::report("Not enough room in symbol table for ", name);
        return -1;
    }
    UxTtySymbol s;
    s.name = std::string(name);
    s.description = std::string(description);
    s.kind = kind;
    s.value = value;
    t.symbols.push_back(std::move(s));
    return static_cast<std::int32_t>(t.symbols.size() - 1);
}

std::int32_t UxTtySymSetVar(std::string_view name, std::string_view description, double value) {
    const std::int32_t n = UxTtySymLookup(name);
    if (n >= 0) {
        auto& s = symbol_table().symbols[static_cast<std::size_t>(n)];
        // Answers 1 when the variable is set, -1 when the name belongs to something other than a
        // variable or an undefined name, and 0 when the table has no room.
        if (s.kind != kSymVariable && s.kind != kSymUndefined) return -1;
        s.kind = kSymVariable;
        s.value = value;
        s.description = std::string(description);
        return 1;
    }
    // Tested here as well, so that a full table is answered with 0 without the message
    // UxTtySymInstall would give.
    if (symbol_table().symbols.size() >= linemode::kMaxSymbols) return 0;
    return UxTtySymInstall(name, description, kSymVariable, value) >= 0 ? 1 : 0;
}

void UxTtySymShow(std::int32_t symbol) {
    const UxTtySymbol* s = UxTtySymGet(symbol);
    if (!s) return;
    std::string line;
    switch (s->kind) {
        case kSymVariable: line = toolkit::format_text("%s = %.10g is a variable", s->name.c_str(), s->value); break;
        case kSymConstant: line = toolkit::format_text("%s = %.10g is a constant", s->name.c_str(), s->value); break;
        case kSymUndefined: line = toolkit::format_text("%s is undefined", s->name.c_str()); break;
        case kSymKeyword:
        case kSymFunction:
        case kSymProcedure: line = s->description; break;
        default:
            linemode::report("UxTtySymShow called with illegal type", "");
            return;
    }
    linemode::issue(toolkit::kChannelInformation, "  " + line + "\n");
}

void UxTtySymList(std::int32_t kind) {
    // Collected before the introduction, because the text for variables depends on whether there
    // are any.
    TextList names;
    for (const auto& s : symbol_table().symbols)
        if (s.kind == kind) names.push_back(s.name);
    auto intro = [](std::string_view text) {
        (void)UxMsgQueueAdd("  ");
        (void)UxMsgQueueAdd(text);
        UxMsgQueueNewline(1);
    };
    switch (kind) {
        case kSymConstant:
            intro("Constants cannot be changed.");
            intro("The following constants are available:");
            break;
        case kSymFunction: intro("The following builtin functions are available:"); break;
        case kSymProcedure: intro("The following builtin procedures are available:"); break;
        case kSymVariable:
            intro("Variables are assigned a value using the syntax:");
            intro("      name = expression");
            intro("The name of a variable must start with a-z or A-Z.  The following");
            intro("letters can be a-z A-Z _ or 0-9.");
            intro(names.empty() ? "No variables have been defined" : "The following variables have been defined:");
            break;
        default: break;
    }
    // The list is only queued; the caller has to issue it.
    UxMsgColumns(names);
}

void DestroySymbol(std::int32_t symbol) {
    UxTtySymbol* s = UxTtySymGet(symbol);
    if (!s) return;
    switch (s->kind) {
        case kSymConstant: linemode::report("Cannot delete symbol for constant", s->name); return;
        case kSymFunction: linemode::report("Cannot delete symbol for builtin function", s->name); return;
        case kSymProcedure: linemode::report("Cannot delete symbol for builtin procedure", s->name); return;
        case kSymKeyword:
        case kSymVariable:
        case kSymUndefined:
            // The entry keeps its place, so the indexes of the other symbols do not shift. With an
            // empty name the lexer no longer finds it, as the names it looks up begin with a
            // letter.
            s->name.clear();
            s->description.clear();
            return;
        default: linemode::report("DestroySymbol called with illegal type", ""); return;
    }
}

// Answers 1 when the line was compiled and run to its stop, else 0. An empty line compiles to the
// stop alone and answers 1.
std::int32_t UxTtyEvaluate(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\r') c = '\n';
    line += '\n';
    linemode::Compiler c;
    // src only views the text, so line has to live as long as the compiler reads from it.
    c.src = line;
    if (!c.compile()) return 0;
    return linemode::execute(c) ? 1 : 0;
}
