/*
 * Exception keeps the message as UTF-16 plus a UTF-8 copy built in the constructor, so what() only
 * returns stored text and never converts. YX_DECLARE_EXCEPTION derives the concrete classes, which
 * inherit both constructors and report their own names.
 */
#pragma once
// The exception classes the library raises. Message is UTF-16 like every
// other string; what() gives a UTF-8 copy for diagnostics.
#include <exception>
#include <string>

namespace yx {

using String = std::u16string;

std::string Utf16ToUtf8(const String& s);
String Utf8ToUtf16(const std::string& s);

class Exception : public std::exception {
 public:
  // FMessage is declared before FUtf8, so it is initialised first and the conversion reads it
  // rather than the moved-from msg. Reordering the two fields would break this.
  explicit Exception(String msg) : FMessage(std::move(msg)), FUtf8(Utf16ToUtf8(FMessage)) {}
  explicit Exception(const std::string& utf8) : FMessage(Utf8ToUtf16(utf8)), FUtf8(utf8) {}
  const String& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.c_str(); }
  virtual const char* ClassName() const { return "Exception"; }

 private:
  String FMessage;
  std::string FUtf8;
};

#define YX_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                              \
   public:                                                                \
    using Base::Base;                                                     \
    const char* ClassName() const override { return #Name; }              \
  };

// EReadError, EWriteError, EFOpenError and EFCreateError derive from EStreamError, so a handler
// for EStreamError also catches them.
YX_DECLARE_EXCEPTION(EConvertError, Exception)
YX_DECLARE_EXCEPTION(EListError, Exception)
YX_DECLARE_EXCEPTION(EStreamError, Exception)
YX_DECLARE_EXCEPTION(EReadError, EStreamError)
YX_DECLARE_EXCEPTION(EWriteError, EStreamError)
YX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
YX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
YX_DECLARE_EXCEPTION(ERegistryException, Exception)
YX_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
YX_DECLARE_EXCEPTION(EOutOfResources, Exception)

}  // namespace yx
