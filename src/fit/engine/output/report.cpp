#include "fit/engine/output/report.h"

#include <fmt/format.h>

#include "coreutil/number_text.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/state/dataset_names.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using abi::Request;
using coreutil::FormatNumber;
using Lines = std::vector<std::string>;

constexpr std::size_t kMaxEquationLength = 80;
constexpr char kBlankLine[] = "  ";
constexpr char kRule[] = "(----------------------------------------)";
constexpr char kLabelOptions[] = "-Q 2 -B 1 -FS 14 -N FIT.P ";
constexpr char kLabelPlusMinus[] = "\\(177)";

std::string Text(StringId id) { return std::string(LoadLocalizedString(id)); }

std::string FormatParamValue(double value, int digits) {
  return FormatNumber(value, digits > 0 ? fmt::format("*{}", digits) : "*");
}

std::string DescribeWeighting(const FitObject& fit, const Dependent& dependent) {
  const std::string weights = platform::ToLower(NameOf(fit, dependent.weights));
  switch (dependent.weighting) {
    case Weighting::Instrumental:
      return Text(StringId::InstrumentalWeighting);
    case Weighting::Statistical:
      return Text(StringId::StatisticalWeighting);
    case Weighting::ArbitraryDataset:
      return fmt::format("w = 1/({})^2", weights);
    case Weighting::Direct:
      return fmt::format("w = ({})", weights);
    default:
      return Text(StringId::NoWeighting);
  }
}

std::string FormatWeightingLine(const FitObject& fit, int index) {
  const Dependent& dependent = fit.data.dependents[index];
  const std::string number = fit.data.DependentCount() > 1 ? fmt::format("({})", index + 1) : "";
  return dependent.name + number + '\t' + DescribeWeighting(fit, dependent);
}

Lines Heading(const FitObject& fit) {
  const FitFuncDef& function = *fit.Function();
  Lines datasets;
  for (const Dependent& each : fit.data.dependents) datasets.push_back(NameOf(fit, each.dataset));
  Lines lines = {Text(StringId::ReportData) + fmt::to_string(fmt::join(datasets, ",")),
                 FormatFromStringId(StringId::ReportModel, {function.name})};

  const bool showsEquation = function.type == Keyword::BuiltIn ||
                             (function.IsUserDefined() && function.form == Keyword::YScript);
  if (showsEquation && function.formula.size() <= kMaxEquationLength) {
    lines.push_back(FormatFromStringId(StringId::ReportEquation, {function.formula}));
  }
  lines.push_back(Text(StringId::ReportWeighting));
  for (int i = 0; i < fit.data.DependentCount(); ++i) lines.push_back(FormatWeightingLine(fit, i));
  return lines;
}

void AddParameters(const FitObject& fit, std::string_view plusMinus, Lines& lines) {
  for (int i = 0; i < fit.parameters.Count(); ++i) {
    const Parameter& parameter = fit.parameters[i];
    lines.push_back(fmt::format("{}\t{}\t{}{}", parameter.name,
                                FormatParamValue(fit.parameters.Values()[i], parameter.digits),
                                plusMinus, FormatParamValue(parameter.error, parameter.digits)));
  }
}

void WriteToLog(const FitObject& fit, const std::string& chiSquare, const std::string& cod) {
  Lines lines = Heading(fit);
  lines.insert(lines.end(), {kBlankLine, "Chi^2/DoF\tR^2\t", kRule, chiSquare + '\t' + cod + '\t',
                             kRule, kBlankLine, kBlankLine, Text(StringId::ReportHeading), kRule});
  AddParameters(fit, "", lines);
  lines.push_back(kRule);

  const HostLink& host = fit.host;
  double redirection = 0;
  host.RunScript("OldRedir = type.redirection");
  host.Send(Request::GetVariable, "OldRedir", &redirection);
  host.RunScript("type.redirection = 16");
  host.RunScript("Type.BeginResults();");
  for (const std::string& line : lines) host.Send(Request::TypeLine, line.c_str());
  host.RunScript("Type.EndResults();");
  host.RunScript(fmt::format("type.redirection = {}", platform::SaturateTo<int>(redirection)));
}

void WriteToPlot(FitObject& fit, const std::string& chiSquare, const std::string& cod) {
  if (WindowKindOf(fit, fit.outputLayer.window) != WindowKind::Graph) return;
  Lines lines = Heading(fit);
  lines.insert(lines.end(),
               {kBlankLine, "Chi^2/DoF\t= " + chiSquare, "R^2\t=  " + cod, kBlankLine});
  AddParameters(fit, kLabelPlusMinus, lines);

  ActivateFitGraph(fit);
  const std::string label = fmt::format("{}{}\r\n", kLabelOptions, fmt::join(lines, "\r\n"));
  fit.host.Send(Request::AddLabel, label.c_str());
}

}  // namespace

void WriteFitReport(FitObject& fit, ReportTarget target) {
  const std::string chiSquare = FormatNumber(fit.statistics.chiSquare.reduced);
  const std::string cod = FormatNumber(fit.statistics.cod);
  if (target == ReportTarget::Log) WriteToLog(fit, chiSquare, cod);
  if (target == ReportTarget::Plot) WriteToPlot(fit, chiSquare, cod);
}

FitError FillVarCovMatrix(FitObject& fit) {
  const DatasetHandle matrix = fit.curves.varCov;
  if (!DatasetExists(fit.host, matrix)) return fit.errors.Fail("COVAR names no dataset.");
  const int size = fit.parameters.Count();
  for (int cell = 0; cell < size * size; ++cell) fit.host.WriteNumber(matrix, cell, kMissingValue);

  const FitStatistics& statistics = fit.statistics;
  for (int j = 0; j < statistics.varCov.Rows(); ++j) {
    for (int k = 0; k < statistics.varCov.Columns(); ++k) {
      const int cell = statistics.varying[j] * size + statistics.varying[k];
      fit.host.WriteNumber(matrix, cell, statistics.varCov(j, k));
    }
  }
  return FitError::None;
}

}  // namespace kavolt::fit
