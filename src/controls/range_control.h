// An integer sub-range (from, to) of a fixed interval, each end typed or automatic, and the dialog
// that shows it.
#pragma once

#include <cstdint>

#include "controls/runtime_class.h"

namespace kavolt::controls {

class ParentWindow;

// The controls a range control drives.
class PROPCTRLS_API RangeControlWindows {
 public:
  enum End { kFrom = 0, kTo = 1 };
  virtual ~RangeControlWindows() = default;
  virtual void SetSpin(End end, int low, int high, int position) = 0;
  virtual void EnableEdit(End end, bool enabled) = 0;
};

class PROPCTRLS_API KRangeControl : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr int kChildTemplate = 1002;

  KRangeControl() = default;

  void Attach(RangeControlWindows* windows) { windows_ = windows; }
  void Init(int min, int max, int from, int to, int fromAuto, int toAuto);
  void Get(int& from, int& to, int& fromAuto, int& toAuto) const;

  virtual int GetResourceID() const { return kChildTemplate; }
  virtual void UpdateControl();

  // Each answers 0 when the values changed and the shown ones must be refreshed.
  int OnFromAutoChk();
  int OnToAutoChk();
  int OnFromKillFocus();
  int OnToKillFocus();

  // What the dialog's data exchange reads and writes.
  int min = -1;
  int max = -1;
  int from = -1;
  int to = -1;
  int fromAuto = 0;
  int toAuto = 0;

 private:
  RangeControlWindows* windows_ = nullptr;
};

class PROPCTRLS_API KRangeEditor : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr int kTemplate = 1009;

  // 1 when confirmed, with the four values taken from the dialog; else 0 and they stay.
  int DoDialog(int min, int max, int& from, int& to, int& fromAuto, int& toAuto,
               ParentWindow* parent = nullptr);

  KRangeControl& Control() { return control_; }

 private:
  KRangeControl control_;
};

}  // namespace kavolt::controls
