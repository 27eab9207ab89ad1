// A list box with a check box in front of every line: each line has a state
// (unchecked, checked, grayed), may be disabled, and carries its object as
// in any list box. A click on a line's box or the space bar moves the
// selected line's state on (unchecked, then grayed when AllowGrayed, then
// checked, then unchecked) and fires OnClickCheck.
#pragma once

#include "StdCtrls.h"

#include <memory>
#include <vector>

class TCheckListBox : public TCustomListBox {
    T_PUBLISHED_CLASS(TCheckListBox, TCustomListBox)
    T_PUBLISHED_ACCESS
public:
    explicit TCheckListBox(TComponent* AOwner);
    ~TCheckListBox() override;

    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // Per line (EStringListError outside the lines); setting fires nothing.
    TCheckBoxState GetState(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool GetChecked(int Index) { return GetState(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
    // A disabled line shows a greyed box and text and takes no clicks.
    bool GetItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);
    // What the box takes at the left of each line.
    int GetCheckWidth() const { return CheckSize + 2; }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnClickCheck;

    static constexpr int CheckSize = 13;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void KeyPress(wchar_t& Key) override;
    virtual void ClickCheck();
    // The next state of line Index's box, then OnClickCheck.
    void ToggleClickCheck(int Index);
    void DrawCheck(const TRect& R, TCheckBoxState AState, bool AEnabled);
    TObject* InternalGetObject(int Index) override;
    void InternalSetObject(int Index, TObject* AObject) override;
    void DeleteString(int Index) override;
    void ResetContent() override;

private:
    // What a line carries: its object and its box. The list keeps a pointer
    // to it as the line's data; the check list box owns it.
    struct ItemData {
        TObject* Object = nullptr;
        TCheckBoxState State = cbUnchecked;
        bool Enabled = true;
    };
    ItemData* FindData(int Index);
    ItemData* Data(int Index);
    void CheckIndex(int Index);
    void InvalidateItem(int Index);
    void ResetItemHeight();

    std::vector<std::unique_ptr<ItemData>> FData;
    bool FAllowGrayed = false;
};
