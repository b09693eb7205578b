#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::preview {

struct PreviewOptions {
    std::string input;  // the output file of vorn
    std::string image;  // the PNG to write; from the input's name when not given
    std::string scene;  // when set: write this POV-Ray 3.7 scene instead of rendering
    int width = 640;
    int height = 480;
};

struct ParsedOptions {
    PreviewOptions options;
    bool show_help = false;
    bool show_version = false;
    std::string error;  // for the user; empty when the words make sense
};

ParsedOptions parse_preview_options(const std::vector<std::string>& words);

std::string_view preview_usage();

}  // namespace vorn::preview
