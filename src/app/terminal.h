#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/screen.h"

namespace vorn {

// Renders a Screen on a VT100/ANSI terminal: only what changed since the
// last sync is sent, so a repaint costs little.
class Terminal {
public:
    // A real terminal on this file descriptor. The terminal is taken to show
    // `screen` as it stands, so nothing is sent until the model changes.
    Terminal(int fd, const Screen& screen);
    // Collects the escape sequences in `sink` instead (tests).
    Terminal(std::string& sink, const Screen& screen);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void sync(const Screen& screen);
    void write_raw(std::string_view bytes);

private:
    void move_to(int column, int row);
    void set_attribute(std::uint8_t attr);
    void send();

    int fd_ = -1;
    std::string* sink_ = nullptr;
    std::string out_;
    CellGrid shown_{};
    std::uint64_t shown_clears_ = 0;
    int shown_column_ = 1;
    int shown_row_ = 1;
    bool shown_cursor_visible_ = true;
    // Where the terminal's cursor is (0: unknown) and its current
    // attribute (-1: unknown or reset).
    int column_ = 0;
    int row_ = 0;
    int attr_ = -1;
};

// True when this descriptor is a terminal that can position its cursor:
// TERM is set and not "dumb".
bool is_screen_terminal(int fd);

}  // namespace vorn
