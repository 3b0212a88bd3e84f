#include "apps/ddesample/sample_form.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "platform/scoped_value.h"

namespace kavolt::ddesample {
namespace {

constexpr std::string_view kVariableTopic = "Kavolt|Variable";
constexpr std::string_view kScriptTopic = "Kavolt|KRG";
constexpr int kPassDataInterval = 100;
constexpr float kFirstX = -4;
constexpr float kStepX = 0.1F;
constexpr float kLastX = 3.9F;
constexpr int kDisplayDigits = 15;

// clang-format off
constexpr ControlPlace kControls[] = {
    {Label5, "Label5", {120, 120, 255, 375}},
    {Label6, "Label6", {120, 600, 255, 375}},
    {Label7, "Label7", {120, 1080, 255, 375}},
    {Label8, "Label8", {120, 2160, 255, 375}},
    {Label9, "Label9", {120, 3000, 255, 375}},
    {Label3, "Label3", {120, 3840, 255, 375}},
    {KavoltCommandLine, "KavoltCommandLine", {480, 120, 3495, 375}},
    {Command1, "Command1", {480, 600, 3495, 375}},
    {GetDocName, "GetDocName", {480, 1080, 3495, 375}},
    {KrgDocName, "KrgDocName", {480, 1560, 3495, 495}},
    {Command2, "Command2", {480, 2160, 3495, 375}},
    {Label1, "Label1", {480, 2640, 255, 255}},
    {Xdata, "Xdata", {840, 2640, 1455, 255}},
    {Label2, "Label2", {2520, 2640, 255, 255}},
    {YData, "YData", {2880, 2640, 1095, 255}},
    {Integrate, "Integrate", {480, 3000, 3495, 375}},
    {AreaLabel, "AreaLabel", {480, 3480, 3495, 255}},
    {Command4, "Command4", {480, 3840, 3495, 375}},
    {ScrivelCommand, "ScrivelCommand", {480, 4320, 3495, 495}},
    {Shutdown, "Shutdown", {2880, 480, 615, 285}},
    {PokeLabel, "PokeLabel", {2040, 480, 615, 285}},
};

constexpr std::pair<Control, std::string_view> kTexts[] = {
    {Label5, "1"}, {Label6, "2"}, {Label7, "3"}, {Label8, "4"}, {Label9, "5"}, {Label3, "6"},
    {Command1, "Load Kavolt"},
    {GetDocName, "Get Kavolt File Name"},
    {KrgDocName, "Kavolt document file name will go here"},
    {Command2, "Pass Data"},
    {Label1, "X"},
    {Label2, "Y"},
    {Integrate, "Integrate Area Under Curve"},
    {AreaLabel, "Area under curve will go here"},
    {Command4, "Shut Down Kavolt via DDE"},
    {ScrivelCommand, "Scrivel commands sent via DDE appear here as they are sent"},
};
// clang-format on

}  // namespace

std::span<const ControlPlace> FormControls() { return kControls; }

std::string FormatByPattern(double value, std::string_view pattern) {
  const std::size_t blanks = pattern.find_first_not_of(' ');
  const std::size_t point = pattern.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  return std::string(blanks == std::string_view::npos ? 0 : blanks, ' ') +
         fmt::format("{:.{}f}", value, decimals);
}

std::string DisplayNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::string(text);
  return fmt::format("{:.{}g}", value, kDisplayDigits);
}

void ControlLink::Fail(std::string_view why) {
  if (report_) report_(why);
}

bool ControlLink::Open() {
  Close();
  const std::size_t bar = topic_.find('|');
  if (bar == std::string::npos) {
    Fail(fmt::format("\"{}\" names no service and topic", topic_));
    return false;
  }
  try {
    conversation_ = link::Conversation::Open(topic_.substr(0, bar), topic_.substr(bar + 1), pump_);
    if (!conversation_) Fail("No foreign application responded to a DDE initiate.");
  } catch (const link::LinkError& error) {
    Fail(error.what());
  }
  return IsOpen();
}

bool ControlLink::Check(const link::Reply& reply) {
  if (reply.Done()) return true;
  Fail(reply.words.empty() ? "Foreign application won't perform DDE method or operation."
                           : std::string_view(reply.words));
  return false;
}

bool ControlLink::Execute(std::string text) {
  if (!IsOpen()) return false;
  try {
    return Check(conversation_->Execute(std::move(text)));
  } catch (const link::LinkError& error) {
    conversation_.reset();
    Fail(error.what());
    return false;
  }
}

std::optional<std::string> ControlLink::Request() {
  if (!IsOpen()) return std::nullopt;
  try {
    const link::Reply reply = conversation_->Request(item_);
    if (Check(reply)) return reply.words;
  } catch (const link::LinkError& error) {
    conversation_.reset();
    Fail(error.what());
  }
  return std::nullopt;
}

bool ControlLink::Poke(std::string text) {
  if (!IsOpen()) return false;
  try {
    return Check(conversation_->PokeText(item_, std::move(text)));
  } catch (const link::LinkError& error) {
    conversation_.reset();
    Fail(error.what());
    return false;
  }
}

void ControlLink::Close() {
  if (conversation_) conversation_->Terminate();
  conversation_.reset();
}

SampleForm::SampleForm(platform::forms::Form& form, ControlLink::Pump pump,
                       ControlLink::Report report, std::function<void(int)> setTimer)
    : form_(form),
      setTimer_(std::move(setTimer)),
      docLink_(pump, report),
      pokeLink_(pump, report),
      areaLink_(pump, report),
      shutdownLink_(pump, report) {}

void SampleForm::OnInit() {
  for (const auto& [id, text] : kTexts) form_.SetText(id, text);
  form_.SetText(KavoltCommandLine, link::CommandLineFor(link::ProgramBeside("kavolt"), ""));
  form_.Show(Shutdown, false);
  form_.Show(PokeLabel, false);
}

// The form serves its window while a line is on its way, and a press or a tick then would take
// the link from under that line: until it is answered the form takes neither.
void SampleForm::OnClick(Control id) {
  if (waiting_) return;
  const platform::ScopedValue waiting(waiting_, true);
  switch (id) {
    case Command1:
      return StartProgram();
    case GetDocName:
      return ShowDocumentName();
    case Command2:
      return PassData();
    case Integrate:
      return IntegrateArea();
    case Command4:
      return ShutDown();
    default:
      return;
  }
}

bool SampleForm::Send(ControlLink& link, std::string_view line) {
  form_.SetText(ScrivelCommand, line);
  return link.Execute(std::string(line));
}

// Step 2. The started program is left to run; it is the user's now.
void SampleForm::StartProgram() {
  std::string line = form_.Text(KavoltCommandLine);
  if (line.size() > link::kCommandLineLimit) line.resize(link::kCommandLineLimit);
  started_ = link::StartProgram(link::SplitCommandLine(line));
}

// Step 3.
void SampleForm::ShowDocumentName() {
  docLink_.SetTopic(kVariableTopic);
  docLink_.SetItem("%B");
  if (!docLink_.Open()) return;
  Send(docLink_, "%B=%G.KPJ is open using Kavolt in %Y");
  if (auto text = docLink_.Request()) form_.SetText(KrgDocName, *text);
  docLink_.Close();
}

// Step 4: the timer pokes one point of the curve each tick.
void SampleForm::PassData() {
  form_.SetText(Command2, "Busy");
  pokeLink_.SetTopic(kScriptTopic);
  pokeLink_.SetItem("DDEData");
  pokeLink_.Open();
  Send(pokeLink_, "ClearWorkSheet DDEDATA");
  Send(pokeLink_, "win -O DDEPlot (x1=0;x2=80;y1=-1;y2=10)");
  x_ = kFirstX;
  setTimer_(kPassDataInterval);
}

void SampleForm::OnTimer() {
  if (waiting_) return;
  const platform::ScopedValue waiting(waiting_, true);
  x_ = x_ + kStepX;
  y_ = 20 * std::exp(-x_ * x_ / 2) / std::sqrt(2 * 3.14F);
  form_.SetText(Xdata, FormatByPattern((4 + x_) * 10, "   ##0.0"));
  form_.SetText(YData, FormatByPattern(y_, "    ##0.00"));
  form_.SetText(PokeLabel, form_.Text(Xdata) + "\t" + form_.Text(YData) + "\r\n");
  pokeLink_.Poke(form_.Text(PokeLabel));
  if (x_ > kLastX) {
    setTimer_(0);
    form_.SetText(Command2, "Pass Data");
    pokeLink_.Close();
  }
}

// Step 5.
void SampleForm::IntegrateArea() {
  areaLink_.SetTopic(kVariableTopic);
  areaLink_.SetItem("Integ.Area");
  if (!areaLink_.Open()) return;
  Send(areaLink_, "win -o DDEPLOT {integ %C}");
  if (auto text = areaLink_.Request()) form_.SetText(AreaLabel, DisplayNumber(*text));
  areaLink_.Close();
}

// Step 6: the application saves nothing more and ends itself by its own timer.
void SampleForm::ShutDown() {
  shutdownLink_.SetTopic(kVariableTopic);
  shutdownLink_.SetItem("system.version");
  if (!shutdownLink_.Open()) return;
  Send(shutdownLink_, "doc -s;def TimerProc {exit};timer 5;");
  shutdownLink_.Close();
}

}  // namespace kavolt::ddesample
