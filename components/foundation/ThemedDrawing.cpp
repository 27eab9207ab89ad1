#include "ThemedDrawing.h"

#include "apxpvs.h"

TThemedDrawing::~TThemedDrawing() {
    // The framework keeps a plain pointer: never left installed once freed.
    if (FInstalled) SetThemedDrawing(nullptr);
    CloseAll();
}

void TThemedDrawing::Install() {
    SetThemedDrawing(this);
    FInstalled = true;
}

bool TThemedDrawing::ThemesActive() {
    return apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() && apxpvs::IsAppThemed();
}

void TThemedDrawing::CloseAll() {
    // Closed only through the library that opened them, while it is bound.
    if (apxpvs::ThemeLibLoaded && apxpvs::ThemeLibrary == FLibrary)
        for (auto& [name, theme] : FThemes)
            if (theme) apxpvs::CloseThemeData(theme);
    FThemes.clear();
    FLibrary = nullptr;
}

HTHEME TThemedDrawing::Theme(const wchar_t* ClassName) {
    if (!apxpvs::ThemeLibraryBound() || !ClassName) {
        CloseAll();
        return nullptr;
    }
    if (FLibrary != apxpvs::ThemeLibrary) {
        CloseAll();
        FLibrary = apxpvs::ThemeLibrary;
    }
    auto found = FThemes.find(ClassName);
    if (found != FThemes.end()) return found->second;
    HTHEME theme = apxpvs::OpenThemeData(nullptr, ClassName);
    FThemes.emplace(ClassName, theme);
    return theme;
}

bool TThemedDrawing::DrawBackground(const wchar_t* ClassName, int Part, int State, HDC DC, const TRect& R,
                                    const TRect* Clip) {
    HTHEME theme = Theme(ClassName);
    if (!theme) return false;
    RECT rect = R;
    RECT clip = Clip ? static_cast<RECT>(*Clip) : RECT{};
    return SUCCEEDED(apxpvs::DrawThemeBackground(theme, DC, Part, State, &rect, Clip ? &clip : nullptr));
}

bool TThemedDrawing::DrawText(const wchar_t* ClassName, int Part, int State, HDC DC, const String& Text,
                              const TRect& R, UINT Flags) {
    HTHEME theme = Theme(ClassName);
    if (!theme) return false;
    RECT rect = R;
    return SUCCEEDED(apxpvs::DrawThemeText(theme, DC, Part, State, Text.c_str(), static_cast<int>(Text.size()),
                                           Flags, 0, &rect));
}

bool TThemedDrawing::GetPartSize(const wchar_t* ClassName, int Part, int State, HDC DC, SIZE& Size) {
    HTHEME theme = Theme(ClassName);
    if (!theme) return false;
    SIZE size{};
    if (FAILED(apxpvs::GetThemePartSize(theme, DC, Part, State, nullptr, TS_TRUE, &size))) return false;
    Size = size;
    return true;
}

void TThemedDrawing::ThemeChanged() { CloseAll(); }

TThemedDrawing& FoundationThemedDrawing() {
    static TThemedDrawing provider;
    return provider;
}
