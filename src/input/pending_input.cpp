// Placeholders so that the program links while the dots reader is being
// built; each throws. Removed, whole, when the reader lands.
#include "input/dot_reader.h"
#include "input/expression.h"
#include "input/input_file.h"
#include "run/messages.h"

namespace vorn {

// Empty, yet it has to be defined ahead of the destructor: unique_ptr deletes a State there and
// needs the complete type.
struct InputFile::State {};
// state_ starts out null and nothing below allocates a State, so no member here may dereference
// it.
InputFile::InputFile() = default;
InputFile::~InputFile() = default;
// No return follows the call: fatal_error has to leave by throwing, since running off the end of a
// bool function is undefined behaviour. The same holds for the other value-returning functions
// below that call it.
bool InputFile::open(const std::string&) { fatal_error("input reader not built yet"); }
void InputFile::open_memory(std::string_view) { fatal_error("input reader not built yet"); }
// Answers instead of throwing: both ways of opening end in fatal_error, so no input is ever open
// and close() has nothing to release.
bool InputFile::is_open() const { return false; }
void InputFile::close() {}
bool InputFile::next_line(std::string_view&, bool&) { fatal_error("input reader not built yet"); }
std::uint64_t InputFile::position() const { return 0; }
void InputFile::set_position(std::uint64_t) { fatal_error("input reader not built yet"); }
void InputFile::rewind() { fatal_error("input reader not built yet"); }

// The throw comes before anything is written through the references, so a caller that catches it
// still has its old dot.
LineKind read_dot_line(RunContext&, DotRecord&) { fatal_error("input reader not built yet"); }
std::int64_t measure_longest_line(RunContext&) { fatal_error("input reader not built yet"); }
void skip_notes(RunContext&, LineKind&, DotRecord&) { fatal_error("input reader not built yet"); }
void skip_non_data(RunContext&, LineKind&, DotRecord&) { fatal_error("input reader not built yet"); }
void read_to_break(RunContext&, LineKind&, DotRecord&) { fatal_error("input reader not built yet"); }
LineKind peek_for_data(RunContext&) { fatal_error("input reader not built yet"); }
void read_next_dot(RunContext&, LineKind&, DotRecord&) { fatal_error("input reader not built yet"); }
void save_input_position(RunContext&) { fatal_error("input reader not built yet"); }
void restore_input_position(RunContext&) { fatal_error("input reader not built yet"); }
void save_input_position_2(RunContext&) { fatal_error("input reader not built yet"); }
void restore_input_position_2(RunContext&) { fatal_error("input reader not built yet"); }
void rewind_input(RunContext&) { fatal_error("input reader not built yet"); }
ExpressionValue evaluate_expression(VariableTable&, std::string_view) { fatal_error("input reader not built yet"); }
double parse_decimal_prefix(std::string_view, std::size_t&) { fatal_error("input reader not built yet"); }

}  // namespace vorn
