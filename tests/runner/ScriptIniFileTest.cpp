// The in-memory script file against the profile functions it replaces: the
// same file, the same calls, compared result by result and byte by byte,
// over files that editors, other systems and bit rot make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniFiles.h"
#include "Lists.h"
#include "Robustness.h"
#include "ScriptFile.h"
#include "ScriptIniFile.h"
#include "SysUtils.h"
#include "TestSupport.h"

using namespace std::string_literals;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// Equal texts, or where they part, with a little of each around it.
template <class S>
::testing::AssertionResult Same(const S& Memory, const S& Profile) {
    if (Memory == Profile) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < Memory.size() && at < Profile.size() && Memory[at] == Profile[at]) ++at;
    size_t from = at > 60 ? at - 60 : 0;
    auto show = [&](const S& t) {
        std::string r;
        for (size_t i = from; i < std::min(t.size(), at + 60); ++i) {
            unsigned c = static_cast<unsigned>(t[i]) & (sizeof(t[0]) == 1 ? 0xFFu : 0xFFFFu);
            if (c >= 32 && c < 127) r += static_cast<char>(c);
            else r += "<" + std::to_string(c) + ">";
        }
        return r;
    };
    return ::testing::AssertionFailure() << "they part at " << at << "\n  memory:  " << show(Memory)
                                         << "\n  profile: " << show(Profile);
}

// The profile functions asked through a buffer that grows until the value
// fits: the in-memory file returns every value whole.
class TWholeIniFile : public TIniFile {
public:
    using TIniFile::TIniFile;
    String ReadString(const String& Section, const String& Ident, const String& Default) override {
        std::vector<wchar_t> buf(256);
        for (;;) {
            DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), Default.c_str(), buf.data(),
                                               static_cast<DWORD>(buf.size()), GetFileName().c_str());
            if (n + 1 < buf.size()) return String(buf.data(), n);
            buf.resize(buf.size() * 4);
        }
    }
};

struct TOddFile {
    std::string Name;
    std::string Bytes;
};

std::string Utf16(const std::wstring& Text, bool BigEndian) {
    std::string bytes;
    auto put = [&](wchar_t c) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        bytes += BigEndian ? hi : lo;
        bytes += BigEndian ? lo : hi;
    };
    put(0xFEFF);
    for (wchar_t c : Text) put(c);
    return bytes;
}

std::vector<TOddFile> OddFiles() {
    const std::wstring wide = L"[Units]\r\nCount=1\r\nUnit1=R\x00e4\x03a9" L":127.0.0.1:2100:0:Qv\r\n \r\n[Steps]\r\nCount= 0x1E \r\n";
    std::string longValue(3000, 'L');
    std::string q2046 = "'" + std::string(2046, 'q') + "'", q2047 = "'" + std::string(2047, 'q') + "'",
                q2048 = "'" + std::string(2048, 'q') + "'";
    return {
        {"blank lines, comments and blanks around names",
         "; a comment\r\n\r\n  [Units] trailing\r\nCount = 2 \r\n\r\nnoequals\r\n[ Steps ]\r\n\tLoop\t=\t1\t\r\n"},
        {"duplicate sections and keys in other cases",
         "[Units]\r\nCount=1\r\ncount=2\r\n[units]\r\nCount=3\r\nUnit1=a:b\r\n[UNITS]\r\nUnit2=c\r\n"},
        {"keys before any section", "Count=9\r\n=lead\r\n[Steps]\r\nCount=1\r\n"},
        {"empty names", "[]\r\n=a\r\n=b\r\nx=1\r\n=c\r\n[ ]\r\nk=v\r\n[Steps]\r\n=\r\nCount=2\r\n"},
        {"unclosed and odd headers", "[Units\r\nCount=1\r\n[Un]its]\r\nCount=2\r\n[Steps]]\r\nCount=3\r\n[S]x]y\r\nA=1\r\n"},
        {"quotes", "[S]\r\nA='x'\r\nB=\"y\"\r\nC='\r\nD=\"z'\r\nE=''\r\nF='a'b'\r\nG= \"q\" \r\nH=\"\r\n"},
        {"line feeds and lone carriage returns", "[S]\nA=1\nB=2\r\n[T]\rC=3\rD=4\n"},
        {"only carriage returns", "[S]\rA=1\rB=2\r[T]\rC=3\r"},
        {"NULs and end-of-file marks", "[S]\r\nA=x\0y\r\nB\0C=1\r\nD=2\x1a\r\n\x1a[T]\r\nE=3\r\n[U\0V]\r\nF=4\r\n"s},
        {"high ANSI bytes", "[S\xe9]\r\nK\xe4=\xfc\xff\x80\x81\r\n[S]\r\nA=\xa0v\xa0\r\n"},
        {"long values", "[S]\r\nA=" + longValue + "\r\nB=" + q2046 + "\r\nC=" + q2047 + "\r\nD=" + q2048 + "\r\n"},
        {"other blanks", "\v[S]\f\r\n\vA\v=\fv\f\r\n\t\tB\t\r\n\x1c\x1d\x1e\x1f\x85" "C=\x1f\x85\r\n"},
        {"Unicode spaces", Utf16(L"[S]\r\n\x3000" L"A\x2000=\x00a0v\x1680\r\n\x0085" L"B=\xfeff\x2028\x2029\r\nC=\x200b\x205f\x202f\r\n", false)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Units]\r\nCount=1\r\nUnit1=R\xC3\xA4" "ck:1:2:0:Qv\r\n"},
        {"UTF-8 mark before bad sequences", "\xEF\xBB\xBF[S]\r\nA=\xC3\x28\xFF\r\n"},
        {"UTF-16 little-endian", Utf16(wide, false)},
        {"UTF-16 big-endian", Utf16(wide, true)},
        {"UTF-16 of an odd length", Utf16(wide, false) + "x"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"empty", ""},
        {"blanks only", " \r\n\t\r\n"},
        {"a script", "[Units]\r\nCount=2\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\nUnit2=Amp:127.0.0.1:2101:1:Amp\r\n"
                     "[Steps]\r\nCount=2\r\nRepeat=3\r\nLoop=1\r\n[Step1]\r\nTitle=Warm-up\r\nTime=5\r\n"
                     "ActionCount=3\r\nAction1=1:SetValue:CMD_GAIN:12:0:0\r\nAction2=2:GetText:CMD_NAME:abc:0:0\r\n"
                     "Action3=1:GetValue:X:1:0:9\r\n[Step2]\r\nTitle=Check\r\nTime=0x1E\r\nActionCount=1\r\n"
                     "Action1=1:GetValue:CMD_LEVEL:x:-5:5\r\n[Extra]\r\nKept=yes\r\n"},
    };
}

// A file left to the profile functions (UTF-16 of an odd length: they read
// its last byte together with one past the end of their buffer, so its last
// character differs from one run to the next).
bool ReadByProfile(const TOddFile& File) { return File.Name == "UTF-16 of an odd length"; }

std::vector<TOddFile> Corpus() {
    std::vector<TOddFile> files = OddFiles();
    int n = 0;
    for (const std::string& s : robustness::MutatedScripts(20261212, 60))
        files.push_back({"mutated script " + std::to_string(++n), s});
    return files;
}

// Section and key names worth asking for: the script's, variants in case and
// blanks, and every name the file itself seems to hold.
void Names(const std::string& Bytes, std::vector<String>& Sections, std::vector<String>& Keys) {
    Sections = {L"Units", L"Steps", L"Step1", L"Step2", L"S", L"T", L"", L" Units ", L"UNITS", L"Nope"};
    Keys = {L"Count", L"Unit1", L"Unit2", L"Loop", L"Repeat", L"Title", L"Time", L"ActionCount", L"Action1",
            L"Action2", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"K\x00e4", L"x", L"noequals", L"",
            L" count\t"};
    String text = AnsiToString(Bytes.substr(0, std::min<size_t>(Bytes.size(), 600)));
    size_t at = 0;
    while (at < text.size() && Sections.size() < 20 && Keys.size() < 40) {
        size_t end = text.find_first_of(L"\r\n", at);
        if (end == String::npos) end = text.size();
        String line = text.substr(at, end - at);
        size_t open = line.find(L'['), close = line.rfind(L']'), eq = line.find(L'=');
        if (open != String::npos && close != String::npos && close > open)
            Sections.push_back(line.substr(open + 1, close - open - 1));
        else if (eq != String::npos && eq < 40)
            Keys.push_back(line.substr(0, eq));
        at = end + 1;
    }
}

String Strings(TStrings* List) {
    String r;
    for (int32_t i = 0; i < List->Count(); ++i) r += List->Strings(i) + L"|";
    return r;
}

// Everything a reader may ask of a file, as one text.
String ReadAll(TCustomIniFile& Ini, const std::vector<String>& Sections, const std::vector<String>& Keys) {
    String r;
    TStringList list;
    Ini.ReadSections(&list);
    r += L"sections: " + Strings(&list) + L"\n";
    for (const String& s : Sections) {
        Ini.ReadSection(s, &list);
        r += L"[" + s + L"]: " + Strings(&list) + L"\n";
        for (const String& k : Keys)
            r += k + L"=" + Ini.ReadString(s, k, L"dflt  ") + L"/" + IntToStr(Ini.ReadInteger(s, k, -7)) + L"\n";
    }
    return r;
}

// A call of a writer's sequence; a read notes what it gave.
struct TCall {
    enum TKind { Write, Delete, Erase, Read } Kind;
    String Section, Key = String(), Value = String();
};

String RunCalls(TCustomIniFile& Ini, const std::vector<TCall>& Calls) {
    String reads;
    for (const TCall& c : Calls) {
        switch (c.Kind) {
        case TCall::Write: Ini.WriteString(c.Section, c.Key, c.Value); break;
        case TCall::Delete: Ini.DeleteKey(c.Section, c.Key); break;
        case TCall::Erase: Ini.EraseSection(c.Section); break;
        case TCall::Read: reads += Ini.ReadString(c.Section, c.Key, L"none") + L"\n"; break;
        }
    }
    return reads;
}

// Writes that a script save makes and writes that only other tools make.
const std::vector<std::vector<TCall>>& Sequences() {
    static const std::vector<std::vector<TCall>> sequences = {
        {
            {TCall::Write, L"Units", L"Count", L"5"},
            {TCall::Write, L"Units", L"Count", L"5"},
            {TCall::Write, L"Units", L"Unit1", L"  Rack:127.0.0.1:2100:0:Qv  "},
            {TCall::Read, L"Units", L"Unit1", L""},
            {TCall::Write, L"Steps", L"Loop", L"1"},
            {TCall::Write, L" Step9 ", L"Title ", L"'quoted' "},
            {TCall::Read, L"Step9", L"Title", L""},
            {TCall::Delete, L"Units", L"Unit2", L""},
            {TCall::Delete, L"UNITS", L"count", L""},
            {TCall::Read, L"Units", L"Count", L""},
            {TCall::Erase, L"Step2", L"", L""},
            {TCall::Erase, L"Nope", L"", L""},
            {TCall::Write, L"S", L"A", L"x"},
            {TCall::Write, L"S", L"NewKey\t", L"\tv\t"},
            {TCall::Read, L"S", L"NewKey", L""},
            {TCall::Write, L"Brand New", L"K", L"v\x1a"},
            {TCall::Write, L"Steps", L"Count", L"0"},
        },
        {
            {TCall::Write, L"S", L"Broken", L"one\r\ntwo=2"},
            {TCall::Read, L"S", L"two", L""},
            {TCall::Write, L"S", L"a=b", L"c"},
            {TCall::Read, L"S", L"a", L""},
            {TCall::Write, L"S", L"[x]", L"y"},
            {TCall::Write, L"", L"Loose", L"1"},
            {TCall::Read, L"", L"Loose", L""},
            {TCall::Write, L"S", L"", L"empty name"},
            {TCall::Write, L"S", L"Wide", L"\x03a9\x4e2d"},
            {TCall::Read, L"S", L"Wide", L""},
            {TCall::Erase, L"", L"", L""},
            {TCall::Write, L"T", L"After", L"z"},
        },
        // A write whose reading anew tidies it, then a call that changes
        // nothing: the file keeps the bytes of that write.
        {
            {TCall::Write, L"S", L"A", L"x"},
            {TCall::Write, L"S", L"Title", L"Done "},
            {TCall::Write, L"S", L"A", L"x"},
        },
        {
            {TCall::Write, L"S", L"A", L"x"},
            {TCall::Write, L"S", L"Broken", L"one\ntwo\rthree"},
            {TCall::Write, L"S", L"A", L"x"},
            {TCall::Read, L"S", L"two", L""},
        },
    };
    return sequences;
}

class ScriptIniFileTest : public ::testing::Test {
protected:
    // A fresh pair of files of the same bytes: one for the profile
    // functions, one for the in-memory file (their cache goes by name).
    void Pair(const std::string& Bytes, bool Exists = true) {
        ++FCounter;
        FProfilePath = FDir.File(L"profile" + IntToStr(FCounter) + L".ini");
        FMemoryPath = FDir.File(L"memory" + IntToStr(FCounter) + L".ini");
        if (Exists) {
            WriteFileBytes(FProfilePath, Bytes);
            WriteFileBytes(FMemoryPath, Bytes);
        }
    }
    std::string Bytes(const String& Path) {
        if (GetFileAttributesW(Path.c_str()) == INVALID_FILE_ATTRIBUTES) return "<no file>";
        return ReadFileBytes(Path);
    }

    testsupport::TempDir FDir;
    int FCounter = 0;
    String FProfilePath, FMemoryPath;
};

}  // namespace

TEST_F(ScriptIniFileTest, ReadsWhatTheProfileFunctionsRead) {
    for (const TOddFile& f : Corpus()) {
        SCOPED_TRACE(f.Name);
        Pair(f.Bytes);
        std::vector<String> sections, keys;
        Names(f.Bytes, sections, keys);
        TWholeIniFile profile(FProfilePath);
        TScriptIniFile memory(FMemoryPath);
        EXPECT_EQ(memory.ServedByProfile(), ReadByProfile(f));
        EXPECT_TRUE(Same(ReadAll(memory, sections, keys), ReadAll(profile, sections, keys)));
    }
}

TEST_F(ScriptIniFileTest, WritesTheBytesTheProfileFunctionsWrite) {
    std::vector<TOddFile> files = Corpus();
    files.push_back({"no file", ""});
    for (size_t seq = 0; seq < Sequences().size(); ++seq) {
        for (size_t i = 0; i < files.size(); ++i) {
            const TOddFile& f = files[i];
            // The odd writes on the hand-made files only: they are slow
            // through the profile functions and the mutations add nothing.
            if (seq > 0 && f.Name.rfind("mutated", 0) == 0) continue;
            SCOPED_TRACE(f.Name + ", sequence " + std::to_string(seq));
            Pair(f.Bytes, f.Name != "no file");
            String profileReads, memoryReads;
            {
                TWholeIniFile profile(FProfilePath);
                profileReads = RunCalls(profile, Sequences()[seq]);
            }
            {
                TScriptIniFile memory(FMemoryPath);
                memoryReads = RunCalls(memory, Sequences()[seq]);
                memory.UpdateFile();
            }
            EXPECT_TRUE(Same(memoryReads, profileReads));
            if (!ReadByProfile(f)) {
            EXPECT_TRUE(Same(Bytes(FMemoryPath), Bytes(FProfilePath)));
        }
        }
    }
}

TEST_F(ScriptIniFileTest, ScriptsLoadAndSaveAsThroughTheProfileFunctions) {
    auto snapshot = [](TpUnitListDb& u, TpStepListDb& s) {
        AnsiString r = std::to_string(u.SavedCount) + "/" + std::to_string(s.SavedCount) + "/" +
                       std::to_string(s.Repeat) + (s.GetLoop() ? "L" : "") + "\n";
        for (uint32_t i = 0; i < u.Count(); ++i) r += u.UnitText(i) + "\n";
        for (uint32_t i = 0; i < s.Count(); ++i) {
            r += s.StepText(i) + "\n";
            for (uint32_t j = 0; j < s.ActionCount(i); ++j) r += s.ActionText(i, j) + "\n";
        }
        return r + StringToAnsi(u.LoadError + L"/" + s.LoadError);
    };
    for (const TOddFile& f : Corpus()) {
        SCOPED_TRACE(f.Name);
        Pair(f.Bytes);
        TpUnitListDb profileUnits, memoryUnits;
        TpStepListDb profileSteps{&profileUnits}, memorySteps{&memoryUnits};
        {
            TWholeIniFile profile(FProfilePath);
            profileUnits.Load(&profile);
            profileSteps.Load(&profile);
        }
        {
            // The model's own reading, file for file (the whole-script reader
            // also refuses files that are no scripts).
            TScriptIniFile memory(FMemoryPath);
            memoryUnits.Load(&memory);
            memorySteps.Load(&memory);
        }
        ASSERT_TRUE(Same(snapshot(memoryUnits, memorySteps), snapshot(profileUnits, profileSteps)));
        // The same edit saved both ways: fewer units and steps than the file
        // (stale keys and sections go), a new step with actions.
        for (TpUnitListDb* u : {&profileUnits, &memoryUnits})
            if (u->Count() > 0) u->Delete(u->Count() - 1);
        for (TpStepListDb* s : {&profileSteps, &memorySteps}) {
            if (s->Count() > 1) s->DeleteStep(0);
            s->AddStep();
            s->SetTitle(s->Count() - 1, " Added ");
            s->AddAction(s->Count() - 1);
            s->SetActionValue(s->Count() - 1, 0, "v ");
        }
        {
            TWholeIniFile profile(FProfilePath);
            EXPECT_TRUE(profileUnits.Save(&profile));
            EXPECT_TRUE(profileSteps.Save(&profile));
        }
        EXPECT_TRUE(SaveScriptFile(FMemoryPath, memoryUnits, memorySteps));
        if (!ReadByProfile(f)) {
            EXPECT_TRUE(Same(Bytes(FMemoryPath), Bytes(FProfilePath)));
        }
    }
}
