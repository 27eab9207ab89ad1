// A system without the usual faces, for the GDI+ face seam (TGPFaceMissingStandIn):
// the faces the programs ask for, the face this machine maps them onto, and a
// name that no system has all count as not installed.
#pragma once

#include "System.h"

#include <cwchar>

namespace testsupport {

inline constexpr const wchar_t* NoSuchFace = L"No Such Face 9431";

inline bool UsualFacesMissing(const String& Face) {
    for (const wchar_t* f : {L"Arial", L"Tahoma", L"Segoe UI", L"Microsoft Sans Serif", L"MS Sans Serif",
                             L"Liberation Sans", NoSuchFace})
        if (_wcsicmp(Face.c_str(), f) == 0) return true;
    return false;
}

}  // namespace testsupport
