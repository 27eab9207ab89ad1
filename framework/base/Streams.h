// Byte streams: the abstract stream, streams on file handles and files, on
// memory, on an 8-bit string and on a module's resource, and an OLE stream
// copy for the picture loaders.
#pragma once

#include "System.h"

#include <objidl.h>

#include <cstdint>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// The older numeric origins, same values.
constexpr uint16_t soFromBeginning = 0;
constexpr uint16_t soFromCurrent = 1;
constexpr uint16_t soFromEnd = 2;

class TStream : public TObject {
    T_CLASS(TStream, TObject)
public:
    // Read and Write move up to Count bytes and return how many moved.
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    int64_t Seek(int64_t Offset, uint16_t Origin) { return Seek(Offset, static_cast<TSeekOrigin>(Origin)); }

    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t GetSize();
    virtual void SetSize(int64_t NewSize);

    // Move exactly Count bytes or raise EReadError "Stream read error" /
    // EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of
    // Source from its start. Returns the bytes copied.
    int64_t CopyFrom(TStream* Source, int64_t Count);
};

// A stream on an open Win32 file handle, which it does not own.
class THandleStream : public TStream {
    T_CLASS(THandleStream, TStream)
public:
    explicit THandleStream(HANDLE AHandle) : FHandle(AHandle) {}
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    void SetSize(int64_t NewSize) override;
    HANDLE Handle() const { return FHandle; }

protected:
    HANDLE FHandle;
};

// File modes: one access mode, optionally or'ed with one share mode; fmCreate
// (or'ed with a share mode, exclusive by default) creates or empties the file.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A stream on a file it opens and closes. Failing to open raises EFOpenError
// "Cannot open file "<name>". <system text>"; failing to create raises
// EFCreateError "Cannot create file "<name>". <system text>".
class TFileStream : public THandleStream {
    T_CLASS(TFileStream, THandleStream)
public:
    TFileStream(const String& AFileName, uint16_t Mode);
    ~TFileStream() override;
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
};

// A stream on a block of memory it does not own; reading and seeking only.
class TCustomMemoryStream : public TStream {
    T_CLASS(TCustomMemoryStream, TStream)
public:
    int32_t Read(void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    int64_t GetSize() override { return FSize; }
    void* Memory() const { return FMemory; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    void SetPointer(void* Ptr, int64_t Size) {
        FMemory = Ptr;
        FSize = Size;
    }
    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

// A growable stream in memory. Writing past the end zero-fills any gap.
class TMemoryStream : public TCustomMemoryStream {
    T_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    int32_t Write(const void* Buffer, int32_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    // Replace the contents by the whole of Stream (from its start) or file,
    // and set the position to 0.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);

private:
    std::vector<uint8_t> FData;
};

// A stream on 8-bit text; writing overwrites and extends, never truncates.
class TStringStream : public TStream {
    T_CLASS(TStringStream, TStream)
public:
    explicit TStringStream(const AnsiString& AString = AnsiString()) : FDataString(AString) {}
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    void SetSize(int64_t NewSize) override;
    // Up to Count bytes from the position on.
    AnsiString ReadString(int32_t Count);
    void WriteString(const AnsiString& AString);
    const AnsiString& DataString() const { return FDataString; }

private:
    AnsiString FDataString;
    int64_t FPosition = 0;
};

// A read-only stream on a resource of a module. A missing resource raises
// EResNotFound "Resource <name> not found"; writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
    T_CLASS(TResourceStream, TCustomMemoryStream)
public:
    TResourceStream(HINSTANCE Instance, const String& ResName, const wchar_t* ResType);
    TResourceStream(HINSTANCE Instance, int32_t ResID, const wchar_t* ResType);
    int32_t Write(const void* Buffer, int32_t Count) override;

private:
    void Initialize(HINSTANCE Instance, const wchar_t* Name, const wchar_t* ResType, const String& ShownName);
};

// An OLE stream on a new movable global memory block holding a copy of the
// whole of Source (Source's position is kept). The OLE stream owns the block
// and stands at its start. Null when the memory or the stream could not be
// had; the caller releases the result.
IStream* CreateIStreamCopy(TStream* Source);
