// The state of a dialog's controls, kept apart from any window so that what a dialog decides can
// be tested without a display.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform::forms {

enum class Check { Unchecked = 0, Checked = 1, Indeterminate = 2 };

// One control. `items` are the entries of a list or combo box; `selection` the indexes of the
// selected ones (at most one unless the control allows several). `limit` bounds what the user
// may type (0: no bound); a longer text set by the program is kept whole. A scroll bar stands at
// `position` in 0..`range`. `name` is what a screen reader calls the control where its text or
// its id does not say what it is, such as one box of a grid row; empty leaves the default name.
struct ControlState {
  std::string text;
  std::string name;
  bool enabled = true;
  bool visible = true;
  bool readOnly = false;
  Check checked = Check::Unchecked;
  std::vector<std::string> items;
  std::vector<int> selection;
  int limit = 0;
  int range = 0;
  int position = 0;
};

// What changed, for those who keep a view of the form in step.
enum class Field {
  Text,
  Name,
  Enabled,
  Visible,
  ReadOnly,
  Checked,
  Items,
  Selection,
  Limit,
  Scroll
};

// The controls of one dialog or page by id. A control that was never set reads as the default
// state. Every setter notifies the observer, and only when the value actually changes, so a view
// that writes back what it shows does not loop.
class Form {
 public:
  using Observer = std::function<void(int id, Field field)>;

  const ControlState& State(int id) const;
  bool Has(int id) const { return controls_.contains(id); }

  const std::string& Text(int id) const { return State(id).text; }
  const std::string& Name(int id) const { return State(id).name; }
  bool Enabled(int id) const { return State(id).enabled; }
  bool Visible(int id) const { return State(id).visible; }
  bool ReadOnly(int id) const { return State(id).readOnly; }
  Check Checked(int id) const { return State(id).checked; }
  bool IsChecked(int id) const { return State(id).checked == Check::Checked; }
  const std::vector<std::string>& Items(int id) const { return State(id).items; }
  const std::vector<int>& Selections(int id) const { return State(id).selection; }
  // The first selected index, or -1.
  int Selection(int id) const;
  // The text of the selected item, or empty.
  std::string_view SelectedItem(int id) const;
  int Limit(int id) const { return State(id).limit; }
  int ScrollRange(int id) const { return State(id).range; }
  int ScrollPosition(int id) const { return State(id).position; }

  void SetText(int id, std::string_view text);
  void SetName(int id, std::string_view name);
  void Enable(int id, bool enabled = true);
  void Show(int id, bool visible = true);
  void SetReadOnly(int id, bool readOnly = true);
  void SetChecked(int id, Check checked);
  void SetChecked(int id, bool checked) {
    SetChecked(id, checked ? Check::Checked : Check::Unchecked);
  }
  // Drops a selection that no longer has its item.
  void SetItems(int id, std::vector<std::string> items);
  void AddItem(int id, std::string_view item);
  // -1 clears the selection; an index outside the items is ignored.
  void Select(int id, int index);
  void SetSelections(int id, std::vector<int> indexes);
  void SetLimit(int id, int limit);
  // The position is kept within 0..range, and a range below 0 is 0.
  void SetScroll(int id, int range, int position);

  // One observer; a new one replaces the old. An empty function removes it.
  void Watch(Observer observer) { observer_ = std::move(observer); }

  // Told once when the form goes, so that a view which outlives it lets go of it.
  void OnRelease(std::function<void()> release) { release_ = std::move(release); }
  ~Form() {
    if (release_) release_();
  }
  Form() = default;
  Form(const Form& other) : controls_(other.controls_) {}
  Form& operator=(const Form& other) {
    controls_ = other.controls_;
    return *this;
  }

 private:
  template <class T>
  void Assign(int id, T ControlState::*field, T value, Field what);
  void Notify(int id, Field field) const;

  std::map<int, ControlState> controls_;
  Observer observer_;
  std::function<void()> release_;
};

}  // namespace kavolt::platform::forms
