// The list classes: the untyped pointer list and the string lists (each
// string with an optional object), with the platform's text forms (lines,
// comma text, name=value pairs) and their loading and saving.
#pragma once

#include "System.h"

#include <cstdint>
#include <vector>

class TStream;

// ---------------------------------------------------------------------------
// TList: an ordered list of untyped pointers. It never owns what they point
// to; a derived class that does can free items in Notify, and must Clear in
// its own destructor (~TList's Clear no longer reaches the override).

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

using TListSortCompare = int (*)(void* Item1, void* Item2);

class TList : public TObject {
    T_CLASS(TList, TObject)
public:
    ~TList() override;

    int32_t Add(void* Item);
    // Index 0 .. Count; anything else raises EListError.
    void Insert(int32_t Index, void* Item);
    void Delete(int32_t Index);
    // Removes the first occurrence; returns its former index or -1.
    int32_t Remove(void* Item);
    // Takes the first occurrence out without deleting it; null when absent.
    void* Extract(void* Item);
    int32_t IndexOf(void* Item) const;
    void Exchange(int32_t Index1, int32_t Index2);
    // Takes the item out of CurIndex and puts it back at NewIndex.
    void Move(int32_t CurIndex, int32_t NewIndex);
    virtual void Clear();
    // Removes every null item.
    void Pack();
    void Sort(TListSortCompare Compare);

    // Index errors raise EListError "List index out of bounds (<index>)".
    void* Get(int32_t Index) const;
    void Put(int32_t Index, void* Item);
    void* Items(int32_t Index) const { return Get(Index); }
    void* operator[](int32_t Index) const { return Get(Index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    // Growing adds null items; shrinking deletes from the end.
    void SetCount(int32_t NewCount);
    int32_t Capacity() const { return static_cast<int32_t>(FList.capacity()); }
    // Below Count raises EListError "List capacity out of bounds (<n>)".
    void SetCapacity(int32_t NewCapacity);
    void* const* List() const { return FList.data(); }

protected:
    // Told of every non-null item that enters or leaves the list.
    virtual void Notify(void* /*Ptr*/, TListNotification /*Action*/) {}
    [[noreturn]] static void Error(const wchar_t* Msg, INT_PTR Data);

private:
    std::vector<void*> FList;
};

// ---------------------------------------------------------------------------
// TStrings: the abstract string list.

// Encodings for saving text. Loading detects a byte-order mark and takes the
// ANSI code page without one.
enum TTextEncoding { teAnsi, teUTF8, teUnicode, teBigEndianUnicode };

class TReader;
class TWriter;

class TStrings : public TPersistent {
    T_CLASS(TStrings, TPersistent)
public:
    virtual int32_t Add(const String& S);
    virtual int32_t AddObject(const String& S, TObject* AObject);
    void Append(const String& S) { Add(S); }
    virtual void AddStrings(TStrings* Strings);
    // From another string list: its strings, objects and separators.
    void Assign(TPersistent* Source) override;
    // Form streaming keeps the lines as the custom property "Strings".
    void DefineProperties(TFiler* Filer) override;
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    // Changes between the outermost BeginUpdate and EndUpdate are announced
    // once (a string list fires OnChanging at the start, OnChange at the end).
    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return FUpdateCount; }
    virtual void Clear() = 0;
    virtual void Delete(int32_t Index) = 0;
    virtual void Exchange(int32_t Index1, int32_t Index2);
    // Same count and the same strings, exactly (objects not compared).
    bool Equals(TStrings* Strings) const;
    virtual int32_t IndexOf(const String& S) const;
    virtual int32_t IndexOfName(const String& Name) const;
    virtual int32_t IndexOfObject(TObject* AObject) const;
    virtual void Insert(int32_t Index, const String& S) = 0;
    virtual void InsertObject(int32_t Index, const String& S, TObject* AObject);
    virtual void Move(int32_t CurIndex, int32_t NewIndex);

    virtual void LoadFromFile(const String& FileName);
    // Reads from the stream's position to its end.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const String& FileName, TTextEncoding Encoding = teAnsi);
    virtual void SaveToStream(TStream* Stream, TTextEncoding Encoding = teAnsi);

    int32_t Count() const { return GetCount(); }
    String Strings(int32_t Index) const { return Get(Index); }
    void SetStrings(int32_t Index, const String& S) { Put(Index, S); }
    String operator[](int32_t Index) const { return Get(Index); }
    TObject* Objects(int32_t Index) const { return GetObject(Index); }
    void SetObjects(int32_t Index, TObject* AObject) { PutObject(Index, AObject); }

    // Name=value lines. Names(i) is the text before the first separator (empty
    // when there is none); Values(name) the text after it on the line whose
    // name matches (empty when none). Setting a value adds or replaces the
    // line; setting an empty value deletes it.
    String Names(int32_t Index) const;
    String Values(const String& Name) const;
    void SetValues(const String& Name, const String& Value);
    String ValueFromIndex(int32_t Index) const;
    void SetValueFromIndex(int32_t Index, const String& Value);

    // Every line followed by CR LF. Setting splits at CR LF, CR or LF.
    String GetText() const;
    virtual void SetText(const String& Text);
    // Items joined by commas; an item holding a blank, a control character, a
    // comma or a double quote is double-quoted with inner quotes doubled.
    // Setting parses that back: commas and, outside quotes, blanks and
    // control characters separate items.
    String GetCommaText() const;
    void SetCommaText(const String& Value);
    // The same with Delimiter and QuoteChar.
    String GetDelimitedText() const;
    void SetDelimitedText(const String& Value);
    wchar_t Delimiter() const { return FDelimiter; }
    void SetDelimiter(wchar_t C) { FDelimiter = C; }
    wchar_t QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(wchar_t C) { FQuoteChar = C; }
    wchar_t NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(wchar_t C) { FNameValueSeparator = C; }

    virtual int32_t GetCapacity() const { return Count(); }
    virtual void SetCapacity(int32_t /*NewCapacity*/) {}

    virtual String Get(int32_t Index) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual TObject* GetObject(int32_t /*Index*/) const { return nullptr; }

protected:
    virtual void Put(int32_t Index, const String& S);
    virtual void PutObject(int32_t /*Index*/, TObject* /*AObject*/) {}
    virtual void SetUpdateState(bool /*Updating*/) {}
    // How IndexOf and IndexOfName compare: the locale comparison ignoring
    // case here; a string list follows its CaseSensitive flag.
    virtual int CompareStrings(const String& S1, const String& S2) const;
    [[noreturn]] static void Error(const wchar_t* Msg, INT_PTR Data);

private:
    String DelimitedText(wchar_t Delim, wchar_t Quote) const;
    void ParseDelimited(const String& Value, wchar_t Delim, wchar_t Quote);

    int32_t FUpdateCount = 0;
    wchar_t FDelimiter = L',';
    wchar_t FQuoteChar = L'"';
    wchar_t FNameValueSeparator = L'=';
};

// ---------------------------------------------------------------------------
// TStringList

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = int (*)(TStringList* List, int32_t Index1, int32_t Index2);

class TStringList : public TStrings {
    T_CLASS(TStringList, TStrings)
public:
    ~TStringList() override;

    // On a sorted list the string goes to its sorted place; a string already
    // present is then refused (dupIgnore: the existing index is returned,
    // dupError: EStringListError "String list does not allow duplicates").
    int32_t Add(const String& S) override;
    int32_t AddObject(const String& S, TObject* AObject) override;
    void Clear() override;
    void Delete(int32_t Index) override;
    void Exchange(int32_t Index1, int32_t Index2) override;
    // Binary search of a sorted list: true when found; Index is the match
    // (the first one) or the place where S would go.
    virtual bool Find(const String& S, int32_t& Index) const;
    int32_t IndexOf(const String& S) const override;
    // Not on a sorted list: EStringListError "Operation not allowed on sorted
    // list".
    void Insert(int32_t Index, const String& S) override;
    void InsertObject(int32_t Index, const String& S, TObject* AObject) override;
    // Not on a sorted list (refused before anything is taken out).
    void Move(int32_t CurIndex, int32_t NewIndex) override;
    virtual void Sort();
    virtual void CustomSort(TStringListSortCompare Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    String Get(int32_t Index) const override;
    int32_t GetCount() const override { return static_cast<int32_t>(FList.size()); }
    TObject* GetObject(int32_t Index) const override;
    int32_t GetCapacity() const override { return static_cast<int32_t>(FList.capacity()); }
    void SetCapacity(int32_t NewCapacity) override;
    int CompareStrings(const String& S1, const String& S2) const override;

protected:
    virtual void Changed();
    virtual void Changing();
    void Put(int32_t Index, const String& S) override;
    void PutObject(int32_t Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    virtual void InsertItem(int32_t Index, const String& S, TObject* AObject);

private:
    struct Item {
        String S;
        TObject* Obj;
    };
    void CheckIndex(int32_t Index) const;
    std::vector<Item> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
};
