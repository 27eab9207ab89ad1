// The sweep over every event of every class the component libraries
// register (EventSweep.h): one test for each class, named by its library
// and class, so CTest can run the libraries' classes in shards side by side.
// The classes come from the libraries' own sources, from every
// RegisterComponentClass<...> they hold, so a class registered later is
// swept without a line added here.
#include <gtest/gtest.h>

#include "SweepLibrary.h"
#include "SysUtils.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace testsupport::sweep;

namespace {

struct TSweepCase {
    std::string Library;
    std::string Class;
};
void PrintTo(const TSweepCase& Case, std::ostream* Out) { *Out << Case.Library << "/" << Case.Class; }

const TSweepLibrary* LibraryNamed(const std::string& Folder) {
    for (const TSweepLibrary* library : {&FoundationSweep(), &ToolbarsSweep(), &RibbonSweep(), &OfficeSweep()})
        if (library->Folder == Folder) return library;
    return nullptr;
}

// The classes the sources of components/<Folder> register, in the order
// they register them. The test runs in its own source folder.
std::vector<TSweepCase> RegisteredClasses(const std::string& Folder) {
    std::vector<TSweepCase> cases;
    const std::filesystem::path dir = std::filesystem::path("../../components") / Folder;
    std::error_code error;
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    const std::regex registration(R"(RegisterComponentClass<\s*(\w+)\s*>)");
    for (const auto& source : sources) {
        std::ifstream in(source);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), registration), end; m != end; ++m)
            cases.push_back({Folder, (*m)[1].str()});
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<TSweepCase>& Info) { return Info.param.Class; }

}  // namespace

namespace testsupport::sweep {

const std::vector<TPendingRow>& CommonPending() {
    // Rows every library leaves out until they are mended: paths being
    // mended on their own.
    static const std::vector<TPendingRow> rows{};
    return rows;
}

}  // namespace testsupport::sweep

namespace {

class Sweep : public testing::TestWithParam<TSweepCase> {};

TEST_P(Sweep, EveryEventFreesItsSenderOrHolderSafely) {
    const TSweepCase& c = GetParam();
    const TSweepLibrary* library = LibraryNamed(c.Library);
    ASSERT_NE(library, nullptr) << c.Library;
    library->Register();
    TClass cls = GetClass(String(c.Class.begin(), c.Class.end()));
    ASSERT_NE(cls, nullptr) << c.Class << " is not registered by its library's routine";
    auto maker = library->Makers.find(c.Class);
    std::vector<TPendingRow> pending = library->Pending;
    pending.insert(pending.end(), CommonPending().begin(), CommonPending().end());
    TSweepResult result = RunEventSweep(
        {{cls, maker == library->Makers.end() ? nullptr : maker->second, library->Drivers,
          [library](TForm* Form) {
              FurnishForm(Form);
              if (library->Furnish) library->Furnish(Form);
          }}},
        pending);
    Report(result);
}

// The folders hold the classes: an empty list means the sources moved.
TEST(SweepClasses, EveryLibraryRegistersClasses) {
    for (const char* folder : {"foundation", "toolbars", "ribbon", "office"})
        EXPECT_FALSE(RegisteredClasses(folder).empty()) << folder;
}

INSTANTIATE_TEST_SUITE_P(foundation, Sweep, testing::ValuesIn(RegisteredClasses("foundation")), CaseName);
INSTANTIATE_TEST_SUITE_P(toolbars, Sweep, testing::ValuesIn(RegisteredClasses("toolbars")), CaseName);
INSTANTIATE_TEST_SUITE_P(ribbon, Sweep, testing::ValuesIn(RegisteredClasses("ribbon")), CaseName);
INSTANTIATE_TEST_SUITE_P(office, Sweep, testing::ValuesIn(RegisteredClasses("office")), CaseName);

}  // namespace
