// Scripts read and written through the real ini class on files in a
// temporary folder.
#include <gtest/gtest.h>

#include "IniFiles.h"
#include "RemoteThread.h"
#include "ScriptFile.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UnitSimulator.h"

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

String Fixture(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, dir);
    return String(dir) + L"\\" + name;
}

class ScriptFileTest : public ::testing::Test {
protected:
    // A copy of a fixture in the temporary folder.
    String Copy(const wchar_t* name) {
        String path = dir.File(name);
        WriteFileBytes(path, ReadFileBytes(Fixture(name)));
        return path;
    }
    bool Load(const String& path) { return LoadScriptFile(path, units, steps); }
    String Read(const String& path, const wchar_t* section, const wchar_t* key) {
        TIniFile ini(path);
        return ini.ReadString(section, key, L"<none>");
    }

    testsupport::TempDir dir;
    TpUnitListDb units;
    TpStepListDb steps{&units};
};

}  // namespace

TEST_F(ScriptFileTest, LoadsUnitsAndStepsWithTheirDefaults) {
    ASSERT_TRUE(Load(Fixture(L"Basic.qvcmds")));
    ASSERT_EQ(units.Count(), 4u);
    EXPECT_EQ(units.SavedCount, 4u);
    EXPECT_EQ(units.UnitText(0), "1: Rack - Qv - 127.0.0.1 - 1");
    EXPECT_FALSE(units.IsEnabled(0));
    EXPECT_EQ(units.UnitText(1), "2: Amp - Qv - 127.0.0.1 - ");  // missing fields: empty, type Qv
    EXPECT_EQ(units.UnitText(2), "3: A:B - Amp - 127.0.0.1 - 2100");  // the name holds the extra colon
    EXPECT_FALSE(units.IsEnabled(2));
    EXPECT_FALSE(units.IsEnabled(3));  // "yes" is not "1"

    EXPECT_EQ(steps.Count(), 3u);  // Count=0x3
    EXPECT_EQ(steps.SavedCount, 3u);
    EXPECT_TRUE(steps.GetLoop());
    EXPECT_EQ(steps.Repeat, 7);
    EXPECT_EQ(steps.StepText(0), "1: Warm-up - 30");  // Time=0x1E
    EXPECT_EQ(steps.StepText(1), "2: Check - -1");
    EXPECT_EQ(steps.StepText(2), "3: Empty - 0");
    ASSERT_EQ(steps.ActionCount(0), 2u);
    EXPECT_EQ(steps.ActionText(0, 0), "1: Amp - SetValue - CMD_GAIN - 12 - 0 - 0");
    EXPECT_EQ(steps.ActionText(0, 1), "2: Rack -  -  -  - 0 - 0");  // ActionCount 2, one record
    ASSERT_EQ(steps.ActionCount(1), 3u);
    EXPECT_EQ(steps.ActionText(1, 0), "1: Rack - GetValue - CMD_LEVEL - x - -5 - 5");
    EXPECT_EQ(steps.ActionText(1, 1), "2: Rack - GetText - CMD_NAME - a - 0 - 9");  // unit x: 1, min b: 0
    EXPECT_EQ(steps.ActionText(1, 2), "3: Rack -  -  -  - 0 - 0");
    EXPECT_EQ(steps.ActionCount(2), 0u);  // ActionCount=-4
    EXPECT_EQ(steps.Step(2)->SavedActionCount, 0u);
}

TEST_F(ScriptFileTest, LoadedEnabledUnitsStartConnecting) {
    testsupport::UnitSimulator sim;
    String path = dir.File(L"live.qvcmds");
    AnsiString port = std::to_string(sim.Port());
    WriteFileBytes(path, "[Units]\r\nCount=2\r\nUnit1=Off:127.0.0.1:" + port + ":0:Qv\r\nUnit2=Live:127.0.0.1:" +
                             port + ":1:Qv\r\n");
    ASSERT_TRUE(Load(path));
    // Reading a record hands its address, port and wish to the worker.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return units.IsConnected(1); }));
    EXPECT_TRUE(sim.WaitForConnections(1, 5000));
    EXPECT_FALSE(testsupport::PumpUntil([&] { return units.IsConnected(0) || sim.ConnectionCount() > 1; }, 300));
    // Loading again ends the old workers and their connections.
    WriteFileBytes(path, "[Units]\r\nCount=0\r\n");
    ASSERT_TRUE(Load(path));
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
}

namespace {

// Signals when a worker is about to connect.
class TConnectSignal : public IpWorkerClock {
public:
    TConnectSignal() : Connecting(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~TConnectSignal() override { CloseHandle(Connecting); }
    void WorkerWoke(const TpRemoteThread*, bool, const TpWorkerTimes&) override {}
    void WorkerConnecting(const TpRemoteThread*) override { SetEvent(Connecting); }
    HANDLE Connecting;
};

TConnectSignal* gConnectSignal = nullptr;
int gWorkersMade = 0;
bool gConnectedWhileReading = false;

// Before the second new unit's worker: has the first begun to connect?
void WatchForEarlyConnects() {
    if (++gWorkersMade == 2) gConnectedWhileReading = WaitForSingleObject(gConnectSignal->Connecting, 1000) == WAIT_OBJECT_0;
}

}  // namespace

// A load reads every unit record before any new unit connects; the new
// units then connect once the old ones are gone.
TEST_F(ScriptFileTest, NewUnitsConnectOnlyOnceTheScriptIsReadWhole) {
    testsupport::UnitSimulator sim;
    String path = dir.File(L"live.qvcmds");
    AnsiString port = std::to_string(sim.Port());
    WriteFileBytes(path, "[Units]\r\nCount=2\r\nUnit1=A:127.0.0.1:" + port + ":1:Qv\r\nUnit2=B:127.0.0.1:" + port +
                             ":1:Qv\r\n");
    ASSERT_TRUE(Load(path));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return units.IsConnected(0) && units.IsConnected(1); }));
    ASSERT_TRUE(sim.WaitForConnections(2, 5000));

    TConnectSignal signal;
    gConnectSignal = &signal;
    gWorkersMade = 0;
    gConnectedWhileReading = false;
    {
        TpWorkerClockStandIn clock(&signal);
        TWorkerStartStandIn watch(WatchForEarlyConnects);
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(gWorkersMade, 2);
        EXPECT_FALSE(gConnectedWhileReading) << "a new unit connected before the script was read whole";
        EXPECT_TRUE(testsupport::PumpUntil([&] { return units.IsConnected(0) && units.IsConnected(1); }));
        EXPECT_TRUE(sim.WaitForConnections(4, 5000));
        EXPECT_TRUE(sim.WaitForOpenConnections(2, 5000));
        units.Clear();  // the workers let the clock go before it does
    }
    gConnectSignal = nullptr;
}

TEST_F(ScriptFileTest, LoadingReplacesTheOldScript) {
    for (const char* text : {"[Units]\r\nCount=0\r\n", "[steps]\r\n"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Load(Fixture(L"Basic.qvcmds")));
        String empty = dir.File(L"empty.qvcmds");
        WriteFileBytes(empty, text);
        String refusal = L"?";
        EXPECT_TRUE(LoadScriptFile(empty, units, steps, &refusal));
        EXPECT_EQ(refusal, L"");
        EXPECT_EQ(units.Count(), 0u);
        EXPECT_EQ(steps.Count(), 0u);
        EXPECT_FALSE(steps.GetLoop());
        EXPECT_EQ(steps.Repeat, 0);
    }
}

// A file that cannot be read, or that is no script, is not taken: read as
// empty, a later save would write an empty script over it.
TEST_F(ScriptFileTest, FilesThatAreNoReadableScriptsAreRefused) {
    String locked = dir.File(L"locked.qvcmds");
    WriteFileBytes(locked, ReadFileBytes(Fixture(L"Basic.qvcmds")));
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    std::string noise;
    for (int i = 0; i < 600; ++i) noise += static_cast<char>((i * 7919 + 13) % 251 + 1);
    struct Case {
        String path;
        const wchar_t* why;
    } cases[] = {
        {locked, L"cannot be read"},
        {dir.File(L"noise.qvcmds"), L"is not a script"},
        {dir.File(L"empty.qvcmds"), L"is not a script"},
        {dir.File(L"other.ini"), L"is not a script"},
    };
    WriteFileBytes(cases[1].path, noise);
    WriteFileBytes(cases[2].path, "");
    WriteFileBytes(cases[3].path, "[Unit]\r\nCount=3\r\n[Step1]\r\nTitle=x\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToAnsi(c.path));
        ASSERT_TRUE(Load(Fixture(L"Basic.qvcmds")));
        String refusal;
        EXPECT_FALSE(LoadScriptFile(c.path, units, steps, &refusal));
        EXPECT_NE(refusal.find(c.path), String::npos) << StringToAnsi(refusal);
        EXPECT_NE(refusal.find(c.why), String::npos) << StringToAnsi(refusal);
        EXPECT_EQ(units.Count(), 4u);
        EXPECT_EQ(steps.Count(), 3u);
        EXPECT_EQ(steps.Title(0), "Warm-up");
    }
    CloseHandle(hold);
    // The same file, no longer held, loads.
    EXPECT_TRUE(Load(locked));
}

// Values of any length come back whole: a long unit name must not push the
// unit's address, port and state off the end of its line.
TEST_F(ScriptFileTest, LongValuesSurviveSaveAndReopen) {
    AnsiString title(70000, 't'), name(5000, 'n');
    title[0] = 'T';
    title.back() = 'e';
    name.back() = 'N';
    units.Add(name, "Qv", "127.0.0.1", "2101", true);
    steps.AddStep();
    steps.SetTitle(0, title);
    String path = dir.File(L"long.qvcmds");
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    TpUnitListDb units2;
    TpStepListDb steps2{&units2};
    ASSERT_TRUE(LoadScriptFile(path, units2, steps2));
    ASSERT_EQ(units2.Count(), 1u);
    EXPECT_EQ(units2.UnitName(0), name);
    EXPECT_EQ(units2.IpAddress(0), "127.0.0.1");
    EXPECT_EQ(units2.Port(0), "2101");
    EXPECT_TRUE(units2.IsEnabled(0));
    ASSERT_EQ(steps2.Count(), 1u);
    EXPECT_EQ(steps2.Title(0), title);
}

// A file past the limits is refused before anything is read or allocated:
// the script loaded before stays as it was, counts included (a later save
// must still remove that script's stale keys, and no absurd count is
// remembered), and the error says which limit the file passes.
TEST_F(ScriptFileTest, FilesPastTheLimitsAreRefusedAndLeaveTheScriptAsItWas) {
    struct Case {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"[Units]\r\nCount=2000\r\n", L"The script has more units than the 1024 a script may have"},
        {"[Units]\r\nCount=2147483647\r\n[Steps]\r\nCount=0x7FFFFFFF\r\nLoop=0\r\nRepeat=4\r\n",
         L"The script has more units than the 1024 a script may have"},
        {"[Steps]\r\nCount=65536\r\n", L"The script has more steps than the 65535 a script may have"},
        {"[Units]\r\nCount=-1\r\n[Steps]\r\nCount=2\r\n[Step1]\r\nTitle=ok\r\n[Step2]\r\nActionCount=70000\r\n",
         L"Step 2 has more actions than the 65535 a step may have"},
        // Each step within its own limit, the script past the total.
        {"[Steps]\r\nCount=2\r\n[Step1]\r\nActionCount=60000\r\n[Step2]\r\nActionCount=40001\r\n",
         L"The script has more actions than the 100000 a script may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Load(Fixture(L"Basic.qvcmds")));
        String path = dir.File(L"huge.qvcmds");
        WriteFileBytes(path, c.text);
        EXPECT_FALSE(LoadScriptFile(path, units, steps));
        EXPECT_EQ(units.LoadError, c.error);
        EXPECT_EQ(steps.LoadError, c.error);
        EXPECT_EQ(units.Count(), 4u);
        EXPECT_EQ(units.SavedCount, 4u);
        EXPECT_EQ(units.UnitText(0), "1: Rack - Qv - 127.0.0.1 - 1");
        EXPECT_EQ(steps.Count(), 3u);
        EXPECT_EQ(steps.SavedCount, 3u);
        EXPECT_EQ(steps.Title(0), "Warm-up");
        EXPECT_EQ(steps.ActionCount(1), 3u);
        EXPECT_TRUE(steps.GetLoop());
        EXPECT_EQ(steps.Repeat, 7);
    }
    // At the limits exactly, the counts pass (reading 100,000 records
    // through the profile calls would take a minute under Wine).
    String path = dir.File(L"full.qvcmds");
    WriteFileBytes(path, "[Units]\r\nCount=1024\r\n[Steps]\r\nCount=2\r\n[Step1]\r\nActionCount=60000\r\n"
                         "[Step2]\r\nActionCount=40000\r\n");
    {
        TIniFile ini(path);
        EXPECT_EQ(CheckScriptCounts(&ini), L"");
    }
    // A refused file saved over keeps the script that is loaded.
    ASSERT_TRUE(Load(Fixture(L"Basic.qvcmds")));
    String refused = dir.File(L"refused.qvcmds");
    WriteFileBytes(refused, cases[0].text);
    ASSERT_FALSE(Load(refused));
    ASSERT_TRUE(SaveScriptFile(refused, units, steps));
    EXPECT_EQ(Read(refused, L"Units", L"Count"), L"4");
    EXPECT_EQ(Read(refused, L"Steps", L"Count"), L"3");
}

TEST_F(ScriptFileTest, SavesTheExactFileFormat) {
    testsupport::UnitSimulator sim;  // the enabled unit connects, here only
    AnsiString port = std::to_string(sim.Port());
    units.Add("Rack", "Qv", "127.0.0.1", port, true);
    units.Add("", "", "", "", false);
    steps.AddStep();
    steps.SetTitle(0, "Warm-up");
    steps.SetSeconds(0, -1);
    steps.AddAction(0);
    steps.SetActionType(0, 0, "SetValue");
    steps.SetActionCommand(0, 0, "GAIN");
    steps.SetActionValue(0, 0, "12");
    steps.AddAction(0);
    steps.SetActionUnit(0, 1, -2);
    steps.SetActionMin(0, 1, -5);
    steps.SetActionMax(0, 1, 2147483647);
    steps.Repeat = -3;
    steps.SetLoop(true);
    String path = dir.File(L"new.qvcmds");
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    EXPECT_EQ(ReadFileBytes(path),
              "[Units]\r\nCount=2\r\nUnit1=Rack:127.0.0.1:" + port + ":1:Qv\r\nUnit2=:::0:\r\n"
              "[Steps]\r\nCount=1\r\nRepeat=-3\r\nLoop=1\r\n"
              "[Step1]\r\nTitle=Warm-up\r\nTime=-1\r\nActionCount=2\r\n"
              "Action1=1:SetValue:GAIN:12:0:0\r\nAction2=-2::::-5:2147483647\r\n");
    EXPECT_FALSE(testsupport::ReadFileBytes(path + L".saving").size());
    EXPECT_EQ(GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);

    // Read back and written again, the script keeps every byte but the
    // empty unit type, which reads as Qv.
    AnsiString saved = ReadFileBytes(path);
    ASSERT_TRUE(Load(path));
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    saved.replace(saved.find("Unit2=:::0:") + 11, 0, "Qv");
    EXPECT_EQ(ReadFileBytes(path), saved);
}

TEST_F(ScriptFileTest, SavingKeepsForeignKeysAndRemovesStaleOnes) {
    String path = Copy(L"Basic.qvcmds");
    ASSERT_TRUE(Load(path));
    units.Delete(3);
    units.Delete(2);
    steps.DeleteStep(2);
    steps.DeleteStep(1);
    steps.DeleteAction(0, 1);
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    EXPECT_EQ(Read(path, L"Units", L"Count"), L"2");
    EXPECT_EQ(Read(path, L"Units", L"Unit2"), L"Amp:127.0.0.1::0:Qv");
    EXPECT_EQ(Read(path, L"Units", L"Unit3"), L"<none>");
    EXPECT_EQ(Read(path, L"Units", L"Unit4"), L"<none>");
    EXPECT_EQ(Read(path, L"Units", L"Extra"), L"kept");
    EXPECT_EQ(Read(path, L"Other", L"Key"), L"Value");
    EXPECT_EQ(Read(path, L"Steps", L"Count"), L"1");
    EXPECT_EQ(Read(path, L"Step1", L"ActionCount"), L"1");
    EXPECT_EQ(Read(path, L"Step1", L"Action2"), L"<none>");
    EXPECT_EQ(Read(path, L"Step2", L"Title"), L"<none>");
    EXPECT_EQ(Read(path, L"Step3", L"Title"), L"<none>");
    EXPECT_EQ(units.SavedCount, 2u);
    EXPECT_EQ(steps.SavedCount, 1u);
}

// A colon in a unit's name or an action's value comes back where it was:
// the record's other fields are read from both ends. Records without extra
// colons read as they always did, short ones included.
TEST_F(ScriptFileTest, ColonsInNamesAndValuesRoundTrip) {
    for (const char* text : {"Rack:A", ":", "a:", ":b", "x:1:2:3:4:5:6"}) {
        SCOPED_TRACE(text);
        TpUnitListDb u;
        TpStepListDb st{&u};
        u.Add(text, "Qv", "127.0.0.1", "2101", true);
        st.AddStep();
        st.AddAction(0);
        st.SetActionUnit(0, 0, 1);
        st.SetActionType(0, 0, "SetText");
        st.SetActionCommand(0, 0, "CMD_NAME");
        st.SetActionValue(0, 0, text);
        st.SetActionMin(0, 0, -4);
        st.SetActionMax(0, 0, 4);
        String path = dir.File(L"colons.qvcmds");
        DeleteFileW(path.c_str());
        ASSERT_TRUE(SaveScriptFile(path, u, st));
        ASSERT_TRUE(Load(path));
        ASSERT_EQ(units.Count(), 1u);
        EXPECT_EQ(units.UnitName(0), text);
        EXPECT_EQ(units.IpAddress(0), "127.0.0.1");
        EXPECT_EQ(units.Port(0), "2101");
        EXPECT_TRUE(units.IsEnabled(0));
        EXPECT_EQ(units.UnitType(0), "Qv");
        ASSERT_EQ(steps.ActionCount(0), 1u);
        EXPECT_EQ(steps.ActionUnit(0, 0), 1);
        EXPECT_EQ(steps.ActionType(0, 0), "SetText");
        EXPECT_EQ(steps.ActionCommand(0, 0), "CMD_NAME");
        EXPECT_EQ(steps.ActionValue(0, 0), text);
        EXPECT_EQ(steps.ActionMin(0, 0), -4);
        EXPECT_EQ(steps.ActionMax(0, 0), 4);
    }
    struct Case {
        const char* unit;
        const char* action;
        const char* unitText;
        bool enabled;
        const char* actionText;
    } cases[] = {
        {"Rack:192.168.0.20", "1:GetValue", "1: Rack - Qv - 192.168.0.20 - ", false, "1: Rack - GetValue -  -  - 0 - 0"},
        {"Rack:1.2.3.4:2100:1:Amp", "1:SetValue:GAIN:12:3:4", "1: Rack - Amp - 1.2.3.4 - 2100", true,
         "1: Rack - SetValue - GAIN - 12 - 3 - 4"},
        {"Rack:1.2.3.4:2100:yes", "x:SetValue:GAIN:12:a:b", "1: Rack - Qv - 1.2.3.4 - 2100", false,
         "1: Rack - SetValue - GAIN - 12 - 0 - 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        String path = dir.File(L"short.qvcmds");
        WriteFileBytes(path, AnsiString("[Units]\r\nCount=1\r\nUnit1=") + c.unit +
                                 "\r\n[Steps]\r\nCount=1\r\n[Step1]\r\nActionCount=1\r\nAction1=" + c.action +
                                 "\r\n");
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(units.UnitText(0), c.unitText);
        EXPECT_EQ(units.IsEnabled(0), c.enabled);
        EXPECT_EQ(steps.ActionText(0, 0), c.actionText);
    }
}

// A title comes back as it was typed, with blanks and quotes at its ends:
// such a title is written in quotes, which reading takes off again, the
// profile functions' reading too. Any other title is written as it always
// was, and files written before read as they did.
TEST_F(ScriptFileTest, TitlesComeBackAsTyped) {
    const char* titles[] = {"\"Measure\"", "  Tear down  ", "'Quoted'", "\"",        "'",     " ",
                            "Say \"hi\" now", "\"half",        "end'",     "\tTabbed", "plain", ""};
    for (const char* t : titles) {
        steps.AddStep();
        steps.SetTitle(steps.Count() - 1, t);
    }
    String path = dir.File(L"titles.qvcmds");
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    AnsiString bytes = ReadFileBytes(path);
    EXPECT_NE(bytes.find("Title=\"  Tear down  \"\r\n"), AnsiString::npos) << bytes;
    EXPECT_NE(bytes.find("Title=Say \"hi\" now\r\n"), AnsiString::npos) << bytes;
    EXPECT_NE(bytes.find("Title=plain\r\n"), AnsiString::npos) << bytes;

    TpUnitListDb units2;
    TpStepListDb steps2{&units2};
    std::vector<String> problems{L"?"};
    ASSERT_TRUE(LoadScriptFile(path, units2, steps2, nullptr, &problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(steps2.Count(), std::size(titles));
    TIniFile profile(path);
    for (uint32_t i = 0; i < steps2.Count(); ++i) {
        EXPECT_EQ(steps2.Title(i), titles[i]);
        EXPECT_EQ(StringToAnsi(profile.ReadString(L"Step" + IntToStr(i + 1), L"Title", L"?")), titles[i]);
    }

    String old = dir.File(L"old.qvcmds");
    WriteFileBytes(old, "[Steps]\r\nCount=2\r\n[Step1]\r\nTitle=\"Measure\"\r\n[Step2]\r\nTitle=  Tear down  \r\n");
    ASSERT_TRUE(Load(old));
    EXPECT_EQ(steps.Title(0), "Measure");
    EXPECT_EQ(steps.Title(1), "Tear down");
}

// A unit's name comes back as it was typed, with blanks and quotes at its
// ends, and so does a unit type with them: a record that begins or ends
// with a blank or a quote is written in quotes, which reading takes off
// again. A quoted record read from a file keeps its blanks through a save
// that did not touch it; any other record is written as it always was, and
// files written before read as they did.
TEST_F(ScriptFileTest, UnitNamesComeBackAsTyped) {
    struct Case {
        const char* Name;
        const char* Type;
    } cases[] = {{"  Rack", "Qv"}, {"Rack  ", "Qv"},     {"\"Rack\"", "Qv"},   {"'Rack", "Qv"},
                 {"Rack'", "Qv"},  {"Say \"hi\"", "Qv"}, {"\tTabbed", "Qv"}, {"Desk", "Qv "},
                 {"Desk", "Qv'"},  {"plain", "Qv"},      {"", "Qv"}};
    for (const Case& c : cases) units.Add(c.Name, c.Type, "127.0.0.1", "2100", false);
    String path = dir.File(L"names.qvcmds");
    ASSERT_TRUE(SaveScriptFile(path, units, steps));
    AnsiString bytes = ReadFileBytes(path);
    EXPECT_NE(bytes.find("Unit1=\"  Rack:127.0.0.1:2100:0:Qv\"\r\n"), AnsiString::npos) << bytes;
    EXPECT_NE(bytes.find("Unit6=Say \"hi\":127.0.0.1:2100:0:Qv\r\n"), AnsiString::npos) << bytes;
    EXPECT_NE(bytes.find("Unit10=plain:127.0.0.1:2100:0:Qv\r\n"), AnsiString::npos) << bytes;

    TpUnitListDb units2;
    TpStepListDb steps2{&units2};
    ASSERT_TRUE(LoadScriptFile(path, units2, steps2));
    ASSERT_EQ(units2.Count(), std::size(cases));
    TIniFile profile(path);
    for (uint32_t i = 0; i < units2.Count(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(units2.UnitName(i), cases[i].Name);
        EXPECT_EQ(units2.UnitType(i), cases[i].Type);
        EXPECT_EQ(StringToAnsi(profile.ReadString(L"Units", L"Unit" + IntToStr(i + 1), L"?")),
                  AnsiString(cases[i].Name) + ":127.0.0.1:2100:0:" + cases[i].Type);
    }

    String old = dir.File(L"old.qvcmds");
    WriteFileBytes(old, "[Units]\r\nCount=2\r\nUnit1=\"  Spaced:127.0.0.1:2100:0:Qv\"\r\n"
                        "Unit2=  Bare  :127.0.0.1:2100:0:Qv  \r\n");
    ASSERT_TRUE(Load(old));
    EXPECT_EQ(units.UnitName(0), "  Spaced");
    EXPECT_EQ(units.UnitName(1), "Bare  ");
    steps.AddStep();  // a save that changes only the steps
    ASSERT_TRUE(SaveScriptFile(old, units, steps));
    ASSERT_TRUE(Load(old));
    EXPECT_EQ(units.UnitName(0), "  Spaced");
    EXPECT_EQ(units.UnitName(1), "Bare  ");
    EXPECT_EQ(units.UnitType(1), "Qv");
}

// A damaged script still opens, and says what its reading skipped or took
// only in part: each line of the script's sections that is not read, each
// record and number read only in part, each count the file does not fill,
// and each value to set that cannot be sent.
TEST_F(ScriptFileTest, ADamagedScriptOpensAndTellsWhatItCouldNotRead) {
    struct Case {
        const char* text;
        std::vector<String> problems;
    } cases[] = {
        {"[Units]\r\nCount=2\r\nUnit1=Rack\r\nUnit2=Amp:127.0.0.1:2100:1:Qv\r\n"
         "[Steps]\r\nCount=4\r\nRepeat=0\r\nLoop=yes\r\n"
         "[Step1]\r\nTitle=One\r\nTime=1\r\nActionCount=2\r\nAction1=1:SetValue:CMD_GAIN:99999999999:0:0\r\n"
         "Action2=garbage\r\n"
         "[Step2]\r\nTitle=Two\r\nTime=abc\r\nActionCount=5\r\nAction1=1:SetValue:CMD_GAIN:12abc:0:0\r\n"
         "[Step3]\r\nTitle=Three\r\nTime=3\r\nActionCount=1\r\nAction1=1:GetValue:CMD_LEVEL::0:3\r\n"
         "[Step4\r\nTitle=Four\r\nTime=4\r\nActionCount=1\r\nAction1=1:GetText:CMD_NAME:x:0:0\r\n"
         "; a comment\r\nstray\r\n=nameless\r\n"
         "[Step1]\r\nTitle=Again\r\n[Other]\r\nstray=kept\r\n",
         {L"[Units] read only in part: Unit1=Rack",
          L"[Steps] not a whole number, read as 0: Loop=yes",
          L"[Step1] not read, the section is given before: Title=Again",
          L"Step 1, action 1: The value \"99999999999\" is no 32-bit whole number: nothing is sent",
          L"[Step1] read only in part: Action2=garbage",
          L"[Step2] not a whole number, read as 0: Time=abc",
          L"Step 2, action 1: The value \"12abc\" is no 32-bit whole number: nothing is sent",
          L"[Step2] ActionCount=5, but Action2 to Action5 are missing",
          L"[Step3] not read: [Step4",
          L"[Step3] not read, Title is given before: Title=Four",
          L"[Step3] not read, Time is given before: Time=4",
          L"[Step3] not read, ActionCount is given before: ActionCount=1",
          L"[Step3] not read, Action1 is given before: Action1=1:GetText:CMD_NAME:x:0:0",
          L"[Step3] not read: stray",
          L"[Step3] not read, no name: =nameless",
          L"[Steps] Count=4, but [Step4] is missing"}},
        {nullptr,  // Basic.qvcmds
         {L"[Units] read only in part: Unit2=Amp:127.0.0.1",
          L"[Units] read only in part: Unit4=Yes:127.0.0.1:2100:yes:Qv",
          L"[Step1] ActionCount=2, but Action2 is missing",
          L"[Step2] read only in part: Action2=x:GetText:CMD_NAME:a:b:9",
          L"[Step2] empty, read with the defaults: Action3=",
          L"[Step3] not a whole number, read as 0: Time=abc",
          L"[Step3] below 0, read as 0: ActionCount=-4"}},
        {"[Units]\r\nCount=6\r\nUnit2=A:1.2.3.4::0:Qv\r\nUnit4=B:1.2.3.4:x:1\r\n[Steps]\r\nCount=0x3\r\n"
         "[Step2]\r\nActionCount=0\r\n",
         {L"[Units] read only in part: Unit4=B:1.2.3.4:x:1",
          L"[Units] Count=6, but Unit1, Unit3 and Unit5 to Unit6 are missing",
          L"[Steps] Count=3, but [Step1] and [Step3] are missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "Basic");
        String path = c.text ? dir.File(L"damaged.qvcmds") : Fixture(L"Basic.qvcmds");
        if (c.text) WriteFileBytes(path, c.text);
        std::vector<String> problems;
        ASSERT_TRUE(LoadScriptFile(path, units, steps, nullptr, &problems));
        EXPECT_EQ(problems, c.problems);
    }
    // The first case opened as it always did.
    String path = dir.File(L"damaged.qvcmds");
    WriteFileBytes(path, cases[0].text);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(steps.Count(), 4u);
    EXPECT_EQ(steps.Title(2), "Three");
    EXPECT_EQ(steps.Title(3), "");
    EXPECT_EQ(steps.ActionCount(1), 5u);
    EXPECT_EQ(units.UnitName(0), "Rack");
}

// A file of very many problems tells the first of them and how many more
// there are.
TEST_F(ScriptFileTest, ManyProblemsAreToldUpToALimit) {
    AnsiString text = "[Steps]\r\nCount=1\r\n[Step1]\r\nActionCount=300\r\n";
    for (int j = 1; j <= 300; ++j) text += "Action" + std::to_string(j) + "=bad\r\n";
    String path = dir.File(L"many.qvcmds");
    WriteFileBytes(path, text);
    std::vector<String> problems;
    ASSERT_TRUE(LoadScriptFile(path, units, steps, nullptr, &problems));
    ASSERT_EQ(problems.size(), MaxScriptProblems + 1);
    EXPECT_EQ(problems[0], L"[Step1] read only in part: Action1=bad");
    EXPECT_EQ(problems.back(), L"... and 100 more");
}

// A unit list that fails part-way (the system refuses a worker thread)
// leaves the whole script as it was: the old units with their own steps,
// and the reason for the caller.
TEST_F(ScriptFileTest, AScriptWhoseUnitsFailLeavesUnitsAndStepsAsTheyWere) {
    ASSERT_TRUE(Load(Copy(L"Basic.qvcmds")));
    uint32_t unitCount = units.Count(), stepCount = steps.Count();
    AnsiString firstUnit = units.UnitText(0), firstStep = steps.StepText(0);
    String other = dir.File(L"other.qvcmds");
    WriteFileBytes(other, "[Units]\r\nCount=3\r\nUnit1=A:127.0.0.1:2100:0:Qv\r\nUnit2=B:127.0.0.1:2100:0:Qv\r\n"
                          "Unit3=C:127.0.0.1:2100:0:Qv\r\n[Steps]\r\nCount=1\r\nLoop=0\r\n[Step1]\r\nTitle=New\r\n");
    static int made;
    made = 0;
    {
        TWorkerStartStandIn refuseThird([] {
            if (++made == 3) throw EThread(L"Thread creation error: no more threads");
        });
        String refusal;
        EXPECT_FALSE(LoadScriptFile(other, units, steps, &refusal));
        EXPECT_EQ(refusal, L"Couldn't load the units: Thread creation error: no more threads");
    }
    EXPECT_EQ(units.Count(), unitCount);
    EXPECT_EQ(units.UnitText(0), firstUnit);
    EXPECT_EQ(steps.Count(), stepCount);
    EXPECT_EQ(steps.StepText(0), firstStep);
    EXPECT_TRUE(steps.GetLoop());  // the old script's
    EXPECT_EQ(steps.Repeat, 7);
    // With the threads it needs, the same file loads whole.
    ASSERT_TRUE(Load(other));
    EXPECT_EQ(units.Count(), 3u);
    EXPECT_EQ(steps.Title(0), "New");
    EXPECT_FALSE(steps.GetLoop());
    EXPECT_EQ(steps.Repeat, 0);
}

TEST_F(ScriptFileTest, AFailedSaveLeavesTheFileAsItWas) {
    String path = Copy(L"Basic.qvcmds");
    ASSERT_TRUE(Load(path));
    AnsiString before = ReadFileBytes(path);
    units.Delete(3);
    steps.DeleteStep(2);
    // Another program holds the file and lets nobody write it.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    String error;
    EXPECT_FALSE(SaveScriptFile(path, units, steps, &error));
    EXPECT_EQ(error, L"Unable to write to " + path);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), before);
    // The counts of the file are kept, so that the next save still removes
    // what the model no longer has.
    EXPECT_EQ(units.SavedCount, 4u);
    EXPECT_EQ(steps.SavedCount, 3u);

    error = L"untouched";
    ASSERT_TRUE(SaveScriptFile(path, units, steps, &error));
    EXPECT_EQ(error, L"untouched");
    EXPECT_EQ(Read(path, L"Units", L"Unit4"), L"<none>");
    EXPECT_EQ(Read(path, L"Step3", L"Title"), L"<none>");
    EXPECT_EQ(Read(path, L"Other", L"Key"), L"Value");
    EXPECT_EQ(GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ScriptFileTest, AFileThatCannotBeWrittenIsNotTouched) {
    String path = Copy(L"Basic.qvcmds");
    ASSERT_TRUE(Load(path));
    AnsiString before = ReadFileBytes(path);
    units.Delete(0);
    // Another program holds the file open and lets nobody write it.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        TIniFile ini(path);
        EXPECT_FALSE(units.Save(&ini));
    }
    EXPECT_FALSE(SaveScriptFile(path, units, steps));
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(units.SavedCount, 4u);
}

// Another program that only reads the script (and lets others write it)
// does not stop a save, as it stops neither the profile functions nor the
// memory ini file; it reads the saved script through its own handle.
TEST_F(ScriptFileTest, AProgramReadingTheFileDoesNotStopASave) {
    String path = Copy(L"Basic.qvcmds");
    ASSERT_TRUE(Load(path));
    units.Delete(0);
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SaveScriptFile(path, units, steps));
    char bytes[4096] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(reader, bytes, sizeof bytes - 1, &got, nullptr));
    CloseHandle(reader);
    EXPECT_EQ(AnsiString(bytes, got), ReadFileBytes(path));
    EXPECT_EQ(Read(path, L"Units", L"Count"), L"3");
}

TEST_F(ScriptFileTest, ReadOnlyFilesAreNotWritten) {
    String path = Copy(L"Basic.qvcmds");
    ASSERT_TRUE(Load(path));
    AnsiString before = ReadFileBytes(path);
    units.Delete(0);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Also where the user's rights would let a write through.
    EXPECT_FALSE(SaveScriptFile(path, units, steps));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(units.SavedCount, 4u);

    // The bare writers fail on the file itself, where the system refuses.
    HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        TIniFile ini(path);
        EXPECT_FALSE(units.Save(&ini));
    } else {
        CloseHandle(probe);  // run with rights that write read-only files
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ScriptFileTest, WritingToAnUnreachableFileFails) {
    units.Add("Rack", "Qv", "127.0.0.1", "2100", false);
    steps.AddStep();
    String path = dir.File(L"missing\\script.qvcmds");
    {
        TIniFile ini(path);
        EXPECT_FALSE(units.Save(&ini));
        EXPECT_FALSE(steps.Save(&ini));
        EXPECT_FALSE(steps.Step(0)->Save(&ini, 1));
    }
    EXPECT_EQ(units.SavedCount, 0u);
    EXPECT_FALSE(SaveScriptFile(path, units, steps));
    EXPECT_EQ(GetFileAttributesW(dir.File(L"missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace {
BY_HANDLE_FILE_INFORMATION FileInfo(const String& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        GetFileInformationByHandle(h, &info);
        CloseHandle(h);
    }
    return info;
}
}  // namespace

// Saving over a script keeps the file itself: a hidden script stays hidden,
// a second name of it (a hard link) sees the new script, the file ID stays,
// and no copy is left beside it.
TEST_F(ScriptFileTest, SavingOverAScriptKeepsTheFileItself) {
    String path = Copy(L"Basic.qvcmds");
    String link = dir.File(L"link.qvcmds");
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), path.c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    BY_HANDLE_FILE_INFORMATION before = FileInfo(path);
    ASSERT_EQ(before.nNumberOfLinks, 2u);

    ASSERT_TRUE(Load(path));
    units.Delete(0);
    steps.SetTitle(0, "Renamed");
    ASSERT_TRUE(SaveScriptFile(path, units, steps));

    BY_HANDLE_FILE_INFORMATION after = FileInfo(path);
    EXPECT_TRUE(after.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(after.nNumberOfLinks, 2u);
    EXPECT_EQ(after.nFileIndexLow, before.nFileIndexLow);
    EXPECT_EQ(after.nFileIndexHigh, before.nFileIndexHigh);
    EXPECT_EQ(Read(link, L"Units", L"Count"), L"3");
    EXPECT_EQ(Read(link, L"Step1", L"Title"), L"Renamed");
    EXPECT_EQ(Read(link, L"Units", L"Extra"), L"kept");
    EXPECT_EQ(GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
}
