#pragma once
// TPersistent: objects that can be assigned to each other and streamed.
// Assign copies what the destination understands of the source; a pair of
// classes that do not know each other fails with EConvertError
// "Cannot assign a <Source> to a <Dest>" ("nil" for a null source).
//
// TFiler is the part of the component filers (TReader/TWriter, in the class
// library) that persistent objects at any layer need to store data that is
// not a published property: DefineProperties calls DefineProperty or
// DefineBinaryProperty for each such value.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

namespace yx {

class TStream;
class TReader;
class TWriter;
class TPersistent;

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TStreamProc = std::function<void(TStream& Stream)>;

class TFiler {
 public:
  virtual ~TFiler() = default;
  // A value read and written with the filer's own value functions. WriteData
  // runs only when HasData is true.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // Raw bytes: WriteData fills a stream whose bytes are stored as one binary
  // value ({hex} in the text form); ReadData gets them back positioned at 0.
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;
  // While a descendant is written against its ancestor: the ancestor's
  // counterpart of the object being written, so that DefineProperties can
  // leave out data equal to the inherited one. nullptr otherwise.
  TPersistent* Ancestor() const { return FAncestor; }

 protected:
  TPersistent* FAncestor = nullptr;
};

class TPersistent : public TObject {
  YX_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;
  ~TPersistent() override;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // Copies Source into this object. The default asks Source to AssignTo this
  // object, which by default fails with EConvertError.
  virtual void Assign(TPersistent* Source);
  // The object this one belongs to (for name paths); none by default.
  virtual TPersistent* GetOwner() { return nullptr; }
  // "Owner.Property" style path used in messages and by designers.
  virtual String GetNamePath();
  // Values stored beside the published properties (see TFiler).
  virtual void DefineProperties(TFiler* Filer) { (void)Filer; }

  // The names of the methods that event properties of this object were bound
  // to by the component reader, so that a writer can store them again.
  // Assigning an event in code does not change the name; clear it with
  // SetEventName(Prop, u"") when the handler is no longer the named method.
  const String* EventName(const std::string& PropName) const;
  void SetEventName(const std::string& PropName, const String& MethodName);

 protected:
  // Copies this object into Dest; the default fails with EConvertError.
  virtual void AssignTo(TPersistent* Dest);
  // Raises EConvertError "Cannot assign a <Source> to a <this>".
  [[noreturn]] void AssignError(TPersistent* Source);

 private:
  std::unique_ptr<std::vector<std::pair<std::string, String>>> FEventNames;
};

}  // namespace yx
