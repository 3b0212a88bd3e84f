// The access keys of a window's menus as a person meets them: within one menu, or along the
// menu bar, no two items may share a letter, or the key reaches only one of them.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace kavolt::test {

// The letter after the single '&' of a menu text ("&&" is an ampersand); a null char for none.
inline QChar AccessKeyOf(const QString& text) {
  for (qsizetype at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != u'&') continue;
    if (text[at + 1] != u'&') return text[at + 1].toLower();
    ++at;
  }
  return {};
}

struct AccessKeyReport {
  std::vector<std::string> repeated;  // "Edit: b in Matching &Bracket and Toggle &Bookmark"
  std::vector<std::string> missing;   // "View: Watch"
};

namespace access_keys_detail {

inline void Walk(const QString& where, const QList<QAction*>& actions, AccessKeyReport& report) {
  std::map<QChar, QString> seen;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    const QChar key = AccessKeyOf(text);
    if (key.isNull()) {
      report.missing.push_back((where + ": " + text).toStdString());
    } else if (auto [first, added] = seen.try_emplace(key, text); !added) {
      report.repeated.push_back(
          (where + ": " + key + " in " + first->second + " and " + text).toStdString());
    }
    if (QMenu* menu = action->menu()) {
      // A menu fills some items only as it opens, as a Window menu lists the windows.
      emit menu->aboutToShow();
      Walk(where + " > " + QString(text).remove(u'&'), menu->actions(), report);
      emit menu->aboutToHide();
    }
  }
}

}  // namespace access_keys_detail

// Every menu of the bar, its pop-ups within pop-ups included.
inline AccessKeyReport AccessKeysOf(const QMenuBar& bar) {
  AccessKeyReport report;
  access_keys_detail::Walk("menu bar", bar.actions(), report);
  return report;
}

}  // namespace kavolt::test
