// Form streaming: text form descriptions read into components and written
// back.
//
// A description is text:
//   object MainForm: TMainForm
//     Caption = 'Main'#13#10'window'        strings: quotes, #nn codes, + joins
//     Width = 713                            integers ($FF hex, -1), floats (1.5)
//     Align = alClient                       identifiers, True/False, nil
//     Font.Style = [fsBold, fsItalic]        sub-objects by dotted path; sets
//     PopupMenu = Menu1                      references by name ("Owner",
//                                            "Panel1.Button2")
//     OnClick = ButtonClick                  handlers of the root by name
//     Items = <                              collections
//       item
//         Caption = 'a'
//       end>
//     Lines = ('a' 'b')                      lists (custom properties)
//     Data = {0A0B0C}                        binary data (custom properties)
//     object Panel1: TPanel                  owned components, nested in
//       ...                                  their parent
//     end
//   end
// "inherited Name: TClass" reads into a component an ancestor's description
// already made; "inline Name: TClass" makes a component that reads its own
// description (a frame) and then takes these changes.
//
// Reading makes components through the class registry (Classes.h), sets
// their properties through the type information in the order they appear,
// resolves references once the whole description is read, and then calls
// Loaded once for every component read, the root first. Writing goes the
// other way: published properties in published order, then custom ones
// (DefineProperties); stored predicates, declared defaults and, when writing
// against an ancestor, the ancestor's values leave properties out.
#pragma once

#include "Classes.h"
#include "Streams.h"

#include <memory>
#include <vector>

// Malformed text: "<what> expected on line <n>".
T_EXCEPTION(EParserError, Exception);

// The kinds of values, as custom property readers see them (NextValue).
enum TValueType {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary,
    vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String
};

enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

class TReader;
class TWriter;
using TReaderProc = Delegate<void(TReader* Reader)>;
using TWriterProc = Delegate<void(TWriter* Writer)>;
using TStreamProc = Delegate<void(TStream* Stream)>;

namespace streaming_detail {
struct TValueStream;
}

// What TPersistent::DefineProperties sees: a reader or a writer. A custom
// property is written when HasData, typically
//   Filer->DefineProperty(L"FullHeight", TReaderProc(this, &TPanel::ReadFullHeight),
//                         TWriterProc(this, &TPanel::WriteFullHeight),
//                         !Filer->Ancestor() || FullHeight != ancestor's FullHeight);
// A second definition of a name already defined by the same object is ignored.
class TFiler : public TObject {
    T_CLASS(TFiler, TObject)
public:
    virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
    virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;

    // The component whose description is read or written, the component
    // names and handlers are looked up in (the root, or an inline frame),
    // and, when writing against an ancestor, the object that holds the
    // ancestor's values of the object being written (null otherwise).
    TComponent* Root() const { return FRoot; }
    TComponent* LookupRoot() const { return FLookupRoot; }
    TPersistent* Ancestor() const { return FAncestor; }

protected:
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
    TPersistent* FAncestor = nullptr;
};

class TReader : public TFiler {
    T_CLASS(TReader, TFiler)
public:
    // The whole description from the stream's position (UTF-8, UTF-16 with
    // a byte-order mark, or the ANSI code page when not valid UTF-8), or from
    // text. EParserError for malformed text.
    explicit TReader(TStream* Stream);
    explicit TReader(const String& Text);
    ~TReader() override;

    // Reads the description into Root, or into a new component of the
    // description's class (without owner) when Root is null; returns it,
    // or null when a handler run by the Loaded calls freed it.
    // EClassNotFound for a class that is not registered; EReadError
    // "Error reading <component>.<property>: <reason>" for a property that
    // cannot be set ("Property X does not exist", a value of the wrong kind,
    // an unknown handler or an unresolved reference).
    TComponent* ReadRootComponent(TComponent* Root);
    // One "object ... end" with the current owner and parent.
    TComponent* ReadComponent(TComponent* Component);
    // The properties and children of Instance: what TComponent::ReadState
    // does.
    void ReadData(TComponent* Instance);

    // The owner of the components read now, and the component they are read
    // into (GetChildParent of the component whose children they are).
    TComponent* Owner() const { return FOwner; }
    void SetOwner(TComponent* Value) { FOwner = Value; }
    TComponent* Parent() const { return FParent; }
    void SetParent(TComponent* Value) { FParent = Value; }

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Values, for custom property readers. Each raises EReadError "Invalid
    // property value" when the next value is of another kind.
    TValueType NextValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    int32_t ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    double ReadFloat();
    String ReadString();
    String ReadIdent();
    wchar_t ReadChar();
    // A variant by the kind of the value: an integer, a float, a text, True
    // or False, Null, or nil for an unassigned one.
    Variant ReadVariant();
    void ReadCollection(TCollection* Collection);
    void SkipValue();

private:
    struct Fixup {
        TPersistent* Instance;
        PPropInfo PropInfo;
        TComponent* LookupRoot;
        String Name;
        String Where;  // "<component>.<property>" for the error text
    };

    void ReadProperty(TPersistent* Instance);
    void ReadPropValue(TPersistent* Instance, PPropInfo PropInfo);
    void ReadDataInner(TComponent* Instance);
    void DoFixupReferences();
    void AddLoaded(TComponent* Component);
    [[noreturn]] void PropValueError();

    std::unique_ptr<streaming_detail::TValueStream> FData;
    size_t FPos = 0;
    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    String FPropName;  // the custom property being looked for
    std::vector<Fixup>* FFixups = nullptr;
    std::vector<TComponent*>* FLoaded = nullptr;
};

class TWriter : public TFiler {
    T_CLASS(TWriter, TFiler)
public:
    // The text goes to the stream (ASCII; other characters as #nnn codes)
    // when a root has been written.
    explicit TWriter(TStream* Stream);
    ~TWriter() override;

    // Writes Root with its properties and children (Root's GetChildren).
    void WriteRootComponent(TComponent* Root);
    // The same, leaving out what equals Ancestor (an instance of an ancestor
    // class of Root, read from the ancestor's description): properties with
    // the ancestor's values, and components of the ancestor ("inherited")
    // that did not change.
    void WriteDescendent(TComponent* Root, TComponent* AAncestor);
    void WriteComponent(TComponent* Component);
    // The properties and children of Instance: what TComponent::WriteState
    // does.
    void WriteData(TComponent* Instance);

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Values, for custom property writers.
    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(int64_t Value);
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);
    void WriteString(const String& Value);
    void WriteIdent(const String& Ident);
    void WriteChar(wchar_t Value);
    // The value in the form ReadVariant reads back (a date as its number).
    void WriteVariant(const Variant& Value);
    void WriteCollection(TCollection* Value);

private:
    void WriteProperties(TPersistent* Instance);
    void WriteProperty(TPersistent* Instance, PPropInfo PropInfo);
    void WritePropName(const String& Name);
    void AddAncestor(TComponent* Component);
    bool CollectionsEqual(TCollection* A, TCollection* B);
    String ComponentReference(TComponent* Component) const;

    TStream* FStream;
    std::unique_ptr<streaming_detail::TValueStream> FData;
    TComponent* FRootAncestor = nullptr;
    std::vector<TComponent*>* FAncestorList = nullptr;
    int FAncestorPos = 0;
    int FChildPos = 0;
    String FPropPath;
    std::vector<String>* FDefined = nullptr;  // custom names of the object being written
};

// ---------------------------------------------------------------------------
// Whole descriptions

// Reads a description into Instance (or a new component of its class when
// null) and returns it; null when a handler run by the read's Loaded calls
// freed it.
TComponent* ReadComponentText(const String& Text, TComponent* Instance);
TComponent* ReadComponentStream(TStream* Stream, TComponent* Instance);
// The description of Instance; with an ancestor, only what differs from it.
String WriteComponentText(TComponent* Instance, TComponent* Ancestor = nullptr);
void WriteComponentStream(TStream* Stream, TComponent* Instance, TComponent* Ancestor = nullptr);

// Description files.
TComponent* ReadComponentResFile(const String& FileName, TComponent* Instance);
void WriteComponentResFile(const String& FileName, TComponent* Instance);

// Descriptions compiled into the program: RT_RCDATA resources named after
// the class, upper-cased (cmake/FormResources.cmake). ReadComponentRes
// raises EResNotFound "Resource <name> not found" when there is none.
bool HasComponentRes(const String& ResName);
TComponent* ReadComponentRes(const String& ResName, TComponent* Instance);

// Reads the descriptions of Instance's class and of each of its ancestors
// below RootAncestor, the farthest ancestor first, into Instance; Loaded then
// runs once for every component read, after the last description (or later,
// with the enclosing read, when Instance is itself being read). False when
// none of the classes has a description. Instance must already be of its
// final class (call it after construction, not from a base constructor),
// since setting its properties and binding its handlers reach the whole
// object.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

// True while the components read with Component are running their Loaded:
// a component whose own Loaded has run (and so is no longer csLoading) may
// still be asked about by the others' (a toolbar placing itself by its
// parent's client area), and the answers should come from what was read,
// not from windows made before the form is shown.
bool IsFinishingRead(const TComponent* Component);
