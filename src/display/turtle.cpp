// Turtle drawing strings: pen moves "M x,y" (absolute, or relative when x has a
// sign) drawn as connected lines, and "B" for a move that draws nothing.
#include <cctype>
#include <optional>

#include "display/display.h"

namespace vmf {

namespace {

class TurtleReader {
public:
    explicit TurtleReader(std::string_view text) : text_(text) {}

    // The next character that is not a blank, upper-cased; 0 at the end.
    char peek() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ == text_.size()) return 0;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    }
    char take() {
        const char c = peek();
        if (c) ++pos_;
        return c;
    }
    // An optional sign and 1 to 5 digits, blanks allowed anywhere in between.
    std::optional<int> number() {
        int sign = 1;
        if (peek() == '+' || peek() == '-') sign = take() == '-' ? -1 : 1;
        int value = 0, digits = 0;
        while (peek() >= '0' && peek() <= '9') {
            if (++digits > 5) return std::nullopt;
            value = value * 10 + (take() - '0');
        }
        if (digits == 0) return std::nullopt;
        return sign * value;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

void Display::run_turtle_string(std::string_view turtle) {
    TurtleReader in(turtle);
    bool blind = false;
    // Anything but the moves this program writes ends the string.
    for (char command = in.take(); command; command = in.take()) {
        if (command == 'B') {
            blind = true;
            continue;
        }
        if (command != 'M') return;
        const bool relative = in.peek() == '+' || in.peek() == '-';
        const std::optional<int> x = in.number();
        if (!x || in.take() != ',') return;
        const std::optional<int> y = in.number();
        if (!y) return;
        const int tx = relative ? pen_x_ + *x : *x;
        const int ty = relative ? pen_y_ + *y : *y;
        const Point target{static_cast<float>(tx), static_cast<float>(ty)};
        if (blind) {
            pen_x_ = tx;
            pen_y_ = ty;
        } else {
            draw_line_to(target, foreground_);
        }
        blind = false;
    }
}

}  // namespace vmf
