// The About dialog: blinking title, verses, swappable icons and looping music.
#pragma once

#include <QDialog>

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAbout(QWidget* parent = nullptr);
};
