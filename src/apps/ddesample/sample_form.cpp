#include "apps/ddesample/sample_form.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "platform/scoped_value.h"

namespace kavolt::ddesample {
namespace {

constexpr std::string_view kTopicSeparator = "|";
constexpr int kPassDataInterval = 100;
constexpr float kFirstX = -4;
constexpr float kStepX = 0.1F;
constexpr float kLastX = 3.9F;
constexpr int kDisplayDigits = 15;

namespace forms = platform::forms;
using forms::ControlKind;

// The form's places in dialog units of its font, from its 4080 x 4920 twips: at 96 dots an inch
// a twip is a fifteenth of a pixel, and a dialog unit of 8-point MS Sans Serif is 1.5 pixels
// across and 1.625 down.
constexpr std::uint32_t kShown = forms::style::kNoPrefix;  // what the application answers

// clang-format off
constexpr forms::ControlTemplate kControls[] = {
    {Label5, ControlKind::Custom, "1", 0, {5, 5, 11, 15}, kStepNumberClass},
    {Label6, ControlKind::Custom, "2", 0, {5, 25, 11, 15}, kStepNumberClass},
    {Label7, ControlKind::Custom, "3", 0, {5, 44, 11, 15}, kStepNumberClass},
    {Label8, ControlKind::Custom, "4", 0, {5, 89, 11, 15}, kStepNumberClass},
    {Label9, ControlKind::Custom, "5", 0, {5, 123, 11, 15}, kStepNumberClass},
    {Label3, ControlKind::Custom, "6", 0, {5, 158, 11, 15}, kStepNumberClass},
    {KavoltCommandLine, ControlKind::Edit, "", forms::style::kAutoHScroll, {21, 5, 155, 15}},
    {Command1, ControlKind::Button, "Load Kavolt", 0, {21, 25, 155, 15}},
    {GetDocName, ControlKind::Button, "Get Kavolt File Name", 0, {21, 44, 155, 15}},
    {KrgDocName, ControlKind::Label, "Kavolt document file name will go here", kShown,
     {21, 64, 155, 20}},
    {Command2, ControlKind::Button, "Pass Data", 0, {21, 89, 155, 15}},
    {Label1, ControlKind::Label, "X", 0, {21, 108, 11, 10}},
    {Xdata, ControlKind::Label, "", kShown, {37, 108, 65, 10}},
    {Label2, ControlKind::Label, "Y", 0, {112, 108, 11, 10}},
    {YData, ControlKind::Label, "", kShown, {128, 108, 49, 10}},
    {Integrate, ControlKind::Button, "Integrate Area Under Curve", 0, {21, 123, 155, 15}},
    {AreaLabel, ControlKind::Label, "Area under curve will go here", kShown, {21, 143, 155, 10}},
    {Command4, ControlKind::Button, "Shut Down Kavolt via DDE", 0, {21, 158, 155, 15}},
    {ScrivelCommand, ControlKind::Label,
     "Scrivel commands sent via DDE appear here as they are sent", kShown, {21, 177, 155, 20}},
    {Shutdown, ControlKind::Edit, "", forms::style::kHidden, {128, 20, 27, 12}},
    {PokeLabel, ControlKind::Edit, "", forms::style::kHidden, {91, 20, 27, 12}},
};
// clang-format on

constexpr forms::DialogTemplate kTemplate{kCaption, {181, 202}, {"MS Sans Serif", 8}, kControls};

}  // namespace

const forms::DialogTemplate& SampleTemplate() { return kTemplate; }

std::string StepName(std::string_view number) { return fmt::format("Step {}", number); }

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

SampleForm::SampleForm(ControlLink::Pump pump, ControlLink::Report report,
                       std::function<void(int)> setTimer)
    : setTimer_(std::move(setTimer)),
      docLink_(pump, report),
      pokeLink_(pump, report),
      areaLink_(pump, report),
      shutdownLink_(pump, report) {}

void SampleForm::OnInit() {
  form().SetName(KavoltCommandLine, kCommandLineName);
  form().SetText(KavoltCommandLine, link::CommandLineFor(link::ProgramBeside("kavolt"), ""));
}

// The form serves its window while a line is on its way, and a press, a tick or the close box
// then would take the link from under that line: until it is answered the form takes none.
void SampleForm::OnCommand(int id, forms::Notification notification) {
  if (waiting_ || notification != forms::Notification::Clicked) return;
  const platform::ScopedValue waiting(waiting_, true);
  switch (id) {
    case forms::kCancel:
      return host().Close(forms::kCancel);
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
  form().SetText(ScrivelCommand, line);
  return link.Execute(std::string(line));
}

std::string SampleForm::Topic(std::string_view topic) const {
  return service_ + std::string(kTopicSeparator) + std::string(topic);
}

// Step 2: the whole line, however long. The started program is left to run; it is the user's now.
// The steps then talk to it, and not to an instance that another client may use.
void SampleForm::StartProgram() {
  const link::StartedProgram started =
      link::StartServingProgram(link::SplitCommandLine(form().Text(KavoltCommandLine)));
  started_ = started.pid;
  if (started.pid > 0) service_ = started.service;
}

// Step 3.
void SampleForm::ShowDocumentName() {
  docLink_.SetTopic(Topic(link::kTopicVariable));
  docLink_.SetItem("%B");
  if (!docLink_.Open()) return;
  Send(docLink_, "%B=%G.KPJ is open using Kavolt in %Y");
  if (auto text = docLink_.Request()) form().SetText(KrgDocName, *text);
  docLink_.Close();
}

// Step 4: the timer pokes one point of the curve each tick.
void SampleForm::PassData() {
  form().SetText(Command2, "Busy");
  pokeLink_.SetTopic(Topic(link::kTopicScript));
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
  form().SetText(Xdata, FormatByPattern((4 + x_) * 10, "   ##0.0"));
  form().SetText(YData, FormatByPattern(y_, "    ##0.00"));
  form().SetText(PokeLabel, form().Text(Xdata) + "\t" + form().Text(YData) + "\r\n");
  pokeLink_.Poke(form().Text(PokeLabel));
  if (x_ > kLastX) {
    setTimer_(0);
    form().SetText(Command2, "Pass Data");
    pokeLink_.Close();
  }
}

// Step 5.
void SampleForm::IntegrateArea() {
  areaLink_.SetTopic(Topic(link::kTopicVariable));
  areaLink_.SetItem("Integ.Area");
  if (!areaLink_.Open()) return;
  Send(areaLink_, "win -o DDEPLOT {integ %C}");
  if (auto text = areaLink_.Request()) form().SetText(AreaLabel, DisplayNumber(*text));
  areaLink_.Close();
}

// Step 6: the application saves nothing more and ends itself by its own timer.
void SampleForm::ShutDown() {
  shutdownLink_.SetTopic(Topic(link::kTopicVariable));
  shutdownLink_.SetItem("system.version");
  if (!shutdownLink_.Open()) return;
  Send(shutdownLink_, "doc -s;def TimerProc {exit};timer 5;");
  shutdownLink_.Close();
}

}  // namespace kavolt::ddesample
