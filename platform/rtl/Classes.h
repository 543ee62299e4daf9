#pragma once
// Lists of the run-time library: TList (untyped pointers) and TStrings /
// TStringList (strings with an attached pointer each, name=value access,
// delimited and line-broken text, sorting and change events). Indexes are
// 0-based; a bad index raises EListError "List index out of bounds (<i>)".
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

namespace yx {

class TStream;

// ---------------------------------------------------------------- TList

using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
 public:
  TList() = default;
  ~TList() override = default;
  const char* ClassName() const override { return "TList"; }

  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Removes the first occurrence; returns its former index or -1.
  int Remove(void* Item);
  // Removes the first occurrence and returns the item (nullptr if absent).
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Clear();
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  // Removes nullptr items.
  void Pack();
  // Stable: equal items keep their order.
  void Sort(const TListSortCompare& Compare);

  int Count() const { return int(FList.size()); }
  // Growing fills with nullptr; shrinking drops the tail.
  void SetCount(int NewCount);
  int Capacity() const { return int(FList.capacity()); }
  void SetCapacity(int NewCapacity);
  void* Items(int Index) const;
  void SetItems(int Index, void* Item);
  void* operator[](int Index) const { return Items(Index); }
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  void* const* List() const { return FList.data(); }

 private:
  void Check(int Index) const;
  std::vector<void*> FList;
};

// ---------------------------------------------------------------- TStrings

enum class TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

// The abstract string list. Descendants store the strings; everything else
// (names and values, delimited text, files, moving) is built on the
// protected primitives Get / Put / GetObject / PutObject / GetCount / Insert
// / Delete / Clear.
class TStrings : public TObject {
 public:
  TStrings() = default;
  ~TStrings() override = default;
  const char* ClassName() const override { return "TStrings"; }

  // --- the primitives
  virtual String Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual void* GetObject(int Index) const;
  virtual void Put(int Index, const String& S);
  virtual void PutObject(int Index, void* AObject);
  virtual void Insert(int Index, const String& S) = 0;
  virtual void InsertObject(int Index, const String& S, void* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  virtual int Add(const String& S);
  virtual int AddObject(const String& S, void* AObject);
  void Append(const String& S) { Add(S); }
  virtual void AddStrings(const TStrings& Strings);
  // Copies the strings, objects and text settings of Source.
  virtual void Assign(const TStrings& Source);
  virtual int IndexOf(const String& S) const;
  int IndexOfName(const String& Name) const;
  int IndexOfObject(void* AObject) const;
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  // Same count and the same strings in the same order (exact comparison).
  bool Equals(const TStrings& Strings) const;

  // Updates held between BeginUpdate and EndUpdate are announced once.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  int Count() const { return GetCount(); }
  String Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const String& S) { Put(Index, S); }
  String operator[](int Index) const { return Get(Index); }
  void* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, void* AObject) { PutObject(Index, AObject); }

  // --- name=value lines
  // The text before the first separator; "" when the line has none.
  String Names(int Index) const;
  // The text after the first separator of the line named Name ("" when no
  // line has that name). Names compare like the list's strings.
  String Values(const String& Name) const;
  // Replaces the named line's value or appends "Name=Value"; an empty
  // Value deletes the line.
  void SetValues(const String& Name, const String& Value);
  String ValueFromIndex(int Index) const;
  void SetValueFromIndex(int Index, const String& Value);
  char16_t NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char16_t C) { FNameValueSeparator = C; }

  // --- delimited text
  // Items are joined with Delimiter; an item holding the quote character,
  // the delimiter or (unless StrictDelimiter) a character <= ' ' is quoted
  // with inner quotes doubled. Setting parses the same form back; without
  // StrictDelimiter, blanks outside quotes also separate items.
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);
  // DelimitedText with ',' and '"' and without StrictDelimiter.
  String CommaText() const;
  void SetCommaText(const String& Value);
  char16_t Delimiter() const { return FDelimiter; }
  void SetDelimiter(char16_t C) { FDelimiter = C; }
  char16_t QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char16_t C) { FQuoteChar = C; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool V) { FStrictDelimiter = V; }

  // --- text
  // Every line followed by LineBreak (the last one too unless
  // TrailingLineBreak is off). Setting accepts "\r\n", "\r" and "\n"; a
  // final line break does not add an empty line.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  const String& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& V) { FLineBreak = V; }
  bool TrailingLineBreak() const { return FTrailingLineBreak; }
  void SetTrailingLineBreak(bool V) { FTrailingLineBreak = V; }

  // --- files and streams (UTF-8; a UTF-8 or UTF-16 byte order mark is
  // honoured on load; invalid bytes become U+FFFD). Loading reads from the
  // stream's position to its end.
  virtual void LoadFromFile(const String& FileName);
  virtual void LoadFromStream(TStream& Stream);
  void SaveToFile(const String& FileName, bool WriteBOM = false) const;
  void SaveToStream(TStream& Stream, bool WriteBOM = false) const;

 protected:
  // Called with true when the first BeginUpdate starts a batch and with
  // false when the last EndUpdate ends it.
  virtual void SetUpdateState(bool Updating) { (void)Updating; }
  // Case-insensitive by default.
  virtual int CompareStrings(const String& S1, const String& S2) const;
  // Copies the delimiter, quote, separator and line-break settings.
  void AssignSettings(const TStrings& Source);
  [[noreturn]] void Error(const char16_t* Msg, int Data) const;
  [[noreturn]] void IndexError(int Index) const;

 private:
  int FUpdateCount = 0;
  char16_t FDelimiter = u',';
  char16_t FQuoteChar = u'"';
  char16_t FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  bool FTrailingLineBreak = true;
  String FLineBreak = u"\n";
};

// ---------------------------------------------------------------- TStringList

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override = default;
  const char* ClassName() const override { return "TStringList"; }

  String Get(int Index) const override;
  int GetCount() const override { return int(FList.size()); }
  void* GetObject(int Index) const override;
  void Put(int Index, const String& S) override;
  void PutObject(int Index, void* AObject) override;
  // Insert on a sorted list raises EListError "Operation not allowed on
  // sorted list"; use Add.
  void Insert(int Index, const String& S) override;
  void InsertObject(int Index, const String& S, void* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  // On a sorted list the string goes to its place; an equal string is then
  // ignored (dupIgnore, returning the existing index), accepted or refused
  // with EListError "String list does not allow duplicates" (dupError).
  int Add(const String& S) override;
  int AddObject(const String& S, void* AObject) override;
  int IndexOf(const String& S) const override;
  void Exchange(int Index1, int Index2) override;
  // Refused on a sorted list (before anything is changed).
  void Move(int CurIndex, int NewIndex) override;
  void Assign(const TStrings& Source) override;

  // Binary search of a sorted list: true when found; Index is the match
  // (the first of equal strings when duplicates are accepted) or the place
  // where S would go.
  virtual bool Find(const String& S, int& Index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const String& S1, const String& S2) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    String FString;
    void* FObject = nullptr;
  };
  void InsertItem(int Index, const String& S, void* AObject);
  void ExchangeItems(int Index1, int Index2);
  void QuickSort(int L, int R, const TStringListSortCompare& Compare);

  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};

}  // namespace yx
