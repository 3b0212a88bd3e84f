// A small object library that uses each piece of the framework.

#include "framework/nu/nu_data.h"
#include "framework/nu/nu_dll.h"
#include "framework/nu/nu_vector.h"

namespace kavolt::nu {
namespace {

// ADD(a, b) gives SCALE times the sum of the arguments that were given.
class AddMethod : public NuMethod {
 public:
  AddMethod() {
    DeclareArguments({&a_, &b_});
    DeclareSubMembers({{&scale_, "SCALE"}});
  }

  bool Run(double& result, NuDLL&) override {
    result = scale_.Value() * (a_.IsSet() * a_.Value() + b_.IsSet() * b_.Value());
    return true;
  }

 private:
  void ResetArguments() override { scale_.SetValue(1); }

  NuReal a_, b_, scale_;
};

// A method of one text argument.
class TextMethod : public NuMethod {
 public:
  using Body = bool (*)(const std::string&);

  explicit TextMethod(Body body) : body_(body) { DeclareArguments({&text_}); }
  bool Run(double&, NuDLL&) override { return body_(text_.Text()); }

 private:
  Body body_;
  NuString text_;
};

// Adds the column Q = A / B to a worksheet.
bool Divide(const std::string& name) {
  NuKavoltWks sheet(name);
  if (!sheet.IsAttached() || !sheet.AddColumn("Q", abi::ColumnType::Numeric)) return false;
  NuData quotient = NuData(sheet, 1).Combine(coreutil::Arithmetic::Divide, NuData(sheet, 2));
  NuResultData(sheet, sheet.ColumnCount()).AssignFrom(quotient);
  return true;
}

// Writes row 1 through one binding, while a second appends a row.
bool Touch(const std::string& name) {
  NuResultData first(name), second(name);
  return !first.HasFailed() && first.SetValue(0, -1) && second.SetValue(second.Rows().end, -2);
}

// Renames column 2 to Z, labels it and makes it a text column that takes a note; adds a column N.
// Column 0 is refused, and the layer keeps one memory object.
bool Relabel(const std::string& name) {
  NuKavoltWks sheet(name);
  const abi::LayerHandle memory = sheet.GetMemoryObject();
  if (!sheet.IsAttached() || sheet.SetColumnType(0, abi::ColumnType::Text) ||
      sheet.CheckColumn(0) != abi::ColumnType::Text || memory == abi::LayerHandle::None ||
      sheet.GetMemoryObject() != memory) {
    return false;
  }
  if (!sheet.SetColumnName(2, "Z") || !sheet.SetColumnLabel(2, "from B") ||
      !sheet.SetColumnType(2, abi::ColumnType::Text) || !sheet.AddTextColumn("N", 0, "notes")) {
    return false;
  }
  NuTextData notes(sheet, 2);
  return sheet.CheckColumn(2) == abi::ColumnType::Text && sheet.ColumnName(3) == "N" &&
         notes.SetText(notes.Rows().end, "n/a") && notes.GetText(0) == "3";
}

// Clips a far too wide working range to the rows in use, and reads points only inside it.
bool Window(const std::string& name) {
  NuSourceData data(name);
  data.SetBounds({-5, 100});
  return data.ClipRange(3) && !data.ClipRange(4) && data.Rows() == abi::RowRange{0, 3} &&
         data.GetInfoInRange(2) && !data.GetInfoInRange(3) && !data.GetInfoInRange(-1);
}

bool Remember(const std::string& text) {
  return NuFrame().WriteText(text, "KEY", true) && NuFrame().ReadText("key") == text &&
         !NuFrame().ReadText("other");
}

bool LogEleven(const std::string&) {
  for (int code = 1; code <= 11; ++code) LogScriptError(code, "E");
  return false;
}

NuStringVector names(4);

bool Insert(const std::string& text) { return names.InsertSorted(text.substr(1, text.size() - 2)); }

class Sample : public NuDLL {
 public:
  Sample() {
    DeclareMembers({{&count_, "COUNT"}, {&flag_, "FLAG"}, {&title_, "TITLE"}, {&names, "V"}},
                   {{&add_, "ADD"},
                    {&reset_, "RESET"},
                    {&divide_, "DIVIDE"},
                    {&touch_, "TOUCH"},
                    {&remember_, "REMEMBER"},
                    {&log_, "LOG"},
                    {&insert_, "INSERT"},
                    {&relabel_, "RELABEL"},
                    {&window_, "WINDOW"}});
    SetDefaults();
  }

 private:
  NuInt count_;
  NuBool flag_;
  NuString title_;
  AddMethod add_;
  NuReset reset_;
  TextMethod divide_{Divide}, touch_{Touch}, remember_{Remember}, log_{LogEleven}, insert_{Insert},
      relabel_{Relabel}, window_{Window};
} sample;

}  // namespace

KAVOLT_EXPORT abi::Outcome NUDLL(abi::Word context, const char* method, const char* name,
                                 void* value, abi::HostCallback callback, std::int32_t code) {
  return sample.Dispatch(context, method, name, value, callback, code);
}

}  // namespace kavolt::nu
