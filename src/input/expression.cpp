#include "input/expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/float_chars.h"
#include "base/messages.h"
#include "input/decimal_text.h"
#include "input/line_blank.h"

namespace vorn {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_operator(char c) {
    return c == '+' || c == '-' || c == '/' || c == '^' || c == '*' || c == '%' || c == '=' || c == '(' ||
           c == ')';
}
constexpr bool ends_token(char c) { return is_line_blank(c) || c == '\r' || is_operator(c); }

// Deep enough for any sensible text, shallow enough for any stack.
constexpr int max_levels = 1000;

enum class TokenKind { none, sign, variable, number };

class Evaluator {
public:
    Evaluator(VariableTable& variables, std::string_view text)
        : variables_(variables), pos_(text.data()), end_(text.data() + text.size()) {}

    ExpressionValue run(std::string_view whole) {
        next_token();
        if (token_ == token_end_) expression_error(ExpressionFault::nothing_given, whole);
        if (kind_ == TokenKind::variable) {
            const char* const variable = token_;
            const char* const variable_end = token_end_;
            const char* const after_variable = pos_;
            next_token();
            if (is_op('=')) {
                next_token();
                const double value = sum();
                slot(*variable) = value;
                return {value, true, letter_index(*variable), reads_, loose_ || token_ != end_};
            }
            kind_ = TokenKind::variable;
            op_ = 0;
            token_ = variable;
            token_end_ = variable_end;
            pos_ = after_variable;
        }
        const double value = sum();
        // Every level stops at what it does not take; at the end of the
        // text the token stands at its end.
        return {value, false, -1, reads_, loose_ || token_ != end_};
    }

private:
    // The unread rest of the text, as the messages show it.
    std::string_view rest() const { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }

    void next_token() {
        if (pos_ == end_) {
            set_token(TokenKind::none, 0);
            return;
        }
        while (pos_ != end_ && is_line_blank(*pos_)) ++pos_;  // skipped blanks stay consumed, whatever follows
        if (pos_ == end_) {
            set_token(TokenKind::sign, 0);
            return;
        }
        const char c = *pos_;
        if (is_operator(c)) {
            set_token(TokenKind::sign, 1);
        } else if (is_letter(c) || is_digit(c) || (c == '.' && pos_ + 1 != end_ && is_digit(pos_[1]))) {
            const char* token_end = pos_ + 1;
            while (token_end != end_ && !ends_token(*token_end)) ++token_end;
            set_token(is_letter(c) ? TokenKind::variable : TokenKind::number,
                      static_cast<std::size_t>(token_end - pos_));
        } else {
            set_token(TokenKind::none, 0);
        }
    }

    void set_token(TokenKind kind, std::size_t length) {
        kind_ = kind;
        op_ = kind == TokenKind::sign && length == 1 ? *pos_ : 0;
        token_ = pos_;
        token_end_ = pos_ + length;
        pos_ = token_end_;
    }

    bool is_op(char c) const { return op_ == c; }

    static int letter_index(char letter) {
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        return letter - 'A';
    }
    double& slot(char letter) { return variables_[static_cast<std::size_t>(letter_index(letter))]; }

    // Each "(", sign and "^" opens a level; the rest after it is what an
    // error shows when that is one too many.
    void open_level() {
        if (++depth_ > max_levels) expression_error(ExpressionFault::syntax, rest());
    }
    void close_level() { --depth_; }

    double sum() {
        double value = product();
        while (is_op('+') || is_op('-')) {
            const bool add = is_op('+');
            next_token();
            const double right = product();
            value = add ? value + right : value - right;
        }
        return value;
    }

    double product() {
        const char* const shown = pos_;
        const auto divided_by_zero = [&] {
            expression_error(ExpressionFault::divide_by_zero,
                             std::string_view(shown, static_cast<std::size_t>(end_ - shown)));
        };
        double value = power();
        while (is_op('*') || is_op('/') || is_op('%')) {
            const char op = op_;
            next_token();
            const double right = power();
            if (op == '*') {
                value = value * right;
            } else if (op == '/') {
                if (right == 0.0) divided_by_zero();
                value = value / right;
            } else {
                const double divisor = std::trunc(right);
                if (divisor == 0.0) divided_by_zero();
                // + 0.0: an integer remainder has no negative zero.
                value = std::fmod(std::trunc(value), divisor) + 0.0;
            }
        }
        return value;
    }

    double power() {
        const double base = signed_group();
        if (!is_op('^')) return base;
        open_level();
        next_token();
        const double exponent = power();
        close_level();
        if (exponent == 0.0) return 1.0;
        if (std::isnan(exponent)) return base;
        const double more = std::trunc(exponent - 1.0);
        if (!(more > 0.0)) return base;
        if (more > 32766.0) return std::pow(base, std::trunc(exponent));
        double result = base;
        const int n = static_cast<int>(more);
        for (int i = 0; i < n; ++i) {
            result = result * base;
            // Infinity, zero and NaN stay what they are under every further
            // step but for the sign, which a negative base flips each time.
            if (!std::isfinite(result) || result == 0.0) {
                if (!std::isnan(result) && std::signbit(base) && (n - i - 1) % 2 != 0) result = -result;
                break;
            }
        }
        return result;
    }

    double signed_group() {
        if (!is_op('+') && !is_op('-')) return group();
        const bool negate = is_op('-');
        open_level();
        next_token();
        const double value = group();
        close_level();
        return negate ? -value : value;
    }

    double group() {
        if (!is_op('(')) return atom();
        open_level();
        const std::string_view inside = rest();
        next_token();
        const double value = sum();
        if (!is_op(')')) expression_error(ExpressionFault::unbalanced_parentheses, inside);
        next_token();
        close_level();
        return value;
    }

    double atom() {
        double value = 0.0;
        if (kind_ == TokenKind::variable) {
            reads_ |= std::uint32_t{1} << letter_index(*token_);
            value = slot(*token_);
        } else if (kind_ == TokenKind::number) {
            const char* number_end = nullptr;
            value = read_decimal(token_, token_end_, number_end);
            loose_ = loose_ || number_end != token_end_;
        } else {
            expression_error(ExpressionFault::syntax, rest());
        }
        next_token();
        return value;
    }

    VariableTable& variables_;
    const char* pos_;  // the unread rest is [pos_, end_)
    const char* const end_;
    TokenKind kind_ = TokenKind::none;
    char op_ = 0;  // the operator when the token is one, else 0
    const char* token_ = nullptr;
    const char* token_end_ = nullptr;
    int depth_ = 0;
    std::uint32_t reads_ = 0;
    bool loose_ = false;
};

}  // namespace

namespace {

// Operands, each a number or a variable with at most one sign, joined by
// + - * / and blanks: most fields and sums in a dots file. Valued in one
// pass, each operation in the grammar's order, so that every result is
// the general evaluator's to the bit. False, having changed nothing, for
// any other text and for a division by zero; the general evaluator then
// takes the text (and reports what is wrong with it).
template <bool note_loose>
bool evaluate_flat(const VariableTable& variables, const char* p, const char* const end, ExpressionValue& out) {
    double sum = 0.0;
    char sum_op = 0;  // the + or - before the product being formed, or 0 before the first
    double product = 0.0;
    char product_op = 0;  // the * or / before the next operand, or 0 for a product's first
    std::uint32_t reads = 0;
    bool loose = false;
    for (;;) {
        while (p != end && is_line_blank(*p)) ++p;
        bool negate = false;
        if (p != end && (*p == '-' || *p == '+')) {
            negate = *p == '-';
            ++p;
            while (p != end && is_line_blank(*p)) ++p;
        }
        if (p == end) return false;
        const char c = *p;
        if (!is_letter(c) && !is_digit(c) && !(c == '.' && p + 1 != end && is_digit(p[1]))) return false;
        const char* token_end = p + 1;
        while (token_end != end && !ends_token(*token_end)) ++token_end;
        double operand = 0.0;
        if (is_letter(c)) {
            const int letter = (c >= 'a' ? c - 'a' : c - 'A');
            reads |= std::uint32_t{1} << letter;
            operand = variables[static_cast<std::size_t>(letter)];
        } else {
            const char* number_end = nullptr;
            operand = read_decimal(p, token_end, number_end);
            if constexpr (note_loose) loose = loose || number_end != token_end;
        }
        if (negate) operand = -operand;
        if (product_op == 0) {
            product = operand;
        } else if (product_op == '*') {
            product = product * operand;
        } else {
            if (operand == 0.0) return false;
            product = product / operand;
        }
        p = token_end;
        while (p != end && is_line_blank(*p)) ++p;
        if (p == end || *p == '+' || *p == '-') {
            if (sum_op == 0) {
                sum = product;
            } else {
                sum = sum_op == '+' ? sum + product : sum - product;
            }
            if (p == end) break;
            sum_op = *p;
            product_op = 0;
        } else if (*p == '*' || *p == '/') {
            product_op = *p;
        } else {
            return false;
        }
        ++p;
    }
    out = {sum, false, -1, reads, loose};
    return true;
}

}  // namespace

template <bool note_loose>
ExpressionValue evaluate_expression(VariableTable& variables, std::string_view text) {
    ExpressionValue flat;
    if (evaluate_flat<note_loose>(variables, text.data(), text.data() + text.size(), flat)) return flat;
    // Rare enough to note always.
    Evaluator evaluator(variables, text);
    ExpressionValue value = evaluator.run(text);
    if constexpr (!note_loose) value.loose = false;
    return value;
}

template ExpressionValue evaluate_expression<false>(VariableTable&, std::string_view);
template ExpressionValue evaluate_expression<true>(VariableTable&, std::string_view);

namespace {

// The decimal magnitude of a mantissa text (digits and an optional point):
// where its first non-zero digit stands relative to the point, or
// nothing when every digit is zero. Only for a value out of range.
bool mantissa_magnitude(std::string_view mantissa, std::int64_t& magnitude) {
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return false;
    magnitude = first < point ? static_cast<std::int64_t>(point - first) - 1
                              : -static_cast<std::int64_t>(first - point);
    return true;
}

}  // namespace

namespace decimal_detail {

double read_decimal_general(const char* mantissa_begin, const char* mantissa_end, const char* end, bool negative) {
    // from_chars takes a '-' but refuses a '+'.
    const char* const first = negative ? mantissa_begin - 1 : mantissa_begin;
    double value = 0.0;
    const auto result = decimal_chars(first, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        std::int64_t exponent = 0;
        if (mantissa_end < end) {
            const char* j = mantissa_end + 1;
            const bool exponent_negative = *j == '-';
            if (*j == '+' || *j == '-') ++j;
            for (; j < end; ++j) {
                if (exponent < 1000000000) exponent = exponent * 10 + (*j - '0');
            }
            if (exponent_negative) exponent = -exponent;
        }
        std::int64_t magnitude = 0;
        const bool nonzero = mantissa_magnitude(
            std::string_view(mantissa_begin, static_cast<std::size_t>(mantissa_end - mantissa_begin)), magnitude);
        const bool huge = nonzero && magnitude + exponent >= 0;
        const double size = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -size : size;
    }
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace decimal_detail

double parse_decimal_prefix(std::string_view text, std::size_t& length) {
    const char* end = nullptr;
    const double value = read_decimal(text.data(), text.data() + text.size(), end);
    length = static_cast<std::size_t>(end - text.data());
    return value;
}

}  // namespace vorn
