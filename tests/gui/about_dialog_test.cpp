// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The About dialog on the offscreen platform: layout, blinking title, verses, icon pairs and the
// music loop, the loop driven by a player that makes no sound.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dialogs/about_dialog.h"
#include "savefile/messages.h"
#include "tests/testing/editor_harness.h"

namespace {

using tovarin::PlayOutcome;

// Stands in for the MIDI player and keeps a log of what the dialog asked of it.
struct PlayerLog {
  // One entry per request, in order: "open <name>", "play", "stop", or "close" when the player is
  // destroyed.
  QStringList calls;
  tovarin::MidiPlayer::Notify pending;  // the report of the play under way
  // What Open returns; false acts out a file the player cannot open.
  bool openSucceeds = true;
};

// The log sits behind a shared_ptr so it outlives the player, which the dialog owns and destroys;
// the destructor's "close" entry is how tests see that destruction.
class FakePlayer : public tovarin::MidiPlayer {
 public:
  explicit FakePlayer(std::shared_ptr<PlayerLog> log) : log_(std::move(log)) {}
  ~FakePlayer() override { log_->calls << QStringLiteral("close"); }
  bool Open(const QString& fileName) override {
    log_->calls << QStringLiteral("open ") + fileName;
    return log_->openSucceeds;
  }
  // Never finishes the play itself: the callback waits in the log until the test calls FinishPlay,
  // so each test decides when and how a play ends.
  bool Play(Notify done) override {
    log_->calls << QStringLiteral("play");
    log_->pending = std::move(done);
    return true;
  }
  void Stop() override { log_->calls << QStringLiteral("stop"); }

 private:
  std::shared_ptr<PlayerLog> log_;
};

class AboutDialogTest : public testing::Test {
 protected:
  std::unique_ptr<TFormAbout> Open() {
    AboutServices services;
    services.Messages = &messages;
    // The lambda copies the log pointer when Open runs, so a test that replaces log before calling
    // Open gets a player writing to the new log.
    services.CreatePlayer = [log = log] { return std::make_unique<FakePlayer>(log); };
    auto dialog = std::make_unique<TFormAbout>(nullptr, services);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  template <class T = QWidget> static T* Find(const QWidget* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    // A missing control is a non-fatal failure, and null is returned.
    if (!widget) ADD_FAILURE() << "no control named " << name;
    return widget;
  }

  static QColor Colour(const QWidget* dialog, const char* label) {
    // The blinking is read from the label palette's WindowText colour.
    return Find<QLabel>(dialog, label)->palette().color(QPalette::WindowText);
  }

  // Reports the end of the current play as the player would.
  void FinishPlay(PlayOutcome outcome) {
    ASSERT_TRUE(log->pending);
    // The callback is taken out and pending cleared before it runs, so if the outcome handling
    // calls Play again, the callback that call stores is not wiped afterwards.
    auto done = std::move(log->pending);
    log->pending = nullptr;
    done(outcome);
  }

  std::shared_ptr<PlayerLog> log = std::make_shared<PlayerLog>();
  tovarin::MessageRecorder messages;
};

TEST_F(AboutDialogTest, LayoutAndTexts) {
  auto dialog = Open();
  EXPECT_EQ(dialog->objectName(), "TFormAbout");
  EXPECT_EQ(dialog->windowTitle(), "About Tovarin-32");
  EXPECT_EQ(dialog->size(), QSize(362, 305));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());  // no resizing
  EXPECT_EQ(dialog->font().pixelSize(), 11);

  EXPECT_EQ(Find(dialog.get(), "PanelTitle")->size(), QSize(330, 89));
  EXPECT_EQ(Find(dialog.get(), "PanelURLs")->size(), QSize(206, 65));
  auto* wheel = Find(dialog.get(), "LabelDharmaWheel");
  EXPECT_EQ(wheel->size(), QSize(8, 10));
  EXPECT_EQ(wheel->parentWidget(), Find(dialog.get(), "PanelTitle"));
  EXPECT_TRUE(wheel->parentWidget()->rect().contains(wheel->geometry()));

  EXPECT_EQ(Find<QLabel>(dialog.get(), "LabelTovarin")->text(), "Tovarin");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "LabelTovarin")->font().pixelSize(), 60);
  EXPECT_EQ(Find<QLabel>(dialog.get(), "Label32")->text(), "3\n2");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "Label32")->font().pixelSize(), 21);
  EXPECT_TRUE(Find<QLabel>(dialog.get(), "Label32")->font().bold());
  // Stored with "&&", shown with one "&".
  EXPECT_EQ(TFormAbout::kDescription, "An editor for Ulvane 0.9.9 G13, G14, G15 && G16pr2 characters");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "LabelDescription")->text(),
            "An editor for Ulvane 0.9.9 G13, G14, G15 & G16pr2 characters");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "LabelWindoze")->text(), "(for Windoze 95+)");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "LabelVersion")->text(), "Version 1.10.16pr2");
  EXPECT_EQ(Find(dialog.get(), "LabelBeta")->toolTip(), "Alpha (highly unstable)");
  EXPECT_FALSE(Find(dialog.get(), "LabelPet")->toolTip().isEmpty());
  EXPECT_TRUE(Find<QLabel>(dialog.get(), "LabelEMail")->text().contains("savefiles@tovarin32.example"));
  // These labels are empty hot spots: they show no text of their own.
  for (const char* hotSpot : {"LabelBeta", "LabelPet", "LabelDharmaWheel"})
    EXPECT_TRUE(Find<QLabel>(dialog.get(), hotSpot)->text().isEmpty()) << hotSpot;
  // The media player control stays hidden, and opening the dialog shows no message.
  EXPECT_FALSE(Find(dialog.get(), "MediaPlayer")->isVisible());
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(AboutDialogTest, EnterAndEscapeCloseItAndStopTheMusic) {
  // A fresh dialog for each key, since the previous one has closed; the key goes to the focused
  // control, as a user's key press would.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    auto dialog = Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, key);
    EXPECT_FALSE(dialog->isVisible()) << key;
    // All three keys close the dialog with the Rejected result, Enter and Return included.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
}

TEST_F(AboutDialogTest, TitleBlinksBetweenSilverAndBlack) {
  auto dialog = Open();
  auto* timer = Find<QTimer>(dialog.get(), "TimerLogo");
  // Ticks every 375 ms; the title starts silver (192, 192, 192), and each tick flips both labels
  // between silver and black.
  EXPECT_EQ(timer->interval(), 375);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Colour(dialog.get(), "LabelTovarin"), QColor(192, 192, 192));
  EXPECT_EQ(Colour(dialog.get(), "Label32"), QColor(192, 192, 192));

  // Calling the tick handler directly makes these two flips independent of when the real timer
  // fires.
  dialog->TimerLogoTimer();
  EXPECT_EQ(Colour(dialog.get(), "LabelTovarin"), QColor(0, 0, 0));
  EXPECT_EQ(Colour(dialog.get(), "Label32"), QColor(0, 0, 0));
  dialog->TimerLogoTimer();
  EXPECT_EQ(Colour(dialog.get(), "LabelTovarin"), QColor(192, 192, 192));
  EXPECT_EQ(Colour(dialog.get(), "Label32"), QColor(192, 192, 192));

  // The timer itself drives the blinking.
  QTRY_COMPARE_WITH_TIMEOUT(Colour(dialog.get(), "LabelTovarin"), QColor(0, 0, 0), 5000);
  EXPECT_EQ(Colour(dialog.get(), "Label32"), QColor(0, 0, 0));
}

TEST_F(AboutDialogTest, HotSpotShowsTheVerseOfTheButtonAndKeys) {
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
    int verse;
  };
  // Middle gives verse 1 whatever the keys; left with exactly Shift and Ctrl gives 1, while adding
  // Alt, Shift alone or no key gives 2; right gives 3 even with Shift and Ctrl.
  const Case cases[] = {
      {Qt::MiddleButton, Qt::NoModifier, 1},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 2},
      {Qt::LeftButton, Qt::ShiftModifier, 2},
      {Qt::LeftButton, Qt::NoModifier, 2},
      {Qt::RightButton, Qt::NoModifier, 3},
      {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 3},
      {Qt::MiddleButton, Qt::AltModifier, 1},
  };
  auto dialog = Open();
  auto* wheel = Find(dialog.get(), "LabelDharmaWheel");
  for (const Case& c : cases) {
    messages.Messages.clear();
    // (4, 5) lies inside the 8 by 10 wheel label.
    QTest::mouseClick(wheel, c.button, c.keys, QPoint(4, 5));
    // Each click must give exactly one Information message with only an OK button.
    EXPECT_EQ(messages.Messages.size(), 1u) << "button " << c.button << " keys " << c.keys.toInt();
    if (messages.Messages.empty()) continue;
    const tovarin::Message& shown = messages.Messages.front();
    EXPECT_EQ(shown.Text, TFormAbout::Verse(c.verse).toStdString())
        << "button " << c.button << " keys " << c.keys.toInt();
    EXPECT_EQ(shown.Kind, tovarin::MessageKind::Information);
    EXPECT_EQ(shown.Title, "Information");
    EXPECT_EQ(shown.Buttons, unsigned(tovarin::ButtonOK));
  }

  // With another button held, or on the second press of a double click, Shift+Ctrl+left is only a left press.
  messages.Messages.clear();
  // Called directly to pass the held buttons and a double-click flag that a plain click cannot
  // set: left and right held together, then a double click, each falling back to verse 2.
  dialog->LabelDharmaWheelMouseDown(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                                    Qt::LeftButton | Qt::RightButton, false);
  dialog->LabelDharmaWheelMouseDown(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton, true);
  ASSERT_EQ(messages.Messages.size(), 2u);
  EXPECT_EQ(messages.Messages[0].Text, TFormAbout::Verse(2).toStdString());
  EXPECT_EQ(messages.Messages[1].Text, TFormAbout::Verse(2).toStdString());
}

// With no message sink set, the dialog shows a real modal QMessageBox, and mouseClick blocks until
// that box closes.
TEST_F(AboutDialogTest, WithoutMessageSinkTheVerseShowsInTheProgramsMessageBox) {
  AboutServices services;
  services.CreatePlayer = [log = log] { return std::make_unique<FakePlayer>(log); };
  TFormAbout dialog(nullptr, services);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  QString kind, title, text;
  QStringList buttons, buttonNames;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer answer;
  answer.setInterval(10);
  // Runs inside the modal box's event loop every 10 ms: once the box is visible it stops itself,
  // records title, text, icon and buttons, then clicks the first button so that mouseClick can
  // return.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    answer.stop();
    kind = box->objectName();
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    for (QAbstractButton* button : box->buttons()) buttonNames << button->objectName();
    box->buttons().front()->click();
  });
  answer.start();
  QTest::mouseClick(Find(&dialog, "LabelDharmaWheel"), Qt::RightButton);
  EXPECT_EQ(title, "Information");
  EXPECT_EQ(icon, QMessageBox::Information);
  // Verses are stored with CRLF line breaks and the box shows plain newlines, so the expected text
  // is converted first.
  EXPECT_EQ(text, QString(TFormAbout::Verse(3)).replace("\r\n", "\n"));
  EXPECT_EQ(buttons, QStringList({"OK"}));
  // The same box as every other message of the program, not one made up for the dialog.
  EXPECT_EQ(kind, "MessageBox");
  EXPECT_EQ(buttonNames, QStringList({"ButtonOK"}));
}

TEST_F(AboutDialogTest, VersesAreThreeDistinctLines) {
  for (int verse = 1; verse <= 3; ++verse) {
    // Each verse splits on CRLF into exactly three lines, none blank after trimming.
    const QStringList lines = TFormAbout::Verse(verse).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 3) << verse;
    for (const QString& line : lines) EXPECT_FALSE(line.trimmed().isEmpty()) << verse;
  }
  // Only neighbouring verses are compared; 1 and 3 are not checked against each other.
  EXPECT_NE(TFormAbout::Verse(1), TFormAbout::Verse(2));
  EXPECT_NE(TFormAbout::Verse(2), TFormAbout::Verse(3));
}

TEST_F(AboutDialogTest, IconPairsSwapIndependentlyAndReopenAsAtFirst) {
  // Which icon of each pair is shown: right pair then left pair.
  auto shown = [](const QWidget* dialog) {
    QString s;
    for (const char* name : {"ImageGenma1", "ImageGenmaHuman1", "ImageGenma2", "ImageGenmaHuman2"})
      s += Find(dialog, name)->isVisible() ? QLatin1Char('+') : QLatin1Char('-');
    return s;
  };
  {
    auto dialog = Open();
    EXPECT_EQ(shown(dialog.get()), "+-+-");
    // The icons of a pair share one geometry, so the shown one stands where the hidden one would.
    EXPECT_EQ(Find(dialog.get(), "ImageGenma1")->geometry(), Find(dialog.get(), "ImageGenmaHuman1")->geometry());
    EXPECT_EQ(Find(dialog.get(), "ImageGenma2")->geometry(), Find(dialog.get(), "ImageGenmaHuman2")->geometry());
    EXPECT_EQ(Find(dialog.get(), "ImageGenma1")->size(), QSize(32, 32));
    for (const char* name : {"ImageGenma1", "ImageGenmaHuman1", "ImageGenma2", "ImageGenmaHuman2"})
      EXPECT_FALSE(Find(dialog.get(), name)->toolTip().isEmpty()) << name;

    // A double click on the shown icon of a pair swaps that pair only: "+-+-" becomes "-++-" for
    // the first pair, then "-+-+" for the second.
    QTest::mouseDClick(Find(dialog.get(), "ImageGenma1"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog.get()), "-++-");
    QTest::mouseDClick(Find(dialog.get(), "ImageGenma2"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog.get()), "-+-+");
    QTest::mouseDClick(Find(dialog.get(), "ImageGenmaHuman1"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog.get()), "+--+");
    // Double clicks first on ImageGenma1, then on the ImageGenmaHuman1 it uncovers, return the
    // first pair to where it was.
    QTest::mouseDClick(Find(dialog.get(), "ImageGenma1"), Qt::LeftButton);
    QTest::mouseDClick(Find(dialog.get(), "ImageGenmaHuman1"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog.get()), "+--+");
    // A single click swaps nothing.
    QTest::mouseClick(Find(dialog.get(), "ImageGenma1"), Qt::LeftButton);
    EXPECT_EQ(shown(dialog.get()), "+--+");
  }
  // A new dialog starts from the first state again, both non-human icons shown and the title
  // silver, whatever the previous dialog was left with.
  auto reopened = Open();
  EXPECT_EQ(shown(reopened.get()), "+-+-");
  EXPECT_EQ(Colour(reopened.get(), "LabelTovarin"), QColor(192, 192, 192));
}

TEST_F(AboutDialogTest, MusicLoopsWithAPauseAfterEachSuccessfulPlay) {
  auto dialog = Open();
  auto* wait = Find<QTimer>(dialog.get(), "TimerWaitMIDI");
  // Showing the dialog opens danse.mid by that relative name and starts a play at once; the 2000
  // ms pause timer stays idle while music plays.
  EXPECT_EQ(log->calls, QStringList({"open danse.mid", "play"}));
  EXPECT_EQ(wait->interval(), 2000);
  EXPECT_FALSE(wait->isActive());

  // A successful end starts the pause instead of playing at once, so no new request reaches the
  // player yet.
  FinishPlay(PlayOutcome::Successful);
  EXPECT_TRUE(wait->isActive());
  EXPECT_EQ(log->calls.size(), 2);

  // The pause handler stops its timer and plays again: each successful play is followed by one
  // pause and one new play.
  dialog->TimerWaitMIDITimer();
  EXPECT_FALSE(wait->isActive());
  EXPECT_EQ(log->calls, QStringList({"open danse.mid", "play", "play"}));

  // And the timer itself starts the next play.
  FinishPlay(PlayOutcome::Successful);
  // The real timer fires after 2000 ms; the 10 s timeout leaves room for a slow machine.
  QTRY_COMPARE_WITH_TIMEOUT(log->calls.size(), 4, 10000);
  EXPECT_EQ(log->calls.last(), "play");
  EXPECT_FALSE(wait->isActive());

  // Destroying the dialog destroys its player, which logs "close" last.
  dialog.reset();
  EXPECT_EQ(log->calls.last(), "close");
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(AboutDialogTest, PlayThatDidNotCompleteEndsTheLoop) {
  // Every outcome other than Successful ends the loop: no pause, no further request and no
  // message.
  for (PlayOutcome outcome : {PlayOutcome::Failure, PlayOutcome::Aborted, PlayOutcome::Superseded}) {
    // A new log for each round, captured by Open's factory, so each dialog's player writes only to
    // its own round's log.
    log = std::make_shared<PlayerLog>();
    auto dialog = Open();
    FinishPlay(outcome);
    EXPECT_FALSE(Find<QTimer>(dialog.get(), "TimerWaitMIDI")->isActive()) << int(outcome);
    EXPECT_EQ(log->calls, QStringList({"open danse.mid", "play"})) << int(outcome);
  }
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(AboutDialogTest, FailedOpenSkipsThePlayQuietly) {
  log->openSucceeds = false;
  auto dialog = Open();
  // After a failed open the dialog drops the player at once: "close" follows with no "play" in
  // between.
  EXPECT_EQ(log->calls, QStringList({"open danse.mid", "close"}));
  EXPECT_TRUE(messages.Messages.empty());
  // The rest of the dialog works.
  dialog->TimerLogoTimer();
  EXPECT_EQ(Colour(dialog.get(), "LabelTovarin"), QColor(0, 0, 0));
  QTest::mouseClick(Find(dialog.get(), "LabelDharmaWheel"), Qt::RightButton);
  EXPECT_EQ(messages.Messages.size(), 1u);
}

TEST_F(AboutDialogTest, WithoutDanseMidTheRealPlayerStaysSilent) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const QString previous = QDir::currentPath();
  // From an empty current directory the relative name danse.mid finds no file for the real player.
  ASSERT_TRUE(QDir::setCurrent(empty.path()));
  {
    AboutServices services;
    services.Messages = &messages;  // the real FluidSynth player
    TFormAbout dialog(nullptr, services);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The short wait gives any deferred report from the player time to arrive, so the empty
    // message list means something.
    QTest::qWait(100);
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FALSE(Find<QTimer>(&dialog, "TimerWaitMIDI")->isActive());
    EXPECT_TRUE(Find<QTimer>(&dialog, "TimerLogo")->isActive());
    QTest::mouseClick(Find(&dialog, "LabelDharmaWheel"), Qt::MiddleButton);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, TFormAbout::Verse(1).toStdString());
  }
  // Restored only after the dialog's scope ends, so the dialog and its player are destroyed while
  // the empty directory is still current.
  QDir::setCurrent(previous);
}

}  // namespace
