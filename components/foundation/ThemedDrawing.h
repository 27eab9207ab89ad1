// The framework's themed drawing, done through the foundation's one binding
// of the theme library (apxpvs). RegisterFoundationClasses installs it into
// the framework's style services; where the library, a class or a part is
// missing it answers false and the framework draws the classic look.
#pragma once

#include <map>

#include <windows.h>
#include <uxtheme.h>

#include "Themes.h"

class TThemedDrawing : public IThemedDrawing {
public:
    TThemedDrawing() = default;
    ~TThemedDrawing() override;
    TThemedDrawing(const TThemedDrawing&) = delete;
    TThemedDrawing& operator=(const TThemedDrawing&) = delete;

    // Makes this the framework's provider until it is freed.
    void Install();

    bool ThemesActive() override;
    bool DrawBackground(const wchar_t* ClassName, int Part, int State, HDC DC, const TRect& R,
                        const TRect* Clip) override;
    bool DrawText(const wchar_t* ClassName, int Part, int State, HDC DC, const String& Text, const TRect& R,
                  UINT Flags) override;
    bool GetPartSize(const wchar_t* ClassName, int Part, int State, HDC DC, SIZE& Size) override;
    void ThemeChanged() override;

private:
    // The theme data of a class, opened on first use; a class the theme
    // does not know is remembered as null until the theme changes.
    HTHEME Theme(const wchar_t* ClassName);
    void CloseAll();

    std::map<String, HTHEME> FThemes;
    // The library the cached data came from: data of a library since freed
    // or rebound is dropped without being closed.
    HMODULE FLibrary = nullptr;
    bool FInstalled = false;
};

// The foundation's provider, the one RegisterFoundationClasses installs.
TThemedDrawing& FoundationThemedDrawing();
