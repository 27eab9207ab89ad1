#include "Streams.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// TStream

int64_t TStream::GetSize() {
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t /*NewSize*/) {}

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(L"Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    int64_t result = Count;
    const int32_t MaxBufSize = 0xF000;
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(Count, MaxBufSize)));
    while (Count > 0) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, MaxBufSize));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return result;
}

// ---------------------------------------------------------------------------
// THandleStream

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
    DWORD n = 0;
    if (Count <= 0 || !ReadFile(FHandle, Buffer, static_cast<DWORD>(Count), &n, nullptr)) return 0;
    return static_cast<int32_t>(n);
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
    DWORD n = 0;
    if (Count <= 0 || !WriteFile(FHandle, Buffer, static_cast<DWORD>(Count), &n, nullptr)) return 0;
    return static_cast<int32_t>(n);
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    LARGE_INTEGER dist, result;
    dist.QuadPart = Offset;
    DWORD method = Origin == soBeginning ? FILE_BEGIN : Origin == soCurrent ? FILE_CURRENT : FILE_END;
    if (!SetFilePointerEx(FHandle, dist, &result, method)) return -1;
    return result.QuadPart;
}

void THandleStream::SetSize(int64_t NewSize) {
    Seek(NewSize, soBeginning);
    if (!SetEndOfFile(FHandle)) {
        DWORD e = GetLastError();
        throw EStreamError(L"System Error.  Code: " + std::to_wstring(e) + L".\r\n" + SysErrorMessage(e));
    }
}

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const String& AFileName, uint16_t Mode)
    : THandleStream(INVALID_HANDLE_VALUE), FFileName(AFileName) {
    static const DWORD ShareModes[5] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE};
    unsigned shareIndex = (Mode & 0xF0) >> 4;
    DWORD share = shareIndex < 5 ? ShareModes[shareIndex] : 0;
    if ((Mode & fmCreate) == fmCreate) {
        FHandle = CreateFileW(AFileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (FHandle == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            throw EFCreateError(L"Cannot create file \"" + AFileName + L"\". " + SysErrorMessage(e));
        }
    } else {
        static const DWORD Access[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
        unsigned accessIndex = Mode & 3;
        FHandle = accessIndex < 3 ? CreateFileW(AFileName.c_str(), Access[accessIndex], share, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                  : INVALID_HANDLE_VALUE;
        if (FHandle == INVALID_HANDLE_VALUE) {
            DWORD e = accessIndex < 3 ? GetLastError() : ERROR_INVALID_PARAMETER;
            throw EFOpenError(L"Cannot open file \"" + AFileName + L"\". " + SysErrorMessage(e));
        }
    }
}

TFileStream::~TFileStream() {
    if (FHandle != INVALID_HANDLE_VALUE) CloseHandle(FHandle);
}

// ---------------------------------------------------------------------------
// TCustomMemoryStream

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, FSize - FPosition));
    std::memcpy(Buffer, static_cast<const uint8_t*>(FMemory) + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
    }
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (FSize > 0) Stream->WriteBuffer(FMemory, static_cast<int32_t>(FSize));
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ---------------------------------------------------------------------------
// TMemoryStream

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition < 0) return 0;
    int64_t end = FPosition + Count;
    if (end > FSize) {
        FData.resize(static_cast<size_t>(end));  // zero-fills a gap after a seek past the end
        SetPointer(FData.data(), end);
    }
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) NewSize = 0;
    int64_t oldPosition = FPosition;
    FData.resize(static_cast<size_t>(NewSize));
    SetPointer(NewSize ? FData.data() : nullptr, NewSize);
    if (oldPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    int64_t count = Stream->GetSize();
    SetSize(count);
    if (count != 0) Stream->ReadBuffer(FData.data(), static_cast<int32_t>(count));
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---------------------------------------------------------------------------
// TStringStream

int32_t TStringStream::Read(void* Buffer, int32_t Count) {
    int64_t size = static_cast<int64_t>(FDataString.size());
    if (Count <= 0 || FPosition < 0 || FPosition >= size) return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, size - FPosition));
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TStringStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition < 0) return 0;
    size_t end = static_cast<size_t>(FPosition) + static_cast<size_t>(Count);
    if (end > FDataString.size()) FDataString.resize(end, '\0');
    std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = static_cast<int64_t>(end);
    return Count;
}

int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = static_cast<int64_t>(FDataString.size()) + Offset; break;
    }
    return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
    FDataString.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)), '\0');
    if (FPosition > NewSize) FPosition = static_cast<int64_t>(FDataString.size());
}

AnsiString TStringStream::ReadString(int32_t Count) {
    int64_t size = static_cast<int64_t>(FDataString.size());
    if (Count <= 0 || FPosition < 0 || FPosition >= size) return AnsiString();
    int64_t n = std::min<int64_t>(Count, size - FPosition);
    AnsiString r = FDataString.substr(static_cast<size_t>(FPosition), static_cast<size_t>(n));
    FPosition += n;
    return r;
}

void TStringStream::WriteString(const AnsiString& AString) {
    Write(AString.data(), static_cast<int32_t>(AString.size()));
}

// ---------------------------------------------------------------------------
// TResourceStream

TResourceStream::TResourceStream(HINSTANCE Instance, const String& ResName, const wchar_t* ResType) {
    Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int32_t ResID, const wchar_t* ResType) {
    Initialize(Instance, MAKEINTRESOURCEW(ResID), ResType, std::to_wstring(ResID));
}

void TResourceStream::Initialize(HINSTANCE Instance, const wchar_t* Name, const wchar_t* ResType,
                                 const String& ShownName) {
    HRSRC info = FindResourceW(Instance, Name, ResType);
    if (!info) throw EResNotFound(L"Resource " + ShownName + L" not found");
    HGLOBAL data = LoadResource(Instance, info);
    if (!data) throw EResNotFound(L"Resource " + ShownName + L" not found");
    // Module resources stay mapped as long as the module: nothing to free.
    SetPointer(LockResource(data), SizeofResource(Instance, info));
}

int32_t TResourceStream::Write(const void* /*Buffer*/, int32_t /*Count*/) {
    throw EStreamError(L"Can't write to a read-only resource stream");
}

// ---------------------------------------------------------------------------

IStream* CreateIStreamCopy(TStream* Source) {
    if (!Source) return nullptr;
    int64_t position = Source->GetPosition();
    int64_t size = Source->GetSize();
    if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size ? size : 1));
    if (!block) return nullptr;
    bool copied = true;
    if (size > 0) {
        void* p = GlobalLock(block);
        if (!p) {
            GlobalFree(block);
            return nullptr;
        }
        try {
            Source->SetPosition(0);
            Source->ReadBuffer(p, static_cast<int32_t>(size));
        } catch (const Exception&) {
            copied = false;
        }
        GlobalUnlock(block);
        Source->SetPosition(position);
    }
    IStream* stream = nullptr;
    if (!copied || FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        return nullptr;
    }
    // A stream on a block reports the block's size; set it to the bytes held.
    ULARGE_INTEGER newSize;
    newSize.QuadPart = static_cast<ULONGLONG>(size);
    stream->SetSize(newSize);
    return stream;
}
