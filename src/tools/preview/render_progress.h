#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vorn::preview {

// POV-Ray's own progress ("Rendered 1024 of 76800 pixels (1%)") on one line
// of a terminal, rewritten in place, for a render that takes more than a
// moment; the line is gone again at the end. Off the terminal it shows
// nothing.
class RenderProgress {
public:
    // `fd` is shown on only when it is a terminal.
    explicit RenderProgress(int fd);
    ~RenderProgress();
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    void show(std::string_view status);
    // Removes the line, if one was shown.
    void finish();

private:
    void write(std::string_view text);

    int fd_ = -1;
    int columns_ = 80;
    std::chrono::steady_clock::time_point start_;
    std::string shown_;
};

}  // namespace vorn::preview
