#include "journeys/support/accessible.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>

namespace kavolt::journey {
namespace {

// A table or a long list shows its items as children by the thousand; a person finds a control
// by its window, not among the cells, so a search does not go into them.
constexpr int kMostChildrenSearched = 400;
// Deeper than any window's nesting of panes, pages and frames.
constexpr int kDeepest = 40;

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { atspi_init(); });
}

// The bus's text, freed as the bus asks.
std::string Taken(gchar* text) {
  std::string taken = text != nullptr ? text : "";
  g_free(text);
  return taken;
}

void Forget(GError*& error) {
  if (error != nullptr) g_error_free(error);
  error = nullptr;
}

}  // namespace

Accessible::Accessible(AtspiAccessible* object) : object_(object) {}

Accessible::Accessible(const Accessible& other) : object_(other.object_) {
  if (object_ != nullptr) g_object_ref(object_);
}

Accessible& Accessible::operator=(Accessible other) {
  std::swap(object_, other.object_);
  return *this;
}

Accessible::~Accessible() {
  if (object_ != nullptr) g_object_unref(object_);
}

std::string Accessible::Name() const {
  GError* error = nullptr;
  std::string name = Taken(atspi_accessible_get_name(object_, &error));
  Forget(error);
  return name;
}

std::string Accessible::Role() const {
  GError* error = nullptr;
  std::string role = Taken(atspi_accessible_get_role_name(object_, &error));
  Forget(error);
  return role;
}

std::string Accessible::Text() const {
  AtspiText* text = atspi_accessible_get_text_iface(object_);
  if (text == nullptr) return {};
  GError* error = nullptr;
  const gint length = atspi_text_get_character_count(text, &error);
  Forget(error);
  error = nullptr;
  std::string shown = length > 0 ? Taken(atspi_text_get_text(text, 0, length, &error)) : "";
  Forget(error);
  g_object_unref(text);
  return shown;
}

std::optional<Caret> Accessible::CaretPlace() const {
  AtspiText* text = atspi_accessible_get_text_iface(object_);
  if (text == nullptr) return std::nullopt;
  GError* error = nullptr;
  const gint length = atspi_text_get_character_count(text, &error);
  Forget(error);
  error = nullptr;
  const gint offset = atspi_text_get_caret_offset(text, &error);
  Forget(error);
  g_object_unref(text);
  return Caret{.offset = offset, .length = length};
}

std::optional<Box> Accessible::Place() const {
  AtspiComponent* component = atspi_accessible_get_component_iface(object_);
  if (component == nullptr) return std::nullopt;
  GError* error = nullptr;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
  g_object_unref(component);
  std::optional<Box> place;
  if (rect != nullptr && rect->width > 0 && rect->height > 0)
    place = Box{rect->x, rect->y, rect->width, rect->height};
  if (rect != nullptr) g_free(rect);
  Forget(error);
  return place;
}

bool Accessible::HasState(int state) const {
  AtspiStateSet* states = atspi_accessible_get_state_set(object_);
  if (states == nullptr) return false;
  const bool has = atspi_state_set_contains(states, static_cast<AtspiStateType>(state));
  g_object_unref(states);
  return has;
}

bool Accessible::Focused() const { return HasState(ATSPI_STATE_FOCUSED); }
bool Accessible::Focusable() const { return HasState(ATSPI_STATE_FOCUSABLE); }
bool Accessible::Enabled() const { return HasState(ATSPI_STATE_ENABLED); }
bool Accessible::Showing() const { return HasState(ATSPI_STATE_SHOWING); }
bool Accessible::Checked() const { return HasState(ATSPI_STATE_CHECKED); }

pid_t Accessible::ProcessId() const {
  GError* error = nullptr;
  const pid_t pid = static_cast<pid_t>(atspi_accessible_get_process_id(object_, &error));
  Forget(error);
  return pid;
}

std::vector<Accessible> Accessible::Children() const {
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(object_, &error);
  Forget(error);
  std::vector<Accessible> children;
  for (int index = 0; index < count; ++index) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object_, index, &error);
    Forget(error);
    if (child != nullptr) children.emplace_back(child);
  }
  return children;
}

std::optional<Accessible> Accessible::Parent() const {
  GError* error = nullptr;
  AtspiAccessible* parent = atspi_accessible_get_parent(object_, &error);
  Forget(error);
  if (parent == nullptr) return std::nullopt;
  return Accessible(parent);
}

bool Accessible::Matches(const Query& query) const {
  if (!query.role.empty() && Role() != query.role) return false;
  return query.name.empty() || Name() == query.name;
}

// Visits the objects below depth first, in the order a person reads them, until `visit` says to
// stop. A hidden window's controls are not a person's to find, nor what lies below them.
void Accessible::Walk(const std::function<bool(const Accessible&, int)>& visit) const {
  struct Level {
    Accessible object;
    int depth;
  };
  std::vector<Level> pending{{*this, 0}};
  while (!pending.empty()) {
    Level level = std::move(pending.back());
    pending.pop_back();
    if (level.depth > 0 && !level.object.Showing()) continue;
    if (level.depth > 0 && !visit(level.object, level.depth)) return;
    if (level.depth >= kDeepest) continue;
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(level.object.object_, &error);
    Forget(error);
    if (count > kMostChildrenSearched) continue;
    auto children = level.object.Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back({std::move(*child), level.depth + 1});
  }
}

std::optional<Accessible> Accessible::Find(const Query& query) const {
  std::optional<Accessible> found;
  Walk([&](const Accessible& object, int) {
    if (object.Matches(query)) found = object;
    return !found;
  });
  return found;
}

std::vector<Accessible> Accessible::FindAll(const Query& query) const {
  std::vector<Accessible> found;
  Walk([&](const Accessible& object, int) {
    if (object.Matches(query)) found.push_back(object);
    return true;
  });
  return found;
}

std::string Accessible::Outline() const {
  std::string outline;
  Walk([&](const Accessible& object, int depth) {
    outline += std::string(2 * depth, ' ') + object.Role() + " \"" + object.Name() + "\"\n";
    return true;
  });
  return outline;
}

std::vector<Accessible> Applications() {
  InitialiseOnce();
  return Accessible(atspi_get_desktop(0)).Children();
}

std::optional<Accessible> ApplicationOf(pid_t pid) {
  for (auto& application : Applications()) {
    if (application.ProcessId() == pid) return application;
  }
  return std::nullopt;
}

}  // namespace kavolt::journey

namespace kavolt::journey {
namespace {

void Hear(AtspiEvent* event, void* data) {
  auto& heard = *static_cast<std::vector<Announcements::Event>*>(data);
  GError* error = nullptr;
  const pid_t pid =
      event->source != nullptr ? atspi_accessible_get_process_id(event->source, &error) : 0;
  Forget(error);
  std::string source =
      event->source != nullptr ? Taken(atspi_accessible_get_name(event->source, &error)) : "";
  Forget(error);
  std::string role =
      event->source != nullptr ? Taken(atspi_accessible_get_role_name(event->source, &error)) : "";
  Forget(error);
  std::string what = std::to_string(event->detail1);
  std::string text;
  if (G_VALUE_HOLDS_STRING(&event->any_data) && g_value_get_string(&event->any_data) != nullptr) {
    text = g_value_get_string(&event->any_data);
    what += ":" + text;
  }
  heard.push_back({pid, std::move(source), std::move(role), std::move(what), std::move(text)});
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

}  // namespace

Announcements::Announcements(const std::string& kind) : kind_(kind) {
  InitialiseOnce();
  listener_ = atspi_event_listener_new(Hear, &heard_, nullptr);
  GError* error = nullptr;
  atspi_event_listener_register(listener_, kind_.c_str(), &error);
  Forget(error);
}

Announcements::~Announcements() {
  GError* error = nullptr;
  atspi_event_listener_deregister(listener_, kind_.c_str(), &error);
  Forget(error);
  g_object_unref(listener_);
}

std::vector<std::string> Announcements::Heard(pid_t pid) {
  // The bus delivers its events as the journey's own main loop turns.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::vector<std::string> heard;
  for (const Event& event : heard_) {
    if (event.pid == pid) heard.push_back(event.what);
  }
  return heard;
}

int Announcements::CountFrom(pid_t pid, const std::string& role) {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return static_cast<int>(std::ranges::count_if(
      heard_, [&](const Event& event) { return event.pid == pid && event.role == role; }));
}

std::vector<std::string> Announcements::TextsFrom(const std::string& name) {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::vector<std::string> texts;
  for (const Event& event : heard_) {
    if (event.source == name) texts.push_back(event.text);
  }
  return texts;
}

}  // namespace kavolt::journey
