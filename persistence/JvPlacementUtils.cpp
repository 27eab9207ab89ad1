#include "JvPlacementUtils.h"

#include <vector>

namespace {

// Words separated by blanks or commas; a missing or bad word takes Default.
int Word(const std::vector<String>& words, size_t index, int Default) {
    return index < words.size() ? StrToIntDef(words[index], Default) : Default;
}

std::vector<String> Words(const String& text) {
    std::vector<String> out;
    String cur;
    for (wchar_t c : text) {
        if (c == L' ' || c == L',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool IsMainForm(TCustomForm* Form) { return Application && static_cast<TCustomForm*>(Application->GetMainForm()) == Form; }

}  // namespace

String DesktopSizeSuffix() {
    return Format(L"(%dx%d)", {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
}

void WritePlacementText(TJvCustomAppStorage* AppStorage, const String& Path, const String& Value) {
    AppStorage->WriteString(Path + DesktopSizeSuffix(), Value);
    AppStorage->WriteString(Path, Value);
}

String ReadPlacementText(TJvCustomAppStorage* AppStorage, const String& Path) {
    // The desktop's size is asked once (each a round trip to the window
    // server).
    const String sized = Path + DesktopSizeSuffix();
    if (AppStorage->ValueStored(sized)) return AppStorage->ReadString(sized, String());
    return AppStorage->ReadString(Path, String());
}

bool RectOnMonitors(const RECT& Rect) {
    POINT a{Rect.left, Rect.top}, b{Rect.right - 1, Rect.bottom - 1};
    return MonitorFromPoint(a, MONITOR_DEFAULTTONULL) && MonitorFromPoint(b, MONITOR_DEFAULTTONULL);
}

void SetFormPositionDesigning(TCustomForm* Form, TPosition Position) {
    Form->SetDesigning(true, true);
    struct Off {
        TCustomForm* F;
        ~Off() { F->SetDesigning(false, true); }
    } off{Form};
    Form->SetPosition(Position);
}

bool ApplicationIconic() { return Application && IsIconic(Application->GetHandle()); }

void WriteWindowPlacement(TCustomForm* Form, TJvCustomAppStorage* AppStorage, const String& StorePath,
                          TPlacementOptions Options) {
    if (Options == TPlacementOptions{fpActiveControl}) return;
    TJvAppStorageUpdate u(AppStorage);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(Form->GetHandle(), &wp);
    if (IsMainForm(Form) && ApplicationIconic()) wp.showCmd = SW_SHOWMINIMIZED;
    if (Form->GetFormStyle() == fsMDIChild && Form->GetWindowState() == wsMinimized) wp.flags |= WPF_SETMINPOSITION;
    if (Options.Contains(fpState))
        AppStorage->WriteInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"ShowCmd"}), static_cast<int>(wp.showCmd));
    if (Options.Contains(fpSize) || Options.Contains(fpLocation)) {
        AppStorage->WriteInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"Flags"}), static_cast<int>(wp.flags));
        AppStorage->WriteInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"PixelsPerInch"}),
                                 Screen ? Screen->GetPixelsPerInch() : 96);
        WritePlacementText(AppStorage, TJvCustomAppStorage::ConcatPaths({StorePath, L"MinMaxPos"}),
                           Format(L"%d,%d,%d,%d", {int(wp.ptMinPosition.x), int(wp.ptMinPosition.y),
                                                   int(wp.ptMaxPosition.x), int(wp.ptMaxPosition.y)}));
        WritePlacementText(AppStorage, TJvCustomAppStorage::ConcatPaths({StorePath, L"NormPos"}),
                           Format(L"%d,%d,%d,%d", {int(wp.rcNormalPosition.left), int(wp.rcNormalPosition.top),
                                                   int(wp.rcNormalPosition.right), int(wp.rcNormalPosition.bottom)}));
    }
}

void ReadWindowPlacement(TCustomForm* Form, TJvCustomAppStorage* AppStorage, const String& StorePath,
                         TPlacementOptions Options) {
    if (Options == TPlacementOptions{fpActiveControl}) return;
    {
        TJvAppStorageUpdate u(AppStorage);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        HWND h = Form->GetHandle();
        GetWindowPlacement(h, &wp);
        if (!IsWindowVisible(h)) wp.showCmd = SW_HIDE;
        const bool size = Options.Contains(fpSize), location = Options.Contains(fpLocation);
        const int ppi = Screen ? Screen->GetPixelsPerInch() : 96;
        if (size || location) {
            wp.flags = static_cast<UINT>(
                AppStorage->ReadInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"Flags"}), int(wp.flags)));
            bool found = false;
            String t = ReadPlacementText(AppStorage, TJvCustomAppStorage::ConcatPaths({StorePath, L"MinMaxPos"}));
            if (!t.empty()) {
                found = true;
                auto w = Words(t);
                if (location) wp.ptMinPosition = POINT{Word(w, 0, 0), Word(w, 1, 0)};
                if (size) wp.ptMaxPosition = POINT{Word(w, 2, 0), Word(w, 3, 0)};
            }
            t = ReadPlacementText(AppStorage, TJvCustomAppStorage::ConcatPaths({StorePath, L"NormPos"}));
            if (!t.empty()) {
                found = true;
                auto w = Words(t);
                RECT& r = wp.rcNormalPosition;
                r.left = location ? Word(w, 0, Form->GetLeft()) : Form->GetLeft();
                r.top = location ? Word(w, 1, Form->GetTop()) : Form->GetTop();
                if (size) {
                    r.right = Word(w, 2, Form->GetWidth()) + r.left - Word(w, 0, Form->GetLeft());
                    r.bottom = Word(w, 3, Form->GetHeight()) + r.top - Word(w, 1, Form->GetTop());
                } else {
                    r.right = r.left + Form->GetWidth();
                    r.bottom = r.top + Form->GetHeight();
                }
            }
            if (found)
                found = AppStorage->ReadInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"PixelsPerInch"}), ppi) ==
                        ppi;
            if (found && wp.rcNormalPosition.left < wp.rcNormalPosition.right && RectOnMonitors(wp.rcNormalPosition)) {
                if (!Form->ComponentState().Contains(csDesigning)) {
                    TPosition pos = Form->GetPosition();
                    if (size && location)
                        pos = poDesigned;
                    else if (size)
                        pos = pos == poDefault ? poDefaultPosOnly : pos;
                    else if (pos == poDefault)
                        pos = poDefaultSizeOnly;
                    else if (pos != poDesigned)
                        pos = poDesigned;
                    SetFormPositionDesigning(Form, pos);
                }
                ApplyWindowPlacement(h, wp);
            }
        }
        if (Options.Contains(fpState)) {
            TWindowState state = wsNormal;
            const bool mainOrNone = !Application || !Application->GetMainForm() || IsMainForm(Form);
            if (mainOrNone && (Form->GetFormStyle() == fsMDIForm ||
                               (Form->GetFormStyle() == fsNormal && Form->GetPosition() == poDefault)))
                state = wsMaximized;
            switch (AppStorage->ReadInteger(TJvCustomAppStorage::ConcatPaths({StorePath, L"ShowCmd"}), 0)) {
            case 1:
            case 5:
            case 9: state = wsNormal; break;
            case 2:
            case 6:
            case 7: state = wsMinimized; break;
            case 3: state = wsMaximized; break;
            default: break;
            }
            if (state == wsMinimized && mainOrNone) {
                // The whole application is minimized, not the form.
                Form->StoreWindowState(wsNormal);
                if (Application) PostMessageW(Application->GetHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
                return;
            }
            if (Form->GetFormStyle() == fsMDIChild || Form->GetFormStyle() == fsMDIForm)
                Form->StoreWindowState(state);
            else
                Form->SetWindowState(state);
        }
    }
    Form->Update();
}

void ApplyWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement) {
    WINDOWPLACEMENT current{};
    current.length = sizeof current;
    if (GetWindowPlacement(Wnd, &current)) {
        if (!IsWindowVisible(Wnd)) current.showCmd = SW_HIDE;
        const auto samePoint = [](POINT A, POINT B) { return A.x == B.x && A.y == B.y; };
        if (current.flags == Placement.flags && current.showCmd == Placement.showCmd &&
            samePoint(current.ptMinPosition, Placement.ptMinPosition) &&
            samePoint(current.ptMaxPosition, Placement.ptMaxPosition) &&
            EqualRect(&current.rcNormalPosition, &Placement.rcNormalPosition))
            return;
    }
    SetWindowPlacement(Wnd, &Placement);
}

void InitPlacementCursors() {
    static bool done = false;
    if (done || !Screen) return;
    done = true;
    try {
        Screen->SetCursors(368, Screen->GetCursors(crMultiDrag));
        Screen->SetCursors(369, Screen->GetCursors(crDrag));
        Screen->SetCursors(370, Screen->GetCursors(crMultiDrag));
        Screen->SetCursors(371, Screen->GetCursors(crMultiDrag));
    } catch (...) {
    }
}
