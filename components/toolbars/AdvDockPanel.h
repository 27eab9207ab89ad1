// Dock panels along a form's edges that hold toolbars in rows (columns when
// the panel is vertical), the rows themselves with their packing rules, and
// the small stay-on-top window a toolbar floats in.
#pragma once

#include "AdvToolBar.h"
#include "Forms.h"

#include <vector>

class TAdvDockPanel;
class TRowCollection;
class TCustomIniFile;

using TOnDeleteItemEvent = Delegate<void(TObject* Sender, int Index)>;

// ---------------------------------------------------------------------------
// Rows

// One row (a column in a vertical panel): its toolbars in order along it and
// the rectangle the collection gives it.
class TRowCollectionItem : public TCollectionItem {
    T_CLASS(TRowCollectionItem, TCollectionItem)
public:
    explicit TRowCollectionItem(TCollection* Collection);
    ~TRowCollectionItem() override;
    // Tells OnDeleteItem while the row is still in its collection.
    void BeforeDestruction() override;

    bool IsAllowed(TAdvCustomToolBar* ToolBar) const;
    // Appends the toolbar behind the last one; -1 when it is here already,
    // the row refuses it or resize handlers freed the panel or the toolbar
    // (which leaves no row holding it, and this row gone when it was the
    // only one), else its index in the row.
    int AddToolBar(TAdvCustomToolBar* ToolBar);
    // Puts the toolbar before the first one that lies further along; true
    // when it went before another, false when appended or refused.
    bool InsertToolBar(TAdvCustomToolBar* ToolBar);
    // Takes the toolbar out and closes its gap. False once the row's
    // toolbars' handlers freed the panel (this row with it); the row itself
    // may have gone while the panel lives, with its last toolbar that a
    // handler freed (TRowCollection::Holds tells).
    [[nodiscard]] bool RemoveToolBar(TAdvCustomToolBar* ToolBar, bool DeleteIfEmpty);

    // Thickness: the thickest toolbar, at least 26.
    int32_t GetHeight() const;
    const TRect& GetRowRect() const { return FRowRect; }
    void SetRowRect(const TRect& Value) { FRowRect = Value; }

    bool NeedsArrange() const;
    // Moves every toolbar into the row, hands free room out as growth and
    // takes overlaps back by pushing and shrinking. False when it stopped:
    // a toolbar's handler freed the panel (this row with it) or a toolbar of
    // the row, whose leaving may have deleted this row.
    [[nodiscard]] bool ArrangeToolBars();
    // Corrections of a requested position and length along the row (rows of
    // a horizontal panel) or the column (vertical panel). The toolbars moved
    // run their handlers: false when one freed the panel (and this row), the
    // toolbar or another of the row, where the correction stops.
    bool SetToolBarLeftAndWidth(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& AWidth);
    bool SetToolBarTopAndHeight(TAdvCustomToolBar* ToolBar, int32_t& ATop, int32_t& AHeight);

    int ToolBarCount() const { return static_cast<int>(FToolBarList.size()); }
    TAdvCustomToolBar* ToolBars(int Index) const { return FToolBarList[static_cast<size_t>(Index)]; }
    int IndexOf(TAdvCustomToolBar* ToolBar) const;

private:
    friend class TRowCollection;
    friend class TAdvDockPanel;
    TRowCollection* Rows() const;
    bool Horizontal() const;
    int32_t RowStart() const;
    int32_t RowEnd() const;
    int32_t OffSetX() const;
    int32_t GetGap(TAdvCustomToolBar* A, TAdvCustomToolBar* B) const;
    int32_t GapBefore(int Index) const;
    // The panel and the row's toolbars as a move along the row began: each
    // move runs the moved toolbar's handlers (OnCanResize, OnResize), which
    // may free a toolbar of the row, or the panel and this row with it.
    class TWatch;
    void MoveRange(int From, int To, int32_t D, const TWatch& Alive);
    bool CorrectAlong(TAdvCustomToolBar* ToolBar, int32_t& APos, int32_t& ALen);
    // The steps of CorrectAlong for the toolbar at Index; each returns the
    // room it could not find, and stops at once when Alive reports a free
    // (the row must not be touched then).
    int32_t TakeGapsBefore(int Index, int32_t Need, const TWatch& Alive);
    int32_t ShrinkBeforeGrowAfter(int Index, int32_t Need, const TWatch& Alive);
    int32_t TakeGapsAfter(int Index, int32_t Need, const TWatch& Alive);
    int32_t ShrinkAfterGrowBefore(int Index, int32_t Need, const TWatch& Alive);
    int32_t GapsUpTo(int Index) const;
    void PullBack(int Index, int32_t APos, const TWatch& Alive);
    void PushForward(int Index, int32_t Need, const TWatch& Alive);
    void Lengthen(int Index, int32_t Need, const TWatch& Alive);
    void RemoveOverlapAtEnd(int Last, int32_t Overlap, const TWatch& Alive);

    std::vector<TAdvCustomToolBar*> FToolBarList;
    TRect FRowRect;
};

class TRowCollection : public TCollection {
    T_CLASS(TRowCollection, TCollection)
public:
    explicit TRowCollection(TAdvDockPanel* AOwner);

    // Adding a row sizes the panel: null once its resize handlers freed it.
    TRowCollectionItem* Add();
    TRowCollectionItem* Insert(int Index);
    TRowCollectionItem* GetItem(int Index) const;
    void SetItem(int Index, TRowCollectionItem* Value);
    TAdvDockPanel* GetDockPanel() const { return FOwner; }

    int IsToolBarAlreadyAdded(TAdvCustomToolBar* ToolBar) const;
    // Whether Row is still one of these rows: a row goes with its last
    // toolbar, which a handler may free while the rows are worked on.
    bool Holds(const TRowCollectionItem* Row) const;
    // These size the panel to hold its rows and arrange the rows, running
    // the toolbars' handlers: false once those freed the panel (these rows
    // went with it); MoveToolBarToRow and PutInOwnRow also once they freed
    // the toolbar. A handler that frees another toolbar does not stop a
    // move: the moved toolbar still ends in a row.
    [[nodiscard]] bool MoveToolBarToRow(TAdvCustomToolBar* ToolBar, int RowIndex);
    [[nodiscard]] bool DeleteRowIfEmpty(TRowCollectionItem* Row);
    // DeleteRowIfEmpty for a row that may have gone meanwhile: one that is
    // no longer a row is left alone.
    [[nodiscard]] bool DeleteRowIfStillEmpty(TRowCollectionItem* Row);
    // Every row without toolbars, unless the panel's height is locked.
    [[nodiscard]] bool DeleteEmptyRows();
    [[nodiscard]] bool PutInOwnRow(TAdvCustomToolBar* ToolBar);
    // False once the panel went.
    [[nodiscard]] bool UpdateToolBarVisibility(TAdvCustomToolBar* ToolBar);
    // False once the panel went; a toolbar or a row that went on the way is
    // passed over.
    [[nodiscard]] bool PackToolBars();
    // False once the panel or the toolbar went.
    [[nodiscard]] bool SetToolBarTopAndHeight(TAdvCustomToolBar* ToolBar, int32_t& ATop, int32_t& AHeight);
    [[nodiscard]] bool SetToolBarLeftAndWidth(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& AWidth);
    [[nodiscard]] bool UpdateRowRects();
    [[nodiscard]] bool UpdateDockSize();

    int32_t GetOffSetX() const { return FOffSetX; }
    int32_t GetOffSetY() const { return FOffSetY; }

    TNotifyEvent OnChange;
    TOnDeleteItemEvent OnDeleteItem;

protected:
    TPersistent* GetOwner() const override;

private:
    friend class TRowCollectionItem;
    bool Locked() const;
    bool Designing() const;
    // Each toolbar's row index as its row's place now.
    void NumberRows();
    bool MoveAcross(TAdvCustomToolBar* ToolBar, int32_t& APos, int32_t& ALen, bool Horizontal);
    // Takes the toolbar out of its row (the row stays) and puts it in a new
    // row at Index (appended when Index is the count); false once the panel
    // or the toolbar went.
    [[nodiscard]] bool ToNewRow(TAdvCustomToolBar* ToolBar, TRowCollectionItem* From, int Index);

    TAdvDockPanel* FOwner;
    int32_t FOffSetY = 1;
    int32_t FOffSetX = 2;
};

// ---------------------------------------------------------------------------
// Dock panel

class TAdvDockPanel : public TCustomControl,
                      public IAdvToolBarStylerClient,
                      public IAdvToolBarStylerSource,
                      public IAdvToolBarDockSite {
    T_PUBLISHED_CLASS(TAdvDockPanel, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvDockPanel(TComponent* AOwner);
    ~TAdvDockPanel() override;

    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;

    TDockAlign GetAlign() const { return FDockAlign; }
    void SetAlign(TDockAlign Value);
    int32_t GetMinimumSize() const { return FMinimumSize; }
    void SetMinimumSize(int32_t Value);
    bool GetLockHeight() const { return FLockHeight; }
    void SetLockHeight(bool Value) { FLockHeight = Value; }
    TPersistence* GetPersistence() const { return FPersistence; }
    void SetPersistence(TPersistence* Value) { FPersistence->Assign(Value); }
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TCustomAdvToolBarStyler* GetToolBarStyler() const { return FToolBarStyler; }
    void SetToolBarStyler(TCustomAdvToolBarStyler* Value);
    TCustomAdvToolBarStyler* GetCurrentToolBarStyler() const { return FCurrentToolBarStyler; }
    TCustomAdvToolBarStyler* GetInternalToolBarStyler() const { return FInternalToolBarStyler; }
    bool GetUseRunTimeHeight() const { return FUseRunTimeHeight; }
    void SetUseRunTimeHeight(bool Value);
    String GetVersion() const;
    void SetVersion(const String&) {}
    int32_t GetVersionNr() const;

    int AdvToolBarCount() const { return static_cast<int>(FToolBars.size()); }
    TAdvCustomToolBar* GetAdvToolBars(int Index) const {
        if (Index < 0 || Index >= AdvToolBarCount()) throw Exception(L"Index out of bounds in list read access");
        return FToolBars[static_cast<size_t>(Index)];
    }
    int RowCount() const { return FRows->Count(); }
    TRowCollection* GetRows() const { return FRows; }
    bool GetPropertiesLoaded() const { return FPropertiesLoaded; }
    int32_t GetOffSetX() const { return FOffSetX; }
    int32_t GetOffSetY() const { return FOffSetY; }

    void LoadToolBarsPosition();
    void SaveToolBarsPosition();
    // Packs every row; the toolbars' handlers run: false once they freed
    // this panel.
    [[nodiscard]] bool ArrangeToolBars();

    // The toolbar's side.
    int DockToolBar(TAdvCustomToolBar* ToolBar);
    void RemoveToolBar(TAdvCustomToolBar* ToolBar);
    // False when the row's toolbars' handlers freed this panel, the toolbar
    // or another toolbar of its row on the way.
    bool SetToolBarBounds(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& ATop, int32_t& AWidth,
                          int32_t& AHeight);
    // These move the toolbar between rows, running the row's toolbars'
    // handlers: false once those freed this panel (or, for FullSize, the
    // toolbar).
    [[nodiscard]] bool ToolBarVisibleChanged(TAdvCustomToolBar* ToolBar);
    [[nodiscard]] bool ToolBarFullSizeChanged(TAdvCustomToolBar* ToolBar);
    // What a docked toolbar asks of the panel it sits in.
    bool DocksToolBar(TAdvCustomToolBar* ToolBar) override { return ToolBar && ToolBar->GetParent() == this; }
    bool CorrectToolBarBounds(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& ATop, int32_t& AWidth,
                              int32_t& AHeight) override {
        return ToolBar->GetAdvDockPanel() != this || SetToolBarBounds(ToolBar, ALeft, ATop, AWidth, AHeight);
    }
    // A toolbar that changed its own extent arranges its row only: the
    // other rows keep where their toolbars were dragged.
    bool ArrangeToolBarRow(TAdvCustomToolBar* ToolBar) override;
    bool GiveToolBarFullRow(TAdvCustomToolBar* ToolBar) override { return ToolBarFullSizeChanged(ToolBar); }
    // False once the rows' toolbars' handlers freed this panel.
    [[nodiscard]] bool ArrangeChangedRows();
    TBitmap* GetDockImage() const { return FMyImage; }
    int FindAllowedRow(TAdvCustomToolBar* ToolBar) const;
    // Height locked: LockHeight after loading, at run time.
    bool HeightLocked() const;

    // The toolbars it holds watch it as their last dock: a toolbar that
    // moves its last dock elsewhere keeps the link while this panel still
    // lists it.
    bool StillRefersTo(const TComponent* AComponent) const override;

    // The styler's side.
    void StylerChanged(TToolBarChangeKind Kind) override;
    TCustomAdvToolBarStyler* CurrentToolBarStyler() override { return FCurrentToolBarStyler; }
    // The styler is going: let go of it while it is still whole.
    void DetachFromStyler(TCustomAdvToolBarStyler* Styler) override;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PersistenceChange(TObject* Sender);

private:
    // LoadToolBarsPosition's reading, its unreadable values read as defaults.
    void ReadToolBarsPosition();
    // The steps of LoadToolBarsPosition.
    std::vector<TAdvCustomToolBar*> LoadOwnToolBars();
    void StartStoredRows(int RowCount);
    TAdvCustomToolBar* TakeFromOtherPanel(const String& Name);
    TAdvCustomToolBar* FindInOtherPanel(const String& Name);
    bool StoredThicknessFits(TCustomIniFile* Ini, const std::vector<int>& Entries, int RowCount,
                             const std::vector<TAdvCustomToolBar*>& Own);
    void PlaceStoredToolBar(TCustomIniFile* Ini, const String& Name, TAdvCustomToolBar* ToolBar,
                            std::vector<TAdvCustomToolBar*>& OutOfRange);
    void SettleLoadedRows(const std::vector<TAdvCustomToolBar*>& OutOfRange,
                          const std::vector<TAdvCustomToolBar*>& Unstored);
    // Whether the toolbar is still docked here: one a handler freed left the
    // list as it went. KeepDocked drops the others from List.
    bool Docks(const TAdvCustomToolBar* ToolBar) const;
    void KeepDocked(std::vector<TAdvCustomToolBar*>& List) const;

    TCustomAdvToolBarStyler* FInternalToolBarStyler;
    TCustomAdvToolBarStyler* FToolBarStyler = nullptr;
    // False while a layout loads whose stored thicknesses add up past what the form can show.
    bool FStoredThicknessFits = true;
    TCustomAdvToolBarStyler* FCurrentToolBarStyler;
    TDockAlign FDockAlign = daTop;
    TRowCollection* FRows;
    int32_t FOffSetY = 0;
    int32_t FOffSetX = 1;
    std::vector<TAdvCustomToolBar*> FToolBars;
    std::vector<TAdvCustomToolBar*> FHiddenToolBars;
    TBitmap* FMyImage;
    TPersistence* FPersistence;
    int32_t FMinimumSize = 3;
    bool FLockHeight = false;
    bool FPropertiesLoaded = false;
    bool FUseRunTimeHeight = false;
    TPopupMenu* FPopupMenu = nullptr;
    bool FDestroying = false;
};

// Every dock panel among the windowed controls of Root, depth first.
void CollectDockPanels(TWinControl* Root, std::vector<TAdvDockPanel*>& Panels);

// ---------------------------------------------------------------------------
// Floating window

enum TResizingClip { rcLeft, rcTop, rcRight, rcBottom };
T_ENUM_INFO(TResizingClip, rcLeft, rcTop, rcRight, rcBottom);

class TFloatingWindow : public TCustomForm {
    T_PUBLISHED_CLASS(TFloatingWindow, TCustomForm)
    T_PUBLISHED_ACCESS
public:
    explicit TFloatingWindow(TComponent* AOwner);
    TFloatingWindow(TComponent* AOwner, int Dummy);

    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TAdvCustomToolBar* GetAdvCustomToolBar() const { return FAdvCustomToolBar; }
    void SetAdvCustomToolBar(TAdvCustomToolBar* Value) { FAdvCustomToolBar = Value; }
    int32_t GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }

    void SetWindowSize();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void ResizeByEdge(int X, int Y);

    TAdvCustomToolBar* FAdvCustomToolBar = nullptr;
    TComponent* FOwner;
    int32_t FBorderWidth = 2;
    TColor FBorderColor = 7171437;
    TCursor FOldCursor = crDefault;
    bool FResizing = false;
    int32_t FMouseX = 0;
    int32_t FMouseY = 0;
    int32_t FResizingDir = 0;
    TResizingClip FResizingClip = rcLeft;
};

