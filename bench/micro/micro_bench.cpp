// Micro-benchmarks of the number formatter and the line reader. Built and
// run by bench/micro.sh; not part of the test suite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/exact_float_text.h"
#include "input/dot_reader.h"
#include "input/expression.h"
#include "layouts/run_context.h"
#include "scene/emit.h"

namespace {

// Coordinates as a dots file gives them, and derived numbers (lengths,
// angles) as the writers compute them.
std::vector<double> sample_values() {
    std::vector<double> values;
    std::uint64_t s = 12345;
    // The count is a power of two because the benchmarks below wrap their index with "& 4095";
    // another count would skip entries or read past the end.
    for (int i = 0; i < 4096; ++i) {
        // The generator works modulo 2^64, where the low bits repeat after short periods, so only
        // high bits are used below.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 20 bits, 0 to 1048575, and taking off 2^19 centres them, so milli runs
        // from -524288 to 524287.
        const double milli = static_cast<double>(static_cast<std::int64_t>(s >> 44) - (1 << 19));
        // Even entries have at most three decimals, such as 1500 -> 1.5. Odd ones are divided by 7
        // and scaled, so their digits usually run on to the full precision of a double.
        values.push_back(i % 2 == 0 ? milli / 1000.0 : milli / 7.0 * 0.0174532925199432957);
    }
    return values;
}

// Built before main runs. The number texts further down are made from this table, so it has to
// stay defined ahead of them.
const std::vector<double> values = sample_values();

void BM_format_number(benchmark::State& state) {
    vorn::Options opts;
    vorn::RunContext ctx{opts};
    opts.decimal_places = static_cast<int>(state.range(0));
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const std::string_view text = vorn::format_number(ctx.scene, values[i++ & 4095]);
        // Handing the pointer to the library keeps the compiler from dropping a result that
        // nothing else reads.
        benchmark::DoNotOptimize(text.data());
        bytes += text.size();
    }
    // The rate counts characters produced, not the eight bytes of each double read, so it varies
    // with the place count.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// The least of the repetitions: on a shared machine the others mostly
// measure the neighbours.
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Each Arg is one run's decimal_places. The extra "min" figure is worked out over the repetitions
// of a run, so it needs a run with several of them.
BENCHMARK(BM_format_number)->Arg(6)->Arg(9)->Arg(0)->ComputeStatistics("min", least);

// Numbers as a generated scene has them: 3-decimal coordinates within
// +-50, radii below 1, and derived end points and radii.
std::vector<double> scene_values() {
    std::vector<double> values;
    std::uint64_t s = 987654321;
    for (int i = 0; i < 4096; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const double milli = static_cast<double>(static_cast<std::int64_t>(s >> 47) - 50000);
        // The four kinds take turns, so a pass through the table mixes short and long numbers
        // instead of timing one kind in a block.
        switch (i % 4) {
            case 0: values.push_back(milli / 1000.0); break;
            case 1: values.push_back(static_cast<double>(s >> 54) / 1000.0); break;
            // The added term fills the digits after the third decimal: 25000 gives 25 +
            // 0.06172839455.
            case 2: values.push_back(milli / 1000.0 + 0.1234567891 * (milli / 50000.0)); break;
            // 24 random bits over 2^24 lie in 0 to just below 1, and the root stays in that range
            // while usually needing all its digits.
            default: values.push_back(std::sqrt(static_cast<double>(s >> 40) / 16777216.0)); break;
        }
    }
    return values;
}

const std::vector<double> scene = scene_values();

void BM_format_scene_number(benchmark::State& state) {
    vorn::Options opts;
    vorn::RunContext ctx{opts};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view text = vorn::format_number(ctx.scene, scene[i++ & 4095]);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_format_scene_number)->ComputeStatistics("min", least);

// What the fast path replaces: the general fixed conversion and the cut.
void BM_to_chars_fixed(benchmark::State& state) {
    const int places = static_cast<int>(state.range(0));
    // Room for any finite double at six places: a sign, 309 digits, the point and 6 decimals make
    // 317 characters.
    char buf[400];
    std::size_t i = 0;
    for (auto _ : state) {
        const auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 4095], std::chars_format::fixed, places);
        // 1.5 comes out as 1.500000 and is cut to 1.5; 2.000000 is cut to "2." and then loses its
        // point too. The loop relies on a point to stop at, so places must be at least 1: with
        // none, 100 would shrink to 1.
        char* end = r.ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_to_chars_fixed)->Arg(6);

// The numbers of a glTF node per dot: a dot's coordinate less its parent's
// origin, most of them 16 or 17 digits; the library's shortest text and
// the exact one of base/ (which the WebAssembly build takes).
std::vector<double> node_translations() {
    std::vector<double> out;
    for (std::size_t i = 0; i < 4096; ++i) out.push_back(values[i] - 10105.4945);
    return out;
}
const std::vector<double> translations = node_translations();

void BM_shortest_library(benchmark::State& state) {
    char buf[32];
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, translations[i++ & 4095]).ptr);
}
BENCHMARK(BM_shortest_library);

void BM_shortest_exact(benchmark::State& state) {
    char buf[32];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::exact_float::to_chars(buf, buf + sizeof buf, translations[i++ & 4095]).ptr);
    }
}
BENCHMARK(BM_shortest_exact);

void BM_snprintf_fixed(benchmark::State& state) {
    const int places = static_cast<int>(state.range(0));
    char buf[400];
    std::size_t i = 0;
    for (auto _ : state) {
        // Times the conversion alone; trailing zeros stay, unlike in the to_chars run above.
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.*f", places, values[i++ & 4095]));
    }
}
BENCHMARK(BM_snprintf_fixed)->Arg(6);

// A sphere's numbers as the dot writer sends them: three coordinates and
// a radius into the output buffer.
void BM_emit_number(benchmark::State& state) {
    vorn::Options opts;
    vorn::RunContext ctx{opts};
    std::string sink;
    ctx.scene.file.attach_string(sink);
    std::size_t i = 0;
    for (auto _ : state) {
        vorn::emit_number(ctx.scene, values[i++ & 4095], vorn::Axis::x, vorn::SeparatorKind::comma_space);
        if ((i & 0xffff) == 0) {
            ctx.scene.file.flush();
            sink.clear();
        }
    }
}
BENCHMARK(BM_emit_number);

// Number texts as the plain form gives them, through the exact fast path,
// against the general conversion alone.
std::vector<std::string> number_texts() {
    std::vector<std::string> texts;
    char text[32];
    for (const double v : values) {
        // Scaling by 1000 gives texts such as 1500.000 for 1.5. The largest have seven digits
        // before the point, so 32 characters are ample.
        const auto r = std::to_chars(text, text + sizeof text, v * 1000.0, std::chars_format::fixed, 3);
        // to_chars writes no terminating zero; r.ptr alone marks the end of the text.
        texts.emplace_back(text, r.ptr);
    }
    return texts;
}

// Reads values while it is being built, which works because globals in one source file are
// initialised in order of definition.
const std::vector<std::string> texts = number_texts();

void BM_parse_decimal_prefix(benchmark::State& state) {
    std::size_t i = 0, used = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::parse_decimal_prefix(texts[i++ & 4095], used));
    }
}
BENCHMARK(BM_parse_decimal_prefix);

void BM_from_chars(benchmark::State& state) {
    std::size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        const std::string& t = texts[i++ & 4095];
        benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), value).ptr);
    }
}
BENCHMARK(BM_from_chars);

std::string dots_text(int lines) {
    // The comma lines below use R and A, so their assignments come first.
    std::string text = "R = 0.25\nA = 1.5\n";
    char line[96];
    for (int i = 0; i < lines; ++i) {
        const double x = i * 0.013, y = -i * 0.007, z = 0.5 + (i % 97) * 0.125;
        int n;
        // Tested first, so a line that is also due a note stays a dot: i = 99 gives a comma line,
        // i = 49 a note.
        if (i % 4 == 3) {
            n = std::snprintf(line, sizeof line, "%.3f, %.3f, A + %.3f, R\n", x, y, z);
        } else if (i % 50 == 49) {
            n = std::snprintf(line, sizeof line, "; a note\n");
        } else if (i % 1000 == 999) {
            n = std::snprintf(line, sizeof line, "\n");
        } else {
            // For i = 4 this writes "0.052 -0.028 1.000 0.5".
            n = std::snprintf(line, sizeof line, "%.3f %.3f %.3f 0.%d\n", x, y, z, 1 + i % 9);
        }
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

const std::string dots = dots_text(100000);

void BM_next_line(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new reader for each pass starts again at the first line; its set-up is part of the
        // measured time.
        vorn::InputFile in;
        in.open_memory(dots);
        std::string_view text;
        bool had_break = false;
        while (in.next_line(text, had_break)) benchmark::DoNotOptimize(text.data());
        bytes += dots.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_next_line)->Unit(benchmark::kMillisecond);

void BM_read_dot_line(benchmark::State& state) {
    std::size_t bytes = 0, data = 0;
    for (auto _ : state) {
        vorn::Options opts;
        vorn::RunContext ctx{opts};
        opts.quiet = true;
        ctx.input.file.open_memory(dots);
        vorn::DotRecord dot{};
        for (;;) {
            const vorn::LineKind kind = vorn::read_dot_line(ctx.input, dot);
            if (kind == vorn::LineKind::end_of_input) break;
            if (kind == vorn::LineKind::data) ++data;
        }
        benchmark::DoNotOptimize(dot);
        bytes += dots.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["dots/s"] = benchmark::Counter(static_cast<double>(data), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_read_dot_line)->Unit(benchmark::kMillisecond);

// The comma form's fields as a dots file has them: numbers, variables and
// short sums.
void BM_evaluate_expression(benchmark::State& state) {
    static const char* const fields[] = {" -5.328", " A + -1.83", " R", " S * 0.5 + B / 10", "20.384",
                                         " A + -1.255", " -(A / 3)", " R * 2"};
    vorn::VariableTable variables{};
    // The table is indexed by letter. With these values " S * 0.5 + B / 10" is 0.25 - 0.05 = 0.2
    // and " A + -1.83" is -0.33.
    variables['A' - 'A'] = 1.5;
    variables['B' - 'A'] = -0.5;
    variables['R' - 'A'] = 0.25;
    variables['S' - 'A'] = 0.5;
    std::size_t evaluated = 0;
    for (auto _ : state) {
        // One iteration covers all eight fields, so the time per iteration is for eight; fields/s
        // gives the rate for single ones.
        for (const char* field : fields) {
            benchmark::DoNotOptimize(vorn::evaluate_expression(variables, field));
            ++evaluated;
        }
    }
    state.counters["fields/s"] = benchmark::Counter(static_cast<double>(evaluated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_evaluate_expression)->ComputeStatistics("min", least);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
