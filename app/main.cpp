// Tovarin-32: the character editor for Ulvane 0.9.9 savefiles.
#include <QApplication>
#include <QIcon>

#include "editor/editor_font.h"
#include "editor/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tovarin-32"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tovarin-32"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tovarin32.svg")));
  QApplication::setFont(EditorFont());

  // The first argument is the savefile to open; further arguments are ignored.
  const QStringList arguments = QApplication::arguments().mid(1, 1);
  TFormMain window(arguments);
  window.show();
  window.activateWindow();  // also where no window manager hands out the focus
  return QApplication::exec();
}
