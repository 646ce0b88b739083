// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The About dialog's music through FluidSynth: the dance renders to sound, and the real player
// opens, refuses what it cannot play and goes away at once when its dialog closes.
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dialogs/about_dialog.h"
#include "dialogs/media_player.h"
#include "savefile/messages.h"
#include "tests/testing/editor_harness.h"

namespace {

// The build keeps a copy of the dance next to the program.
QString DanseMid() {
  // Looks first for ../app/danse.mid relative to the test program's folder, then falls back to the
  // path given by the compile-time macro TOVARIN_SOURCE_DANSE_MID.
  const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/danse.mid");
  if (QFileInfo::exists(besideProgram)) return besideProgram;
  return QStringLiteral(TOVARIN_SOURCE_DANSE_MID);
}

// ReadWave fills these fields; channels, sampleRate and bits stay 0 until a "fmt " chunk is read,
// and samples holds the interleaved 16-bit values of every channel.
struct Wave {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Copies four bytes starting at `at` in the host's byte order; the caller must make sure `at + 4`
// lies within `b`.
std::uint32_t U32(const QByteArray& b, qsizetype at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.constData() + at, 4);
  return v;
}

std::uint16_t U16(const QByteArray& b, qsizetype at) {
  std::uint16_t v = 0;
  std::memcpy(&v, b.constData() + at, 2);
  return v;
}

// Walks the RIFF chunks, each a 4-byte id, a 4-byte size and a body. It returns true only at a
// "data" chunk that comes after a 16-bit "fmt " chunk, and false on a short header, an overrunning
// chunk or no such data chunk.
bool ReadWave(const QString& path, Wave& wave) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = file.readAll();
  // Bytes 4 to 7 hold the overall RIFF size and are not checked; the chunks begin at byte 12.
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return false;
  for (qsizetype at = 12; at + 8 <= b.size();) {
    const QByteArray id = b.mid(at, 4);
    const qsizetype size = U32(b, at + 4);
    const qsizetype body = at + 8;
    // A chunk that claims more bytes than the file holds ends the read with false instead of
    // reading past the end.
    if (body + size > b.size()) return false;
    if (id == "fmt ") {
      wave.channels = U16(b, body + 2);
      wave.sampleRate = static_cast<int>(U32(b, body + 4));
      wave.bits = U16(b, body + 14);
    } else if (id == "data" && wave.bits == 16) {
      // Halving the byte size drops an odd trailing byte, so a 7-byte body gives 3 samples.
      wave.samples.resize(static_cast<std::size_t>(size / 2));
      std::memcpy(wave.samples.data(), b.constData() + body, wave.samples.size() * 2);
      return true;
    }
    // Odd-sized chunks carry one pad byte: a 7-byte chunk at 12 puts the next one at 12 + 8 + 7 +
    // 1 = 28.
    at = body + size + (size & 1);
  }
  return false;
}

// Skips when no sound font is found, since the render cannot happen then.
TEST(MusicTest, DanseRendersToAudibleSound) {
  if (tovarin::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(QStringLiteral("danse.wav"));
  ASSERT_TRUE(tovarin::RenderMidiToWave(DanseMid().toStdString(), wav.toStdString()));

  Wave wave;
  ASSERT_TRUE(ReadWave(wav, wave));
  ASSERT_EQ(wave.channels, 2);
  ASSERT_GT(wave.sampleRate, 0);
  // Samples are interleaved, so 3,528,000 samples at 2 channels and 44100 Hz give 40 seconds.
  const double seconds = double(wave.samples.size()) / wave.channels / wave.sampleRate;
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 65.0);

  // Loud enough to hear all along, never clipping.
  const std::size_t second = std::size_t(wave.sampleRate) * wave.channels;
  int quietSeconds = 0;
  int peak = 0;
  // Each window holds one second of all channels. The first second and the last four are left out,
  // so a quiet start and ending do not count, and a window whose RMS is under 300 counts as quiet.
  for (std::size_t start = second; start + second <= wave.samples.size() - 4 * second; start += second) {
    double sum = 0;
    for (std::size_t i = start; i < start + second; ++i) {
      sum += double(wave.samples[i]) * wave.samples[i];
      peak = std::max(peak, std::abs(int(wave.samples[i])));
    }
    if (std::sqrt(sum / double(second)) < 300) ++quietSeconds;
  }
  EXPECT_EQ(quietSeconds, 0);
  EXPECT_GT(peak, 4000);
  // 32767 is the largest 16-bit value, so reaching it counts as clipping.
  EXPECT_LT(peak, 32767);
}

// Open must fail both for a missing file and for one that is not MIDI, and Play must then refuse,
// returning false.
TEST(MusicTest, RealPlayerRefusesWhatItCannotPlay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile notMidi(dir.filePath(QStringLiteral("danse.mid")));
  ASSERT_TRUE(notMidi.open(QIODevice::WriteOnly));
  notMidi.write("this is not a MIDI file");
  notMidi.close();

  auto player = tovarin::CreateFluidSynthPlayer();
  EXPECT_FALSE(player->Open(dir.filePath(QStringLiteral("missing.mid"))));
  EXPECT_FALSE(player->Open(dir.filePath(QStringLiteral("danse.mid"))));
  EXPECT_FALSE(player->Play([](tovarin::PlayOutcome) {}));
}

// The copy is made the current folder so the dialog's player finds danse.mid by its bare name.
TEST(MusicTest, DialogWithTheRealPlayerClosesAtOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(DanseMid(), dir.filePath(QStringLiteral("danse.mid"))));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  tovarin::MessageRecorder messages;
  // Each round destroys the dialog before the player, once at once and once after 300 ms; no
  // message may be recorded in either round.
  for (int wait : {0, 300}) {
    // The synthesiser starts behind the dialog; closing it, early or late, ends the music.
    auto player = tovarin::CreateFluidSynthPlayer();
    EXPECT_TRUE(player->Open(QStringLiteral("danse.mid")));
    AboutServices services;
    services.Messages = &messages;
    auto dialog = std::make_unique<TFormAbout>(nullptr, services);
    dialog->show();
    QTest::qWait(wait);
    dialog.reset();
    player.reset();
  }
  EXPECT_TRUE(messages.Messages.empty());
  QDir::setCurrent(previous);
}

// Stands between the dialog and the real player, to hear how its plays end.
class Listening : public tovarin::MidiPlayer {
 public:
  // ended is held by reference, so the caller's optional must outlive this player.
  Listening(std::unique_ptr<tovarin::MidiPlayer> player, std::optional<tovarin::PlayOutcome>& ended)
      : player_(std::move(player)), ended_(ended) {}
  bool Open(const QString& fileName) override { return player_->Open(fileName); }
  bool Play(Notify done) override {
    // The callback captures `this`, so it must not run after this object is gone; done may be
    // empty and is checked before the call.
    return player_->Play([this, done](tovarin::PlayOutcome outcome) {
      ended_ = outcome;
      if (done) done(outcome);
    });
  }
  void Stop() override { player_->Stop(); }

 private:
  std::unique_ptr<tovarin::MidiPlayer> player_;
  std::optional<tovarin::PlayOutcome>& ended_;
};

// What the program writes on its standard error while it lives.
class CapturedStandardError {
 public:
  // Flushes stderr first so earlier buffered text reaches the real stream, keeps a duplicate of
  // descriptor 2, then points descriptor 2 at a temporary file.
  CapturedStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    file_ = std::tmpfile();
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~CapturedStandardError() { Restore(); }
  // Restores stderr before reading, so later output goes back to the terminal, then reads the
  // whole temporary file from its start.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  // Setting saved_ to -1 makes a second call, such as the destructor's after Text, do nothing.
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

// Runs only with a sound font and without /dev/snd. It waits up to 60 s for the play to end, then
// expects Failure and no ALSA text on stderr.
TEST(MusicTest, WithoutASoundCardTheTerminalStaysQuiet) {
  if (tovarin::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  if (QFileInfo::exists(QStringLiteral("/dev/snd"))) GTEST_SKIP() << "this computer has a sound card";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(DanseMid(), dir.filePath(QStringLiteral("danse.mid"))));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  std::optional<tovarin::PlayOutcome> ended;
  std::string written;
  {
    CapturedStandardError captured;
    AboutServices services;
    tovarin::MessageRecorder messages;
    services.Messages = &messages;
    // The dialog gets the real player wrapped in Listening, so the play's outcome lands in
    // `ended`.
    services.CreatePlayer = [&ended] { return std::make_unique<Listening>(tovarin::CreateFluidSynthPlayer(), ended); };
    TFormAbout dialog(nullptr, services);
    dialog.show();
    // Every audio driver is tried, and none can play.
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, 60000));
    // Taken inside the block while the dialog still lives.
    written = captured.Text();
  }
  QDir::setCurrent(previous);
  EXPECT_EQ(ended, tovarin::PlayOutcome::Failure);
  EXPECT_EQ(written.find("ALSA"), std::string::npos) << written;
  EXPECT_EQ(written.find("alsa"), std::string::npos) << written;
}

}  // namespace
