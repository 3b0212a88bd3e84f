#include "fit/pages/replicas_page.h"

#include <algorithm>

#include "fit/engine/run/function_binding.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr std::string_view kSharedMark = "\tShared";

constexpr Item kControls[] = {
    {kReplicaGroup, ControlKind::GroupBox, "Replicas", 0, {6, 4, 238, 60}},
    {kReplicaCountLabel, ControlKind::Label, "Number of Replica", 0, {12, 18, 70, 9}},
    {kReplicaCount, ControlKind::DropList, "", 0, {86, 16, 40, 100}},
    {kReplicateFromLabel, ControlKind::Label, "Replicate From", 0, {12, 34, 70, 9}},
    {kReplicateFrom, ControlKind::Label, "", 0, {86, 34, 30, 9}},
    {kReplicaSizeLabel, ControlKind::Label, "Replica Size", 0, {130, 34, 60, 9}},
    {kReplicaSize, ControlKind::Label, "", 0, {194, 34, 30, 9}},
    {1501,
     ControlKind::Label,
     "Some peak functions, such as Gaussian and Lorentzian functions, can be used to fit "
     "multiple peaks. You can set the number of peaks (number of replicas+1) .",
     0,
     {12, 70, 232, 28}},
    {714, ControlKind::Label, "Parameter Sharing", 0, {6, 102, 100, 9}},
    {kReplicaSharing, ControlKind::ListBox, "", style::kVScroll, {6, 112, 238, 80}},
    {kPeaksDuringFitting,
     ControlKind::CheckBox,
     "Generate Peak Curves During Each Iteration",
     0,
     {6, 198, 200, 10}},
    {kPeaksWithBaseline, ControlKind::CheckBox, "Peaks with Baseline", 0, {6, 212, 200, 10}},
};
constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

}  // namespace

ReplicaBlock ReplicaBlockOf(const FitFuncDef& function) {
  const int declared = std::max<int>(function.nParaDef, 0);
  const int first = std::clamp<int>(function.dupOffset - 1, 0, declared);
  const int size = std::clamp<int>(function.dupUnit, 0, declared - first);
  return {first, function.dupOffset >= 1 ? size : 0};
}

const DialogTemplate& ReplicasTemplate() { return kTemplate; }

ReplicasPage::ReplicasPage(FitObject& fit, PageWindow& window) : fit_(fit), window_(window) {}

void ReplicasPage::OnInit() {
  const FitFuncDef* function = fit_.Function();
  if (function == nullptr) return;
  sharingAtOpen_ = fit_.parameters.sharedAcrossPeaks;
  working_ = function->nDup;
  form().SetText(kReplicateFrom, std::to_string(function->dupOffset));
  form().SetText(kReplicaSize, std::to_string(function->dupUnit));
  FillSharing();
  form().SetChecked(kPeaksDuringFitting,
                    function->controls[Keyword::PeaksDuringFitting].value == Keyword::Yes);
  form().SetChecked(kPeaksWithBaseline,
                    function->controls[Keyword::PeaksWithBaseline].value == Keyword::Yes);
  FillCountChoices();
  EnableControls();
  host().Focus(kReplicaCount);
}

void ReplicasPage::EnableControls() {
  const bool replicable = working_ >= 0;
  for (int id : {kReplicaGroup, kReplicaCountLabel, kReplicaCount, kReplicateFromLabel,
                 kReplicateFrom, kReplicaSizeLabel, kReplicaSize})
    form().Enable(id, replicable);
  if (replicable) form().Select(kReplicaCount, working_);
  form().Enable(kReplicaSharing, working_ > 0);
}

void ReplicasPage::FillSharing() {
  const FitFuncDef& function = *fit_.Function();
  const std::vector<std::string> names = function.ParameterNames();
  const ReplicaBlock block = ReplicaBlockOf(function);
  std::vector<std::string> entries;
  for (int p = block.first; p < block.first + block.size; ++p) {
    std::string entry = p < static_cast<int>(names.size()) ? names[p] : std::string();
    if (fit_.parameters.sharedAcrossPeaks[p]) entry += kSharedMark;
    entries.push_back(std::move(entry));
  }
  form().SetItems(kReplicaSharing, std::move(entries));
}

// The most replicas whose parameters, with the present sharing and groups, stay within bounds.
int ReplicasPage::LargestCount() const {
  const FitFuncDef& function = *fit_.Function();
  const ReplicaBlock block = ReplicaBlockOf(function);
  for (int n = kMaxReplicas; n > 0; --n) {
    const ParameterShape shape{.declared = std::max<int>(function.nParaDef, 0),
                               .blockStart = block.first,
                               .blockSize = block.size,
                               .copies = n,
                               .sets = std::max(fit_.data.SetCount(), 1)};
    if (fit_.parameters.TotalCountFor(shape) <= kMaxParameters) return n;
  }
  return 0;
}

void ReplicasPage::FillCountChoices() {
  const int largest = LargestCount();
  std::vector<std::string> choices;
  for (int n = 0; n <= largest; ++n) choices.push_back(std::to_string(n));
  form().SetItems(kReplicaCount, std::move(choices));
  if (working_ > largest) working_ = largest;
  if (working_ >= 0) form().Select(kReplicaCount, working_);
}

void ReplicasPage::OnCommand(int id, Notification notification) {
  if (id == kReplicaCount && notification == Notification::SelectionChanged) {
    working_ = form().Selection(kReplicaCount);
    EnableControls();
    window_.UpdateCommandStates();
    return;
  }
  if (id != kReplicaSharing || notification != Notification::DoubleClicked) return;
  const int k = form().Selection(kReplicaSharing);
  const ReplicaBlock block = ReplicaBlockOf(*fit_.Function());
  if (k < 0 || k >= block.size) return;
  fit_.parameters.sharedAcrossPeaks.flip(block.first + k);
  FillSharing();
  form().Select(kReplicaSharing, k);
  FillCountChoices();
}

bool ReplicasPage::ReadBack() {
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) return true;
  const auto store = [function](Keyword control, bool yes) {
    const Keyword value = yes ? Keyword::Yes : Keyword::No;
    if (function->controls[control].value == value) return;
    function->controls[control] = {value, false};
    function->isModified = true;
  };
  store(Keyword::PeaksDuringFitting, form().IsChecked(kPeaksDuringFitting));
  store(Keyword::PeaksWithBaseline, form().IsChecked(kPeaksWithBaseline));
  if (fit_.parameters.sharedAcrossPeaks != sharingAtOpen_) {
    BindFitFunction(fit_, Rebind::ChangedLayout);
    sharingAtOpen_ = fit_.parameters.sharedAcrossPeaks;
  }
  if (working_ >= 0 && working_ != function->nDup) SetDuplicateCount(fit_, working_);
  return true;
}

}  // namespace kavolt::fit
