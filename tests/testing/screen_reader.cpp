// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/screen_reader.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace tovarin::test {
namespace {

// The update handler is a plain static function, so Record finds its recorder through this
// pointer; events go to the most recently constructed ScreenReader.
ScreenReader* listening = nullptr;

QPlatformAccessibility* Platform() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  // Null when there is no platform integration or it has no accessibility, in which case the
  // constructor and destructor skip activation.
  return integration ? integration->accessibility() : nullptr;
}

}  // namespace

ScreenReader::ScreenReader() {
  listening = this;
  // From here on every QAccessible update event reaches Record; activating the platform layer
  // makes Qt raise events as it does when an assistive tool listens.
  QAccessible::installUpdateHandler(&ScreenReader::Record);
  if (QPlatformAccessibility* platform = Platform()) platform->setActive(true);
}

ScreenReader::~ScreenReader() {
  // Undoes the constructor in reverse order, so no event arrives after `listening` is cleared.
  if (QPlatformAccessibility* platform = Platform()) platform->setActive(false);
  QAccessible::installUpdateHandler(nullptr);
  listening = nullptr;
}

void ScreenReader::Record(QAccessibleEvent* event) {
  // Drops events that arrive while no recorder is set.
  if (!listening) return;
  Heard heard{event->type(), {}, {}};
  // Events without an interface are still recorded, with an empty name and value.
  if (QAccessibleInterface* target = event->accessibleInterface()) {
    heard.Name = target->text(QAccessible::Name);
    heard.Value = target->text(QAccessible::Value);
  }
  listening->heard_.push_back(heard);
}

bool ScreenReader::HeardOf(QAccessible::Event event, const QString& name) const {
  for (const Heard& heard : heard_) {
    if (heard.Event == event && heard.Name == name) return true;
  }
  return false;
}

QString ScreenReader::Transcript() const {
  QStringList lines;
  for (const Heard& heard : heard_) {
    // The event type is printed in hexadecimal: type 32780 prints as 0x800c, followed by the
    // quoted name and value.
    lines << QStringLiteral("0x%1 \"%2\" = \"%3\"")
                 .arg(static_cast<int>(heard.Event), 0, 16)
                 .arg(heard.Name, heard.Value);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tovarin::test
