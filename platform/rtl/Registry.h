#pragma once
// A settings store with the registry's programming model: root keys, keys
// as "\"-separated paths ("Software\YxSkin"), named string, integer and
// binary values. Key and value names compare case-insensitively.
//
// The data lives in one file, $XDG_CONFIG_HOME/yxskin/registry.ini (or
// ~/.config/yxskin/registry.ini), one INI section per key, e.g.
//   [HKEY_CURRENT_USER\Software\YxSkin]
//   Path27=sz:/opt/yxskin/
// Names and strings are escaped (%XX, %uXXXX) so any text round-trips.
// Every call reads the file afresh and every change rewrites it through a
// temporary file and a rename under a lock, so several TRegistry objects
// and processes see each other's changes and a crash never leaves half a
// file behind.
#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

namespace yx {

class TStrings;

using HKEY = uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Access rights; a key opened without KEY_SET_VALUE is read-only.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001, KEY_SET_VALUE = 0x0002, KEY_CREATE_SUB_KEY = 0x0004,
                   KEY_ENUMERATE_SUB_KEYS = 0x0008, KEY_READ = 0x20019, KEY_WRITE = 0x20006,
                   KEY_ALL_ACCESS = 0xF003F;

enum class TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };
using enum TRegDataType;

class TRegistry : public TObject {
 public:
  TRegistry() = default;
  explicit TRegistry(uint32_t AAccess) : FAccess(AAccess) {}
  ~TRegistry() override = default;
  const char* ClassName() const override { return "TRegistry"; }

  // Changing the root closes the current key.
  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY Value);
  uint32_t Access() const { return FAccess; }
  void SetAccess(uint32_t Value) { FAccess = Value; }
  // The open key's path below the root ("" when none is open: values are
  // then read and written on the root itself).
  const String& CurrentPath() const { return FCurrentPath; }

  // Key arguments are relative to the open key unless they start with "\".
  // OpenKey returns false (and keeps the current key) when the key does not
  // exist and CanCreate is false; with CanCreate missing parents are made.
  bool OpenKey(const String& Key, bool CanCreate);
  bool OpenKeyReadOnly(const String& Key);
  void CloseKey();
  bool CreateKey(const String& Key);
  // Deletes the key with all its subkeys; false when it does not exist.
  bool DeleteKey(const String& Key);
  bool KeyExists(const String& Key) const;
  bool HasSubKeys() const;
  // Immediate subkeys of the open key (sorted) and its value names (in the
  // order they were first written), replacing the list's content.
  void GetKeyNames(TStrings& Strings) const;
  void GetValueNames(TStrings& Strings) const;

  bool ValueExists(const String& Name) const;
  bool DeleteValue(const String& Name);
  TRegDataType GetDataType(const String& Name) const;
  // Size in bytes as the registry reports it (a string counts its
  // terminator); -1 for a missing value.
  int GetDataSize(const String& Name) const;

  // A missing value reads as ""; a value of another type raises
  // ERegistryException "Invalid data type for '<Name>'".
  String ReadString(const String& Name) const;
  // Missing values and values of another type raise ERegistryException
  // "Invalid data type for '<Name>'".
  int32_t ReadInteger(const String& Name) const;
  bool ReadBool(const String& Name) const { return ReadInteger(Name) != 0; }
  double ReadFloat(const String& Name) const;
  // Copies the binary value into Buffer; returns its size. Raises when the
  // value is not binary or does not fit.
  int ReadBinaryData(const String& Name, void* Buffer, int BufSize) const;

  // Writes raise ERegistryException "Failed to set data for '<Name>'" on a
  // read-only key or when the store cannot be written.
  void WriteString(const String& Name, const String& Value);
  void WriteExpandString(const String& Name, const String& Value);
  void WriteInteger(const String& Name, int32_t Value);
  void WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
  void WriteFloat(const String& Name, double Value);
  void WriteBinaryData(const String& Name, const void* Buffer, int BufSize);

  // The file behind the store for the current environment.
  static String StoreFileName();

 private:
  String Resolve(const String& Key) const;
  void WriteValue(const String& Name, TRegDataType Type, const String& Str, int32_t Int, const void* Bin,
                  int BinSize);

  HKEY FRootKey = HKEY_CURRENT_USER;
  uint32_t FAccess = KEY_ALL_ACCESS;
  String FCurrentPath;
  bool FReadOnly = false;
};

}  // namespace yx
