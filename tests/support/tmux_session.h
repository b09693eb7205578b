#pragma once

// A shell in a detached tmux session of a given size, driven by keys and
// read back with capture-pane: what a person at a real terminal would see,
// scrollback included.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_helpers.h"

namespace vorn::testing {

inline bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes for the shell.
inline std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

inline std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class TmuxSession {
public:
    // An interactive bash with the prompt "$ " in `folder`.
    TmuxSession(int columns, int rows, const std::string& folder) : socket_(socket_dir_.file("tmux.sock")) {
        const std::string shell = "cd " + shell_quoted(folder) +
                                  " && exec env -u NO_COLOR PS1='$ ' TERM=screen bash --norc --noprofile -i";
        tmux("new-session -d -s vorn -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
             shell_quoted(shell));
        tmux("set-option -g history-limit 5000");
        wait_for([](const std::vector<std::string>& screen) { return !screen.empty() && screen[0] == "$"; });
    }
    ~TmuxSession() { tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Typed, then Enter.
    void type_line(const std::string& text) {
        tmux("send-keys -t vorn -l " + shell_quoted(text));
        tmux("send-keys -t vorn Enter");
    }
    void press(const std::string& key) { tmux("send-keys -t vorn " + key); }
    // As a person drags the window's edge: the terminal gets the new size.
    void resize(int columns, int rows) {
        tmux("resize-window -t vorn -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    // The visible rows down to the last that is not blank, trailing
    // blanks cut.
    std::vector<std::string> screen() {
        std::vector<std::string> rows = lines_of(tmux("capture-pane -p -t vorn"));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }
    // The scrollback and the visible rows.
    std::vector<std::string> history() { return lines_of(tmux("capture-pane -p -S - -t vorn")); }
    // The visible rows with their attributes as escape sequences.
    std::vector<std::string> screen_with_attributes() { return lines_of(tmux("capture-pane -p -e -t vorn")); }

    struct Cursor {
        bool visible = false;
        int column = 0;  // from 0
        int row = 0;     // from 0
    };
    Cursor cursor() {
        Cursor c;
        const std::string text = tmux("display-message -p -t vorn '#{cursor_flag} #{cursor_x} #{cursor_y}'");
        int flag = 0;
        if (std::sscanf(text.c_str(), "%d %d %d", &flag, &c.column, &c.row) == 3) c.visible = flag != 0;
        return c;
    }

    // Polls the screen until `done` says so; false after `seconds`.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& done, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::string tmux(const std::string& arguments) {
        return command_output("tmux -S " + shell_quoted(socket_) + " -f /dev/null " + arguments + " 2>/dev/null");
    }

    TempDir socket_dir_;
    std::string socket_;
};

}  // namespace vorn::testing
