// The "Kavolt DDE" form: six steps that drive a running application through links that its
// controls hold, apart from its window.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "platform/link/client.h"

namespace kavolt::ddesample {

namespace link = platform::link;

// The form's controls, by name. Numbers of our own: the form names its controls only.
enum Control : int {
  Label5 = 101,
  Label6,
  Label7,
  Label8,
  Label9,
  Label3,
  KavoltCommandLine,
  Command1,
  GetDocName,
  KrgDocName,
  Command2,
  Label1,
  Xdata,
  Label2,
  YData,
  Integrate,
  AreaLabel,
  Command4,
  ScrivelCommand,
  Shutdown,
  PokeLabel,
};

inline constexpr std::string_view kCaption = "Kavolt DDE";
// What a screen reader calls the command line of step 1, which only its step number heads.
inline constexpr std::string_view kCommandLineName = "Kavolt command line";

// The step numbers' labels: red, bold and larger than the form's text, drawn by the window.
inline constexpr std::string_view kStepNumberClass = "StepNumber";
inline constexpr int kStepNumberPoints = 12;

const platform::forms::DialogTemplate& SampleTemplate();

// What a step's number tells a screen reader: "Step 2" for the number 2.
std::string StepName(std::string_view number);

// "   ##0.0" and "    ##0.00": the blanks as they stand, then the number with at least one
// digit before the point and as many after it as the pattern has.
std::string FormatByPattern(double value, std::string_view pattern);

// A number that the application answers, as the form shows a number: to 15 significant digits,
// so that the last binary digits of a sum do not show. A text that is no number stays as it is.
std::string DisplayNumber(std::string_view text);

// A link that one control holds to a service and topic, in manual mode.
class ControlLink {
 public:
  using Pump = link::Conversation::Pump;
  using Report = std::function<void(std::string_view)>;

  ControlLink(Pump pump, Report report) : pump_(std::move(pump)), report_(std::move(report)) {}

  // "Kavolt|Variable": a service, a bar and a topic.
  void SetTopic(std::string_view serviceAndTopic) { topic_ = serviceAndTopic; }
  void SetItem(std::string_view item) { item_ = item; }
  bool Open();
  bool Execute(std::string text);
  std::optional<std::string> Request();
  bool Poke(std::string text);
  void Close();
  bool IsOpen() const { return conversation_.has_value(); }

 private:
  bool Check(const link::Reply& reply);
  void Fail(std::string_view why);

  Pump pump_;
  Report report_;
  std::string topic_;
  std::string item_;
  std::optional<link::Conversation> conversation_;
};

class SampleForm : public platform::forms::Presenter {
 public:
  // `setTimer` switches the form's timer on with the interval in ms, or off with 0.
  SampleForm(ControlLink::Pump pump, ControlLink::Report report, std::function<void(int)> setTimer);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  void OnTimer();

  // The program that step 2 started last, or 0.
  pid_t Started() const { return started_; }

 private:
  void StartProgram();
  void ShowDocumentName();
  void PassData();
  void IntegrateArea();
  void ShutDown();
  // Shows the line in ScrivelCommand, then executes it on the link.
  bool Send(ControlLink& link, std::string_view line);
  // "Kavolt|Variable", or the same topic of the instance that step 2 started.
  std::string Topic(std::string_view topic) const;

  std::function<void(int)> setTimer_;
  ControlLink docLink_, pokeLink_, areaLink_, shutdownLink_;
  pid_t started_ = 0;
  std::string service_{link::kService};
  bool waiting_ = false;  // a step's line is on its way
  float x_ = 0;
  float y_ = 0;
};

}  // namespace kavolt::ddesample
