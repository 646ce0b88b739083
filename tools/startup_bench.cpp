// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Time to first paint of the main window against a bare Qt window with the same controls.
//
//   tovarin_startup_bench count                 the main window's controls, by kind
//   tovarin_startup_bench main [--loaded]       the main window (with a typical savefile loaded)
//   tovarin_startup_bench bare KIND=N... [total=N] [--hidden-pages]
//                                               standard Qt widgets of those kinds on nine tabs,
//                                               with plain labels up to `total` widgets in all
//   tovarin_startup_bench about                 the About dialog (plays danse.mid if it is here)
//
// Each run prints one line: "<mode> window=<ms> process=<ms>", where window counts from just
// before the window is built and process from the start of main(), both to the first paint
// event of the window or of anything in it. tools/startup_bench.sh runs the modes in turns.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cstdio>
#include <memory>

#include "dialogs/about_dialog.h"
#include "editor/main_window.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/font.h"

namespace {

QElapsedTimer processClock;
QElapsedTimer windowClock;
double builtAt = 0;  // ms from windowClock: the window is built, not yet shown

// Quits at the first paint of anything in `window`, after printing the times.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* window, QString mode) : window_(window), mode_(std::move(mode)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      done_ = true;
      std::printf("%s window=%.2f built=%.2f process=%.2f widgets=%lld\n", qPrintable(mode_),
                  windowClock.nsecsElapsed() / 1e6, builtAt, processClock.nsecsElapsed() / 1e6,
                  static_cast<long long>(window_->findChildren<QWidget*>().size()));
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
  }

 private:
  QWidget* window_;
  QString mode_;
  bool done_ = false;
};

// The kind of a named control, as the standard widget a bare window would use for it.
QString KindOf(const QWidget* w) {
  if (w->inherits("SpinEdit") || w->inherits("SpinButton") || w->inherits("QAbstractSpinBox"))
    return QStringLiteral("spin");
  if (w->inherits("QComboBox")) return QStringLiteral("combo");
  if (w->inherits("QCheckBox")) return QStringLiteral("check");
  if (w->inherits("QAbstractButton")) return QStringLiteral("button");
  if (w->inherits("QLabel")) return QStringLiteral("label");
  if (w->inherits("QPlainTextEdit") || w->inherits("QTextEdit")) return QStringLiteral("memo");
  if (w->inherits("PageControl") || w->inherits("QTabWidget")) return QStringLiteral("tabs");
  if (w->inherits("QMenuBar") || w->inherits("QStatusBar") || w->inherits("QMenu")) return {};
  return QStringLiteral("panel");
}

QMap<QString, int> CountControls(const QWidget& window) {
  QMap<QString, int> kinds;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->inherits("QMenuBar") || w->inherits("QStatusBar") || w->inherits("QMenu")) continue;
    if (w->parentWidget() && (w->parentWidget()->inherits("QMenuBar") || w->parentWidget()->inherits("QStatusBar")))
      continue;
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    // Parts of a compound control come with it.
    bool part = false;
    for (const QWidget* up = w->parentWidget(); up && up != &window && !part; up = up->parentWidget())
      part = up->inherits("SpinEdit") || up->inherits("SpinButton") || up->inherits("QComboBox") ||
             up->inherits("QAbstractSpinBox");
    if (part) continue;
    const QString kind = KindOf(w);
    if (!kind.isEmpty()) ++kinds[kind];
  }
  return kinds;
}

std::unique_ptr<QMainWindow> BuildBare(const QMap<QString, int>& kinds, bool hiddenPages) {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("Bare"));
  for (const char* title : {"&File", "&Info"}) {
    QMenu* menu = window->menuBar()->addMenu(QString::fromLatin1(title));
    for (int i = 0; i < 4; ++i) menu->addAction(QStringLiteral("Item %1").arg(i));
  }
  for (int i = 0; i < 3; ++i) window->statusBar()->addWidget(new QLabel(QStringLiteral("Panel %1").arg(i)));

  auto* central = new QWidget;
  window->setCentralWidget(central);
  auto* tabs = new QTabWidget(central);
  tabs->setGeometry(0, 30, 760, 500);
  constexpr int kPages = 9;
  std::array<QWidget*, kPages> pages{};
  for (int i = 0; i < kPages; ++i) {
    pages[static_cast<std::size_t>(i)] = new QWidget;
    tabs->addTab(pages[static_cast<std::size_t>(i)], QStringLiteral("Page %1").arg(i + 1));
  }
  int placed = 0;
  const int buttons = kinds.value(QStringLiteral("button"));
  for (int i = 0; i < buttons; ++i) {
    auto* b = new QToolButton(central);
    b->setGeometry(2 + 26 * i, 2, 25, 25);
  }
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (it.key() == QLatin1String("button") || it.key() == QLatin1String("tabs") ||
        it.key() == QLatin1String("total")) {
      continue;
    }
    for (int n = 0; n < it.value(); ++n, ++placed) {
      QWidget* page = pages[static_cast<std::size_t>(placed % kPages)];
      const int slot = placed / kPages;
      const QRect cell(8 + (slot % 5) * 148, 8 + (slot / 5) * 24, 140, 21);
      QWidget* w = nullptr;
      if (it.key() == QLatin1String("spin")) {
        w = new QSpinBox(page);
      } else if (it.key() == QLatin1String("combo")) {
        auto* combo = new QComboBox(page);
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        w = combo;
      } else if (it.key() == QLatin1String("check")) {
        w = new QCheckBox(QStringLiteral("Check"), page);
      } else if (it.key() == QLatin1String("label")) {
        w = new QLabel(QStringLiteral("Label"), page);
      } else if (it.key() == QLatin1String("memo")) {
        w = new QPlainTextEdit(page);
      } else {
        auto* frame = new QFrame(page);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = frame;
      }
      w->setGeometry(cell);
    }
  }
  // Plain labels make up the rest, up to the same number of widgets in all.
  const int total = kinds.value(QStringLiteral("total"));
  for (qsizetype have = window->findChildren<QWidget*>().size(); have < total; ++have, ++placed) {
    QWidget* page = pages[static_cast<std::size_t>(placed % kPages)];
    const int slot = placed / kPages;
    (new QLabel(QStringLiteral("Label"), page))->setGeometry(8 + (slot % 5) * 148, 8 + (slot / 5) * 24, 140, 21);
  }
  tabs->setVisible(!hiddenPages);
  window->resize(760, 560);
  return window;
}

int Run(QWidget& window, const QString& mode) {
  builtAt = windowClock.nsecsElapsed() / 1e6;
  FirstPaint watcher(&window, mode);
  qApp->installEventFilter(&watcher);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  processClock.start();
  QApplication app(argc, argv);
  QApplication::setFont(tovarin::ui::ProgramFont());
  QStringList args = QApplication::arguments().mid(1);
  const QString mode = args.value(0);
  args.removeFirst();

  EditorServices quiet;
  quiet.RunDialog = [](QDialog&) {};  // the greeting About dialog comes after the first paint

  if (mode == QLatin1String("count")) {
    TFormMain window(QStringList(), quiet);
    QMap<QString, int> kinds = CountControls(window);
    kinds[QStringLiteral("total")] = static_cast<int>(window.findChildren<QWidget*>().size());
    QStringList out;
    for (auto it = kinds.begin(); it != kinds.end(); ++it) out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    std::printf("%s\n", qPrintable(out.join(QLatin1Char(' '))));
    return 0;
  }
  if (mode == QLatin1String("main")) {
    const bool loaded = args.contains(QStringLiteral("--loaded"));
    std::unique_ptr<tovarin::test::TempFile> file;
    QStringList arguments;
    if (loaded) {
      file = std::make_unique<tovarin::test::TempFile>(tovarin::test::TypicalSavefile().Build());
      arguments << QString::fromStdString(file->Path());
    }
    windowClock.start();
    TFormMain window(arguments, quiet);
    return Run(window, loaded ? QStringLiteral("main-loaded") : QStringLiteral("main"));
  }
  if (mode == QLatin1String("bare")) {
    QMap<QString, int> kinds;
    for (const QString& arg : args) {
      const QStringList pair = arg.split(QLatin1Char('='));
      if (pair.size() == 2) kinds[pair[0]] = pair[1].toInt();
    }
    const bool hidden = args.contains(QStringLiteral("--hidden-pages"));
    windowClock.start();
    auto window = BuildBare(kinds, hidden);
    return Run(*window, hidden ? QStringLiteral("bare-hidden") : QStringLiteral("bare"));
  }
  if (mode == QLatin1String("about")) {
    windowClock.start();
    TFormAbout dialog;
    return Run(dialog, QStringLiteral("about"));
  }
  std::fprintf(stderr,
               "usage: tovarin_startup_bench count | main [--loaded] | bare KIND=N... [--hidden-pages] | about\n");
  return 2;
}
