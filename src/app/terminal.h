#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/screen.h"

namespace vorn {

// Columns and rows of a terminal.
struct TerminalSize {
    int columns = 80;
    int rows = 24;
};

// How a terminal shows the model.
enum class TerminalLayout {
    // The model's rows drawn cell for cell in the rows below the prompt.
    in_place,
    // For a terminal too small for that: the banner's title and counts
    // as one line rewritten in place; the rows below the banner, when
    // there are any at the end, follow it as plain lines.
    one_line,
};

// Renders a Screen on a VT100/ANSI terminal without taking the terminal
// over: the model's row 1 is the row the cursor stands on when the first
// thing is drawn, and every move is relative to it, so what the shell
// showed before stays, scrollback included. Only what changed since the
// last sync is sent.
class Terminal {
public:
    Terminal(int fd, TerminalLayout layout, bool colour, int columns = screen_columns);
    // Collects the bytes in `sink` instead (tests).
    Terminal(std::string& sink, TerminalLayout layout = TerminalLayout::in_place, bool colour = true,
             int columns = screen_columns);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void sync(const Screen& screen);
    // Puts the cursor at the start of the line after the rows drawn so far
    // and makes it visible; nothing at all when nothing was drawn.
    void leave(const Screen& screen);
    // The terminal was used by others meanwhile (the job was stopped and
    // continued, and the shell wrote below the screen): the next sync draws
    // everything again as a new screen from the line the cursor stands on.
    void restart();
    // The terminal has this size now (it was resized during the run): the
    // next sync draws everything again, in place when the screen still
    // fits, else as the one line.
    void resize(TerminalSize size);
    // The same, with the size the terminal itself tells.
    void resize();

private:
    bool may_draw();
    void sync_in_place(const Screen& screen);
    void sync_one_line(const Screen& screen);
    void claim_first_row();
    void move_to(int column, int row);
    void set_attribute(std::uint8_t attr);
    void reset_attribute();
    void put_cell(const Cell& cell);
    void set_cursor_visible(bool visible);
    void send();
    std::string leave_text() const;

    int fd_ = -1;
    std::string* sink_ = nullptr;
    TerminalLayout layout_;
    bool colour_;
    int columns_;
    // While the job runs in the background nothing is sent, so that it
    // does not draw over the shell; brought to the foreground, it draws
    // everything anew from the cursor's line.
    bool paused_ = false;
    std::string out_;

    // In place: the cells as the terminal shows them, the rows claimed
    // below the prompt (0: none yet), the last row holding something.
    CellGrid shown_{};
    int claimed_rows_ = 0;
    int last_drawn_row_ = 0;
    // The terminal's cursor in model coordinates (column 0: unknown) and
    // its current attribute (-1: unknown or reset).
    int column_ = 0;
    int row_ = 0;
    int attr_ = -1;
    bool cursor_visible_ = true;

    // One line: the text last written on it; how many rows below the
    // banner have been written as plain lines.
    std::u32string line_shown_;
    bool line_started_ = false;
};

// True when this descriptor is a terminal that can position its cursor:
// TERM is set and not "dumb".
bool is_screen_terminal(int fd);

// The terminal's size, or the classic 80 x 24 when it does not say.
TerminalSize terminal_size(int fd);

// True unless this terminal belongs to another process group than ours:
// a job in the background must not draw over the shell.
bool in_foreground(int fd);

// True when both descriptors are the same terminal.
bool same_terminal(int fd, int other_fd);

// NO_COLOR set and not empty: draw without colour attributes.
bool colour_wanted();

}  // namespace vorn
