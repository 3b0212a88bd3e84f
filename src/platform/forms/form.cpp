#include "platform/forms/form.h"

#include <algorithm>

namespace kavolt::platform::forms {
namespace {

const ControlState kDefault;

bool InRange(int index, const std::vector<std::string>& items) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

}  // namespace

const ControlState& Form::State(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? kDefault : found->second;
}

int Form::Selection(int id) const {
  const auto& selection = Selections(id);
  return selection.empty() ? -1 : selection.front();
}

std::string_view Form::SelectedItem(int id) const {
  const int index = Selection(id);
  return InRange(index, Items(id)) ? std::string_view(Items(id)[index]) : std::string_view();
}

template <class T>
void Form::Assign(int id, T ControlState::*field, T value, Field what) {
  auto& state = controls_[id];
  if (state.*field == value) return;
  state.*field = std::move(value);
  Notify(id, what);
}

void Form::Notify(int id, Field field) const {
  if (observer_) observer_(id, field);
}

void Form::SetText(int id, std::string_view text) {
  Assign(id, &ControlState::text, std::string(text), Field::Text);
}

void Form::SetName(int id, std::string_view name) {
  Assign(id, &ControlState::name, std::string(name), Field::Name);
}

void Form::Enable(int id, bool enabled) {
  Assign(id, &ControlState::enabled, enabled, Field::Enabled);
}
void Form::Show(int id, bool visible) {
  Assign(id, &ControlState::visible, visible, Field::Visible);
}

void Form::SetReadOnly(int id, bool readOnly) {
  Assign(id, &ControlState::readOnly, readOnly, Field::ReadOnly);
}

void Form::SetChecked(int id, Check checked) {
  Assign(id, &ControlState::checked, checked, Field::Checked);
}

void Form::SetItems(int id, std::vector<std::string> items) {
  auto selection = Selections(id);
  std::erase_if(selection, [&](int index) { return !InRange(index, items); });
  // The selection goes first, so that a view shows no item that is gone.
  SetSelections(id, std::move(selection));
  Assign(id, &ControlState::items, std::move(items), Field::Items);
}

void Form::AddItem(int id, std::string_view item) {
  auto items = Items(id);
  items.emplace_back(item);
  Assign(id, &ControlState::items, std::move(items), Field::Items);
}

void Form::Select(int id, int index) {
  if (index < 0) return SetSelections(id, {});
  if (InRange(index, Items(id))) SetSelections(id, {index});
}

void Form::SetSelections(int id, std::vector<int> indexes) {
  const auto& items = Items(id);
  std::erase_if(indexes, [&](int index) { return !InRange(index, items); });
  Assign(id, &ControlState::selection, std::move(indexes), Field::Selection);
}

void Form::SetLimit(int id, int limit) {
  Assign(id, &ControlState::limit, std::max(limit, 0), Field::Limit);
}

void Form::SetScroll(int id, int range, int position) {
  range = std::max(range, 0);
  Assign(id, &ControlState::range, range, Field::Scroll);
  Assign(id, &ControlState::position, std::clamp(position, 0, range), Field::Scroll);
}

}  // namespace kavolt::platform::forms
