#include "LongFolder.h"

#include <algorithm>

namespace testsupport {

namespace {

// Removes Folder (no closing backslash) and everything in it, its paths
// built as strings so that any depth and length works.
void RemoveTree(const String& Folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((Folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const String name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const String path = Folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(Folder.c_str());
}

}  // namespace

LongFolder::LongFolder(const TempDir& Dir, size_t Length) {
    String path = Dir.Path().substr(0, Dir.Path().size() - 1);
    if (Length < path.size() + 2) return;
    for (wchar_t letter = L'a'; path.size() < Length; letter = letter == L'z' ? L'a' : letter + 1) {
        // A backslash and a name, at most 200 characters together, never
        // leaving a single character that could not make a name.
        size_t step = std::min<size_t>(Length - path.size(), 200);
        if (Length - path.size() - step == 1) --step;
        path += L'\\';
        path.append(step - 1, letter);
        if (!CreateDirectoryW(path.c_str(), nullptr)) return;
        if (FTop.empty()) FTop = path;
    }
    FPath = path + L'\\';
}

LongFolder::~LongFolder() {
    if (!FTop.empty()) RemoveTree(FTop);
}

std::vector<String> NamesInFolder(const String& Folder) {
    std::vector<String> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((Folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        String name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

}  // namespace testsupport
