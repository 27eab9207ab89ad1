#include "Lists.h"

#include "Streaming.h"
#include "Streams.h"
#include "SysUtils.h"

#include <algorithm>

namespace {

String DecodeText(const std::vector<uint8_t>& bytes) {
    size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    auto widen = [](UINT codePage, const uint8_t* data, size_t size) {
        if (size == 0) return String();
        int len = MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(data), static_cast<int>(size),
                                      nullptr, 0);
        String r(static_cast<size_t>(len), L'\0');
        MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(data), static_cast<int>(size), r.data(), len);
        return r;
    };
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return widen(CP_UTF8, p + 3, n - 3);
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        bool bigEndian = p[0] == 0xFE;
        String r;
        r.reserve((n - 2) / 2);
        for (size_t i = 2; i + 1 < n; i += 2)
            r.push_back(static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8)));
        return r;
    }
    return widen(CP_ACP, p, n);
}

std::vector<uint8_t> EncodeText(const String& text, TTextEncoding encoding) {
    std::vector<uint8_t> out;
    auto narrow = [&](UINT codePage) {
        if (text.empty()) return;
        int len = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
        size_t start = out.size();
        out.resize(start + static_cast<size_t>(len));
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                            reinterpret_cast<char*>(out.data() + start), len, nullptr, nullptr);
    };
    switch (encoding) {
    case teAnsi:
        narrow(CP_ACP);
        break;
    case teUTF8:
        out = {0xEF, 0xBB, 0xBF};
        narrow(CP_UTF8);
        break;
    case teUnicode:
    case teBigEndianUnicode: {
        bool big = encoding == teBigEndianUnicode;
        out = big ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
        for (wchar_t c : text) {
            uint8_t lo = static_cast<uint8_t>(c & 0xFF), hi = static_cast<uint8_t>((c >> 8) & 0xFF);
            out.push_back(big ? hi : lo);
            out.push_back(big ? lo : hi);
        }
        break;
    }
    }
    return out;
}

}  // namespace

// ===========================================================================
// TList

TList::~TList() { Clear(); }

void TList::Error(const wchar_t* Msg, INT_PTR Data) {
    throw EListError(Format(Msg, {static_cast<int64_t>(Data)}));
}

int32_t TList::Add(void* Item) {
    int32_t index = Count();
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return index;
}

void TList::Insert(int32_t Index, void* Item) {
    if (Index < 0 || Index > Count()) Error(L"List index out of bounds (%d)", Index);
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int32_t Index) {
    if (Index < 0 || Index >= Count()) Error(L"List index out of bounds (%d)", Index);
    void* item = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (item) Notify(item, lnDeleted);
}

int32_t TList::Remove(void* Item) {
    int32_t index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

void* TList::Extract(void* Item) {
    int32_t index = IndexOf(Item);
    if (index < 0) return nullptr;
    void* result = FList[static_cast<size_t>(index)];
    FList.erase(FList.begin() + index);
    if (result) Notify(result, lnExtracted);
    return result;
}

int32_t TList::IndexOf(void* Item) const {
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

void TList::Exchange(int32_t Index1, int32_t Index2) {
    if (Index1 < 0 || Index1 >= Count()) Error(L"List index out of bounds (%d)", Index1);
    if (Index2 < 0 || Index2 >= Count()) Error(L"List index out of bounds (%d)", Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TList::Move(int32_t CurIndex, int32_t NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= Count()) Error(L"List index out of bounds (%d)", NewIndex);
    void* item = Get(CurIndex);
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

void TList::Clear() {
    SetCount(0);
    SetCapacity(0);
}

void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

void TList::Sort(TListSortCompare Compare) {
    if (FList.size() > 1) std::stable_sort(FList.begin(), FList.end(), [Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

void* TList::Get(int32_t Index) const {
    if (Index < 0 || Index >= Count()) Error(L"List index out of bounds (%d)", Index);
    return FList[static_cast<size_t>(Index)];
}

void TList::Put(int32_t Index, void* Item) {
    if (Index < 0 || Index >= Count()) Error(L"List index out of bounds (%d)", Index);
    void* old = FList[static_cast<size_t>(Index)];
    if (old == Item) return;
    FList[static_cast<size_t>(Index)] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

void TList::SetCount(int32_t NewCount) {
    if (NewCount < 0) Error(L"List count out of bounds (%d)", NewCount);
    if (NewCount > Count()) {
        FList.resize(static_cast<size_t>(NewCount), nullptr);
    } else {
        for (int32_t i = Count() - 1; i >= NewCount; --i) Delete(i);
    }
}

void TList::SetCapacity(int32_t NewCapacity) {
    if (NewCapacity < Count()) Error(L"List capacity out of bounds (%d)", NewCapacity);
    if (static_cast<size_t>(NewCapacity) > FList.capacity())
        FList.reserve(static_cast<size_t>(NewCapacity));
    else if (NewCapacity == 0)
        FList.shrink_to_fit();
}

// ===========================================================================
// TStrings

void TStrings::Error(const wchar_t* Msg, INT_PTR Data) {
    throw EStringListError(Format(Msg, {static_cast<int64_t>(Data)}));
}

int32_t TStrings::Add(const String& S) {
    int32_t index = GetCount();
    Insert(index, S);
    return index;
}

int32_t TStrings::AddObject(const String& S, TObject* AObject) {
    int32_t index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings) {
    auto update = UpdateScope(this);
    for (int32_t i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        if (src == this) return;
        auto update = UpdateScope(this);
        Clear();
        FDelimiter = src->FDelimiter;
        FQuoteChar = src->FQuoteChar;
        FNameValueSeparator = src->FNameValueSeparator;
        AddStrings(src);
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount <= 0) return;
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Exchange(int32_t Index1, int32_t Index2) {
    auto update = UpdateScope(this);
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
}

bool TStrings::Equals(TStrings* Strings) const {
    if (!Strings || Strings->Count() != Count()) return false;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

int32_t TStrings::IndexOf(const String& S) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int32_t TStrings::IndexOfName(const String& Name) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        String s = Get(i);
        size_t p = s.find(FNameValueSeparator);
        if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

int32_t TStrings::IndexOfObject(TObject* AObject) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

void TStrings::InsertObject(int32_t Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Move(int32_t CurIndex, int32_t NewIndex) {
    if (CurIndex == NewIndex) return;
    auto update = UpdateScope(this);
    String s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::LoadFromStream(TStream* Stream) {
    auto update = UpdateScope(this);
    int64_t size = Stream->GetSize() - Stream->GetPosition();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    SetText(DecodeText(bytes));
}

void TStrings::SaveToFile(const String& FileName, TTextEncoding Encoding) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file, Encoding);
}

void TStrings::SaveToStream(TStream* Stream, TTextEncoding Encoding) {
    std::vector<uint8_t> bytes = EncodeText(GetText(), Encoding);
    if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

String TStrings::Names(int32_t Index) const {
    String s = Get(Index);
    size_t p = s.find(FNameValueSeparator);
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(const String& Name) const {
    int32_t i = IndexOfName(Name);
    if (i < 0) return String();
    String s = Get(i);
    return s.substr(s.find(FNameValueSeparator) + 1);
}

void TStrings::SetValues(const String& Name, const String& Value) {
    int32_t i = IndexOfName(Name);
    if (!Value.empty()) {
        String line = Name + FNameValueSeparator + Value;
        if (i < 0)
            Add(line);
        else
            Put(i, line);
    } else if (i >= 0) {
        Delete(i);
    }
}

String TStrings::ValueFromIndex(int32_t Index) const {
    if (Index < 0) return String();
    String s = Get(Index);
    size_t p = s.find(FNameValueSeparator);
    return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int32_t Index, const String& Value) {
    if (!Value.empty()) {
        if (Index < 0) Index = Add(String());
        Put(Index, Names(Index) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

String TStrings::GetText() const {
    String r;
    for (int32_t i = 0; i < GetCount(); ++i) {
        r += Get(i);
        r += L"\r\n";
    }
    return r;
}

void TStrings::SetText(const String& Text) {
    auto update = UpdateScope(this);
    Clear();
    size_t i = 0, n = Text.size();
    while (i < n) {
        size_t start = i;
        while (i < n && Text[i] != L'\r' && Text[i] != L'\n') ++i;
        Add(Text.substr(start, i - start));
        if (i < n && Text[i] == L'\r') ++i;
        if (i < n && Text[i] == L'\n') ++i;
    }
}

String TStrings::DelimitedText(wchar_t Delim, wchar_t Quote) const {
    int32_t count = GetCount();
    if (count == 1 && Get(0).empty()) return String(2, Quote);
    String r;
    for (int32_t i = 0; i < count; ++i) {
        String s = Get(i);
        bool needsQuotes = false;
        for (wchar_t c : s)
            if (c <= L' ' || c == Quote || c == Delim) {
                needsQuotes = true;
                break;
            }
        if (i > 0) r.push_back(Delim);
        r += needsQuotes ? AnsiQuotedStr(s, Quote) : s;
    }
    return r;
}

void TStrings::ParseDelimited(const String& Value, wchar_t Delim, wchar_t Quote) {
    auto update = UpdateScope(this);
    Clear();
    const wchar_t* p = Value.c_str();
    const wchar_t* end = p + Value.size();
    auto blank = [](wchar_t c) { return c >= 1 && c <= L' '; };
    while (p < end && blank(*p)) ++p;
    while (p < end) {
        String item;
        if (*p == Quote) {
            item = AnsiExtractQuotedStr(p, Quote);
        } else {
            const wchar_t* start = p;
            while (p < end && *p > L' ' && *p != Delim) ++p;
            item.assign(start, p);
        }
        Add(item);
        while (p < end && blank(*p)) ++p;
        if (p < end && *p == Delim) {
            if (p + 1 == end) Add(String());  // a delimiter at the very end ends an empty item
            do
                ++p;
            while (p < end && blank(*p));
        } else if (p < end && *p == L'\0') {
            break;  // an embedded NUL ends the text, as the C form of the string would
        }
    }
}

String TStrings::GetCommaText() const { return DelimitedText(L',', L'"'); }
void TStrings::SetCommaText(const String& Value) { ParseDelimited(Value, L',', L'"'); }
String TStrings::GetDelimitedText() const { return DelimitedText(FDelimiter, FQuoteChar); }
void TStrings::SetDelimitedText(const String& Value) { ParseDelimited(Value, FDelimiter, FQuoteChar); }

void TStrings::Put(int32_t Index, const String& S) {
    auto update = UpdateScope(this);
    TObject* o = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, o);
}

int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

// ===========================================================================
// TStringList

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= GetCount()) Error(L"List index out of bounds (%d)", Index);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

int32_t TStringList::Add(const String& S) { return AddObject(S, nullptr); }

int32_t TStringList::AddObject(const String& S, TObject* AObject) {
    int32_t index;
    if (!FSorted) {
        index = GetCount();
    } else if (Find(S, index)) {
        switch (FDuplicates) {
        case dupIgnore: return index;
        case dupError: Error(L"String list does not allow duplicates", 0);
        case dupAccept: break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Delete(int32_t Index) {
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Exchange(int32_t Index1, int32_t Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

bool TStringList::Find(const String& S, int32_t& Index) const {
    bool found = false;
    int32_t l = 0, h = GetCount() - 1;
    while (l <= h) {
        int32_t i = (l + h) >> 1;
        int c = CompareStrings(FList[static_cast<size_t>(i)].S, S);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept) l = i;
            }
        }
    }
    Index = l;
    return found;
}

int32_t TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    int32_t index;
    return Find(S, index) ? index : -1;
}

void TStringList::Insert(int32_t Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int32_t Index, const String& S, TObject* AObject) {
    if (FSorted) Error(L"Operation not allowed on sorted list", 0);
    if (Index < 0 || Index > GetCount()) Error(L"List index out of bounds (%d)", Index);
    InsertItem(Index, S, AObject);
}

void TStringList::Move(int32_t CurIndex, int32_t NewIndex) {
    if (FSorted && CurIndex != NewIndex) Error(L"Operation not allowed on sorted list", 0);
    TStrings::Move(CurIndex, NewIndex);
}

void TStringList::InsertItem(int32_t Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, int32_t a, int32_t b) {
        return list->CompareStrings(list->FList[static_cast<size_t>(a)].S, list->FList[static_cast<size_t>(b)].S);
    });
}

void TStringList::CustomSort(TStringListSortCompare Compare) {
    if (FSorted || GetCount() < 2) return;
    Changing();
    // Quicksort on positions, so that Compare can read the list as it is.
    struct Sorter {
        TStringList* list;
        TStringListSortCompare compare;
        void Run(int32_t l, int32_t r) {
            int32_t i, j;
            do {
                i = l;
                j = r;
                int32_t p = (l + r) >> 1;
                do {
                    while (compare(list, i, p) < 0) ++i;
                    while (compare(list, j, p) > 0) --j;
                    if (i <= j) {
                        if (i != j) std::swap(list->FList[static_cast<size_t>(i)], list->FList[static_cast<size_t>(j)]);
                        if (p == i)
                            p = j;
                        else if (p == j)
                            p = i;
                        ++i;
                        --j;
                    }
                } while (i <= j);
                if (l < j) Run(l, j);
                l = i;
            } while (i < r);
        }
    };
    Sorter{this, Compare}.Run(0, GetCount() - 1);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted) {
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

String TStringList::Get(int32_t Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].S;
}

TObject* TStringList::GetObject(int32_t Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Obj;
}

void TStringList::SetCapacity(int32_t NewCapacity) {
    if (NewCapacity > GetCount()) FList.reserve(static_cast<size_t>(NewCapacity));
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::Put(int32_t Index, const String& S) {
    if (FSorted) Error(L"Operation not allowed on sorted list", 0);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].S = S;
    Changed();
}

void TStringList::PutObject(int32_t Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Obj = AObject;
    Changed();
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

void TStrings::ReadData(TReader* Reader) {
    BeginUpdate();
    {
        TScopeExit cleanup([&] { EndUpdate(); });
        Clear();
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
        Reader->ReadListEnd();
    }
}

void TStrings::WriteData(TWriter* Writer) {
    Writer->WriteListBegin();
    for (int32_t i = 0; i < Count(); ++i) Writer->WriteString(Get(i));
    Writer->WriteListEnd();
}

void TStrings::DefineProperties(TFiler* Filer) {
    bool hasData;
    if (auto* ancestor = dynamic_cast<TStrings*>(Filer->Ancestor()))
        hasData = !Equals(ancestor);
    else
        hasData = Count() > 0;
    Filer->DefineProperty(L"Strings", TReaderProc(this, &TStrings::ReadData),
                          TWriterProc(this, &TStrings::WriteData), hasData);
}
