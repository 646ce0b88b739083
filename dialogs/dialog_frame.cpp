#include "dialogs/dialog_frame.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tovarin::dialogs {

namespace {

constexpr int kFontPixels = 11;

// Puts the dialog in the middle of its screen each time it is shown.
class ScreenCentring : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen() : QGuiApplication::primaryScreen();
      if (screen) {
        QRect frame(QPoint(), dialog->size());
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
      }
    }
    return false;
  }
};

}  // namespace

void SetUpDialogFrame(QDialog* dialog, const QSize& clientSize) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  dialog->setFixedSize(clientSize);
  dialog->setSizeGripEnabled(false);

  QFont font = dialog->font();
  font.setPixelSize(kFontPixels);
  dialog->setFont(font);
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  dialog->setPalette(palette);

  dialog->installEventFilter(new ScreenCentring(dialog));
}

QString WithoutAccelerators(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace tovarin::dialogs
