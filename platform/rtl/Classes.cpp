/*
 * Implements three list classes. TList is a growable array of untyped pointers whose index checks
 * raise EListError. TStrings builds its shared operations on Get, Put, Insert, Delete and the
 * object accessors: adding, moving, name=value access, delimited and line-broken text, and stream
 * and file I/O. TStringList stores string+object items in a vector and adds sorting, binary
 * search, duplicate rules and OnChanging/OnChange events. BeginUpdate/EndUpdate nest, and only the
 * outermost pair reaches SetUpdateState; bulk operations run inside AsOneUpdate so listeners see
 * one notification for the whole batch.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>

#include "platform/rtl/Files.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

namespace {

// Shared by TList and TStrings, so every bad index gives the same message with the offending index
// in it.
[[noreturn]] void ListIndexError(int Index) {
  throw EListError(Format(u"List index out of bounds (%d)", {Index}));
}

// Runs Body as one update of L: OnChange fires once at the end, and a
// failure in Body still ends the update.
template <class F>
void AsOneUpdate(TStrings& L, F&& Body) {
  TUpdateScope update(L);
  Body();
}

}  // namespace

// ---------------------------------------------------------------- TList

void TList::Check(int Index) const {
  // Valid indexes are 0..Count()-1; an empty list rejects every index.
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
}

int TList::Add(void* Item) {
  FList.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  // Unlike Check, Index == Count() is allowed here, which appends.
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  FList.insert(FList.begin() + Index, Item);
}

void TList::Delete(int Index) {
  Check(Index);
  FList.erase(FList.begin() + Index);
}

// Only the first occurrence is removed; the result is its old index, or -1 when Item is absent.
int TList::Remove(void* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

// Returns Item when it was found and removed, nullptr when it was absent.
void* TList::Extract(void* Item) {
  int i = IndexOf(Item);
  if (i < 0) return nullptr;
  Delete(i);
  return Item;
}

int TList::IndexOf(void* Item) const {
  auto it = std::find(FList.begin(), FList.end(), Item);
  return it == FList.end() ? -1 : int(it - FList.begin());
}

void TList::Clear() {
  FList.clear();
  // Releases the storage as well, so a cleared list holds no capacity.
  FList.shrink_to_fit();
}

void TList::Exchange(int Index1, int Index2) {
  Check(Index1);
  Check(Index2);
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  Check(CurIndex);
  Check(NewIndex);
  auto b = FList.begin();
  // The item ends exactly at NewIndex. Example: [a,b,c,d,e] Move(1,3) rotates [1,4) to give
  // [a,c,d,b,e]; Move(3,1) rotates [1,4) to give [a,d,b,c,e].
  if (CurIndex < NewIndex) std::rotate(b + CurIndex, b + CurIndex + 1, b + NewIndex + 1);
  else std::rotate(b + NewIndex, b + CurIndex, b + CurIndex + 1);
}

// Removes every nullptr entry and keeps the others in order.
void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

void TList::Sort(const TListSortCompare& Compare) {
  if (!Compare) return;
  // A negative Compare result means "less"; stable_sort keeps equal items in their old order. An
  // empty Compare leaves the list untouched.
  std::stable_sort(FList.begin(), FList.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::SetCount(int NewCount) {
  if (NewCount < 0) throw EListError(Format(u"List count out of bounds (%d)", {NewCount}));
  // Growing pads with nullptr; shrinking drops the tail.
  FList.resize(size_t(NewCount), nullptr);
}

void TList::SetCapacity(int NewCapacity) {
  // A capacity below Count is refused; reserve never shrinks storage.
  if (NewCapacity < Count()) throw EListError(Format(u"List capacity out of bounds (%d)", {NewCapacity}));
  FList.reserve(size_t(NewCapacity));
}

void* TList::Items(int Index) const {
  Check(Index);
  return FList[size_t(Index)];
}

void TList::SetItems(int Index, void* Item) {
  Check(Index);
  FList[size_t(Index)] = Item;
}

// ---------------------------------------------------------------- TStrings

void TStrings::Error(const char16_t* Msg, int Data) const { throw EListError(Format(Msg, {Data})); }
void TStrings::IndexError(int Index) const { ListIndexError(Index); }

// The base class keeps no objects: GetObject is always nullptr and PutObject ignores its value, so
// Put, Move and AddStrings carry objects only in subclasses that override both.
void* TStrings::GetObject(int Index) const {
  (void)Index;
  return nullptr;
}

// Generic Put is a delete followed by an insert at the same index, keeping that slot's object.
void TStrings::Put(int Index, const String& S) {
  void* obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

void TStrings::PutObject(int Index, void* AObject) {
  (void)Index;
  (void)AObject;
}

void TStrings::InsertObject(int Index, const String& S, void* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

int TStrings::Add(const String& S) {
  int r = GetCount();
  Insert(r, S);
  return r;
}

int TStrings::AddObject(const String& S, void* AObject) {
  int r = Add(S);
  PutObject(r, AObject);
  return r;
}

void TStrings::AddStrings(const TStrings& Strings) {
  // The loop below rereads Count() on each pass, and adding to the same list would grow it
  // forever; the snapshot fixes the number of items.
  if (&Strings == this) {
    // Adding a list to itself: take a snapshot first.
    std::vector<std::pair<String, void*>> items;
    for (int i = 0; i < Strings.Count(); ++i) items.emplace_back(Strings.Get(i), Strings.GetObject(i));
    AsOneUpdate(*this, [&] {
      for (auto& it : items) AddObject(it.first, it.second);
    });
    return;
  }
  AsOneUpdate(*this, [&] {
    for (int i = 0; i < Strings.Count(); ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
  });
}

// Copies only the formatting settings used by DelimitedText and Text, not the items.
void TStrings::AssignSettings(const TStrings& Source) {
  FDelimiter = Source.FDelimiter;
  FQuoteChar = Source.FQuoteChar;
  FNameValueSeparator = Source.FNameValueSeparator;
  FStrictDelimiter = Source.FStrictDelimiter;
  FLineBreak = Source.FLineBreak;
  FTrailingLineBreak = Source.FTrailingLineBreak;
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this) return;
  // Clear runs before AddStrings, so the old items never mix with the new ones, and listeners get
  // one change.
  AsOneUpdate(*this, [&] {
    Clear();
    AssignSettings(Source);
    AddStrings(Source);
  });
}

int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

int TStrings::IndexOf(const String& S) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

// A name is the text before the first separator; lines without a separator never match.
int TStrings::IndexOfName(const String& Name) const {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    String s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(void* AObject) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Put keeps each slot's object, so the objects are swapped separately afterwards.
void TStrings::Exchange(int Index1, int Index2) {
  AsOneUpdate(*this, [&] {
    String s1 = Get(Index1), s2 = Get(Index2);
    void* o1 = GetObject(Index1);
    void* o2 = GetObject(Index2);
    Put(Index1, s2);
    Put(Index2, s1);
    PutObject(Index1, o2);
    PutObject(Index2, o1);
  });
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // Only NewIndex is checked here; Get checks CurIndex. Deleting first and inserting at NewIndex
  // puts the item at NewIndex, e.g. [a,b,c] Move(0,2) gives [b,c,a].
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  AsOneUpdate(*this, [&] {
    String s = Get(CurIndex);
    void* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  });
}

// Compares strings exactly and in order, case-sensitively and ignoring objects and CompareStrings.
bool TStrings::Equals(const TStrings& Strings) const {
  int n = GetCount();
  if (n != Strings.GetCount()) return false;
  for (int i = 0; i < n; ++i)
    if (Get(i) != Strings.Get(i)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  // Only the 0→1 and 1→0 transitions call SetUpdateState, so nested updates notify once.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the count never goes negative.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

String TStrings::Names(int Index) const {
  String s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::ValueFromIndex(int Index) const {
  String s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // Everything after the first separator: "a=b=c" gives "b=c"; a line without a separator gives an
  // empty value.
  return p == String::npos ? String() : s.substr(p + 1);
}

String TStrings::Values(const String& Name) const {
  int i = IndexOfName(Name);
  return i >= 0 ? ValueFromIndex(i) : String();
}

// An empty Value deletes the pair; otherwise the line "Name=Value" replaces the existing pair or
// is appended.
void TStrings::SetValues(const String& Name, const String& Value) {
  int i = IndexOfName(Name);
  if (!Value.empty()) {
    String line = Name + FNameValueSeparator + Value;
    if (i < 0) Add(line);
    else Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

// A negative Index appends an empty line first; its name is empty, so the new line becomes
// "=Value".
void TStrings::SetValueFromIndex(int Index, const String& Value) {
  if (!Value.empty()) {
    if (Index < 0) Index = Add(String());
    Put(Index, Names(Index) + FNameValueSeparator + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

namespace {

// A lone empty string becomes two quote chars so it reads back as one item, not none. An item is
// quoted when it holds the quote, the delimiter or, unless Strict, any char <= space: "a b" and
// "c" give "a b" in quotes, a comma, then c.
String JoinDelimited(const TStrings& L, char16_t Delim, char16_t Quote, bool Strict) {
  int n = L.Count();
  if (n == 1 && L.Get(0).empty()) return String(2, Quote);
  String r;
  for (int i = 0; i < n; ++i) {
    String s = L.Get(i);
    bool quote = false;
    for (char16_t c : s)
      if (c == Quote || c == Delim || (!Strict && c <= u' ')) {
        quote = true;
        break;
      }
    if (i > 0) r += Delim;
    r += quote ? AnsiQuotedStr(s, Quote) : s;
  }
  return r;
}

// Unless Strict, chars 1..32 around items are skipped and also end an unquoted item, so "a b"
// splits into two items. A trailing delimiter adds an empty item: "a, b," gives "a", "b", "".
void SplitDelimited(TStrings& L, const String& V, char16_t Delim, char16_t Quote, bool Strict) {
  AsOneUpdate(L, [&] {
    L.Clear();
    const size_t n = V.size();
    size_t p = 0;
    auto isBlank = [&](size_t k) { return k < n && V[k] >= 1 && V[k] <= u' '; };
    if (!Strict)
      while (isBlank(p)) ++p;
    while (p < n) {
      String s;
      if (V[p] == Quote) {
        s = AnsiExtractQuotedStr(V, p, Quote);
      } else {
        size_t start = p;
        while (p < n && (Strict || V[p] > u' ') && V[p] != Delim) ++p;
        s = V.substr(start, p - start);
      }
      L.Add(s);
      if (!Strict)
        while (isBlank(p)) ++p;
      if (p < n && V[p] == Delim) {
        if (p + 1 >= n) L.Add(String());
        do {
          ++p;
        } while (!Strict && isBlank(p));
      }
    }
  });
}

}  // namespace

String TStrings::DelimitedText() const { return JoinDelimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(const String& Value) {
  SplitDelimited(*this, Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}
// Always uses comma, double quote and non-strict rules, whatever the list's own settings.
String TStrings::CommaText() const { return JoinDelimited(*this, u',', u'"', false); }
void TStrings::SetCommaText(const String& Value) { SplitDelimited(*this, Value, u',', u'"', false); }

// LineBreak follows every line except the last, which gets one only when FTrailingLineBreak is
// set.
String TStrings::Text() const {
  String r;
  int n = GetCount();
  for (int i = 0; i < n; ++i) {
    r += Get(i);
    if (FTrailingLineBreak || i + 1 < n) r += FLineBreak;
  }
  return r;
}

// A break right at the end adds no empty line: "a\r\nb\n" gives "a","b", while "a\n\nb" gives
// "a","","b".
void TStrings::SetText(const String& Value) {
  // Any of CR LF, CR and LF ends a line, and so does a custom LineBreak.
  const bool custom = !FLineBreak.empty() && FLineBreak != u"\n" && FLineBreak != u"\r\n" && FLineBreak != u"\r";
  AsOneUpdate(*this, [&] {
    Clear();
    const size_t n = Value.size();
    size_t p = 0;
    while (p < n) {
      size_t start = p;
      size_t brk = 0;
      while (p < n) {
        if (Value[p] == u'\r' || Value[p] == u'\n') break;
        if (custom && Value.compare(p, FLineBreak.size(), FLineBreak) == 0) {
          brk = FLineBreak.size();
          break;
        }
        ++p;
      }
      Add(Value.substr(start, p - start));
      if (brk) {
        p += brk;
      } else if (p < n) {
        if (Value[p] == u'\r') ++p;
        if (p < n && Value[p] == u'\n') ++p;
      }
    }
  });
}

void TStrings::LoadFromFile(const String& FileName) {
  TFileStream f(NormalizePath(FileName), fmOpenRead);
  LoadFromStream(f);
}

void TStrings::LoadFromStream(TStream& Stream) {
  // Reads from the current position to the end; a short read shrinks the buffer to what actually
  // arrived.
  int64_t size = Stream.Size() - Stream.Position();
  std::string bytes;
  if (size > 0) {
    bytes.resize(size_t(size));
    bytes.resize(size_t(Stream.Read(bytes.data(), size)));
  }
  SetText(DecodeText(bytes));
}

void TStrings::SaveToStream(TStream& Stream, bool WriteBOM) const {
  // Optionally prefixes the UTF-8 byte order mark; the text itself is always written as UTF-8.
  std::string bytes = WriteBOM ? "\xEF\xBB\xBF" : "";
  bytes += Utf16ToUtf8(Text());
  Stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TStrings::SaveToFile(const String& FileName, bool WriteBOM) const {
  TFileStream f(NormalizePath(FileName), fmCreate);
  SaveToStream(f, WriteBOM);
}

// ---------------------------------------------------------------- TStringList

void TStringList::Changed() {
  // Events fire only outside an update. SetUpdateState maps the start of an update to Changing and
  // its end to Changed, so a batch yields one pair.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FList[size_t(Index)].FString;
}

void* TStringList::GetObject(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FList[size_t(Index)].FObject;
}

void TStringList::Put(int Index, const String& S) {
  // Overwriting a string could break the sort order, so Put is refused on a sorted list.
  if (FSorted) Error(u"Operation not allowed on sorted list", 0);
  if (Index < 0 || Index >= Count()) IndexError(Index);
  Changing();
  FList[size_t(Index)].FString = S;
  Changed();
}

void TStringList::PutObject(int Index, void* AObject) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  Changing();
  FList[size_t(Index)].FObject = AObject;
  Changed();
}

void TStringList::Insert(int Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const String& S, void* AObject) {
  // A sorted list takes new strings only through Add/AddObject, which find the position.
  if (FSorted) Error(u"Operation not allowed on sorted list", 0);
  if (Index < 0 || Index > Count()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const String& S, void* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

int TStringList::Add(const String& S) { return AddObject(S, nullptr); }

// Unsorted lists append. Sorted lists insert at Find's position. When the string exists, dupIgnore
// returns the existing index without adding, dupError raises, and dupAccept inserts beside the
// match.
int TStringList::AddObject(const String& S, void* AObject) {
  int index;
  if (!FSorted) {
    index = Count();
  } else if (Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(u"String list does not allow duplicates", 0);
  }
  InsertItem(index, S, AObject);
  return index;
}

// Binary search that assumes the items are ordered by CompareStrings; Index becomes the match or
// the insertion point. Example: ["a","b","b","c"] with "b" gives i=1, a match, and Index 1; "bb"
// gives Index 3.
bool TStringList::Find(const String& S, int& Index) const {
  bool found = false;
  int l = 0, h = Count() - 1;
  while (l <= h) {
    int i = (l + h) >> 1;
    int c = CompareStrings(FList[size_t(i)].FString, S);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  Index = l;
  return found;
}

int TStringList::IndexOf(const String& S) const {
  // Binary search is used only when the list is flagged sorted; otherwise the search is linear.
  if (!FSorted) return TStrings::IndexOf(S);
  int i;
  return Find(S, i) ? i : -1;
}

// Unchecked and silent; callers validate indexes and send the events.
void TStringList::ExchangeItems(int Index1, int Index2) { std::swap(FList[size_t(Index1)], FList[size_t(Index2)]); }

void TStringList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
  if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
  Changing();
  ExchangeItems(Index1, Index2);
  Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (FSorted) Error(u"Operation not allowed on sorted list", 0);
  if (CurIndex == NewIndex) return;
  if (CurIndex < 0 || CurIndex >= Count()) IndexError(CurIndex);
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  Changing();
  auto b = FList.begin();
  if (CurIndex < NewIndex) std::rotate(b + CurIndex, b + CurIndex + 1, b + NewIndex + 1);
  else std::rotate(b + NewIndex, b + CurIndex, b + CurIndex + 1);
  Changed();
}

void TStringList::Assign(const TStrings& Source) {
  if (&Source == this) return;
  const auto* src = dynamic_cast<const TStringList*>(&Source);
  if (!src) {
    TStrings::Assign(Source);
    return;
  }
  // A copy item for item: re-adding one by one could reorder equal strings
  // or drop duplicates.
  BeginUpdate();
  // BeginUpdate has already fired OnChanging and raised the count to 1, so these two calls fire
  // nothing; EndUpdate fires OnChange. FSorted is copied without re-sorting because the source's
  // order is taken as is.
  Changing();
  AssignSettings(Source);
  FList = src->FList;
  FCaseSensitive = src->FCaseSensitive;
  FDuplicates = src->FDuplicates;
  FSorted = src->FSorted;
  Changed();
  EndUpdate();
}

void TStringList::Sort() {
  // A list flagged sorted is already in order, and one or zero items need no sort.
  if (FSorted || Count() < 2) return;
  Changing();
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.FString, b.FString) < 0; });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FSorted || Count() < 2 || !Compare) return;
  Changing();
  QuickSort(0, Count() - 1, Compare);
  Changed();
}

// The comparison sees the items where they currently are (it is given
// indexes), so the sort works in place by exchanges. The scans are bounded
// so that an inconsistent comparison cannot run off the list.
void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
  // Recurses on the left part and loops on the right. The pivot is tracked by index p, which
  // follows the pivot item whenever an exchange moves it.
  while (L < R) {
    int i = L, j = R, p = (L + R) >> 1;
    do {
      while (i < R && Compare(this, i, p) < 0) ++i;
      while (j > L && Compare(this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) ExchangeItems(i, j);
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSort(L, j, Compare);
    L = i;
  }
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Turning sorting on sorts the items first; turning it off keeps the current order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // Re-sorts under the new comparison by toggling the flag, because the old order may not hold any
  // more.
  if (FSorted) {
    FSorted = false;
    SetSorted(true);
  }
}

}  // namespace yx
