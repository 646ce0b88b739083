// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A stand-in screen reader for the widget tests: while it lives, Qt's accessibility layer is
// active (as when Orca listens through AT-SPI) and every accessibility event is recorded with the
// name and value of what it is about.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <vector>

namespace tovarin::test {

class ScreenReader {
 public:
  struct Heard {
    QAccessible::Event Event;
    QString Name;
    QString Value;
  };

  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  const std::vector<Heard>& Events() const { return heard_; }
  void Clear() { heard_.clear(); }
  // Whether an event of that kind about something of that name was heard.
  bool HeardOf(QAccessible::Event event, const QString& name) const;
  // What was heard, one line per event, for failure messages.
  QString Transcript() const;

 private:
  static void Record(QAccessibleEvent* event);
  std::vector<Heard> heard_;
};

}  // namespace tovarin::test
