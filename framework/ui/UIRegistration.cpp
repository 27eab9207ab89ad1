// The UI library's classes for form streaming (see Classes.h for the rule):
// every class a form description may name.
#include "ActnList.h"
#include "Buttons.h"
#include "CheckLst.h"
#include "DB.h"
#include "Controls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"

void RegisterUIClasses() {
    RegisterBaseClasses();

    RegisterComponentClass<TWinControl>();
    RegisterComponentClass<TCustomControl>();
    RegisterComponentClass<TGraphicControl>();
    RegisterComponentClass<THintWindow>();

    RegisterComponentClass<TForm>();
    RegisterComponentClass<TFrame>();
    RegisterComponentClass<TApplicationEvents>();

    RegisterComponentClass<TLabel>();
    RegisterComponentClass<TEdit>();
    RegisterComponentClass<TListBox>();
    RegisterComponentClass<TComboBox>();
    RegisterComponentClass<TButton>();
    RegisterComponentClass<TCheckBox>();
    RegisterComponentClass<TGroupBox>();
    RegisterComponentClass<TScrollBar>();
    RegisterComponentClass<TCheckListBox>();
    RegisterComponentClass<TSpeedButton>();

    RegisterComponentClass<TPanel>();
    RegisterComponentClass<TSplitter>();
    RegisterComponentClass<TImage>();

    RegisterComponentClass<TMenuItem>();
    RegisterComponentClass<TMainMenu>();
    RegisterComponentClass<TPopupMenu>();
    RegisterComponentClass<TAction>();
    RegisterComponentClass<TActionList>();
    RegisterComponentClass<TActionManager>();
    RegisterComponentClass<TImageList>();

    RegisterComponentClass<TDataSource>();
    RegisterComponentClass<TOpenDialog>();
    RegisterComponentClass<TSaveDialog>();
}
