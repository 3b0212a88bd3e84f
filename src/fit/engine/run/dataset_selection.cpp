#include "fit/engine/run/dataset_selection.h"

#include <fmt/format.h>

#include <algorithm>

#include "abi/script_records.h"
#include "coreutil/number_text.h"
#include "fit/engine/library/definition_checks.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/run/dataset_assignment.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

using abi::Request;
using Names = std::vector<std::string>;

constexpr std::size_t kMaxDescribed = 3;

class Selection {
 public:
  Selection(FitObject& fit, Questions questions, Page& page)
      : fit_(fit), host_(fit.host), asks_(questions == Questions::Ask), page_(page) {}

  bool Run() {
    if (const int fault = CheckFitFunction(fit_)) return OfferOtherFunction(NameFault{fault});
    const WindowKind kind = ActiveWindowKind(fit_);
    if (kind == WindowKind::Worksheet) return FromWorksheet();
    if (kind == WindowKind::Graph) return FromGraph();
    if (!asks_) return true;
    if (HasDatasets()) return GoOnInFitGraph();
    // On the dataset page itself the way there would show nothing: it says what is missing.
    if (page_ == Page::Datasets)
      fit_.ui->Inform(std::string(LoadLocalizedString(StringId::NoFitDataset)));
    return Show(Page::Datasets);
  }

 private:
  enum class Answer { Cancel, First, Second };

  Answer Ask(StringId question, StringArguments arguments, StringId first) {
    return AnswerOf(
        fit_.ui->Ask(FormatFromStringId(question, arguments), {LoadLocalizedString(first)}));
  }

  Answer Ask(StringId question, StringArguments arguments, StringId first, StringId second) {
    return AnswerOf(fit_.ui->Ask(FormatFromStringId(question, arguments),
                                 {LoadLocalizedString(first), LoadLocalizedString(second)}));
  }

  static Answer AnswerOf(std::optional<int> button) {
    return !button ? Answer::Cancel : *button == 0 ? Answer::First : Answer::Second;
  }

  bool Show(Page page) {
    page_ = page;
    return true;
  }

  bool GoOnInFitGraph() {
    ActivateFitGraph(fit_);
    return Show(Page::Fitting);
  }

  bool HasDatasets() { return fit_.data.ValidateFitDatasets(host_); }

  int Integer(const std::string& expression) const {
    return platform::SaturateTo<int>(host_.Evaluate(expression).value_or(0));
  }

  // Runs a script that leaves its answer in %A.
  std::string TextByScript(const std::string& script) const {
    return host_.RunScript(script) ? host_.TextVariable(0).value_or("") : "";
  }

  std::string ActiveDataset() const {
    return host_.TextVariable(abi::kActiveDatasetVariable).value_or("");
  }

  bool OfferOtherFunction(NameFault fault) {
    if (!asks_) return false;
    const bool reserved = MessageFor(fault) == StringId::ReservedName;
    const Answer answer = Ask(reserved ? StringId::ReservedName : StringId::ModifyFunction, {},
                              StringId::Modify, StringId::Another);
    if (answer == Answer::First) page_ = Page::EditFunction;
    if (answer == Answer::Second) page_ = Page::SelectFunction;
    return false;
  }

  // Leads to the dataset page, or only says what is wrong if that is the present one.
  bool OfferDatasetPage(StringId question, StringId message) {
    if (page_ == Page::Datasets) {
      fit_.ui->Inform(std::string(LoadLocalizedString(message)));
    } else if (Ask(question, {}, StringId::Dataset) == Answer::First) {
      page_ = Page::Datasets;
    }
    return true;
  }

  // One fit set for each.
  bool Assign(const Names& datasets) {
    if (SetFitSetCount(fit_, static_cast<int>(datasets.size())) != FitError::None) return false;
    for (int set = 0; const std::string& name : datasets) {
      const int dependent = set++ * fit_.data.DependentsPerSet();
      if (AssignFitDataset(fit_, dependent, name, TakeX::First) != FitError::None) return false;
    }
    return Show(Page::Fitting);
  }

  Names SelectedYColumns() const {
    Names columns;
    for (int column = Integer("wks.c1"), last = Integer("wks.c2"); column <= last; ++column) {
      host_.RunScript(fmt::format("isselcode = wks.iscolsel({});", column));
      const abi::ColumnRole role{Integer(fmt::format("wks.col{}.type", column))};
      if (Integer("isselcode") == 0 || role == abi::ColumnRole::X) continue;
      columns.push_back(TextByScript(fmt::format("%A=wks.col{}.name$", column)));
    }
    return columns;
  }

  bool WithoutSelection() {
    if (!asks_) return false;
    if (!HasDatasets()) {
      return page_ != Page::Wizard &&
             OfferDatasetPage(StringId::InvalidSelection, StringId::InvalidSelection);
    }
    if (!fit_.curves.simulating) ActivateFitGraph(fit_);
    return true;
  }

  bool FromWorksheet() {
    if (Integer("wks.sel") < abi::kColumnsSelected) return WithoutSelection();
    const std::string sheet = ActiveWindowName(fit_);
    const Names columns = SelectedYColumns();
    if (columns.empty()) return false;
    Names datasets;
    for (const std::string& column : columns) datasets.push_back(sheet + '_' + column);

    const auto isSelected = [&](const Dependent& dependent) {
      return std::ranges::count(datasets, NameOf(fit_, dependent.dataset)) > 0;
    };
    const std::vector<Dependent>& present = fit_.data.dependents;
    const bool sameCount = std::ssize(datasets) == fit_.data.SetCount();
    if (asks_ && sameCount && std::ranges::all_of(present, isSelected)) return Show(Page::Fitting);
    if (asks_ && !(sameCount && !HasDatasets())) {
      const std::string list = fmt::to_string(fmt::join(columns, ", "));
      const StringArguments arguments = {fit_.Function()->name, list, sheet};
      if (Ask(StringId::FitColumns, arguments, StringId::Continue) == Answer::Cancel) return false;
    }

    host_.RunScript("worksheet -P 201 scatter;");
    const bool isCurve = fit_.data.VariablesPerSet() == 1 && fit_.data.DependentsPerSet() == 1;
    return isCurve ? Assign(datasets) : Show(Page::Fitting);
  }

  bool DatasetExistsInDocument(DatasetHandle dataset) const {
    const std::string name = NameOf(fit_, dataset);
    return !name.empty() && host_.SetTextVariable(0, name) &&
           AskByScript(fit_, "intTemp=0; doc -e D {if(%A==%C) intTemp=1;};") == 1;
  }

  // Whether every dependent dataset is still there, and plotted against the same x.
  bool FitDatasetsStillValid() {
    for (int i = 0; i < fit_.data.DependentCount(); ++i) {
      const DatasetHandle y = fit_.data.dependents[i].dataset;
      const Independent& x = fit_.data.MainVariableOf(i);
      if (!DatasetExistsInDocument(y)) return false;
      const auto plotted = host_.Send<DatasetHandle>(Request::GetPlottedX, y);
      if (plotted != (x.implicitX ? nullptr : x.dataset)) return false;
    }
    return true;
  }

  bool FromGraph() {
    if (!asks_) {
      const bool usable = fit_.session.active ||
                          (WindowKindOf(fit_, fit_.outputLayer.window) == WindowKind::Graph &&
                           HasDatasets() && (IsFitWindowActive(fit_) || FitDatasetsStillValid()));
      return usable || Show(Page::SelectFunction);
    }
    if (!HasDatasets()) return OfferActiveDataset();
    if (IsFitWindowActive(fit_)) return Show(Page::Fitting);
    if (FitDatasetsStillValid()) {
      EnsureFitGraphWindow(fit_, NewGraph::IfNeeded);
      return Show(Page::Fitting);
    }
    const Names plotted = LayerDatasets();
    if (plotted.empty()) return GoOnInFitGraph();
    if (fit_.session.active) return OfferNewSession(plotted);
    return ActiveOrOther(StringId::DatasetsDiffer, StringId::SessionActiveDataset,
                         StringId::SessionOtherDataset);
  }

  bool ActiveOrOther(StringId question, StringId activeButton, StringId otherButton) {
    const std::string active = ActiveDataset();
    const Answer answer = Ask(question, {active}, activeButton, otherButton);
    if (answer == Answer::First) return Assign({active});
    return answer == Answer::Cancel || Show(Page::Datasets);
  }

  bool OfferActiveDataset() {
    if (page_ == Page::Wizard) return false;
    if (fit_.data.DependentCount() > 1) return Show(Page::Datasets);
    const std::string active = ActiveDataset();
    if (active.empty()) return OfferDatasetPage(StringId::SpecifyDataset, StringId::NoFitDataset);
    if (page_ != Page::Datasets) {
      return ActiveOrOther(StringId::FitActiveOrOther, StringId::ActiveDataset,
                           StringId::OtherDataset);
    }
    return Ask(StringId::FitActive, {active}, StringId::ActiveDataset) == Answer::Cancel ||
           Assign({active});
  }

  Names LayerDatasets() const {
    Names names(CountLayerDatasets(fit_));
    for (int i = 0; std::string & name : names) {
      host_.RunScript(fmt::format("i={}", ++i));
      name = TextByScript("%A=%[%z,#i ];");
    }
    return names;
  }

  std::string DescribeXSource(Request source, DatasetHandle y) const {
    abi::ImplicitX implicit;
    if (const auto x = host_.Send<DatasetHandle>(source, y, &implicit)) return NameOf(fit_, x);
    return fmt::format("From {}, Step {}", coreutil::FormatNumber(implicit.start),
                       coreutil::FormatNumber(implicit.step));
  }

  static std::string Describe(std::size_t count, auto pointsOf) {
    Names items;
    for (std::size_t i = 0; i < std::min(count, kMaxDescribed); ++i) {
      const auto [x, y] = pointsOf(static_cast<int>(i));
      items.push_back(fmt::format("<{}(X), {}(Y)>", x, y));
    }
    return fmt::format("{}{}", fmt::join(items, ", "), count > kMaxDescribed ? ".." : "");
  }

  bool OfferNewSession(const Names& plotted) {
    const std::string present = Describe(fit_.data.dependents.size(), [&](int i) {
      const Independent& x = fit_.data.MainVariableOf(i);
      return std::pair(
          x.implicitX ? DescribeXSource(Request::GetX, x.dataset) : NameOf(fit_, x.dataset),
          NameOf(fit_, fit_.data.dependents[i].dataset));
    });
    const std::string offered = Describe(plotted.size(), [&](int i) {
      return std::pair(DescribeXSource(Request::GetPlottedX, host_.FindDataset(plotted[i])),
                       plotted[i]);
    });
    const Answer end =
        Ask(StringId::EndSessionForDatasets, {present, offered}, StringId::Yes, StringId::No);
    if (end != Answer::First) return end == Answer::Cancel || GoOnInFitGraph();

    const GraphLayer layer = GetActiveLayer(fit_);
    EndFitSession(fit_, kAllActions);
    ActivateGraphLayer(fit_, layer);
    if (plotted.size() == 1) return Assign(plotted);
    const std::string active = ActiveDataset();
    const Answer which =
        Ask(StringId::FitAllOrActive, {active}, StringId::FitAll, StringId::OnlyActive);
    return which == Answer::Cancel || Assign(which == Answer::First ? plotted : Names{active});
  }

  FitObject& fit_;
  const HostLink& host_;
  const bool asks_;
  Page& page_;
};

}  // namespace

bool SelectFitDatasets(FitObject& fit, Questions questions, Page& page) {
  return Selection(fit, questions, page).Run();
}

}  // namespace kavolt::fit
