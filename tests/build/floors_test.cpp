// The floors of src/ as the build declares them (cmake/floors.cmake): every
// include stays on its own floor or goes to one the floor names, no two
// files include each other round, and the two floors the layouts read and
// write through know nothing of the run on every core.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(VORN_SOURCE_DIR) / "src";

struct SourceFile {
    std::string path;    // below src/, as an include names it
    std::string floor;   // its folder; "" for the programs above every floor
    std::string text;
    std::vector<std::string> includes;  // the project's own, as written
};

// The floors in the order they are declared, each with the floors it names.
std::vector<std::pair<std::string, std::set<std::string>>> declared_floors() {
    std::vector<std::pair<std::string, std::set<std::string>>> floors;
    std::istringstream in(VORN_FLOORS);
    for (std::string entry; in >> entry;) {
        const std::size_t equals = entry.find('=');
        std::set<std::string> uses;
        std::istringstream names(entry.substr(equals + 1));
        for (std::string name; std::getline(names, name, ',');) {
            if (!name.empty()) uses.insert(name);
        }
        floors.emplace_back(entry.substr(0, equals), uses);
    }
    return floors;
}

std::vector<SourceFile> source_files() {
    const auto floors = declared_floors();
    std::vector<SourceFile> files;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source_root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        SourceFile file;
        file.path = fs::relative(entry.path(), source_root).generic_string();
        const std::string folder = file.path.substr(0, file.path.find('/'));
        const bool is_floor = std::any_of(floors.begin(), floors.end(), [&](const auto& f) { return f.first == folder; });
        file.floor = is_floor ? folder : "";
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        file.text = text.str();
        std::istringstream lines(file.text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, include_line)) file.includes.push_back(match[1]);
        }
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::string folder_of(const std::string& include) { return include.substr(0, include.find('/')); }

TEST(Floors, DeclaredEachOnFloorsBeforeIt) {
    const auto floors = declared_floors();
    ASSERT_GE(floors.size(), 9u) << "VORN_FLOORS: " << VORN_FLOORS;
    std::set<std::string> below;
    for (const auto& [name, uses] : floors) {
        for (const std::string& used : uses) EXPECT_TRUE(below.count(used)) << name << " uses " << used;
        EXPECT_TRUE(fs::is_directory(source_root / name)) << name;
        below.insert(name);
    }
}

TEST(Floors, EveryIncludeStaysOnItsFloorOrGoesToOneItNames) {
    const auto floors = declared_floors();
    std::map<std::string, std::set<std::string>> uses(floors.begin(), floors.end());
    for (const SourceFile& file : source_files()) {
        for (const std::string& include : file.includes) {
            const std::string to = folder_of(include);
            // The programs (main.cpp, web/, tools/) stand above every floor.
            if (file.floor.empty()) {
                EXPECT_TRUE(uses.count(to) || file.path.rfind(to + "/", 0) == 0) << file.path << " includes " << include;
                continue;
            }
            if (to == file.floor) continue;
            EXPECT_TRUE(uses[file.floor].count(to))
                << file.path << " includes " << include << ", but floor " << file.floor << " does not name " << to;
        }
    }
}

TEST(Floors, NoTwoFilesIncludeEachOtherRound) {
    std::map<std::string, std::vector<std::string>> edges;
    for (const SourceFile& file : source_files()) {
        for (const std::string& include : file.includes) {
            if (fs::exists(source_root / include)) edges[file.path].push_back(include);
        }
    }
    // Depth first: a file met again while it is still open closes a cycle.
    enum class Mark { unseen, open, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycles;
    const auto visit = [&](const auto& self, const std::string& file) -> void {
        marks[file] = Mark::open;
        path.push_back(file);
        for (const std::string& next : edges[file]) {
            if (marks[next] == Mark::open) {
                std::string cycle;
                for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) cycle += *at + " -> ";
                cycles.push_back(cycle + next);
            } else if (marks[next] == Mark::unseen) {
                self(self, next);
            }
        }
        path.pop_back();
        marks[file] = Mark::done;
    };
    for (const auto& [file, targets] : edges) {
        if (marks[file] == Mark::unseen) visit(visit, file);
    }
    EXPECT_TRUE(cycles.empty()) << cycles.front();
}

// The types of the run on every core: those the parallel/ floor declares,
// and the standard library's threads and locks.
std::set<std::string> threaded_run_types(const std::vector<SourceFile>& files) {
    std::set<std::string> names = {"std::thread", "std::jthread",        "std::mutex",  "std::condition_variable",
                                   "std::atomic", "std::future",         "std::promise", "std::lock_guard",
                                   "std::unique_lock", "pthread_t",      "ThreadPlan"};
    const std::regex declared(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{])");
    for (const SourceFile& file : files) {
        if (file.floor != "parallel" || file.path.find(".h") == std::string::npos) continue;
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), declared), end; it != end; ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

bool names_word(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool starts = at == 0 || !is_word(text[at - 1]);
        const bool ends = at + word.size() == text.size() || !is_word(text[at + word.size()]);
        if (starts && ends) return true;
    }
    return false;
}

TEST(Floors, InputAndSceneHeadersNameNoTypeOfTheRunOnEveryCore) {
    const std::vector<SourceFile> files = source_files();
    const std::set<std::string> threaded = threaded_run_types(files);
    ASSERT_TRUE(threaded.count("WorkCrew")) << "the crew is declared in parallel/";
    for (const SourceFile& file : files) {
        if ((file.floor != "input" && file.floor != "scene") || file.path.find(".h") == std::string::npos) continue;
        for (const std::string& name : threaded) EXPECT_FALSE(names_word(file.text, name)) << file.path << " names " << name;
    }
}

// An interface of input/ or scene/ that the run on every core implements is
// a port only when its own floor implements it too; one that only the
// parallel/ floor implements is a hook for it in the floor below.
TEST(Floors, EveryInterfaceOfInputAndSceneHasAnImplementationOfItsOwnFloor) {
    const std::vector<SourceFile> files = source_files();
    const std::regex derived(R"(\b(?:class|struct)\s+\w+\s*(?:final\s*)?:\s*([^{]+)\{)");
    const std::regex base_name(R"((\w+)\s*$)");
    std::map<std::string, std::set<std::string>> implemented_on;  // interface -> floors that derive from it
    for (const SourceFile& file : files) {
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), derived), end; it != end; ++it) {
            std::istringstream bases((*it)[1].str());
            for (std::string one; std::getline(bases, one, ',');) {
                std::smatch match;
                if (std::regex_search(one, match, base_name)) implemented_on[match[1]].insert(file.floor);
            }
        }
    }
    const std::regex declared(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?\{)");
    for (const SourceFile& file : files) {
        if ((file.floor != "input" && file.floor != "scene") || file.path.find(".h") == std::string::npos) continue;
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), declared), end; it != end; ++it) {
            const std::set<std::string>& floors = implemented_on[(*it)[1]];
            if (!floors.count("parallel")) continue;
            EXPECT_TRUE(floors.count(file.floor))
                << (*it)[1] << " (" << file.path << ") is implemented by parallel/ alone: a hook, not a port";
        }
    }
}

}  // namespace
