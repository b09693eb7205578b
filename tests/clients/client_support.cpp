/*
 * Runs outside programs for the client tests and turns what they leave behind into values a test
 * can check. Programs go through run_tool, which puts a time limit on them and returns status and
 * log; a JSON report in such a log is cut out by json_report and then read with json_field and
 * json_number. For pictures, view_of derives one camera from a bounding box, povray_silhouette
 * renders with it, and compare counts the pixels in which two silhouettes disagree. Checks for an
 * installed client return a reason as text, and an empty text means ready.
 */
#include "clients/client_support.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "tools/preview/render.h"
#include "tools/preview/text.h"

namespace vorn::client_testing {

namespace fs = std::filesystem;
using preview::join;

const char* const kGlbWord = "glb";

std::string web_folder() { return VORN_SOURCE_DIR "/tests/clients/web"; }

// Stops at the first thing missing, so the reason names one package at a time. A package counts as
// installed when its package.json exists; nothing is loaded or run.
std::string node_tools_missing() {
    if (!preview::program_installed("node")) return "node is not installed (apt-get install nodejs)";
    for (const char* package : {"gltf-validator", "three"}) {
        if (!fs::exists(join(web_folder(), "/node_modules/", package, "/package.json"))) {
            return join("the npm package ", package, " is not installed (npm ci --prefix tests/clients/web)");
        }
    }
    return "";
}

std::string blender_missing() {
    return preview::blender_installed() ? "" : "blender is not installed (apt-get install blender python3-numpy)";
}

std::string povray_missing() {
    return preview::povray_installed() ? "" : "povray is not installed (apt-get install povray)";
}

ToolRun run_tool(const std::string& folder, const std::vector<std::string>& words, int seconds) {
    // timeout sends its TERM signal after `seconds` and, with -k 10, a KILL ten seconds later, so
    // a tool that ignores the first can hold the test for seconds + 10.
    std::vector<std::string> all{"-k", "10", preview::integer_text(seconds)};
    all.insert(all.end(), words.begin(), words.end());
    const auto started = std::chrono::steady_clock::now();
    const preview::ProgramRun run = preview::run_program(folder, "timeout", all, "tool.log");
    ToolRun result;
    // -1 cannot be mistaken for an exit status, so a run that never started fails any check for 0.
    result.status = run.started ? run.exit_status : -1;
    result.log = run.log;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Finds the first "key": and walks to the comma or closing bracket that ends its value, without
// parsing the rest. From {"a":{"b":1,"c":2},"d":3} the key a gives {"b":1,"c":2}. Strings keep
// their quotes and escapes, and the colon must follow the key with no space.
std::string json_field(const std::string& json, const std::string& key) {
    const std::string head = join("\"", key, "\":");
    const std::size_t at = json.find(head);
    if (at == std::string::npos) return "";
    std::size_t end = at + head.size();
    int depth = 0;
    bool quoted = false;
    for (; end < json.size(); ++end) {
        const char c = json[end];
        if (quoted) {
            // Steps over the escaped character, so that \" inside a string does not end it.
            if (c == '\\') ++end;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the object or array around the value, so the
            // value ends before it.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    return json.substr(at + head.size(), end - at - head.size());
}

// Text that does not start with a number, such as true or a quoted string, gives 0 and not -1; a
// fraction loses its decimals.
long long json_number(const std::string& json, const std::string& key) {
    const std::string text = json_field(json, key);
    return text.empty() ? -1 : std::atoll(text.c_str());
}

std::string json_report(const std::string& log) {
    const std::size_t at = log.rfind("\n{\"ok\":");
    // The search text includes the newline before the report, hence the + 1; a report on the very
    // first line has none and is looked for separately.
    const std::size_t start = at == std::string::npos ? (log.starts_with("{\"ok\":") ? 0 : std::string::npos) : at + 1;
    // When the report ends the log without a newline, find gives npos and the length becomes huge;
    // substr then stops at the end of the log.
    return start == std::string::npos ? log : log.substr(start, log.find('\n', start) - start);
}

// The ASSERT macros leave this function only. A caller that must not go on after a failed run has
// to wrap the call in ASSERT_NO_FATAL_FAILURE.
void run_vorn(const std::string& input, const std::string& output, const std::vector<std::string>& words) {
    std::vector<std::string> all{VORN_BINARY, "i", input, "o", output, "qt"};
    all.insert(all.end(), words.begin(), words.end());
    const ToolRun run = run_tool(fs::path(output).parent_path().string(), all, 600);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_TRUE(fs::exists(output)) << run.log;
}

void make_dots(long long dots, long long clusters, const std::string& path) {
    // A shell is needed for the redirection. The values travel as $0 to $3 and not inside the
    // script text, so a path with spaces needs no quoting.
    const ToolRun run = run_tool(fs::path(path).parent_path().string(),
                                 {"sh", "-c", join("\"$0\" \"$1\" \"$2\" > \"$3\""), VORN_MAKE_DOTS,
                                  preview::integer_text(dots), preview::integer_text(clusters), path},
                                 120);
    ASSERT_EQ(run.status, 0) << run.log;
}

View view_of(const preview::Box& box, double aspect) {
    using V = std::array<double, 3>;
    auto unit = [](const V& v) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return V{v[0] / n, v[1] / n, v[2] / n};
    };
    auto dot = [](const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    View view;
    for (std::size_t a = 0; a < 3; ++a) view.centre[a] = (box.min[a] + box.max[a]) * 0.5;
    // The direction from the centre to the eye. With across and up it forms a perpendicular frame;
    // the signs of those two do not matter, because only absolute distances along them are used.
    const V back = unit({0.45, 0.35, -1.0});
    const V across = unit({-back[2], 0.0, back[0]});
    const V up{back[1] * across[2] - back[2] * across[1], back[2] * across[0] - back[0] * across[2],
               back[0] * across[1] - back[1] * across[0]};
    // Half the angle as a tangent, reduced to leave a margin: 40 degrees gives tan 20 = 0.364,
    // times 0.9 = 0.328, so the box stays within 90% of the half width.
    const double tan_across = std::tan(view.angle * 0.5 * std::acos(-1.0) / 180.0) * 0.9;
    const double tan_up = tan_across / aspect;
    // A box shrunk to a point needs no distance at all; this keeps the eye off the centre, so
    // there is still a direction to look in.
    double distance = 1e-6;
    for (int corner = 0; corner < 8; ++corner) {
        V p{};
        // Bit a of `corner` picks max or min on axis a: corner 5 (binary 101) is max x, min y, max
        // z.
        for (std::size_t a = 0; a < 3; ++a) p[a] = ((corner >> a) & 1 ? box.max[a] : box.min[a]) - view.centre[a];
        // A corner is in view when its sideways offset is at most tan * (distance - its depth
        // along back). Solved for distance, this is the least the corner needs, and the largest
        // over all corners wins.
        distance = std::max({distance, dot(p, back) + std::abs(dot(p, across)) / tan_across,
                             dot(p, back) + std::abs(dot(p, up)) / tan_up});
    }
    for (std::size_t a = 0; a < 3; ++a) view.eye[a] = view.centre[a] + back[a] * distance;
    return view;
}

preview::GlbCamera glb_camera(const View& view) {
    // The writer keeps x and y and turns z around, from POV-Ray's
    // left-handed frame to glTF's right-handed one: the same picture.
    preview::GlbCamera camera;
    camera.eye = {view.eye[0], view.eye[1], -view.eye[2]};
    camera.centre = {view.centre[0], view.centre[1], -view.centre[2]};
    camera.angle = view.angle;
    return camera;
}

std::int64_t Silhouette::area() const {
    std::int64_t n = 0;
    for (std::uint8_t v : on) n += v;
    return n;
}

Silhouette silhouette_of(const preview::Image& image) {
    Silhouette s;
    s.width = image.width;
    s.height = image.height;
    s.on.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < s.on.size(); ++i) {
        const std::uint8_t* p = image.rgb.data() + i * 3;
        // On when the channels average above 127: a sum of 382 counts, 381 does not. This splits
        // the grey pixels of a smoothed edge about halfway.
        s.on[i] = (p[0] + p[1] + p[2]) > 3 * 127 ? 1 : 0;
    }
    return s;
}

Silhouette povray_silhouette(const std::string& scene_text, const View& view, int width, int height) {
    const preview::OutputFacts facts = preview::read_output_facts(scene_text);
    auto vec = [](const std::array<double, 3>& v) {
        return join("<", preview::scene_number(v[0]), ", ", preview::scene_number(v[1]), ", ",
                    preview::scene_number(v[2]), ">");
    };
    // Flat white: every pixel the object covers is white, whatever its light.
    const std::string flat = "texture { pigment { color rgb <1, 1, 1> } finish { ambient 1 diffuse 0 } }";
    std::string scene = "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\nbackground { color rgb <0, 0, 0> }\n";
    scene += join("camera {\n   location ", vec(view.eye), "\n   look_at ", vec(view.centre),
                  "\n   right x*image_width/image_height\n   angle ", preview::scene_number(view.angle), "\n}\n");
    scene += join("#default { ", flat, " }\n");
    // Each texture name the file refers to is declared flat white too, ahead of the #include,
    // since POV-Ray needs a name declared before its use.
    for (const std::string& name : facts.textures) scene += join("#declare ", name, " = ", flat, "\n");
    scene += join("#version 2.0;\n", facts.supplied_declarations, "#include \"vorn_object.inc\"\n#version 3.7;\n");
    // A declared object is not drawn until it is placed, so a named one needs this statement.
    if (!facts.object_name.empty()) scene += join("object { ", facts.object_name, " }\n");

    testing::TempDir dir;
    testing::write_file(dir.file("vorn_object.inc"), scene_text);
    testing::write_file(dir.file("silhouette.pov"), scene);
    preview::RenderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.threads = 2;
    const preview::PovrayRun run =
        preview::run_povray(dir.path(), preview::povray_arguments("silhouette.pov", "silhouette.ppm", settings));
    EXPECT_EQ(run.exit_status, 0) << run.log;
    // The failed render is already recorded; the empty silhouette has size 0 x 0, so compare
    // throws if it is set against a real picture.
    if (run.exit_status != 0) return {};
    return silhouette_of(preview::read_ppm(dir.file("silhouette.ppm")));
}

SilhouetteDifference compare(const Silhouette& a, const Silhouette& b, int reach) {
    SilhouetteDifference d;
    // Must come before the loops, which index both silhouettes with the size of the first.
    if (a.width != b.width || a.height != b.height) throw preview::PreviewError("the silhouettes differ in size");
    // Tells whether the square of 2r + 1 pixels around (x, y) holds both object and background.
    // Positions outside the picture count as neither, so the picture's border alone makes no edge.
    auto mixed_near = [&](const Silhouette& s, int x, int y, int r) {
        bool object = false, background = false;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
                (s.at(px, py) ? object : background) = true;
            }
        }
        return object && background;
    };
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) && mixed_near(a, x, y, 1)) ++d.edge;
            if (a.at(x, y) == b.at(x, y)) continue;
            ++d.differing;
            // Near means that both silhouettes have an edge within reach. A speck in one, where
            // the other is plain background all around, is far however small it is.
            if (!mixed_near(b, x, y, reach) || !mixed_near(a, x, y, reach)) ++d.far;
        }
    }
    return d;
}

}  // namespace vorn::client_testing
