/*
 * Paints the banner and the help box once into a single cell grid and turns the same help into
 * plain text for output that can't show it as a screen. The table of option lines feeds both the
 * painted box and the narrow text, so an option added there appears in each. The framed plain text
 * is read back from the painted cells, with the colours dropped. The grid is built on the first
 * request and is constant from then on.
 */
#include "app/screen_image.h"

#include <string_view>

namespace vorn {
namespace {

constexpr char32_t horizontal = U'\u2500';
constexpr char32_t vertical = U'\u2502';
constexpr char32_t top_left = U'\u250C';
constexpr char32_t top_right = U'\u2510';
constexpr char32_t bottom_left = U'\u2514';
constexpr char32_t bottom_right = U'\u2518';
constexpr char32_t left_joint = U'\u251C';
constexpr char32_t top_joint = U'\u252C';
constexpr char32_t right_joint = U'\u2524';
constexpr char32_t bottom_joint = U'\u2534';
constexpr char32_t triple_bar = U'\u2261';
constexpr char32_t right_pointer = U'\u25BA';

// Separates syntax from description: syntax starts in column 3, so at most 17 characters fit
// before this column, and descriptions start in column 22.
constexpr int middle_column = 20;

struct Painter {
    CellGrid& grid;

    // Nothing checks the position: column 81 would land in column 1 of the next row. A later put
    // replaces both character and colour, so the order of painting decides what shows.
    void put(int column, int row, char32_t ch, std::uint8_t attr) {
        grid[Screen::index(column, row)] = Cell{ch, attr};
    }
    // One byte fills one cell, so the text must be ASCII; a multi-byte character would spread over
    // several wrong cells.
    void text(int column, int row, std::string_view ascii, std::uint8_t attr) {
        for (char c : ascii) put(column++, row, static_cast<unsigned char>(c), attr);
    }
    // A border row: `left`, `fill` up to `right` in column 80, with `joint`
    // in the middle column when it is not a fill character.
    void border(int row, char32_t left, char32_t joint, char32_t right, std::uint8_t attr) {
        put(1, row, left, attr);
        for (int column = 2; column < screen_columns; ++column) put(column, row, horizontal, attr);
        if (joint != horizontal) put(middle_column, row, joint, attr);
        put(screen_columns, row, right, attr);
    }
    void sides(int row, std::uint8_t attr) {
        put(1, row, vertical, attr);
        put(screen_columns, row, vertical, attr);
    }
    void title(int row) {
        text(3, row, "VORN", colour::bright_white);
        text(7, row, " v3.0", colour::light_grey);
    }
};

struct HelpLine {
    std::string_view syntax;  // keyword letters and "|", then a blank and the argument
    std::string_view description;
    std::string_view note;  // "[ example ]" or "(default)", ending in column 79
};

// Listed in display order. The fifteen entries fill help rows 5 to 19 exactly; another would
// collide with the closing line in row 20, which has a fixed place.
constexpr HelpLine help_lines[] = {
    {"i filename", "Name of input file", "[ VORN i myfile.vrn ]"},
    {"o filename", "Name of output file", "[ VORN i myfile.vrn o myfile.out ]"},
    {"n objname", "Assign name to object/union", "[ VORN n mything ]"},
    {"tu|ts|tc texname", "Assign name to texture", "[ VORN ts SphereTexture ]"},
    {"v|p|glb", "Write Vivid, PolyRay or glTF output", "(default: POVRAY 2.0)"},
    {"qs|qc", "Write quadric spheres or cones", "(default: std primitives)"},
    {"so|co", "Write spheres or cones only", ""},
    {"c", "Connect first and final dots", ""},
    {"m", "Write multiple nested objects/unions", ""},
    {"g", "Write primitives in groups", ""},
    {"f #", "Expand bounding fudge factor percentage", "(default: 0.0)"},
    {"d", "Don't write VORN #declarations to output", ""},
    {"b", "Write bounding summary to output", ""},
    {"bs", "Bound with spheres/quadric spheres", "(default: boxes)"},
    {"sc", "Add pre-texture-application transforms", ""},
};

// Cells that nothing paints keep the default blank in light grey.
CellGrid build_image() {
    CellGrid grid{};
    Painter p{grid};

    // Banner.
    p.border(1, top_left, horizontal, top_right, colour::green);
    p.sides(2, colour::green);
    p.title(2);
    p.sides(3, colour::green);
    p.border(4, bottom_left, horizontal, bottom_right, colour::green);

    // Help screen; its screen row n is image row n + 4.
    const auto row = [](int screen_row) { return screen_row + help_first_row - 1; };
    p.border(row(1), top_left, horizontal, top_right, colour::blue);
    p.sides(row(2), colour::blue);
    p.title(row(2));
    p.sides(row(3), colour::blue);
    p.text(3, row(3), "Syntax: VORN option1 option2 ...", colour::light_green);
    p.border(row(4), left_joint, top_joint, right_joint, colour::blue);

    int screen_row = 5;
    for (const HelpLine& line : help_lines) {
        const int r = row(screen_row++);
        p.sides(r, colour::blue);
        p.put(middle_column, r, vertical, colour::blue);
        // Stays true from the first blank on, so in "tu|ts|tc texname" the keywords are light
        // green, the bars grey and "texname" green.
        bool in_argument = false;
        int column = 3;
        for (char c : line.syntax) {
            if (c == ' ') in_argument = true;
            const std::uint8_t attr = c == ' ' || c == '|' ? colour::light_grey
                                      : in_argument         ? colour::green
                                                            : colour::light_green;
            p.put(column++, r, static_cast<unsigned char>(c), attr);
        }
        p.text(22, r, line.description, colour::light_grey);
        if (!line.note.empty()) {
            const std::uint8_t attr = line.note.front() == '[' ? colour::light_cyan : colour::cyan;
            // Right-aligned against the frame: the 14 characters of "(default: 0.0)" start in
            // column 66 and end in column 79.
            p.text(screen_columns - static_cast<int>(line.note.size()), r, line.note, attr);
        }
    }

    const int last = row(20);
    p.sides(last, colour::blue);
    p.put(middle_column, last, vertical, colour::blue);
    p.put(3, last, triple_bar, colour::light_grey);
    p.put(4, last, triple_bar, colour::light_grey);
    for (int column = 5; column <= 17; ++column) p.put(column, last, horizontal, colour::light_grey);
    p.put(18, last, right_pointer, colour::blink | colour::bright_white);
    p.text(22, last, "More options: vorn --help, and man vorn", colour::red);

    p.border(row(21), bottom_left, bottom_joint, bottom_right, colour::blue);
    return grid;
}

}  // namespace

const CellGrid& screen_image() {
    static const CellGrid image = build_image();
    return image;
}

// Each row gives all 80 cells and a newline; frame characters take several bytes, so a line is
// longer in bytes than in columns.
std::string plain_help_text() {
    const CellGrid& image = screen_image();
    std::string out;
    for (int r = help_first_row; r < help_first_row + help_rows; ++r) {
        for (int column = 1; column <= screen_columns; ++column) {
            append_utf8(out, image[Screen::index(column, r)].ch);
        }
        out += '\n';
    }
    return out;
}

std::string narrow_help_text(int columns) {
    // Must be at least the longest syntax, now 16 characters, because the resize below would cut a
    // longer one off.
    constexpr std::size_t syntax_width = 18;
    // A zero or negative width counts as 1, which puts every note on its own line; cast directly,
    // a negative one would become huge and join them all.
    const auto width = static_cast<std::size_t>(columns > 0 ? columns : 1);
    std::string out = "VORN v3.0\nSyntax: VORN option1 option2 ...\n\n";
    for (const HelpLine& line : help_lines) {
        std::string text(line.syntax);
        text.resize(syntax_width, ' ');
        text += line.description;
        if (!line.note.empty()) {
            // The note goes on a line of its own when the row would wrap.
            if (text.size() + 2 + line.note.size() < width) {
                text += "  ";
            } else {
                text += "\n" + std::string(syntax_width, ' ');
            }
            text += line.note;
        }
        out += text + "\n";
    }
    out += "\nMore options: vorn --help, and man vorn\n";
    return out;
}

}  // namespace vorn
