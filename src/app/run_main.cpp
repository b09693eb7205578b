#include "app/run_main.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/console.h"
#include "app/fault_report.h"
#include "app/job_control.h"
#include "app/options.h"
#include "app/screen.h"
#include "app/screen_image.h"
#include "app/terminal.h"
#include "app/usage_text.h"
#include "app/warning_report.h"
#include "base/fault_explanation.h"
#include "base/messages.h"
#include "base/run_failure.h"
#include "base/signals.h"
#include "driver/conversion.h"
#include "layouts/run_context.h"

namespace vorn {
namespace {

constexpr std::string_view allocation_failure_text = failure_text<Message::allocation_failure>();

// False when the text could not be written whole.
bool write_standard_output(RunEnvironment& env, std::string_view text) {
    if (env.standard_output != nullptr) {
        env.standard_output->append(text);
        return true;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

// --help and --version: a reader of their text must learn when it is
// incomplete, so a failed write fails the run.
int write_information(RunEnvironment& env, std::string_view text) {
    // Standard output was closed when the run began: nobody reads the text.
    errno = env.standard_output_closed ? EBADF : 0;
    if (!env.standard_output_closed && write_standard_output(env, text)) return 0;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "vorn: cannot write to standard output: %s\n", std::strerror(error));
    return 1;
}

void write_standard_error(RunEnvironment& env, std::string_view text) {
    if (text.empty()) return;
    if (env.standard_error != nullptr) {
        env.standard_error->append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A message's lines as standard error shows them: each begins with
// "vorn: ", and the empty line that sets a message apart on the console
// is left out.
std::string as_error_lines(std::string_view text) {
    std::string lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0) {
            lines += "vorn: ";
            lines += text.substr(0, end);
            lines += '\n';
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// After the screen: what the survey read loosely, in the room the
// option warnings left.
void write_input_warnings(RunEnvironment& env, const RunContext& ctx, std::size_t shown) {
    const std::size_t room = shown < most_warning_lines ? most_warning_lines - shown : 0;
    write_standard_error(env, input_warning_lines(ctx.warnings, input_label(ctx.options.input_name), room));
}

// Whether `name` is the file standard output already is (the shell's
// redirection, under another name): writing it by name would empty it
// under the descriptor, and messages would land in it.
bool names_standard_output(const std::string& name) {
    struct stat out {};
    struct stat named {};
    return ::fstat(1, &out) == 0 && ::stat(name.c_str(), &named) == 0 && out.st_dev == named.st_dev &&
           out.st_ino == named.st_ino;
}

bool names_descriptor_one(const std::string& name) {
    return name == "-" || name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

int converse(const std::vector<std::string>& args, RunEnvironment& env, Console& console,
             std::unique_ptr<Options>& options, std::unique_ptr<RunContext>& ctx_holder,
             const std::string* plain_help, std::size_t& warnings_shown) {
    console.hide_cursor();
    if (args.size() <= 1) {
        console.show_help();
        const int status = plain_help != nullptr ? write_information(env, *plain_help) : 0;
        console.finish();
        return status;
    }
    CommandLine line = read_command_line(std::vector<std::string>(args.begin() + 1, args.end()));
    if (line.ask != CommandLine::Ask::run) {
        console.finish();
        return write_information(env, line.ask == CommandLine::Ask::help ? usage_text() : version_text());
    }
    // Before the screen, which they would run through.
    for (const std::string& warning : line.warnings) {
        if (warnings_shown++ < most_warning_lines) write_standard_error(env, "vorn: " + warning + "\n");
    }
    options = std::make_unique<Options>(std::move(line.options));
    ctx_holder = std::make_unique<RunContext>(*options);
    RunContext& ctx = *ctx_holder;
    ctx.input.variables.fill(0.0);
    const std::string& output = ctx.options.output_name;
    ctx.to_standard_output = output == "-" || names_standard_output(output);
    // A standard output that was closed when the run began has no reader:
    // the scene would go into the stand-in that took its place.
    if (env.standard_output_closed && names_descriptor_one(output)) {
        ctx.to_standard_output = true;
        errno = EBADF;
        fatal_error(Message::write_failure);
    }
    // Scene text on the very terminal the screen is drawn on would run
    // through it.
    if (ctx.to_standard_output && env.use_terminal && env.terminal_output == nullptr &&
        same_terminal(1, 2)) {
        console.drop_terminal();
    }
    if (!ctx.options.quiet) {
        console.show_banner();
        ctx.scene.progress = env.progress != nullptr ? env.progress : static_cast<ProgressDisplay*>(&console);
    }
    run_conversion(ctx);
    if (!ctx.options.quiet) console.show_summary(ctx);
    console.finish();
    write_input_warnings(env, ctx, warnings_shown);
    return 0;
}

// Ends a failed run: what the lines before it warned, the message, and the
// line that says where and why. Nothing is cleared: the message follows
// what the screen showed.
int report_failure(RunEnvironment& env, Console& console, RunContext* ctx, std::size_t warnings_shown,
                   const RunFailure& failure) {
    if (ctx) ctx->scene.progress = nullptr;
    console.finish();
    const bool to_standard_output = ctx && ctx->to_standard_output;
    // The reader of the scene has gone (vorn ... o - | head): the run
    // ends as a filter in a pipeline does, quietly, yet not as though
    // it had written everything.
    if (to_standard_output && failure.fault == FaultKind::output_file && failure.error_number == EPIPE) {
        return 1;
    }
    // The lines before the failure warn first, in file order.
    if (ctx) write_input_warnings(env, *ctx, warnings_shown);
    // When standard output carries the scene, the message would end up
    // in it (or, refused as the input itself, in the dots file); on
    // standard error its lines begin as every line there does.
    // What is echoed of the input goes to a terminal as it shows it; to
    // a file or a pipe, exactly as it was.
    const bool output_terminal = env.standard_output == nullptr && ::isatty(1) == 1;
    const bool error_terminal =
        env.terminal_output != nullptr || (env.standard_error == nullptr && ::isatty(2) == 1);
    const auto to_error = [&](const std::string& text) {
        write_standard_error(env, error_terminal ? terminal_safe(text) : text);
    };
    if (to_standard_output) {
        to_error(as_error_lines(failure.text));
    } else {
        write_standard_output(env, output_terminal ? terminal_safe(failure.text) : failure.text);
    }
    if (ctx) {
        InputFile& input = ctx->input.file;
        to_error(fault_line(failure, input_label(ctx->options.input_name), output_label(ctx->options.output_name),
                            [&](std::uint64_t offset) { return input.line_number_at(offset); }));
    } else {
        to_error(fault_line(failure, "", "", [](std::uint64_t) { return std::int64_t{0}; }));
    }
    if (ctx && ctx->scene.file.left_incomplete()) {
        to_error("vorn: " + output_label(ctx->options.output_name) +
                 ": incomplete: no temporary file could be made in its folder, so it was written in place, "
                 "and the run stopped partway\n");
    }
    return 1;
}

}  // namespace

int run_main(const std::vector<std::string>& args, RunEnvironment& env) {
    if (args.size() >= 2 && args[1] == "--help") return write_information(env, usage_text());
    if (args.size() >= 2 && args[1] == "--version") return write_information(env, version_text());

    const bool help = args.size() <= 1;
    Screen own_screen;
    Screen& screen = env.screen != nullptr ? *env.screen : own_screen;

    // The help screen goes to standard output, the run's screens to
    // standard error; each only when that is a terminal that can draw. A
    // terminal too small for the screen gets the help as plain text and
    // the progress as one line.
    std::optional<Terminal> terminal;
    std::optional<std::string> plain_help;
    const auto choose = [&](TerminalSize size, auto&& make_terminal) {
        const bool fits = size.columns >= screen_columns &&
                          size.rows >= (help ? help_screen_rows : run_screen_rows);
        if (help && !fits) {
            plain_help = size.columns >= screen_columns ? plain_help_text() : narrow_help_text(size.columns);
            return;
        }
        make_terminal(fits ? TerminalLayout::in_place : TerminalLayout::one_line, size.columns);
    };
    if (env.terminal_output != nullptr) {
        choose(env.terminal_size, [&](TerminalLayout layout, int columns) {
            terminal.emplace(*env.terminal_output, layout, colour_wanted(), columns);
        });
    } else if (env.use_terminal && is_screen_terminal(help ? 1 : 2) && (!help || env.standard_output == nullptr)) {
        const int fd = help ? 1 : 2;
        choose(terminal_size(fd), [&](TerminalLayout layout, int columns) {
            terminal.emplace(fd, layout, colour_wanted(), columns);
        });
    } else if (help) {
        plain_help = plain_help_text();
    }
    std::optional<InterruptGuard> guard;
    std::optional<JobControl> job_control;
    if (env.use_terminal && env.terminal_output == nullptr) {
        guard.emplace();
        if (terminal) job_control.emplace();
    }

    Console console(screen, terminal ? &*terminal : nullptr);
    std::unique_ptr<Options> options;
    std::unique_ptr<RunContext> ctx;
    // Made now, while there is memory, for the moment there is none.
    RunFailure out_of_memory;
    out_of_memory.text = allocation_failure_text;
    explain(Message::allocation_failure, out_of_memory);
    std::size_t warnings_shown = 0;
    const auto end_failed = [&](const RunFailure& failure) {
        return report_failure(env, console, ctx.get(), warnings_shown, failure);
    };
    try {
        return converse(args, env, console, options, ctx, plain_help ? &*plain_help : nullptr, warnings_shown);
    } catch (const RunFailure& failure) {
        return end_failed(failure);
    } catch (const std::bad_alloc&) {
        return end_failed(out_of_memory);
    } catch (const std::length_error&) {
        return end_failed(out_of_memory);
    } catch (...) {
        // A fault of the program itself: it still ends as a failure, with
        // what was written before it as any failure leaves it.
        RunFailure internal;
        try {
            internal.text = failure_text<Message::internal_failure>();
            explain(Message::internal_failure, internal);
            try {
                throw;
            } catch (const std::exception& e) {
                internal.explanation += " (";
                internal.explanation += e.what();
                internal.explanation += ')';
            } catch (...) {
            }
        } catch (...) {
            return end_failed(out_of_memory);
        }
        return end_failed(internal);
    }
}

int run_main(int argc, char** argv) {
    // A closed standard descriptor would be taken by the next file opened,
    // and messages meant for the terminal would land in the scene.
    bool output_closed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) continue;
        if (fd == 1) output_closed = true;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) ::close(null);  // cannot happen: the lowest free one is fd
    }
    // Before anything can run short of memory, or let out an exception.
    static char memory_reason_text[128];
    static char internal_reason_text[256];
    const auto join = [](char* into, std::size_t room, std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (const std::string_view part : parts) {
            const std::size_t n = std::min(part.size(), room - size);
            std::memcpy(into + size, part.data(), n);
            size += n;
        }
        return std::string_view(into, size);
    };
    const std::string_view memory_reason = join(memory_reason_text, sizeof memory_reason_text,
                                                {"vorn: ", explanation_of(Message::allocation_failure).text, "\n"});
    set_last_resort(LastResort{
        allocation_failure_text,
        memory_reason,
        failure_text<Message::internal_failure>(),
        join(internal_reason_text, sizeof internal_reason_text,
             {"vorn: ", explanation_of(Message::internal_failure).text, "\n"}),
    });
    ignore_write_signals();
    RunEnvironment env;
    env.standard_output_closed = output_closed;
    std::vector<std::string> args;
    try {
        args.assign(argv, argv + argc);
    } catch (const std::exception&) {
        (void)write_standard_output(env, allocation_failure_text);
        std::fwrite(memory_reason.data(), 1, memory_reason.size(), stderr);
        return 1;
    }
    return run_main(args, env);
}

}  // namespace vorn
