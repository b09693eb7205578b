#include "input/expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "run/messages.h"

namespace vorn {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_operator(char c) {
    return c == '+' || c == '-' || c == '/' || c == '^' || c == '*' || c == '%' || c == '=' || c == '(' ||
           c == ')';
}
constexpr bool ends_token(char c) { return is_blank(c) || c == '\r' || is_operator(c); }

// Deep enough for any sensible text, shallow enough for any stack.
constexpr int max_levels = 1000;

enum class TokenKind { no_token, operator_token, variable_token, number_token };

class Evaluator {
public:
    Evaluator(VariableTable& variables, std::string_view text) : variables_(variables), rest_(text) {}

    ExpressionValue run(std::string_view whole) {
        next_token();
        if (token_.empty()) expression_error(2, whole);
        if (kind_ == TokenKind::variable_token) {
            const std::string_view variable = token_;
            const std::string_view after_variable = rest_;
            next_token();
            if (is_op('=')) {
                next_token();
                const double value = sum();
                slot(variable) = value;
                return {value, true};
            }
            kind_ = TokenKind::variable_token;
            token_ = variable;
            rest_ = after_variable;
        }
        return {sum(), false};
    }

private:
    void next_token() {
        if (rest_.empty()) {
            set_token(TokenKind::no_token, 0);
            return;
        }
        std::size_t i = 0;
        while (i < rest_.size() && is_blank(rest_[i])) ++i;
        rest_.remove_prefix(i);  // skipped blanks stay consumed, whatever follows
        if (rest_.empty()) {
            set_token(TokenKind::operator_token, 0);
            return;
        }
        const char c = rest_[0];
        if (is_operator(c)) {
            set_token(TokenKind::operator_token, 1);
        } else if (is_letter(c) || is_digit(c) || (c == '.' && rest_.size() > 1 && is_digit(rest_[1]))) {
            std::size_t end = 1;
            while (end < rest_.size() && !ends_token(rest_[end])) ++end;
            set_token(is_letter(c) ? TokenKind::variable_token : TokenKind::number_token, end);
        } else {
            set_token(TokenKind::no_token, 0);
        }
    }

    void set_token(TokenKind kind, std::size_t length) {
        kind_ = kind;
        token_ = rest_.substr(0, length);
        rest_.remove_prefix(length);
    }

    bool is_op(char c) const { return kind_ == TokenKind::operator_token && token_.size() == 1 && token_[0] == c; }

    double& slot(std::string_view variable) {
        char letter = variable[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        return variables_[static_cast<std::size_t>(letter - 'A')];
    }

    // Each "(", sign and "^" opens a level; the rest after it is what an
    // error shows when that is one too many.
    void open_level() {
        if (++depth_ > max_levels) expression_error(0, rest_);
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
        const std::string_view shown = rest_;
        double value = power();
        while (is_op('*') || is_op('/') || is_op('%')) {
            const char op = token_[0];
            next_token();
            const double right = power();
            if (op == '*') {
                value = value * right;
            } else if (op == '/') {
                if (right == 0.0) expression_error(3, shown);
                value = value / right;
            } else {
                const double divisor = std::trunc(right);
                if (divisor == 0.0) expression_error(3, shown);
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
        for (int i = 0, n = static_cast<int>(more); i < n; ++i) result = result * base;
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
        const std::string_view inside = rest_;
        next_token();
        const double value = sum();
        if (!is_op(')')) expression_error(1, inside);
        next_token();
        close_level();
        return value;
    }

    double atom() {
        double value = 0.0;
        if (kind_ == TokenKind::variable_token) {
            value = slot(token_);
        } else if (kind_ == TokenKind::number_token) {
            std::size_t used = 0;
            value = parse_decimal_prefix(token_, used);
        } else {
            expression_error(0, rest_);
        }
        next_token();
        return value;
    }

    VariableTable& variables_;
    std::string_view rest_;
    TokenKind kind_ = TokenKind::no_token;
    std::string_view token_;
    int depth_ = 0;
};

}  // namespace

ExpressionValue evaluate_expression(VariableTable& variables, std::string_view text) {
    Evaluator evaluator(variables, text);
    return evaluator.run(text);
}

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

double parse_decimal_prefix(std::string_view text, std::size_t& length) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa_begin = i;
    while (i < n && is_digit(text[i])) ++i;
    std::size_t digits = i - mantissa_begin;
    if (i < n && text[i] == '.') {
        const std::size_t fraction_begin = ++i;
        while (i < n && is_digit(text[i])) ++i;
        digits += i - fraction_begin;
    }
    if (digits == 0) {
        length = 0;
        return 0.0;
    }
    const std::size_t mantissa_end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    length = i;
    // from_chars takes a '-' but refuses a '+'.
    const char* first = text.data() + (negative ? mantissa_begin - 1 : mantissa_begin);
    double value = 0.0;
    const auto result = std::from_chars(first, text.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        std::int64_t exponent = 0;
        if (mantissa_end < i) {
            std::size_t j = mantissa_end + 1;
            const bool exponent_negative = text[j] == '-';
            if (text[j] == '+' || text[j] == '-') ++j;
            for (; j < i; ++j) {
                if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - '0');
            }
            if (exponent_negative) exponent = -exponent;
        }
        std::int64_t magnitude = 0;
        const bool nonzero = mantissa_magnitude(text.substr(mantissa_begin, mantissa_end - mantissa_begin), magnitude);
        const bool huge = nonzero && magnitude + exponent >= 0;
        const double size = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -size : size;
    }
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace vorn
