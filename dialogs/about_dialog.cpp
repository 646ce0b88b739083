// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "dialogs/about_dialog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <array>

#include "dialogs/dialog_frame.h"
#include "dialogs/music_file.h"
#include "savefile/messages.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/version.h"

namespace {

// The dialog's client area, handed to SetUpDialogFrame; the centred panels and the full-width
// labels (x 4, width kClientWidth - 8 = 354) are computed from it.
constexpr int kClientWidth = 362;
constexpr int kClientHeight = 305;

// The sunken title panel, centred horizontally: (362 - 330) / 2 puts its left edge at 16, and
// BuildTitle sets its top at 8.
constexpr int kTitleWidth = 330;
constexpr int kTitleHeight = 89;

// Each timeout swaps the title between silver and black, so one full silver-black-silver round
// takes 750 ms.
constexpr int kLogoInterval = 375;       // ms
// A single wait: TimerWaitMIDITimer stops the timer after it fires, and only a successful end of
// play starts it again.
constexpr int kWaitMIDIInterval = 2000;  // ms between two plays of the dance

// Read by Verse with index number - 1, so verse 1 is the first row; VerseFor only ever asks for 1,
// 2 or 3.
const std::array<std::array<const char*, 3>, 3> kVerses = {{
    {"The wheel turns and the dungeon stays,", "the stairs go down a hundred ways;",
     "the brave go first, the wise go twice."},
    {"Save the game before the fight,", "keep a scroll and keep a light:", "what the dark takes, the dark keeps."},
    {"Turn the wheel and turn the page,", "every hero comes of age,", "and every savefile tells a tale."},
}};

// QLabel draws its text in the WindowText role, so the palette is copied, changed and set back;
// TextColour reads the same role, which is what the blink compares against.
void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Bold is always set from the argument, so a bold base font comes back plain unless `bold` is
// true.
QFont SizedFont(const QFont& base, int pixelSize, bool bold = false) {
  QFont font = base;
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A label that only shows text or pictures; `transparent` ones let what lies under them show.
QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  // Parenting hands ownership to Qt, so the label is deleted with its parent; plain text keeps
  // "&&" and other markup-like characters from being interpreted.
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setGeometry(geometry);
  label->setAlignment(alignment);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Keeps a one-line label on its line: where the font at hand runs wider than the label, the text
// steps down a pixel at a time, to no less than `smallest` pixels.
void FitWidth(QLabel* label, int smallest = 9) {
  // Example: a 13 px line measuring 340 px in a 326 px label is tried at 12, 11 and so on,
  // stopping at the first size that fits or at 9 px. A font sized in points reports pixelSize -1,
  // so the loop leaves it unchanged.
  QFont font = label->font();
  while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label->setFont(font);
}

QLabel* MakeHotSpot(QWidget* parent, const char* objectName, const QRect& geometry, const QString& tooltip = {}) {
  // An empty label with a see-through background: it draws nothing, yet it still takes mouse
  // events and shows its tooltip. An empty tooltip means none.
  QLabel* label = MakeLabel(parent, objectName, QString(), geometry);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  label->setToolTip(tooltip);
  return label;
}

QLabel* MakeIcon(QWidget* parent, const char* objectName, const QPoint& topLeft, const QString& resource,
                 const QString& tooltip) {
  // Each icon is a fixed 32×32 cell with its picture centred; a resource that does not load gives
  // a null pixmap and an empty cell.
  QLabel* icon = MakeLabel(parent, objectName, QString(), QRect(topLeft, QSize(32, 32)), Qt::AlignCenter);
  icon->setPixmap(QPixmap(resource));
  icon->setToolTip(tooltip);
  return icon;
}

// Which verse a press on the hot spot shows: 0 for none.
int VerseFor(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick) {
  // Only Shift, Ctrl and Alt are kept, so other modifier bits do not change the result.
  const Qt::KeyboardModifiers keys = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Example: a left press with Shift+Ctrl and no other button held gives verse 1; with Alt added,
  // or as the second click of a double-click, the same press gives verse 2.
  const bool exactlyShiftCtrlLeft = button == Qt::LeftButton && keys == (Qt::ShiftModifier | Qt::ControlModifier) &&
                                    buttons == Qt::LeftButton && !doubleClick;
  if (button == Qt::MiddleButton || exactlyShiftCtrlLeft) return 1;
  if (button == Qt::LeftButton) return 2;
  // Any other button, such as a side button, gives 0 and is ignored.
  if (button == Qt::RightButton) return 3;
  return 0;
}

}  // namespace

// TimerLogoTimer compares the label's colour with kSilver using ==, so this exact RGB value is
// what keeps the blink alternating.
const QColor TFormAbout::kSilver(192, 192, 192);
const QColor TFormAbout::kBlack(0, 0, 0);
// BuildBody passes this through tovarin::ui::WithoutAccelerators before it reaches a plain-text
// label.
const QString TFormAbout::kDescription =
    QStringLiteral("An editor for Ulvane 0.9.9 G13, G14, G15 && G16pr2 characters");

QString TFormAbout::Verse(int number) {
  // Numbers outside 1 to the verse count, such as 0 or 4, give an empty string.
  if (number < 1 || number > static_cast<int>(kVerses.size())) return {};
  QStringList lines;
  for (const char* line : kVerses[static_cast<std::size_t>(number - 1)]) lines << QString::fromUtf8(line);
  // CR LF goes only between lines, none after the last: three lines, two separators.
  return lines.join(QStringLiteral("\r\n"));
}

QFont TFormAbout::TitleFont(int pixelSize, bool bold) {
  // Exocet where it is installed; else Berenika (Debian: fonts-klaudia-berenika), whose flared
  // strokes are cut after old inscriptions as Exocet's are; else a serif face.
  static const QString family = [] {
    // The family is looked up once per process, on the first call, because `family` is a
    // function-local static; a font installed later is not seen until restart.
    for (const char* name : {"Exocet", "Berenika", "Klaudia"}) {
      const QString candidate = QString::fromLatin1(name);
      if (QFontDatabase::hasFamily(candidate)) return candidate;
    }
    return QString();
  }();
  QFont font;
  if (family.isEmpty()) {
    // No listed family is present: a generic "Serif" with a serif style hint lets Qt's font
    // matching choose a serif face.
    font.setFamily(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
  } else {
    font.setFamily(family);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

TFormAbout::TFormAbout(QWidget* parent, AboutServices services) : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("TFormAbout"));
  setWindowTitle(QStringLiteral("About Tovarin-32"));
  tovarin::dialogs::SetUpDialogFrame(this, QSize(kClientWidth, kClientHeight));

  // The title and body are built before the timers, because the first blink timeout writes to
  // labelTovarin_ and label32_.
  BuildTitle();
  BuildBody();

  timerLogo_ = new QTimer(this);
  timerLogo_->setObjectName(QStringLiteral("TimerLogo"));
  timerLogo_->setInterval(kLogoInterval);
  connect(timerLogo_, &QTimer::timeout, this, &TFormAbout::TimerLogoTimer);
  timerLogo_->start();

  // Created here but not started: MediaPlayerNotify starts it when a play ends successfully.
  timerWaitMIDI_ = new QTimer(this);
  timerWaitMIDI_->setObjectName(QStringLiteral("TimerWaitMIDI"));
  timerWaitMIDI_->setInterval(kWaitMIDIInterval);
  connect(timerWaitMIDI_, &QTimer::timeout, this, &TFormAbout::TimerWaitMIDITimer);

  // Runs last, because a play that starts can report back through MediaPlayerNotify, which needs
  // timerWaitMIDI_.
  FormCreate();
}

TFormAbout::~TFormAbout() {
  // Closing the dialog stops the music at once.
  timerWaitMIDI_->stop();
  // Stopping the timer first means no pending timeout can call PlayMusic while the player is being
  // destroyed.
  player_.reset();
}

void TFormAbout::BuildTitle() {
  panelTitle_ = new QFrame(this);
  panelTitle_->setObjectName(QStringLiteral("PanelTitle"));
  panelTitle_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panelTitle_->setLineWidth(1);
  panelTitle_->setGeometry((kClientWidth - kTitleWidth) / 2, 8, kTitleWidth, kTitleHeight);

  const QFont titleFont = TitleFont(60);
  const QFontMetrics title(titleFont);
  const QString name = QStringLiteral("Tovarin");
  // The name fills a 326×68 area inset 2 px inside the panel's frame.
  const QRect titleArea(2, 2, kTitleWidth - 4, 68);
  labelTovarin_ = MakeLabel(panelTitle_, "LabelTovarin", name, titleArea, Qt::AlignCenter);
  labelTovarin_->setFont(titleFont);
  labelTovarin_->setAttribute(Qt::WA_TranslucentBackground);
  SetTextColour(labelTovarin_, kSilver);

  // "3" over "2", just after the name, standing on its baseline.
  const int nameWidth = title.horizontalAdvance(name);
  // These are the same centring rules AlignCenter applies. Example: a 226 px name gives a left
  // edge of 2 + (326 - 226) / 2 = 52; the text block is centred vertically, and its ascent gives
  // the baseline.
  const int nameLeft = titleArea.left() + (titleArea.width() - nameWidth) / 2;
  const int baseline = titleArea.top() + (titleArea.height() - title.height()) / 2 + title.ascent();
  const QFont smallFont = TitleFont(21, true);
  const QFontMetrics small(smallFont);
  // Two lines tall, with the top placed so the lower glyph's baseline meets the name's baseline.
  // std::min pulls the label left when needed so it ends 4 px inside the panel.
  const int smallHeight = 2 * small.height();
  const int smallWidth = std::max(small.horizontalAdvance(QLatin1Char('3')), small.horizontalAdvance(QLatin1Char('2')));
  label32_ = MakeLabel(panelTitle_, "Label32", QStringLiteral("3\n2"),
                       QRect(std::min(nameLeft + nameWidth + 3, kTitleWidth - smallWidth - 4),
                             baseline - smallHeight + small.descent(), smallWidth + 2, smallHeight),
                       Qt::AlignHCenter | Qt::AlignVCenter);
  label32_->setFont(smallFont);
  label32_->setAttribute(Qt::WA_TranslucentBackground);
  SetTextColour(label32_, kSilver);

  const QFont versionFont = SizedFont(font(), 13);
  const QString version = QStringLiteral("Version ") + QLatin1String(tovarin::ui::kVersion);
  labelVersion_ = MakeLabel(panelTitle_, "LabelVersion", version, QRect(2, kTitleHeight - 20, kTitleWidth - 4, 17),
                            Qt::AlignCenter);
  labelVersion_->setFont(versionFont);
  // The version text is fitted before it is measured below, so the hot spot lines up with the font
  // actually shown.
  FitWidth(labelVersion_);
  SetTextColour(labelVersion_, kBlack);

  // Over the left part of the version line: the words "Version 1.10".
  const QFontMetrics versionMetrics(labelVersion_->font());
  // The left edge of the centred version text inside the 326 px label at x 2. The hot spot is as
  // wide as "Version 1.10" in that font, whatever the actual version string is.
  const int versionLeft = 2 + (kTitleWidth - 4 - versionMetrics.horizontalAdvance(version)) / 2;
  labelBeta_ = MakeHotSpot(
      panelTitle_, "LabelBeta",
      QRect(versionLeft, kTitleHeight - 20, versionMetrics.horizontalAdvance(QStringLiteral("Version 1.10")), 17),
      QStringLiteral("Alpha (highly unstable)"));

  // A hidden hot spot over the top of the name's "i".
  const int iLeft = nameLeft + title.horizontalAdvance(QStringLiteral("Tovar"));
  // boundingRect's top is negative, measured up from the baseline, so baseline + top - 1 is one
  // pixel above the glyph. The clamp keeps the 10 px tall spot inside the title area.
  const QRect iGlyph = title.boundingRect(QLatin1Char('i'));
  const int iCentre = iLeft + title.horizontalAdvance(QLatin1Char('i')) / 2;
  labelDharmaWheel_ = MakeHotSpot(
      panelTitle_, "LabelDharmaWheel",
      QRect(iCentre - 4, std::clamp(baseline + iGlyph.top() - 1, titleArea.top(), titleArea.bottom() - 10), 8, 10));
  // Its presses reach eventFilter. Raising it keeps it on top of the name label beneath it, so it
  // gets the clicks.
  labelDharmaWheel_->installEventFilter(this);
  labelDharmaWheel_->raise();
}

void TFormAbout::BuildBody() {
  // Set in the dialog's font at 13 px, then fitted to its 354 px line.
  QLabel* description = MakeLabel(this, "LabelDescription", tovarin::ui::WithoutAccelerators(kDescription),
                                  QRect(4, 104, kClientWidth - 8, 17), Qt::AlignCenter);
  description->setFont(SizedFont(font(), 13));
  FitWidth(description);
  // A second centred line in the dialog's default font; it is not fitted.
  MakeLabel(this, "LabelWindoze", QStringLiteral("(for Windoze 95+)"), QRect(4, 121, kClientWidth - 8, 14),
            Qt::AlignCenter);

  // The icon row: a pair at each end, the media player between them.
  const QString credit = QStringLiteral("Icon by the Tovarin-32 developers");
  // Each creature and its human guise share one position, so only one of each pair shows at a
  // time; the left-button double-click in eventFilter swaps them.
  imageGenma2_ = MakeIcon(this, "ImageGenma2", QPoint(16, 142), QStringLiteral(":/pictures/genma2.png"),
                          QStringLiteral("The owl genma\n") + credit);
  imageGenmaHuman2_ = MakeIcon(this, "ImageGenmaHuman2", QPoint(16, 142), QStringLiteral(":/pictures/genma_human2.png"),
                               QStringLiteral("The owl genma in human guise\n") + credit);
  imageGenma1_ = MakeIcon(this, "ImageGenma1", QPoint(kClientWidth - 16 - 32, 142),
                          QStringLiteral(":/pictures/genma1.png"), QStringLiteral("The fox genma\n") + credit);
  imageGenmaHuman1_ = MakeIcon(this, "ImageGenmaHuman1", QPoint(kClientWidth - 16 - 32, 142),
                               QStringLiteral(":/pictures/genma_human1.png"),
                               QStringLiteral("The fox genma in human guise\n") + credit);
  imageGenmaHuman1_->hide();
  imageGenmaHuman2_->hide();
  for (QLabel* icon : {imageGenma1_, imageGenmaHuman1_, imageGenma2_, imageGenmaHuman2_})
    icon->installEventFilter(this);

  // Stands for the player, whose buttons are never shown.
  auto* mediaPlayer = new QWidget(this);
  mediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
  mediaPlayer->setGeometry(96, 143, 170, 30);
  mediaPlayer->hide();

  const QFont copyRightFont = SizedFont(font(), 13);
  const QString copyRight = QStringLiteral("\u00A9 2025 the Tovarin-32 developers");
  QLabel* labelCopyRight =
      MakeLabel(this, "LabelCopyRight", copyRight, QRect(4, 182, kClientWidth - 8, 17), Qt::AlignCenter);
  labelCopyRight->setFont(copyRightFont);
  FitWidth(labelCopyRight);
  // Over the last word of the authorship line.
  const QFontMetrics copyRightMetrics(labelCopyRight->font());
  // The right edge of the centred line: 4 + (354 + w) / 2. Example: w = 250 gives 306; if
  // "developers" measures 70, the spot runs from 236 to 306. Both widths use the fitted font.
  const int copyRightRight = 4 + (kClientWidth - 8 + copyRightMetrics.horizontalAdvance(copyRight)) / 2;
  const int lastWord = copyRightMetrics.horizontalAdvance(QStringLiteral("developers"));
  MakeHotSpot(this, "LabelPet", QRect(copyRightRight - lastWord, 182, lastWord, 17),
              QStringLiteral("...and the cat, who walked across the keyboard and found the first fault"));

  QLabel* eMail =
      MakeLabel(this, "LabelEMail", QStringLiteral("Contact: ") + QString::fromLatin1(tovarin::kContactAddress),
                QRect(4, 200, kClientWidth - 8, 14), Qt::AlignCenter);
  // Selectable so it can be copied; it is not a link.
  eMail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FitWidth(eMail);

  auto* panelURLs = new QFrame(this);
  panelURLs->setObjectName(QStringLiteral("PanelURLs"));
  panelURLs->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panelURLs->setLineWidth(1);
  // Centred at x (362 - 206) / 2 = 78; the three 17 px rows sit at y 5, 24 and 43 inside it.
  panelURLs->setGeometry((kClientWidth - 206) / 2, 226, 206, 65);
  // urls and urlNames are parallel: entry i of one belongs with entry i of the other.
  const std::array<const char*, 3> urls = {"www.tovarin32.example", "www.tovarin32.example/download",
                                           "www.tovarin32.example/savefiles"};
  const std::array<const char*, 3> urlNames = {"LabelURLHome", "LabelURLDownload", "LabelURLSavefiles"};
  for (std::size_t i = 0; i < urls.size(); ++i) {
    QLabel* url = MakeLabel(panelURLs, urlNames[i], QString::fromLatin1(urls[i]),
                            QRect(2, 5 + 19 * static_cast<int>(i), 202, 17), Qt::AlignCenter);
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FitWidth(url);
  }
}

// --- Music --------------------------------------------------------------------------------------

void TFormAbout::FormCreate() {
  // One guarded sequence: any step that fails drops the rest, without a word.
  player_ = services_.CreatePlayer ? services_.CreatePlayer() : tovarin::CreateFluidSynthPlayer();
  // An injected factory replaces the FluidSynth one. A null player, or a failed Open of the file
  // FindMusicFile returns, leaves player_ empty; the dialog works the same, only silent.
  if (!player_ || !player_->Open(tovarin::FindMusicFile())) {
    player_.reset();
    return;
  }
  PlayMusic();
}

void TFormAbout::PlayMusic() {
  // A timeout can arrive after a failed play has emptied player_, so the null check ends the loop
  // there.
  if (!player_) return;
  // The callback captures `this`; the player lives in player_, so it is destroyed with the dialog
  // or before it.
  const bool playing = player_->Play([this](tovarin::PlayOutcome outcome) { MediaPlayerNotify(outcome); });
  // A failed start drops the player, and nothing tries to play again.
  if (!playing) player_.reset();
}

void TFormAbout::MediaPlayerNotify(tovarin::PlayOutcome outcome) {
  // The loop is: Play, a successful end, a 2000 ms wait, then TimerWaitMIDITimer plays again. Any
  // other outcome starts no wait, and the music stops there.
  if (outcome == tovarin::PlayOutcome::Successful) timerWaitMIDI_->start();
}

void TFormAbout::TimerWaitMIDITimer() {
  PlayMusic();
  // Stopping makes the repeating timer act as a one-shot; the next successful end starts it again.
  timerWaitMIDI_->stop();
}

// --- Title ----------------------------------------------------------------------------------------

void TFormAbout::TimerLogoTimer() {
  // Any colour other than kSilver becomes silver. The small "3 2" label always gets the same
  // colour, so it blinks in step with the name.
  const QColor next = TextColour(labelTovarin_) == kSilver ? kBlack : kSilver;
  SetTextColour(labelTovarin_, next);
  SetTextColour(label32_, next);
}

// --- Verses ---------------------------------------------------------------------------------------

void TFormAbout::LabelDharmaWheelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                           Qt::MouseButtons buttons, bool doubleClick) {
  // VerseFor's 0 means the press shows nothing.
  if (const int verse = VerseFor(button, modifiers, buttons, doubleClick)) ShowVerse(verse);
}

void TFormAbout::ShowVerse(int number) {
  tovarin::Message message;
  message.Kind = tovarin::MessageKind::Information;
  message.Title = "Information";
  // toStdString gives UTF-8, and the verse keeps its CR LF line breaks.
  message.Text = Verse(number).toStdString();
  message.Buttons = tovarin::ButtonOK;
  // An injected sink takes the message; without one, the program's message box opens over this
  // dialog.
  if (services_.Messages) {
    services_.Messages->Show(message);
  } else {
    tovarin::ui::MessageBoxes(this).Show(message);
  }
}

// --- Icons ----------------------------------------------------------------------------------------

void TFormAbout::ImageGenma1DblClick() {
  // Each handler hides the visible picture and shows its partner at the same place. The left pair
  // and the right pair change independently.
  imageGenma1_->hide();
  imageGenmaHuman1_->show();
}

void TFormAbout::ImageGenmaHuman1DblClick() {
  imageGenmaHuman1_->hide();
  imageGenma1_->show();
}

void TFormAbout::ImageGenma2DblClick() {
  imageGenma2_->hide();
  imageGenmaHuman2_->show();
}

void TFormAbout::ImageGenmaHuman2DblClick() {
  imageGenmaHuman2_->hide();
  imageGenma2_->show();
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only presses and double-clicks are looked at; every other event goes to the base filter
  // unchanged.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
    return QDialog::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  // A double-click arrives as a press and then a double-click event, so the wheel sees both. With
  // Shift+Ctrl held, that shows verse 1 and then verse 2. Returning true keeps the label from
  // handling the event itself.
  if (watched == labelDharmaWheel_) {
    LabelDharmaWheelMouseDown(mouse->button(), mouse->modifiers(), mouse->buttons(),
                              type == QEvent::MouseButtonDblClick);
    return true;
  }
  // The icons react only to a left double-click; single presses and other buttons fall through to
  // the base filter.
  if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
    if (watched == imageGenma1_)
      ImageGenma1DblClick();
    else if (watched == imageGenmaHuman1_)
      ImageGenmaHuman1DblClick();
    else if (watched == imageGenma2_)
      ImageGenma2DblClick();
    else if (watched == imageGenmaHuman2_)
      ImageGenmaHuman2DblClick();
    else
      return QDialog::eventFilter(watched, event);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
