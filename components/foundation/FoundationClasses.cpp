// Every foundation class a form description may name: one line per class.
#include "FoundationClasses.h"

#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvGroupBox.h"
#include "AdvOfficeButtons.h"
#include "AdvOfficeHint.h"
#include "AdvShapeButton.h"
#include "AdvSplitter.h"
#include "AdvSpin.h"
#include "AdvStyleIF.h"
#include "PictureContainer.h"
#include "ThemedDrawing.h"

void RegisterFoundationClasses() {
    RegisterComponentClass<TAdvComboBox>();
    RegisterComponentClass<TAdvOfficeHint>();
    RegisterComponentClass<TAdvGlowButton>();
    RegisterComponentClass<TDBAdvGlowButton>();
    RegisterComponentClass<TAdvSplitter>();
    RegisterComponentClass<TAdvGroupBox>();
    RegisterComponentClass<TAdvOfficeCheckBox>();
    RegisterComponentClass<TAdvShapeButton>();
    RegisterComponentClass<TAdvSpinButton>();
    RegisterComponentClass<TAdvSpinEdit>();
    RegisterComponentClass<TPictureContainer>();
    RegisterComponentClass<TThemeNotifier>();
    // The framework's style services draw themed parts through the
    // foundation's binding of the theme library.
    FoundationThemedDrawing().Install();
}
