#include "Menus.h"

#include "SysUtils.h"
#include "Timers.h"

#include <algorithm>
#include <bitset>

TPopupList* PopupList = nullptr;

namespace {

// Command identifiers: 16 bits (the low word of WM_COMMAND's wParam), 0
// unused, unique across all menus of the process.
std::bitset<65536> commandsInUse;
uint16_t nextCommand = 1;

uint16_t AllocateCommand() {
    for (int tries = 0; tries < 65535; ++tries) {
        uint16_t id = nextCommand;
        nextCommand = static_cast<uint16_t>(nextCommand == 0xFFFF ? 1 : nextCommand + 1);
        if (!commandsInUse[id]) {
            commandsInUse[id] = true;
            return id;
        }
    }
    throw EMenuError(L"Too many menu items");
}

void ReleaseCommand(uint16_t id) {
    if (id) commandsInUse[id] = false;
}

// Names of keys that have one of their own in shortcut texts.
const wchar_t* SpecialKeyName(uint8_t key) {
    switch (key) {
    case VK_BACK: return L"BkSp";
    case VK_TAB: return L"Tab";
    case VK_RETURN: return L"Enter";
    case VK_ESCAPE: return L"Esc";
    case VK_SPACE: return L"Space";
    case VK_PRIOR: return L"PgUp";
    case VK_NEXT: return L"PgDn";
    case VK_END: return L"End";
    case VK_HOME: return L"Home";
    case VK_LEFT: return L"Left";
    case VK_UP: return L"Up";
    case VK_RIGHT: return L"Right";
    case VK_DOWN: return L"Down";
    case VK_INSERT: return L"Ins";
    case VK_DELETE: return L"Del";
    default: return nullptr;
    }
}

String KeyName(uint8_t key) {
    if (const wchar_t* n = SpecialKeyName(key)) return n;
    if (key >= '0' && key <= '9') return String(1, static_cast<wchar_t>(key));
    if (key >= 'A' && key <= 'Z') return String(1, static_cast<wchar_t>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return String(1, static_cast<wchar_t>(L'0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
    // Other keys by the keyboard layout's name of their scan code.
    UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    if (!scan) return String();
    // The call cuts a name that does not fit without saying so: a name that
    // fills the buffer is asked for again with more room.
    for (int size = 64;; size *= 2) {
        String name(static_cast<size_t>(size), L'\0');
        const int n = GetKeyNameTextW(static_cast<LONG>(scan << 16), name.data(), size);
        if (n < size - 1 || size >= 4096) {
            name.resize(static_cast<size_t>(std::clamp(n, 0, size - 1)));
            return name;
        }
    }
}

bool StartsWithText(const String& text, size_t pos, const wchar_t* front) {
    size_t n = wcslen(front);
    return text.size() - pos >= n && AnsiSameText(text.substr(pos, n), front);
}

// A canvas on a device context for the time of one owner-draw message.
class TDCCanvas {
public:
    explicit TDCCanvas(HDC dc) : FSaved(SaveDC(dc)), FDc(dc) {
        FCanvas = Create<TCanvas>();
        FCanvas->SetHandle(dc);
        if (TFont* font = MenuHost() ? MenuHost()->GetMenuFont() : nullptr) FCanvas->GetFont()->Assign(font);
    }
    ~TDCCanvas() {
        FCanvas->SetHandle(nullptr);
        Free(FCanvas);
        RestoreDC(FDc, FSaved);
    }
    TDCCanvas(const TDCCanvas&) = delete;
    TDCCanvas& operator=(const TDCCanvas&) = delete;
    TCanvas* operator->() const { return FCanvas; }
    TCanvas* Get() const { return FCanvas; }

private:
    int FSaved;
    HDC FDc;
    TCanvas* FCanvas;
};

bool IsMenuBarItem(const TMenuItem* item) {
    const TMenuItem* parent = item->GetParent();
    return parent && !parent->GetParent() && dynamic_cast<TMainMenu*>(parent->GetParentMenu()) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shortcuts

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
    if (Key > 0xFF) return scNone;
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift.Clear();
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut ShortCut) {
    String name = KeyName(static_cast<uint8_t>(ShortCut & 0xFF));
    if (name.empty()) return String();
    String result;
    if (ShortCut & scShift) result += L"Shift+";
    if (ShortCut & scCtrl) result += L"Ctrl+";
    if (ShortCut & scAlt) result += L"Alt+";
    return result + name;
}

TShortCut TextToShortCut(const String& Text) {
    TShortCut shift = 0;
    size_t pos = 0;
    for (;;) {
        if (StartsWithText(Text, pos, L"Shift+")) {
            shift |= scShift;
            pos += 6;
        } else if (StartsWithText(Text, pos, L"Ctrl+")) {
            shift |= scCtrl;
            pos += 5;
        } else if (StartsWithText(Text, pos, L"^")) {
            shift |= scCtrl;
            pos += 1;
        } else if (StartsWithText(Text, pos, L"Alt+")) {
            shift |= scAlt;
            pos += 4;
        } else {
            break;
        }
    }
    String rest = Text.substr(pos);
    if (rest.empty()) return scNone;
    for (int key = 1; key <= 0xFF; ++key) {
        String name = KeyName(static_cast<uint8_t>(key));
        if (!name.empty() && AnsiSameText(rest, name)) return static_cast<TShortCut>(key | shift);
    }
    return scNone;
}

String StripHotkey(const String& Text) {
    String result;
    result.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == L'&') {
            if (i + 1 < Text.size() && Text[i + 1] == L'&') result += L'&';
            ++i;
            if (i < Text.size() && Text[i] != L'&') result += Text[i];
            continue;
        }
        result += Text[i];
    }
    return result;
}

bool AnsiSameCaption(const String& Text1, const String& Text2) {
    return AnsiSameText(StripHotkey(Text1), StripHotkey(Text2));
}

wchar_t GetHotkey(const String& Text) {
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != L'&') continue;
        if (Text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(
            reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(Text[i + 1])))));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// TMenuActionLink

void TMenuActionLink::AssignClient(TObject* AClient) {
    FClient = dynamic_cast<TMenuItem*>(AClient);
    if (AClient && !FClient) throw EInvalidCast(L"Invalid class typecast");
}

bool TMenuActionLink::IsAutoCheckLinked() { return Shows(FClient, &TMenuItem::GetAutoCheck, &TCustomAction::GetAutoCheck); }
bool TMenuActionLink::IsCaptionLinked() { return Shows(FClient, &TMenuItem::GetCaption, &TCustomAction::GetCaption); }
bool TMenuActionLink::IsCheckedLinked() { return Shows(FClient, &TMenuItem::GetChecked, &TCustomAction::GetChecked); }
bool TMenuActionLink::IsEnabledLinked() { return Shows(FClient, &TMenuItem::GetEnabled, &TCustomAction::GetEnabled); }
bool TMenuActionLink::IsGroupIndexLinked() {
    return FClient && FClient->GetRadioItem() && Shows(FClient, &TMenuItem::GetGroupIndex, &TCustomAction::GetGroupIndex);
}
bool TMenuActionLink::IsHelpContextLinked() { return Shows(FClient, &TMenuItem::GetHelpContext, &TCustomAction::GetHelpContext); }
bool TMenuActionLink::IsHelpLinked() { return IsHelpContextLinked(); }
bool TMenuActionLink::IsHintLinked() { return Shows(FClient, &TMenuItem::GetHint, &TCustomAction::GetHint); }
bool TMenuActionLink::IsImageIndexLinked() { return Shows(FClient, &TMenuItem::GetImageIndex, &TCustomAction::GetImageIndex); }
bool TMenuActionLink::IsShortCutLinked() { return Shows(FClient, &TMenuItem::GetShortCut, &TCustomAction::GetShortCut); }
bool TMenuActionLink::IsVisibleLinked() { return Shows(FClient, &TMenuItem::GetVisible, &TCustomAction::GetVisible); }
bool TMenuActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && FClient && FAction && FClient->OnClick == FAction->GetOnExecute();
}

void TMenuActionLink::SetAutoCheck(bool Value) {
    if (IsAutoCheckLinked()) FClient->SetAutoCheck(Value);
}
void TMenuActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int32_t Value) {
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
void TMenuActionLink::SetHelpContext(int32_t Value) {
    if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int32_t Value) {
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}

// ---------------------------------------------------------------------------
// TMenuItem

// The application and the screen as menus see them ----------------------------------------

namespace {
IMenuHost* GMenuHost = nullptr;
}  // namespace

IMenuHost* MenuHost() { return GMenuHost; }
void SetMenuHost(IMenuHost* Value) { GMenuHost = Value; }

T_PUBLISHED(TMenuItem) {
    P.Unit(L"Menus");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"AutoCheck", &C::GetAutoCheck, &C::SetAutoCheck).Default(false).Stored(&C::IsAutoCheckStored);
    P.Prop(L"AutoHotkeys", &C::GetAutoHotkeys, &C::SetAutoHotkeys).Default(maParent);
    P.Prop(L"AutoLineReduction", &C::GetAutoLineReduction, &C::SetAutoLineReduction).Default(maParent);
    P.Prop(L"Bitmap", &C::GetBitmap, &C::SetBitmap);
    P.Prop(L"Break", &C::GetBreak, &C::SetBreak).Default(mbNone);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption).Stored(&C::IsCaptionStored);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false).Stored(&C::IsCheckedStored);
    P.Prop(L"SubMenuImages", &C::GetSubMenuImages, &C::SetSubMenuImages);
    P.Prop(L"Default", &C::GetDefault, &C::SetDefault).Default(false);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true).Stored(&C::IsEnabledStored);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0).Stored(&C::IsHelpContextStored);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint).Stored(&C::IsHintStored);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1).Stored(&C::IsImageIndexStored);
    P.Prop(L"RadioItem", &C::GetRadioItem, &C::SetRadioItem).Default(false);
    P.Prop(L"ShortCut", &C::GetShortCut, &C::SetShortCut)
        .Type(TypeInfoTShortCut())
        .Default(0)
        .Stored(&C::IsShortCutStored);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true).Stored(&C::IsVisibleStored);
    P.Prop(L"OnAdvancedDrawItem", &C::OnAdvancedDrawItem);
    P.Prop(L"OnClick", &C::OnClick).Stored(&C::IsOnClickStored);
    P.Prop(L"OnDrawItem", &C::OnDrawItem);
    P.Prop(L"OnMeasureItem", &C::OnMeasureItem);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
    FCommand = AllocateCommand();
}

TMenuItem::~TMenuItem() {
    if (FParent) FParent->Remove(this);
    if (FMergedWith && FMergedWith->FMerged == this) {
        FMergedWith->FMerged = nullptr;
        FMergedWith->RebuildHandle();
    }
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        Free(child);  // leaves this item (Remove) on its way
        if (!FItems.empty() && FItems.back() == child) FItems.pop_back();
    }
    if (FMerged) FMerged->FMergedWith = nullptr;
    DestroyHandle();
    delete FActionLink;
    Free(FBitmap);
    ReleaseCommand(FCommand);
}

TMenuItem* TMenuItem::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EMenuError(L"Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent || Item->FMenu) throw EMenuError(L"Menu inserted twice");
    if (Index < 0 || Index > GetCount()) throw EMenuError(L"Menu index out of range");
    for (TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw EMenuError(L"Menu inserted twice");
    if (Index > 0 && Item->FGroupIndex < FItems[static_cast<size_t>(Index - 1)]->FGroupIndex)
        Item->FGroupIndex = FItems[static_cast<size_t>(Index - 1)]->FGroupIndex;
    VerifyGroupIndex(Index, Item->FGroupIndex);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // The list holds the item; the parent watches it all the same.
    RelinkWatched<TMenuItem>(this, nullptr, Item);
    if (FHandle) RebuildHandle();
    MenuChanged(GetCount() == 1);
}

void TMenuItem::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EMenuError(L"Menu index out of range");
    TMenuItem* item = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    RelinkWatched<TMenuItem>(this, item, nullptr);
    if (FHandle) RebuildHandle();
    if (!ComponentState().Contains(csDestroying)) MenuChanged(GetCount() == 0);
}

void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i < 0) throw EMenuError(L"Sub-menu is not in menu");
    Delete(i);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) Free(FItems.back());
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
    String wanted = StripHotkey(ACaption);
    for (TMenuItem* item : FItems)
        if (AnsiSameText(wanted, StripHotkey(item->FCaption))) return item;
    return nullptr;
}

int TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
    if (!FParent) return;
    TMenuItem* parent = FParent;
    int count = parent->GetCount();
    Value = std::clamp(Value, 0, count - 1);
    if (Value == GetMenuIndex()) return;
    parent->Delete(GetMenuIndex());
    parent->Insert(Value, this);
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

HMENU TMenuItem::GetHandle() {
    if (!FHandle) {
        FHandle = (!FParent && FMenu) ? FMenu->CreateMenuHandle() : CreatePopupMenu();
        if (!FHandle) throw EMenuError(L"Error creating menu: " + SysErrorMessage(GetLastError()));
        RebuildHandle();
    }
    return FHandle;
}

std::vector<TMenuItem*> TMenuItem::NativeItems() const {
    std::vector<TMenuItem*> result;
    if (!FMerged) {
        for (TMenuItem* item : FItems)
            if (item->FVisible) result.push_back(item);
        return result;
    }
    // Merged: the merged menu's items replace the own items of their group.
    auto hasGroup = [this](int32_t g) {
        for (TMenuItem* m : FMerged->FItems)
            if (m->FVisible && m->FGroupIndex == g) return true;
        return false;
    };
    for (TMenuItem* item : FItems)
        if (item->FVisible && !hasGroup(item->FGroupIndex)) result.push_back(item);
    for (TMenuItem* item : FMerged->FItems)
        if (item->FVisible) result.push_back(item);
    std::stable_sort(result.begin(), result.end(),
                     [](const TMenuItem* a, const TMenuItem* b) { return a->FGroupIndex < b->FGroupIndex; });
    return result;
}

void TMenuItem::AppendTo(HMENU Menu, int Position) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    String text;
    if (IsOwnerDraw()) {
        mii.fType = MFT_OWNERDRAW;
        if (IsLine()) mii.fType |= MFT_SEPARATOR;
    } else if (IsLine()) {
        mii.fType = MFT_SEPARATOR;
    } else {
        mii.fType = MFT_STRING;
        mii.fMask |= MIIM_STRING;
        text = FCaption;
        if (FShortCut != scNone && !IsMenuBarItem(this)) text += L"\t" + ShortCutToText(FShortCut);
        mii.dwTypeData = text.data();
        mii.cch = static_cast<UINT>(text.size());
    }
    if (FRadioItem) mii.fType |= MFT_RADIOCHECK;
    if (FBreak == mbBreak) mii.fType |= MFT_MENUBREAK;
    if (FBreak == mbBarBreak) mii.fType |= MFT_MENUBARBREAK;
    if (FChecked) mii.fState |= MFS_CHECKED;
    if (!FEnabled) mii.fState |= MFS_DISABLED;
    if (FDefault) mii.fState |= MFS_DEFAULT;
    mii.wID = FCommand;
    mii.hSubMenu = FItems.empty() ? nullptr : GetHandle();
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    InsertMenuItemW(Menu, static_cast<UINT>(Position), TRUE, &mii);
}

void TMenuItem::RebuildHandle() {
    if (!FHandle) return;
    // Detach the entries first: removing keeps the sub-menus of the items.
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
    int pos = 0;
    for (TMenuItem* item : NativeItems()) item->AppendTo(FHandle, pos++);
    if (!FParent && FMenu && FMenu->FWindowHandle && dynamic_cast<TMainMenu*>(FMenu))
        DrawMenuBar(FMenu->FWindowHandle);
}

void TMenuItem::DestroyHandle() {
    if (!FHandle) return;
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
    DestroyMenu(FHandle);
    FHandle = nullptr;
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    if (FAutoCheck && !(FActionLink && FActionLink->IsAutoCheckLinked())) SetChecked(!FChecked);
    ClickThroughAction(this, OnClick, FActionLink);
}

void TMenuItem::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TMenuItem::InitiateActions() {
    // An action's OnUpdate may free an item still to come, or this item
    // (its menu, the form) with the rest.
    TFreeGuard alive(this);
    std::vector<TMenuItem*> items = FItems;
    for (TMenuItem* item : items) {
        if (IndexOf(item) >= 0) item->InitiateAction();
        if (alive.Freed()) return;
    }
}

bool TMenuItem::IsOwnerDraw() const {
    if (OnDrawItem || OnAdvancedDrawItem) return true;
    if (FBitmap && !FBitmap->GetEmpty()) return true;
    TMenu* menu = GetParentMenu();
    if (!menu) return false;
    return menu->GetOwnerDraw() || GetImageList() != nullptr;
}

TCustomImageList* TMenuItem::GetImageList() const {
    for (const TMenuItem* p = FParent; p; p = p->FParent)
        if (p->FSubMenuImages) return p->FSubMenuImages;
    TMenu* menu = GetParentMenu();
    return menu ? menu->GetImages() : nullptr;
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
    TCustomImageList* images = GetImageList();
    const bool hasImage = images && FImageIndex >= 0;
    if (IsMenuBarItem(this)) {
        Width = ACanvas->TextWidth(StripHotkey(FCaption)) + 8 + (hasImage ? images->GetWidth() + 4 : 0);
        Height = GetSystemMetrics(SM_CYMENU);
    } else if (IsLine()) {
        Width = 0;
        Height = GetSystemMetrics(SM_CYMENUSIZE) / 2;
    } else {
        // Check or image column, caption, then the shortcut with a gap.
        int column = images ? images->GetWidth() + 6 : GetSystemMetrics(SM_CXMENUCHECK) + 6;
        TSize text = ACanvas->TextExtent(StripHotkey(FCaption));
        Width = column + text.cx + 8;
        if (FShortCut != scNone) Width += ACanvas->TextWidth(ShortCutToText(FShortCut)) + 16;
        Height = std::max<int>(text.cy + 6, GetSystemMetrics(SM_CYMENUCHECK) + 4);
        if (images) Height = std::max<int>(Height, images->GetHeight() + 4);
        if (FBitmap && !FBitmap->GetEmpty()) Height = std::max<int>(Height, FBitmap->GetHeight() + 4);
    }
    if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, const TRect& ARect, bool Selected) {
    if (OnDrawItem) OnDrawItem(this, ACanvas, ARect, Selected);
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
    if (OnAdvancedDrawItem)
        OnAdvancedDrawItem(this, ACanvas, ARect, State);
    else if (OnDrawItem)
        DrawItem(ACanvas, ARect, State.Contains(odSelected));
    else
        DrawDefault(ACanvas, ARect, State, TopLevel);
}

void TMenuItem::DrawDefault(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
    const bool selected = State.Contains(odSelected) || (TopLevel && State.Contains(odHotLight));
    ACanvas->GetBrush()->SetColor(selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
    HDC dc = ACanvas->GetHandle();
    if (IsLine()) {
        RECT r{ARect.Left, ARect.Top + ARect.Height() / 2 - 1, ARect.Right, ARect.Top + ARect.Height() / 2 + 1};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        return;
    }
    TCustomImageList* images = GetImageList();
    TRect r = ARect;
    if (!TopLevel) {
        int column = images ? images->GetWidth() + 6 : GetSystemMetrics(SM_CXMENUCHECK) + 6;
        TRect box(r.Left, r.Top, r.Left + column, r.Bottom);
        if (images && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
            images->Draw(ACanvas, box.Left + 3, box.Top + (box.Height() - images->GetHeight()) / 2, FImageIndex,
                         FEnabled);
        } else if (FBitmap && !FBitmap->GetEmpty()) {
            ACanvas->Draw(box.Left + 3, box.Top + (box.Height() - FBitmap->GetHeight()) / 2, FBitmap);
        } else if (FChecked) {
            int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
            RECT mark{box.Left + (box.Width() - cx) / 2, box.Top + (box.Height() - cy) / 2, 0, 0};
            mark.right = mark.left + cx;
            mark.bottom = mark.top + cy;
            DrawFrameControl(dc, &mark, DFC_MENU, FRadioItem ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        }
        r.Left = box.Right;
    }
    ACanvas->GetBrush()->SetStyle(bsClear);
    TColor textColor = !FEnabled ? clGrayText : selected ? clHighlightText : clMenuText;
    ACanvas->GetFont()->SetColor(textColor);
    if (FDefault) ACanvas->GetFont()->SetStyle(ACanvas->GetFont()->GetStyle() + TFontStyles{fsBold});
    dc = ACanvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(textColor)));
    UINT flags = DT_SINGLELINE | DT_VCENTER | (TopLevel ? DT_CENTER : DT_LEFT);
    if (State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
    RECT tr{r.Left + 2, r.Top, r.Right - 4, r.Bottom};
    DrawTextW(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &tr, flags);
    if (!TopLevel && FShortCut != scNone) {
        String sc = ShortCutToText(FShortCut);
        RECT sr{r.Left, r.Top, r.Right - 8, r.Bottom};
        DrawTextW(dc, sc.c_str(), static_cast<int>(sc.size()), &sr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

TBasicAction* TMenuItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

bool TMenuItem::StillRefersTo(const TComponent* AComponent) const {
    if (!AComponent) return false;
    return AComponent == GetAction() || std::find(FItems.begin(), FItems.end(), AComponent) != FItems.end() ||
           TComponent::StillRefersTo(AComponent);
}

// The action is held by the link; the item watches it all the same.
void TMenuItem::SetAction(TBasicAction* Value) {
    TBasicAction* old = GetAction();
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        RelinkWatched(this, old, nullptr);
        return;
    }
    if (!FActionLink) {
        TBasicActionLink* link = GetActionLinkClass()->Make(this);
        FActionLink = dynamic_cast<TMenuActionLink*>(link);
        if (!FActionLink) {
            delete link;
            throw EInvalidCast(L"Invalid class typecast");
        }
    }
    FActionLink->SetAction(Value);
    RelinkWatched(this, old, Value);
    FActionLink->OnChange = TNotifyEvent(this, &TMenuItem::DoActionChange);
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

TBasicActionLinkClass TMenuItem::GetActionLinkClass() { return ActionLinkClassOf<TMenuActionLink>(); }

void TMenuItem::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || !FAutoCheck) SetAutoCheck(a->GetAutoCheck());
    if (!CheckDefaults || FCaption.empty()) SetCaption(a->GetCaption());
    if (!CheckDefaults || !FChecked) SetChecked(a->GetChecked());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FHelpContext == 0) SetHelpContext(a->GetHelpContext());
    if (!CheckDefaults || FHint.empty()) SetHint(a->GetHint());
    if (FRadioItem && (!CheckDefaults || FGroupIndex == 0)) SetGroupIndex(a->GetGroupIndex());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
    if (!CheckDefaults || FShortCut == scNone) SetShortCut(a->GetShortCut());
    if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
    if (!CheckDefaults || !OnClick) OnClick = a->GetOnExecute();
}

void TMenuItem::SetAutoCheck(bool Value) {
    if (Value == FAutoCheck) return;
    FAutoCheck = Value;
    MenuChanged(false);
}

TBitmap* TMenuItem::GetBitmap() {
    if (!FBitmap) FBitmap = Create<TBitmap>();
    return FBitmap;
}

void TMenuItem::SetBitmap(TBitmap* Value) {
    GetBitmap()->Assign(Value);
    MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak Value) {
    if (Value == FBreak) return;
    FBreak = Value;
    MenuChanged(true);
}

void TMenuItem::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    MenuChanged(true);
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    if (Value && FRadioItem && !TurnSiblingsOff()) return;
    MenuChanged(true);
}

bool TMenuItem::TurnSiblingsOff() {
    if (!FParent) return true;
    // Each change reaches the menu's OnChange, whose handler may free this
    // item, a sibling still to come, the parent or the form: a copy is
    // walked, each sibling looked for again. Answers whether this item lives.
    TFreeGuard alive(this);
    TMenuItem* parent = FParent;
    TFreeGuard parentAlive(parent);
    const int32_t group = FGroupIndex;
    std::vector<TMenuItem*> siblings = parent->FItems;
    for (TMenuItem* item : siblings) {
        if (alive.Freed() || parentAlive.Freed()) break;
        if (parent->IndexOf(item) < 0) continue;
        if (item != this && item->FRadioItem && item->FGroupIndex == group && item->FChecked) {
            item->FChecked = false;
            item->MenuChanged(true);
        }
    }
    return !alive.Freed();
}

void TMenuItem::SetDefault(bool Value) {
    if (Value == FDefault) return;
    if (Value && FParent)
        for (TMenuItem* item : FParent->FItems)
            if (item != this) item->FDefault = false;
    FDefault = Value;
    MenuChanged(true);
}

void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    MenuChanged(true);
}

void TMenuItem::VerifyGroupIndex(int Position, int32_t Value) {
    const bool loading = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
    for (int i = 0; i < GetCount(); ++i) {
        TMenuItem* item = FItems[static_cast<size_t>(i)];
        if (i < Position) {
            if (item->FGroupIndex > Value && !loading)
                throw EMenuError(L"GroupIndex cannot be less than a previous menu item's GroupIndex");
        } else if (item->FGroupIndex < Value) {
            // Later items move up with it, so the order by group stays.
            item->FGroupIndex = Value;
        }
    }
}

void TMenuItem::SetGroupIndex(int32_t Value) {
    if (Value == FGroupIndex) return;
    if (FParent) FParent->VerifyGroupIndex(FParent->IndexOf(this), Value);
    FGroupIndex = Value;
    if (FRadioItem && FChecked && !TurnSiblingsOff()) return;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int32_t Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem) return;
    FRadioItem = Value;
    if (FRadioItem && FChecked && !TurnSiblingsOff()) return;
    MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    MenuChanged(true);
}

void TMenuItem::SetSubMenuImages(TCustomImageList* Value) {
    if (!SetWatched(this, FSubMenuImages, Value)) return;
    for (TMenuItem* item : FItems) item->MenuChanged(true);
}

void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    MenuChanged(true);
}

TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && !FParent->FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TMenuItem* item : FItems)
        if (item->Owner() == Root) Proc(item);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
    if (auto* item = dynamic_cast<TMenuItem*>(Child); item && item->FParent == this) item->SetMenuIndex(Order);
}

void TMenuItem::MenuChanged(bool Rebuild) {
    TMenuItem* source = (!FParent && FMenu) ? nullptr : this;
    if (FParent)
        FParent->SubItemChanged(source, Rebuild);
    else if (FMenu)
        FMenu->MenuChanged(this, source, Rebuild);
}

void TMenuItem::SubItemChanged(TMenuItem* Source, bool Rebuild) {
    if (Rebuild && FHandle) RebuildHandle();
    if (Rebuild && FMergedWith) FMergedWith->RebuildHandle();
    if (FParent)
        FParent->SubItemChanged(Source, false);
    else if (FMenu)
        FMenu->MenuChanged(this, Source, Rebuild);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FSubMenuImages, AComponent);
    if (AComponent && AComponent == GetAction()) SetAction(nullptr);
    if (auto* item = dynamic_cast<TMenuItem*>(AComponent); item && item->FParent == this) Remove(item);
}

TMenuItem* TMenuItem::FindItem(UINT_PTR Value, TFindItemKind Kind) {
    for (TMenuItem* item : FItems) {
        switch (Kind) {
        case fkCommand:
            if (item->FCommand == Value) return item;
            break;
        case fkHandle:
            if (item->FHandle && reinterpret_cast<UINT_PTR>(item->FHandle) == Value) return item;
            break;
        case fkShortCut:
            if (item->FShortCut != scNone && item->FShortCut == Value) return item;
            break;
        }
        if (TMenuItem* found = item->FindItem(Value, Kind)) return found;
    }
    if (FMerged)
        if (TMenuItem* found = FMerged->FindItem(Value, Kind)) return found;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TMenu

T_PUBLISHED(TMenu) {
    P.Unit(L"Menus");
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    FItems = Create<TMenuItem>(this);
    FItems->FMenu = this;
    FItems->SetSubComponent(true);
    FImageChangeLink = Create<TChangeLink>();
    FImageChangeLink->OnChange = TNotifyEvent(this, &TMenu::ImageListChange);
}

TMenu::~TMenu() {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    Free(FImageChangeLink);
    TMenuItem* items = FItems;
    FItems = nullptr;
    items->FMenu = nullptr;
    Free(items);
}

void TMenu::SetWindowHandle(HWND Value) {
    FWindowHandle = Value;
    UpdateItems();
}

TMenuItem* TMenu::FindItem(UINT_PTR Value, TFindItemKind Kind) const {
    if (!FItems) return nullptr;
    if (Kind == fkHandle && FItems->FHandle && reinterpret_cast<UINT_PTR>(FItems->FHandle) == Value) return FItems;
    return FItems->FindItem(Value, Kind);
}

bool TMenu::DispatchCommand(uint16_t ACommand) {
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(HMENU AMenu) {
    TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
    if (!item) return false;
    // An item's action's OnUpdate may free the item or this menu.
    TFreeGuard alive(this), itemAlive(item);
    if (!ComponentState().Contains(csDesigning)) item->InitiateActions();
    if (alive.Freed() || itemAlive.Freed()) return true;
    // A sub-menu that opens counts as a click on its item.
    if (item != FItems) item->Click();
    return true;
}

bool TMenu::DispatchMenuMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_COMMAND:
        if (HIWORD(Message.WParam) != 0 || Message.LParam != 0) return false;
        if (!DispatchCommand(LOWORD(Message.WParam))) return false;
        Message.Result = 0;
        return true;
    case WM_INITMENUPOPUP:
        if (!DispatchPopup(reinterpret_cast<HMENU>(Message.WParam))) return false;
        Message.Result = 0;
        return true;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(Message.WParam);
        HMENU menu = reinterpret_cast<HMENU>(Message.LParam);
        TMenuItem* item = nullptr;
        if (flags == 0xFFFF && !menu) {
            // The menu closed.
            return false;
        }
        if (flags & MF_POPUP) {
            HMENU sub = GetSubMenu(menu, LOWORD(Message.WParam));
            item = sub ? FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle) : nullptr;
        } else {
            item = FindItem(LOWORD(Message.WParam), fkCommand);
        }
        if (!item) return false;
        if (IMenuHost* host = MenuHost()) host->ShowItemHint(item->GetHint());
        Message.Result = 0;
        return true;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        if (!mis || mis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FindItem(mis->itemID, fkCommand);
        if (!item) return false;
        {
            TTextMeasure measure;
            int w = static_cast<int>(mis->itemWidth), h = static_cast<int>(mis->itemHeight);
            item->MeasureItem(measure.Canvas(MenuHost() ? MenuHost()->GetMenuFont() : nullptr), w, h);
            mis->itemWidth = static_cast<UINT>(std::max(w, 0));
            mis->itemHeight = static_cast<UINT>(std::max(h, 0));
        }
        Message.Result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FindItem(dis->itemID, fkCommand);
        if (!item) return false;
        TDCCanvas canvas(dis->hDC);
        TRect rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
        item->AdvancedDrawItem(canvas.Get(), rect, OwnerDrawStateFromItemState(dis->itemState), IsMenuBarItem(item));
        Message.Result = TRUE;
        return true;
    }
    case WM_MENUCHAR: {
        // Owner-drawn items have no text the system could search for their
        // accelerator.
        TMenuItem* parent = FindItem(static_cast<UINT_PTR>(Message.LParam), fkHandle);
        if (!parent) return false;
        wchar_t key = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(
            CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(LOWORD(Message.WParam))))));
        std::vector<TMenuItem*> items = parent->NativeItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->FEnabled && GetHotkey(items[i]->FCaption) == key) {
                Message.Result = MAKELRESULT(i, MNC_EXECUTE);
                return true;
            }
        return false;
    }
    default: return false;
    }
}

bool TMenu::IsShortCut(TMessage& Message) {
    TShortCut shortCut = ShortCutFromMessage(Message);
    if ((shortCut & 0xFF) == 0) return false;
    enum TClickResult { crDisabled, crClicked, crShortCutMoved };
    TMenuItem* shortCutItem = nullptr;
    // Opens the way to the item as the user would: each parent first (its
    // actions update, its OnClick runs), stopping at a disabled one.
    auto doClick = [&](auto& self, TMenuItem* item) -> TClickResult {
        TClickResult result = crClicked;
        if (item->FParent) result = self(self, item->FParent);
        if (result != crClicked) return result;
        if (!item->FEnabled) return crDisabled;
        try {
            if (!ComponentState().Contains(csDesigning)) item->InitiateActions();
            item->Click();
            if (item != shortCutItem && FindItem(shortCut, fkShortCut) != shortCutItem) result = crShortCutMoved;
        } catch (...) {
            if (ApplicationHandleException) ApplicationHandleException(this);
        }
        return result;
    };
    TClickResult clickResult;
    int rounds = 0;
    do {
        clickResult = crDisabled;
        shortCutItem = FindItem(shortCut, fkShortCut);
        if (shortCutItem) clickResult = doClick(doClick, shortCutItem);
    } while (clickResult == crShortCutMoved && ++rounds < 16);
    return shortCutItem != nullptr;
}

void TMenu::UpdateItems() {
    auto rebuild = [](auto& self, TMenuItem* item) -> void {
        for (TMenuItem* child : item->FItems) self(self, child);
        item->RebuildHandle();
    };
    if (FItems) rebuild(rebuild, FItems);
}

void TMenu::SetOwnerDraw(bool Value) {
    if (Value == FOwnerDraw) return;
    FOwnerDraw = Value;
    UpdateItems();
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    SetWatched(this, FImages, Value);
    if (FImages) FImages->RegisterChanges(FImageChangeLink);
    UpdateItems();
}

void TMenu::ImageListChange(TObject* Sender) {
    if (Sender == FImages) UpdateItems();
}

void TMenu::SetBiDiMode(TBiDiMode Value) {
    if (Value == FBiDiMode) return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    UpdateItems();
}

void TMenu::SetParentBiDiMode(bool Value) {
    if (Value == FParentBiDiMode) return;
    FParentBiDiMode = Value;
    if (Value)
        if (auto* owner = dynamic_cast<IMenuOwner*>(Owner())) FBiDiMode = owner->GetMenuBiDiMode();
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TMenu::SetChildOrder(TComponent* Child, int Order) { FItems->SetChildOrder(Child, Order); }

void TMenu::Loaded() {
    TComponent::Loaded();
    UpdateItems();
}

void TMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    if (OnChange) OnChange(Sender, Source, Rebuild);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && ClearWatched(FImages, AComponent) && !ComponentState().Contains(csDestroying))
        UpdateItems();
}

HMENU TMenu::CreateMenuHandle() { return CreatePopupMenu(); }

// ---------------------------------------------------------------------------
// TMainMenu

T_PUBLISHED(TMainMenu) {
    P.Unit(L"Menus");
    P.Prop(L"AutoHotkeys", &C::GetAutoHotkeys, &C::SetAutoHotkeys).Default(maAutomatic);
    P.Prop(L"AutoLineReduction", &C::GetAutoLineReduction, &C::SetAutoLineReduction).Default(maAutomatic);
    P.Prop(L"AutoMerge", &C::GetAutoMerge, &C::SetAutoMerge).Default(false);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Default(bdLeftToRight);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"OwnerDraw", &C::GetOwnerDraw, &C::SetOwnerDraw).Default(false);
    P.Prop(L"ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Prop(L"OnChange", &C::OnChange);
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

HMENU TMainMenu::CreateMenuHandle() { return CreateMenu(); }

void TMainMenu::Merge(TMainMenu* Menu) {
    if (Menu == this) return;
    if (FMerged && FMerged != Menu) FMerged->FItems->FMergedWith = nullptr;
    SetWatched(this, FMerged, Menu);
    FItems->FMerged = Menu ? Menu->FItems : nullptr;
    if (Menu) Menu->FItems->FMergedWith = FItems;
    FItems->RebuildHandle();
    MenuChanged(this, nullptr, true);
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
    if (Menu && Menu == FMerged) Merge(nullptr);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMerged) Merge(nullptr);
}

void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    if (FWindowHandle && Rebuild && !ComponentState().Contains(csLoading)) DrawMenuBar(FWindowHandle);
    TMenu::MenuChanged(Sender, Source, Rebuild);
}

// ---------------------------------------------------------------------------
// TPopupMenu

T_PUBLISHED(TPopupMenu) {
    P.Unit(L"Menus");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(paLeft);
    P.Prop(L"AutoHotkeys", &C::GetAutoHotkeys, &C::SetAutoHotkeys).Default(maAutomatic);
    P.Prop(L"AutoLineReduction", &C::GetAutoLineReduction, &C::SetAutoLineReduction).Default(maAutomatic);
    P.Prop(L"AutoPopup", &C::GetAutoPopup, &C::SetAutoPopup).Default(true);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Default(bdLeftToRight);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"OwnerDraw", &C::GetOwnerDraw, &C::SetOwnerDraw).Default(false);
    P.Prop(L"ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Prop(L"TrackButton", &C::GetTrackButton, &C::SetTrackButton).Default(tbRightButton);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnPopup", &C::OnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
    if (!PopupList) PopupList = Create<TPopupList>();
    PopupList->Add(this);
}

TPopupMenu::~TPopupMenu() {
    if (PopupList) PopupList->Remove(this);
    SetWatched(this, FPopupComponent, nullptr);
}

HMENU TPopupMenu::CreateMenuHandle() { return CreatePopupMenu(); }

void TPopupMenu::SetPopupComponent(TComponent* Value) { SetWatched(this, FPopupComponent, Value); }

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FPopupComponent, AComponent);
}

void TPopupMenu::DoPopup(TObject* Sender) {
    if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = TPoint(X, Y);
    // OnPopup and the items' actions' OnUpdate may free the menu: it does
    // not open then.
    TFreeGuard alive(this);
    DoPopup(this);
    if (alive.Freed()) return;
    FItems->InitiateActions();
    if (alive.Freed()) return;
    UINT flags;
    const bool rtl = UseRightToLeftAlignment();
    switch (FAlignment) {
    case paRight: flags = rtl ? TPM_LEFTALIGN : TPM_RIGHTALIGN; break;
    case paCenter: flags = TPM_CENTERALIGN; break;
    default: flags = rtl ? TPM_RIGHTALIGN : TPM_LEFTALIGN; break;
    }
    flags |= FTrackButton == tbLeftButton ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON;
    TrackPopupMenu(FItems->GetHandle(), flags, X, Y, 0, PopupList->GetWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// TPopupList

TPopupList::~TPopupList() {
    if (FWindow) DeallocateHWnd(FWindow);
}

HWND TPopupList::GetWindow() {
    if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &TPopupList::WndProc));
    return FWindow;
}

void TPopupList::Add(TPopupMenu* Menu) {
    if (std::find(FMenus.begin(), FMenus.end(), Menu) == FMenus.end()) FMenus.push_back(Menu);
}

void TPopupList::Remove(TPopupMenu* Menu) {
    auto it = std::find(FMenus.begin(), FMenus.end(), Menu);
    if (it != FMenus.end()) FMenus.erase(it);
}

void TPopupList::WndProc(TMessage& Message) {
    try {
        // A copy: a handler may free a menu.
        std::vector<TPopupMenu*> menus = FMenus;
        for (TPopupMenu* menu : menus)
            if (std::find(FMenus.begin(), FMenus.end(), menu) != FMenus.end() && menu->DispatchMenuMessage(Message))
                return;
    } catch (...) {
        if (ApplicationHandleException) ApplicationHandleException(nullptr);
        return;
    }
    Message.Result = DefWindowProcW(FWindow, Message.Msg, Message.WParam, Message.LParam);
}
