// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "dialogs/credits_dialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <array>

#include "dialogs/dialog_frame.h"

namespace {

// The memo at (7, 7), 346×330, leaves 7 px to its right and 10 px below it inside this area.
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 347;

// The array's length and element type come from the initialiser, so a line can be added or removed
// here without another edit. Empty strings become blank lines, and indented lines continue the
// item above them.
const std::array kCreditLines = {
    "Thank you, dear player, for using Tovarin-32!",
    "",
    "This little editor exists because people kept on",
    "playing Ulvane long after their characters should",
    "have died, and kept asking how to bring a",
    "favourite hero back from one bad decision. Every",
    "savefile opened with it is a story somebody cared",
    "about, and we are glad to help that story last a",
    "little longer. Whether you came to undo a mistake,",
    "to try a wild idea or only to look at the numbers:",
    "welcome.",
    "",
    "Use it kindly: keep a copy of your savefile before",
    "you change it, and tell us when something goes",
    "wrong.",
    "",
    "Special thanks to:",
    "",
    "  - every player who sent us savefiles from",
    "    their own games: each savefile offset this",
    "    program knows was found by laying such files",
    "    side by side and comparing them, byte by",
    "    byte;",
    "  - the players who wrote to us about faults,",
    "    with the savefile that showed them, so that",
    "    each one could be found, fixed and tested",
    "    again;",
    "  - the testers of the alpha builds, who opened,",
    "    changed, saved and reloaded more characters",
    "    than any of us ever will, on more systems",
    "    than we own;",
    "  - the icons, drawn pixel by pixel by the",
    "    Tovarin-32 developers: the fox and the owl,",
    "    their human guises, and the little pictures",
    "    of the pages;",
    "  - the Qt project, whose toolkit draws every",
    "    window, button and tab of this program;",
    "  - Peter Hanappe and the FluidSynth developers,",
    "    whose synthesiser plays the dance of the",
    "    About window;",
    "  - Tim Brechbill and David Bolton, authors of",
    "    the TimGM6mb sound font that gives the dance",
    "    its voice;",
    "  - wmk69, who drew the Berenika typeface that",
    "    stands in for the title lettering where",
    "    Exocet is absent;",
    "  - the GoogleTest developers, whose framework",
    "    runs the tests that keep every savefile byte",
    "    in place;",
    "  - the GCC developers, whose compiler turns our",
    "    source into the program you are running;",
    "  - the CMake developers, who build it all;",
    "  - the Python developers: the pictures and the",
    "    dance are written by small Python scripts of",
    "    ours;",
    "  - freedesktop.org, whose shared MIME database",
    "    lets the desktop tell a savefile from an SVG",
    "    picture;",
    "  - the Debian project, which packages every one",
    "    of the above and keeps them working",
    "    together;",
    "  - everyone who read this far down the list.",
    "",
    "And a song for the road, as they sing it in the",
    "inn before the stairs:",
    "",
    "  \"Down the stairs and down again,",
    "   torch in hand and sword in vain;",
    "   the deeper dark, the brighter gold,",
    "   the younger heart, the story old.",
    "",
    "   Count your steps and count your days,",
    "   the dungeon has a hundred ways;",
    "   but save your game and save your breath,",
    "   for the wheel turns even after death.\"",
    "",
    "Most of all, our thanks go to the author of",
    "Ulvane, for a game deep enough to get lost in for",
    "years, for the care that kept its savefiles steady",
    "from G13 through G16pr2, and for every release",
    "that gave us another reason to start a new",
    "character.",
    "",
    "Without the game there would be nothing to edit,",
    "and nobody to edit it for.",
    "",
    "If Tovarin-32 helped you, tell a friend; if it",
    "hurt you, tell us, and we will make it right.",
    "",
    "Write to us with your questions, your reports and",
    "your savefiles. We read every message, even the",
    "ones that only say that a character won the game.",
    "",
    "Good luck down there, and may your hit points",
    "never reach zero.",
    "",
    "",
    "-- The maintainer, savefiles@tovarin32.example",
};

}  // namespace

// Static, so the text can be had without building the dialog. Lines are joined with a single "\n"
// and there is no newline at the end; each line is read as UTF-8.
QString TFormCredits::CreditsText() {
  QStringList lines;
  for (const char* line : kCreditLines) lines << QString::fromUtf8(line);
  return lines.join(QLatin1Char('\n'));
}

TFormCredits::TFormCredits(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormCredits"));
  setWindowTitle(QStringLiteral("Thanksgiving..."));
  // The dialog is sized from the same constants that the memo's geometry is fitted inside.
  tovarin::dialogs::SetUpDialogFrame(this, QSize(kClientWidth, kClientHeight));

  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("MemoCredits"));
  memo->setAccessibleName(QStringLiteral("Credits"));
  // A fixed geometry, with no layout, so the memo keeps this size and position.
  memo->setGeometry(7, 7, 346, 330);
  // Read-only keeps edits out, but by default it would also drop keyboard selection; the flags
  // below give it back.
  memo->setReadOnly(true);
  // Read-only, yet the keyboard still moves through the text as in any memo.
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The vertical bar is always shown, so the text width does not change as lines are added. The
  // horizontal bar is never shown.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  // Black text from the frame, on the colour of a button face.
  memo->setBackgroundRole(QPalette::Button);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  memo->setPalette(palette);
  // Set as plain text, so quotes, dashes and any markup-like characters appear exactly as written.
  memo->setPlainText(CreditsText());
  // Focus starts in the memo, so arrow and page keys scroll the text without a click first.
  memo->setFocus();
}
