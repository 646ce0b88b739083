// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The About dialog: blinking title, verses, swappable icons and looping music.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "dialogs/media_player.h"

class QFrame;
class QLabel;
class QTimer;

namespace tovarin {
class MessageSink;
}

// What the dialog uses from outside; the tests replace them.
struct AboutServices {
  tovarin::MessageSink* Messages = nullptr;                            // null: the program's message box
  std::function<std::unique_ptr<tovarin::MidiPlayer>()> CreatePlayer;  // empty: FluidSynth
};

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  // The title's two colours.
  static const QColor kSilver;
  static const QColor kBlack;
  // The description as stored, with the doubled ampersand.
  static const QString kDescription;
  // Verse 1, 2 or 3: three lines separated by CR LF.
  static QString Verse(int number);
  // The title typeface, or the closest installed one, at `pixelSize`.
  static QFont TitleFont(int pixelSize, bool bold = false);

  explicit TFormAbout(QWidget* parent = nullptr, AboutServices services = {});
  ~TFormAbout() override;

  // Handlers.
  void FormCreate();
  void TimerLogoTimer();
  void MediaPlayerNotify(tovarin::PlayOutcome outcome);
  void TimerWaitMIDITimer();
  // `buttons` are the mouse buttons held at the press (the pressed one included).
  void LabelDharmaWheelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
                                 bool doubleClick);
  void ImageGenma1DblClick();
  void ImageGenmaHuman1DblClick();
  void ImageGenma2DblClick();
  void ImageGenmaHuman2DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTitle();
  void BuildBody();
  void ShowVerse(int number);
  void PlayMusic();

  AboutServices services_;
  QFrame* panelTitle_ = nullptr;
  QLabel* labelTovarin_ = nullptr;
  QLabel* label32_ = nullptr;
  QLabel* labelVersion_ = nullptr;
  QLabel* labelBeta_ = nullptr;
  QLabel* labelDharmaWheel_ = nullptr;
  QLabel* imageGenma1_ = nullptr;
  QLabel* imageGenmaHuman1_ = nullptr;
  QLabel* imageGenma2_ = nullptr;
  QLabel* imageGenmaHuman2_ = nullptr;
  QTimer* timerLogo_ = nullptr;
  QTimer* timerWaitMIDI_ = nullptr;
  std::unique_ptr<tovarin::MidiPlayer> player_;
};
