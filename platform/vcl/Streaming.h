#pragma once
// Component streaming: TReader and TWriter for the binary form of form files
// ("TPF0", then one object block), the conversions between the binary and
// the text form (`object Name: TClass ... end`), and the whole-component
// helpers.
//
// Binary form. An object block is: optional prefix byte $F0|flags
// (ffInherited, ffChildPos, ffInline; with ffChildPos an integer value
// follows), the class name and the object name as short strings (a length
// byte and UTF-8 bytes), properties (a short-string name, possibly a dotted
// path, and a value) up to a vaNull byte, child object blocks up to a vaNull
// byte. A value is a TValueType byte and its data (little-endian): integers
// in the smallest of Int8/Int16/Int32/Int64, Extended floats as 10-byte
// 80-bit values, strings as vaString (ASCII up to 255 bytes), vaLString
// (longer ASCII) or vaUTF8String (anything else), identifiers, sets (names up
// to an empty name), lists and collections (items up to vaNull), binary
// blocks (Int32 size + bytes).
//
// Text form. Two spaces of indentation per level; strings quoted with ''
// for a quote, characters below space and above '~' written as #nnn (UTF-16
// code units), pieces of at most 64 characters joined by " +" line breaks;
// binary blocks as {hex} in lines of 64 hex digits; sets as [a, b]; lists as
// ( ... ); collections as < item ... end >. Extended (and double) values
// are rounded to 18 significant digits and padded with zeros to 18
// decimals ("123456.700000000000000000"), as other tools write them, when
// that text reads back to the same value, otherwise written as
// d.ddddddddddddddddddddE+x (21 significant digits, always exact); Single
// values likewise with an "s" suffix, dates with "d", currency with "c".
// Infinities and NaN are written "+INF", "-INF", "+NAN" (the sign keeps
// them apart from identifiers). Names the text form cannot hold (not an
// ASCII identifier, e.g. "al Client") are refused with EWriteError. The
// text form is plain ASCII; the reader also accepts UTF-8 inside quotes.
//
// Errors: a malformed binary stream raises EReadError naming the byte offset
// ("... at offset N"); malformed text raises EParserError ("... on line N");
// ReadComponentFromText reports reader errors by text line too. A failed
// read leaves nothing behind: components it created are destroyed. Object
// blocks, lists and collections nested deeper than MaxStreamNesting are
// malformed input too, and the writer refuses to write them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

YX_DECLARE_EXCEPTION(EParserError, Exception)
YX_DECLARE_EXCEPTION(EClassNotFoundError, EReadError)

enum class TValueType : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
  vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};
using enum TValueType;

// Object block prefix flags.
constexpr uint8_t ffInherited = 1, ffChildPos = 2, ffInline = 4;

// The deepest nesting of object blocks, lists and collections (counted
// together, the root object being the first level) that the readers, the
// writer and the conversions accept. Real forms nest a few dozen levels;
// the limit keeps a malformed stream from exhausting the stack (the
// readers recurse) or the memory (the text form indents every level).
constexpr int MaxStreamNesting = 1000;

namespace detail {
inline std::string NestingTooDeep() {
  return "Nesting deeper than " + std::to_string(MaxStreamNesting) + " levels";
}

// A reader error with its byte offset, before it is reported by offset or by
// text line.
class EReadErrorAt : public EReadError {
 public:
  EReadErrorAt(const std::string& Bare, int64_t Offset);
  const char* ClassName() const override { return "EReadError"; }
  std::string Bare;
  int64_t Offset;
};
}  // namespace detail

class TReader : public TFiler {
 public:
  // Reads from Stream's current position; afterwards the stream is left
  // just after the data that was read.
  explicit TReader(TStream& Stream);
  ~TReader() override;
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // Reads one whole component stream into Root (or, when Root is null, into
  // a new component of the stream's class, owned by nobody) and returns it.
  TComponent* ReadRootComponent(TComponent* Root);
  // Properties and children of Instance (what TComponent::ReadState does).
  void ReadData(TComponent* Instance);
  // One "name value" pair into Instance.
  void ReadProperty(TPersistent* Instance);

  // ---- values
  TValueType ReadValue();
  TValueType NextValue();
  // True at a vaNull byte (the end of a property or object list).
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  void CheckValue(TValueType Value);
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  long double ReadFloat();
  float ReadSingle();
  double ReadDate();
  int64_t ReadCurrency();  // value * 10000
  String ReadString();
  char16_t ReadChar();
  // An identifier value (vaIdent, or False/True/nil/Null for those values).
  std::string ReadIdent();
  // A set's element names.
  std::vector<std::string> ReadSet();
  std::vector<uint8_t> ReadBinary();
  // A short string (names and identifiers).
  std::string ReadStr();
  void SkipValue();
  void ReadSignature();
  void ReadPrefix(uint8_t& Flags, int& ChildPos);

  int64_t Position() const { return FBase + int64_t(FPos); }
  TComponent* Root() const { return FRoot; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  TComponent* Owner() const { return FOwner; }
  TComponent* Parent() const { return FParent; }

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Raises the reader's error for the current position (or Offset).
  [[noreturn]] void Error(const std::string& Message);
  [[noreturn]] void ErrorAt(const std::string& Message, int64_t Offset);

 private:
  struct TFixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    String Name;
    TComponent* Root;
    TComponent* Holder;
  };
  TComponent* ReadComponent();
  TComponent* CreateComponent(const std::string& ClassName, TComponent* Owner, int64_t Offset);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& P, int64_t Offset);
  void ReadCollection(TCollection* Collection);
  void DoFixupReferences();
  void Cleanup();
  const uint8_t* Need(size_t Count);
  std::string PropContext(const std::string& Prop) const;

  TStream& FStream;
  std::vector<uint8_t> FBuf;
  size_t FPos = 0;
  int64_t FBase = 0;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  TComponent* FCurrent = nullptr;  // the component whose block is being read
  std::string FPropName;           // for DefineProperties matching
  std::string FPropPath;           // for messages
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  int FDepth = 0;  // open object blocks, collections and skipped lists
  // The depth one level down, or the reader's error at Offset when that is
  // beyond MaxStreamNesting.
  int Nest(int64_t Offset);
};

class TWriter : public TFiler {
 public:
  // Appends to Stream at its current position (buffered; flushed by
  // WriteRootComponent and FlushBuffer).
  explicit TWriter(TStream& Stream);
  ~TWriter() override;
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // Signature and Root's object block.
  void WriteRootComponent(TComponent* Root);
  // Root written as a descendant of AAncestor, an instance of the form Root
  // inherits from: Root and the components the ancestor also has (found by
  // name) are written as "inherited" blocks holding only the values that
  // differ from the ancestor's, an inherited component with nothing to say
  // is left out, one whose place among its siblings moved carries its new
  // position, and components the ancestor lacks are written whole.
  void WriteDescendent(TComponent* Root, TComponent* AAncestor);
  void WriteComponent(TComponent* Component);
  // Properties and children of Instance (what TComponent::WriteState does).
  void WriteData(TComponent* Instance);
  // Stored non-default published properties and defined properties.
  void WriteProperties(TPersistent* Instance);
  void WritePropName(const std::string& Name);

  // ---- values
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // The smallest of Int8/Int16/Int32/Int64 that holds Value.
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
  void WriteFloat(long double Value);
  void WriteSingle(float Value);
  void WriteDate(double Value);
  void WriteCurrency(int64_t Value);  // value * 10000
  void WriteString(const String& Value);
  void WriteUtf8String(const std::string& Value);
  void WriteChar(char16_t Value) { WriteString(String(1, Value)); }
  // False/True/nil/Null become those values.
  void WriteIdent(const std::string& Ident);
  void WriteSet(const std::vector<std::string>& Names);
  void WriteBinary(const void* Data, size_t Count);
  void WriteCollection(TCollection* Collection);
  // A short string; raises EWriteError beyond 255 bytes.
  void WriteStr(const std::string& S);
  void WriteSignature();
  void WritePrefix(uint8_t Flags, int ChildPos);
  void WriteRaw(const void* Data, size_t Count);

  void FlushBuffer();
  int64_t Position() const { return FBase + int64_t(FBuf.size()); }
  TComponent* Root() const { return FRoot; }
  TComponent* LookupRoot() const { return FLookupRoot; }

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

 private:
  void WriteProperty(TPersistent* Instance, const TPropInfo& P);
  String ComponentValue(TComponent* C) const;
  // Whether P has the same value in Instance and in its ancestor FAncestor.
  bool SameAsAncestor(TPersistent* Instance, const TPropInfo& P);
  TComponent* AncestorOf(TComponent* Component) const;

  TComponent* FRootAncestor = nullptr;
  int FChildPos = -1;  // position for the next component block, -1 for none

  TStream& FStream;
  std::vector<uint8_t> FBuf;
  int64_t FBase = 0;
  size_t FFlushed = 0;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  std::string FPropPath;
  int FDepth = 0;  // open object blocks and collections
  // The depth one level down, or EWriteError when that is beyond
  // MaxStreamNesting (what the reader would refuse).
  int Nest();
};

// ---------------------------------------------------------------- whole components

// The binary form of Instance (and everything it writes as children).
void WriteComponent(TStream& Stream, TComponent* Instance);
// Instance written against Ancestor (see TWriter::WriteDescendent), binary
// and text form.
void WriteDescendent(TStream& Stream, TComponent* Instance, TComponent* Ancestor);
std::string WriteDescendentToText(TComponent* Instance, TComponent* Ancestor);
// Reads a binary component stream into Instance, or a new component when
// Instance is null; returns the component.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance);
// Text form helpers (UTF-8 / ASCII text).
std::string WriteComponentToText(TComponent* Instance);
TComponent* ReadComponentFromText(const std::string& Text, TComponent* Instance);

// Text form <-> binary form, each from the input's position to its end.
void ObjectTextToBinary(TStream& Input, TStream& Output);
void ObjectBinaryToText(TStream& Input, TStream& Output);
// Also records, for each binary offset where a construct starts, the text
// line it came from (ascending offsets), to report reader errors by line.
void ObjectTextToBinary(TStream& Input, TStream& Output, std::vector<std::pair<int64_t, int>>* LineMap);

enum class TStreamOriginalFormat : uint8_t { sofUnknown, sofBinary, sofText };
using enum TStreamOriginalFormat;
// Looks at the first bytes (the position is kept).
TStreamOriginalFormat TestStreamFormat(TStream& Stream);

// ---------------------------------------------------------------- references

// Finders of top-level components (forms, data modules) for references of
// the "Form2.Button1" form.
using TFindGlobalComponent = TComponent* (*)(const String& Name);
void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc);
TComponent* FindGlobalComponent(const String& Name);
// References that could not be resolved when their stream was read wait
// here; this retries them (e.g. after another form has been loaded).
void GlobalFixupReferences();
// Drops waiting references held by or pointing into Component (called when
// it is destroyed).
void ForgetFixups(TComponent* Component);
// Number of references still waiting.
int PendingFixupCount();

}  // namespace yx
