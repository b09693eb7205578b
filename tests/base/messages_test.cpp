// The fixed messages by name: the failure each one ends a run with.

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault_explanation.h"
#include "base/messages.h"

namespace vorn {
namespace {

// Raises fixed messages through fatal_error and compares the RunFailure it throws with the
// message's own text, fault and explanation. failure_of plants errno right before the call,
// because the failure's error_number is checked against it, and returns what it caught. If
// fatal_error came back without throwing, a default RunFailure would reach the checks instead.
// every_message supplies the list that two of the tests walk, while the third uses a table of
// chosen cases.
RunFailure failure_of(Message message, int error_number) {
    errno = error_number;
    try {
        fatal_error(message);
    } catch (const RunFailure& failure) {
        return failure;
    }
    return {};
}

// Every name, found as the first value the text switch does not know.
std::vector<Message> every_message() {
    std::vector<Message> all;
    // Relies on the names being numbered from 0 without gaps: a name with an empty text would end
    // the list there and hide those after it.
    for (int value = 0; !message_text(static_cast<Message>(value)).empty(); ++value) {
        all.push_back(static_cast<Message>(value));
    }
    return all;
}

TEST(Messages, EachNamesOneTextThatStandardOutputCanTellApart) {
    const std::vector<Message> all = every_message();
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_GT(all.size(), 1u);
    std::set<std::string_view> texts;
    for (const Message message : all) {
        const std::string_view text = message_text(message);
        EXPECT_TRUE(texts.insert(text).second) << text;
        EXPECT_EQ(text.find('\n'), std::string_view::npos) << text;
    }
}

TEST(Messages, AFailureCarriesItsNameTextAndExplanation) {
    for (const Message message : every_message()) {
        const RunFailure failure = failure_of(message, 0);
        const std::string text = "\nVORN ERR: " + std::string(message_text(message)) + "\n";
        EXPECT_EQ(failure.text, text);
        // ASSERT and not EXPECT, since the next line dereferences the optional.
        ASSERT_TRUE(failure.message.has_value()) << text;
        EXPECT_EQ(*failure.message, message) << text;
        EXPECT_EQ(failure.fault, explanation_of(message).fault) << text;
        EXPECT_EQ(failure.explanation, explanation_of(message).text) << text;
    }
    // The texts made at compile time, for when nothing may be allocated.
    EXPECT_EQ(failure_text<Message::allocation_failure>(), failure_of(Message::allocation_failure, 0).text);
    EXPECT_EQ(failure_text<Message::internal_failure>(), failure_of(Message::internal_failure, 0).text);
}

TEST(Messages, OnlyFileFailuresKeepTheSystemsReason) {
    struct Case {
        Message message;
        FaultKind fault;
        int kept;
    };
    const Case cases[] = {
        {Message::open_input, FaultKind::input_file, ENOENT},
        {Message::read_failure, FaultKind::input_file, ENOENT},
        {Message::open_output, FaultKind::output_file, ENOENT},
        {Message::write_failure, FaultKind::output_file, ENOENT},
        {Message::no_data, FaultKind::input_data, 0},
        {Message::invalid_radius, FaultKind::input_line, 0},
        {Message::allocation_failure, FaultKind::none, 0},
        {Message::same_files, FaultKind::same_files, 0},
    };
    for (const Case& c : cases) {
        // ENOENT is planted for each case alike, so a kept value of 0 shows that the number was
        // dropped, not that errno was clear.
        const RunFailure failure = failure_of(c.message, ENOENT);
        EXPECT_EQ(failure.fault, c.fault) << message_text(c.message);
        EXPECT_EQ(failure.error_number, c.kept) << message_text(c.message);
    }
}

}  // namespace
}  // namespace vorn
