/*
 * Builds the help text by joining a fixed head, one block for each option section and a fixed
 * tail, and holds the version line. The option lines are taken from option_table() by section, so
 * an option's help is written with its row and not here. The whole text is put together on the
 * first request and kept, and callers get a view of it.
 */
#include "app/usage_text.h"

#include <string>

#include "app/option_table.h"

namespace vorn {
namespace {

constexpr std::string_view usage_head = R"(Usage: vorn [option ...]
       vorn --help | -h | --version

Converts a dots file into scene text for a ray tracer: a sphere at every
dot and a cone joining each dot to the next, tangent to both spheres.
Without options vorn shows its help screen. Options are short words in any
case, with an optional "-" or "/" in front; an argument may follow its
keyword in the same word (ofile.inc) or be the next word.

)";

// Each section's title, and the note that closes it.
struct HelpSection {
    Section section;
    std::string_view title;
    // Appended as it stands after the section's options, so a note that is not empty must end its
    // own last line.
    std::string_view note;
};
// Sections are printed in this order. An option whose section has no entry here would be left out
// of the help without any error.
constexpr HelpSection help_sections[] = {
    {Section::files, "Files and names:\n", ""},
    {Section::target, "Target:\n",
     R"(  With glb the options that only shape scene text are refused: sv sv1 sv2
  cv qs qc sc d vxa vxx vxy vxz vxr, the digits 0 ... 9, and b bs bv f.
)"},
    {Section::structure, "Structure:\n", ""},
    {Section::primitives, "Primitive forms:\n", ""},
    {Section::bounding, "Bounding:\n", ""},
    {Section::declarations, "Declarations and numbers:\n", ""},
    {Section::speed, "Speed:\n", ""},
};

constexpr std::string_view usage_tail = R"(Dots file, one item per line:
  ; note                  a comment
  (empty line)            ends the current cluster
  R = 0.25                assigns a variable A to Z; done on every read
  0 0 0 0.5               a dot: x y z radius, four numbers and spaces
  1.5, 0, -2, R*2         a dot: four expressions separated by commas;
                          variables work only in this form
Expressions: numbers, A to Z, ( ), + - * / % ^. "%" is the remainder of
the integer parts; "^" binds right to left, raises to the integer part of
an exponent of 2 or more, gives 1 for 0 and the base itself for any other
exponent (2^-1 is 2). Every radius must be greater than 0; two dots in a
row must not share a centre.

Exit status: 0 when the conversion is complete or help was shown, 1 after
any error, reported on standard output by a line starting "VORN ERR:" and
on standard error by a line that says where and why.

The manual: man vorn (docs/vorn.1 in the source tree).
)";

std::string make_usage_text() {
    std::string text(usage_head);
    for (const HelpSection& section : help_sections) {
        text += section.title;
        // The whole table is walked again for each section, so a section's rows need not be
        // adjacent; they keep their table order.
        for (const OptionRow& row : option_table()) {
            if (row.section == section.section) text += row.help;
        }
        text += section.note;
        text += '\n';
    }
    text += usage_tail;
    return text;
}

}  // namespace

std::string_view usage_text() {
    // Static because the caller gets only a view: a plain local string would be gone on return and
    // leave it dangling.
    static const std::string text = make_usage_text();
    return text;
}

std::string_view version_text() { return "vorn 3.0\n"; }

}  // namespace vorn
