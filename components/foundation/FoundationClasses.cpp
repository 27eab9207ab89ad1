// Every foundation class a form description may name: one line per class.
#include "FoundationClasses.h"

#include "AdvCombo.h"
#include "AdvOfficeHint.h"
#include "AdvSpin.h"
#include "AdvStyleIF.h"
#include "PictureContainer.h"

void RegisterFoundationClasses() {
    RegisterComponentClass<TAdvComboBox>();
    RegisterComponentClass<TAdvSpinButton>();
    RegisterComponentClass<TAdvSpinEdit>();
    RegisterComponentClass<TPictureContainer>();
    RegisterComponentClass<TThemeNotifier>();
    RegisterOfficeHintClasses();
}
