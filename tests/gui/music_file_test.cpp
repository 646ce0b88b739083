// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Where the About dialog finds its music: the current folder first, then the installed data folder
// beside the program's bin/, then the program's own folder; the bare name when none has it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "dialogs/music_file.h"
#include "tests/testing/editor_harness.h"

namespace {

// A scratch tree laid out like an installation: the program in prefix/bin, its data in
// prefix/share/tovarin32, and home/, the folder the user starts it from.
struct ScratchInstall {
  ScratchInstall() {
    EXPECT_TRUE(root.isValid());
    for (const char* folder : {"prefix/bin", "prefix/share/tovarin32", "home"}) {
      EXPECT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    }
  }

  QString Path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
  QString Music(const QString& folder) const { return Path(folder + QStringLiteral("/danse.mid")); }

  void PutMusic(const QString& folder) const {
    QFile file(Music(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MThd");
  }

  QString Find() const { return tovarin::FindMusicFile(Path(kHome), Path(kBin)); }

  static inline const QString kBin = QStringLiteral("prefix/bin");
  static inline const QString kData = QStringLiteral("prefix/share/tovarin32");
  static inline const QString kHome = QStringLiteral("home");
  QTemporaryDir root;
};

TEST(MusicFileTest, FirstFolderThatHoldsTheMusicWins) {
  using S = ScratchInstall;
  struct Case {
    const char* what;
    QStringList holders;  // folders that hold danse.mid
    QString found;        // the folder whose file is used; empty for the bare name
  };
  const std::vector<Case> cases = {
      {"current folder before all", {S::kHome, S::kData, S::kBin}, QString()},
      {"installed data before the program's folder", {S::kData, S::kBin}, S::kData},
      {"installed data alone", {S::kData}, S::kData},
      {"program's folder, as in the build tree", {S::kBin}, S::kBin},
      {"none: the bare name", {}, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchInstall install;
    for (const QString& folder : c.holders) install.PutMusic(folder);
    EXPECT_EQ(install.Find(), c.found.isEmpty() ? QStringLiteral("danse.mid") : install.Music(c.found));
  }
}

TEST(MusicFileTest, AFolderNamedLikeTheMusicIsPassedOver) {
  ScratchInstall install;
  ASSERT_TRUE(QDir(install.Path(ScratchInstall::kHome)).mkdir(QStringLiteral("danse.mid")));
  install.PutMusic(ScratchInstall::kData);
  EXPECT_EQ(install.Find(), install.Music(ScratchInstall::kData));
}

TEST(MusicFileTest, AnUnreadableFileIsPassedOver) {
  ScratchInstall install;
  install.PutMusic(ScratchInstall::kData);
  install.PutMusic(ScratchInstall::kBin);
  QFile::setPermissions(install.Music(ScratchInstall::kData), QFileDevice::WriteOwner);
  if (QFile(install.Music(ScratchInstall::kData)).open(QIODevice::ReadOnly)) {
    GTEST_SKIP() << "this user reads every file";
  }
  EXPECT_EQ(install.Find(), install.Music(ScratchInstall::kBin));
}

TEST(MusicFileTest, ProgramFolderGivenRelativeOrWithDotsStillFindsItsData) {
  ScratchInstall install;
  install.PutMusic(ScratchInstall::kData);
  const QString expected = install.Music(ScratchInstall::kData);
  EXPECT_EQ(tovarin::FindMusicFile(install.Path(ScratchInstall::kHome), install.Path("prefix/./bin/../bin/")),
            expected);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(install.Path(ScratchInstall::kHome)));
  EXPECT_EQ(tovarin::FindMusicFile(QDir::currentPath(), QStringLiteral("../prefix/bin")), expected);
  QDir::setCurrent(previous);
}

}  // namespace
