#include "support/session.h"

#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/script_error.h"

namespace kavolt::test {

Session::Session() : core({.userFolder = sandbox.Folder() / "user", .log = &log}) {}

std::string Session::Run(std::string_view script) {
  try {
    core.Script().RunNamed(script, "script");
  } catch (const core::ScriptError& error) {
    throw std::runtime_error(error.Describe());
  }
  return TakeLog();
}

std::string Session::ErrorOf(std::string_view script) {
  try {
    core.Script().RunNamed(script, "script");
    return {};
  } catch (const core::ScriptError& error) {
    return error.what();
  }
}

double Session::Number(std::string_view expression) { return core.Script().Evaluate(expression); }

std::string Session::Text(std::string_view member) {
  if (member.ends_with('$')) member.remove_suffix(1);
  return core.Objects().Text(member);
}

std::string Session::TakeLog() {
  std::string text = log.str();
  log.str({});
  return text;
}

core::Dataset& Session::Data(std::string_view name) { return core.Script().RequireDataset(name); }

std::vector<double> Session::Column(std::string_view name) {
  const core::Dataset& data = Data(name);
  std::vector<double> values;
  for (int row = 0; row < data.Rows().end; ++row) values.push_back(data.Number(row));
  return values;
}

std::vector<std::string> Session::Texts(std::string_view name) {
  const core::Dataset& data = Data(name);
  std::vector<std::string> texts;
  for (int row = 0; row < data.Rows().end; ++row) texts.push_back(data.Text(row));
  return texts;
}

void Session::SetColumn(std::string_view name, const std::vector<double>& values) {
  if (core.Datasets().Find(name) == nullptr) {
    const std::string sheet(name.substr(0, name.find('_')));
    core.GetProject().AddWorksheet(sheet);
    core.GetProject().FindWorksheet(sheet)->AddColumn(name.substr(sheet.size() + 1));
  }
  core::Dataset& data = Data(name);
  data.Resize({});
  for (double value : values) data.SetNumber(data.Rows().end, value);
}

void Session::FillProject() {
  core::Worksheet* sheet = core.GetProject().AddWorksheet("Full");
  sheet->GrowTo(static_cast<int>(core.Datasets().Room()));
}

}  // namespace kavolt::test
