#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

// Every fixed message the program writes, by name. Code names the message;
// its text stands once, below, and its explanation once, in
// fault_explanation.cpp, each in a switch without a default: a name added
// here without its text or explanation fails the build (-Werror=switch).
enum class Message : std::uint8_t {
    // A line of the dots file, shown after the message.
    insufficient_data,
    insufficient_commas,
    too_many_commas,
    invalid_assignment,
    number_out_of_range,
    invalid_radius,
    // The dots file as a whole.
    no_data,
    too_few_dots,
    no_blanks,
    scene_number_out_of_range,
    glb_too_large,
    // The command line.
    glb_segments,
    glb_sphere_segments,
    thread_count,
    missing_input_name,
    missing_output_name,
    missing_object_name,
    missing_texture_name,
    missing_sphere_texture_name,
    missing_cone_texture_name,
    missing_fudge_value,
    missing_segment_count,
    missing_thread_count,
    // The files.
    open_input,
    read_failure,
    reposition_failure,
    open_output,
    write_failure,
    same_files,
    // The run itself.
    allocation_failure,
    internal_failure,
};

// The words exactly as the program has always written them, slips
// included: scripts match them.
constexpr std::string_view message_text(Message message) {
    switch (message) {
        case Message::insufficient_data: return "Insufficient data in this line:";
        case Message::insufficient_commas: return "Insufficient commas in this line:";
        case Message::too_many_commas: return "Too many commas in this line:";
        case Message::invalid_assignment: return "Invalid variable assignment in this line:";
        case Message::number_out_of_range: return "Number out of range in this line:";
        case Message::invalid_radius: return "Invalid radius value encountered";
        case Message::no_data: return "No data found in input file!";
        case Message::too_few_dots: return "You need at least two sets of coordinates to process";
        case Message::no_blanks: return "Multi (/m) parameter selected, but no blanks in data";
        case Message::scene_number_out_of_range: return "A number in the scene text is out of range.";
        case Message::glb_too_large:
            return "The glTF file would be larger than 4 GiB; use fewer dots or fewer segments (gs)";
        case Message::glb_segments: return "Segment count (gs) must be a whole number from 3 to 256";
        case Message::glb_sphere_segments: return "Sphere segment count (gss) must be a whole number from 3 to 256";
        case Message::thread_count: return "Thread count (j) must be a whole number from 1 to 1024";
        case Message::missing_input_name: return "Missing input filename";
        case Message::missing_output_name: return "Missing output filename";
        case Message::missing_object_name: return "Missing object name";
        case Message::missing_texture_name: return "Missing texture name";
        case Message::missing_sphere_texture_name: return "Missing sphere texture name";
        case Message::missing_cone_texture_name: return "Missing cone texture name";
        case Message::missing_fudge_value: return "Missing fudge value";
        case Message::missing_segment_count: return "Missing segment count";
        case Message::missing_thread_count: return "Missing thread count";
        case Message::open_input: return "Unable to open input file";
        case Message::read_failure: return "A problem occurred reading the input file.";
        case Message::reposition_failure: return "File i/o error [fsetpos]";
        case Message::open_output: return "Unable to open output file";
        case Message::write_failure: return "A problem occurred writing the output file.";
        case Message::same_files: return "Input and output files must be different";
        case Message::allocation_failure: return "Unable to allocate string memory";
        case Message::internal_failure: return "An internal error ended the run.";
    }
    return {};
}

// What an expression of the comma form or an assignment does wrong; the
// message names it and shows the expression.
enum class ExpressionFault : std::uint8_t {
    syntax,
    unbalanced_parentheses,
    nothing_given,
    divide_by_zero,
};

constexpr std::string_view expression_fault_text(ExpressionFault fault) {
    switch (fault) {
        case ExpressionFault::syntax: return "some sort of syntax error in variable usage";
        case ExpressionFault::unbalanced_parentheses: return "unbalanced parentheses in variable usage";
        case ExpressionFault::nothing_given: return "no expression present for variable";
        case ExpressionFault::divide_by_zero: return "divide by zero in variable usage";
    }
    return {};
}

// How a message of its own stands on standard output.
inline constexpr std::string_view failure_opening = "\nVORN ERR: ";

namespace detail {

template <Message message>
constexpr auto framed_failure = [] {
    constexpr std::string_view text = message_text(message);
    std::array<char, failure_opening.size() + text.size() + 1> framed{};
    std::size_t at = 0;
    for (const char c : failure_opening) framed[at++] = c;
    for (const char c : text) framed[at++] = c;
    framed[at] = '\n';
    return framed;
}();

}  // namespace detail

// The whole text of a message as standard output shows it, made by the
// compiler, for the moments nothing may be allocated (no memory left, the
// terminate handler).
template <Message message>
constexpr std::string_view failure_text() {
    return {detail::framed_failure<message>.data(), detail::framed_failure<message>.size()};
}

}  // namespace vorn
