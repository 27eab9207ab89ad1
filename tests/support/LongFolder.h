// Folders longer than MAX_PATH for tests of paths that must work at any
// length.
#pragma once

#include "TestSupport.h"

#include <vector>

namespace testsupport {

// Folders nested in a test's folder (none of them longer than a file name
// may be) so that the deepest one's path, without its closing backslash, is
// Length characters long; removed with everything in them on destruction
// (the shell's removal of TempDir works in buffers of fixed size). Path() is
// empty when Length is too short to reach or a folder cannot be made.
class LongFolder {
public:
    LongFolder(const TempDir& Dir, size_t Length);
    ~LongFolder();
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;
    const String& Path() const { return FPath; }  // ends with a backslash
    String File(const String& name) const { return FPath + name; }

private:
    String FTop, FPath;
};

// The names in Folder (ending with a backslash), without "." and "..".
std::vector<String> NamesInFolder(const String& Folder);

}  // namespace testsupport
