// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The MIDI player on FluidSynth. One worker thread per player owns every FluidSynth object: it
// loads the sound font, starts the audio driver, plays on request and reports back to the GUI
// thread through queued calls. The GUI thread only posts requests, so it never waits for the
// synthesiser, and any failure simply ends a play with Failure.
#include <fluidsynth.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "dialogs/audio_log.h"
#include "dialogs/media_player.h"

namespace tovarin {

namespace {

using namespace std::chrono_literals;

constexpr double kGain = 0.6;  // FluidSynth's default of 0.2 is very quiet for a single tune

// Audio drivers in the order we try them; JACK is left out, as it may start a sound server.
constexpr const char* kAudioDrivers[] = {"pulseaudio", "pipewire", "alsa", "sdl2", "oss"};

void LogFluidSynth(int /*level*/, const char* message, void* /*data*/) { LogAudio("FluidSynth", message); }

// The synthesiser and the audio libraries below it say what they have to say in the audio log,
// never on the terminal.
void SilenceFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) fluid_set_log_function(level, LogFluidSynth, nullptr);
    for (int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
  QuietAlsa();
}

// Settings and synthesiser with the sound font loaded.
struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;

  Synth() = default;
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  // `configure` adds settings that must be in place before the synthesiser is made.
  bool Create(const std::function<void(fluid_settings_t*)>& configure = {}) {
    SilenceFluidSynth();
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) return false;
    settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    if (configure) configure(settings);
    synth = new_fluid_synth(settings);
    return synth && fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
  }
};

struct Player {
  fluid_player_t* player = nullptr;

  Player() = default;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player() { Reset(); }

  void Reset() {
    if (!player) return;
    fluid_player_stop(player);
    delete_fluid_player(player);
    player = nullptr;
  }
  bool Start(fluid_synth_t* synth, const std::string& file) {
    Reset();
    player = new_fluid_player(synth);
    return player && fluid_player_add(player, file.c_str()) == FLUID_OK && fluid_player_play(player) == FLUID_OK;
  }
  bool Playing() const { return player && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; }
};

// Workers that did not finish in time when their player went away; joined at exit.
class Reaper {
 public:
  static Reaper& Instance() {
    static Reaper reaper;
    return reaper;
  }
  void Adopt(std::thread thread) {
    std::lock_guard lock(mutex_);
    threads_.push_back(std::move(thread));
  }
  ~Reaper() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// What the GUI thread and the worker share; the worker keeps it alive as long as it runs.
struct Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::string file;
  std::atomic<bool> quit{false};
  bool finished = false;            // the worker has released everything
  std::uint64_t requested = 0;      // number of the newest play asked for
  std::uint64_t stopRequested = 0;  // number of the play asked to stop
  // Where reports go: a QObject living on the GUI thread, and the call that takes the report.
  // Both are cleared (under the mutex) before the player goes away.
  QObject* context = nullptr;
  std::function<void(std::uint64_t, PlayOutcome)> report;

  // With the mutex held.
  void Post(std::uint64_t play, PlayOutcome outcome) {
    if (!context || !report) return;
    QMetaObject::invokeMethod(
        context, [report = report, play, outcome] { report(play, outcome); }, Qt::QueuedConnection);
  }
};

void Work(const std::shared_ptr<Shared>& shared) {  // the thread holds its own copy
  Synth synth;
  Player player;
  fluid_audio_driver_t* driver = nullptr;

  // The slow part: sound font and audio device.
  bool ready = !shared->quit && synth.Create();
  if (ready && !shared->quit) {
    for (const char* name : kAudioDrivers) {
      if (fluid_settings_setstr(synth.settings, "audio.driver", name) != FLUID_OK) continue;
      driver = new_fluid_audio_driver(synth.settings, synth.synth);
      if (driver || shared->quit) break;
    }
  }
  ready = ready && driver;

  std::uint64_t started = 0;  // the newest play begun
  std::uint64_t playing = 0;  // the play under way, 0 for none
  std::unique_lock lock(shared->mutex);
  while (!shared->quit) {
    if (shared->requested != started) {
      started = shared->requested;
      if (playing) shared->Post(playing, PlayOutcome::Superseded);
      playing = 0;
      const std::string file = shared->file;
      lock.unlock();
      bool ok = false;
      if (ready) {
        fluid_synth_all_sounds_off(synth.synth, -1);
        ok = player.Start(synth.synth, file);
      }
      lock.lock();
      if (ok) {
        playing = started;
      } else {
        shared->Post(started, PlayOutcome::Failure);
      }
      continue;
    }
    if (playing && shared->stopRequested == playing) {
      lock.unlock();
      player.Reset();
      fluid_synth_all_sounds_off(synth.synth, -1);
      lock.lock();
      shared->Post(playing, PlayOutcome::Aborted);
      playing = 0;
      continue;
    }
    if (playing) {
      if (!player.Playing()) {
        shared->Post(playing, PlayOutcome::Successful);
        playing = 0;
        continue;
      }
      shared->wake.wait_for(lock, 50ms);
    } else {
      shared->wake.wait(lock);
    }
  }
  lock.unlock();

  // Silence first, then take the audio driver down before what it plays from.
  if (synth.synth) fluid_synth_all_sounds_off(synth.synth, -1);
  if (driver) delete_fluid_audio_driver(driver);
  player.Reset();

  lock.lock();
  shared->finished = true;
  shared->wake.notify_all();
}

class FluidSynthPlayer final : public MidiPlayer {
 public:
  FluidSynthPlayer() : shared_(std::make_shared<Shared>()) {
    shared_->context = &context_;
    shared_->report = [this](std::uint64_t play, PlayOutcome outcome) { Report(play, outcome); };
  }

  ~FluidSynthPlayer() override {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->quit = true;
      shared_->context = nullptr;
      shared_->report = nullptr;
    }
    shared_->wake.notify_all();
    if (!worker_.joinable()) return;
    bool finished;
    {
      // Taking the driver down is quick; only a worker still inside a slow set-up step (an
      // audio server that does not answer) is left to finish on its own.
      std::unique_lock lock(shared_->mutex);
      finished = shared_->wake.wait_for(lock, 500ms, [this] { return shared_->finished; });
    }
    if (finished) {
      worker_.join();
    } else {
      Reaper::Instance().Adopt(std::move(worker_));
    }
  }

  bool Open(const QString& fileName) override {
    if (worker_.joinable()) return false;
    const QFileInfo info(QDir::current(), fileName);
    if (!info.isFile() || !info.isReadable()) return false;
    const std::string path = QFile::encodeName(info.absoluteFilePath()).toStdString();
    if (!fluid_is_midifile(path.c_str())) return false;
    shared_->file = path;
    worker_ = std::thread(Work, shared_);
    return true;
  }

  bool Play(Notify done) override {
    if (!worker_.joinable()) return false;
    std::uint64_t play;
    {
      std::lock_guard lock(shared_->mutex);
      play = ++shared_->requested;
    }
    pending_[play] = std::move(done);
    shared_->wake.notify_all();
    return true;
  }

  void Stop() override {
    if (!worker_.joinable()) return;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopRequested = shared_->requested;
    }
    shared_->wake.notify_all();
  }

 private:
  // On the GUI thread.
  void Report(std::uint64_t play, PlayOutcome outcome) {
    const auto it = pending_.find(play);
    if (it == pending_.end()) return;
    Notify done = std::move(it->second);
    pending_.erase(it);
    if (done) done(outcome);
  }

  QObject context_;  // receives the worker's reports; pending ones die with it
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  std::map<std::uint64_t, Notify> pending_;
};

}  // namespace

std::string FindSoundFont() {
  namespace fs = std::filesystem;
  const fs::path folder("/usr/share/sounds/sf2");
  for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2"}) {
    std::error_code error;
    if (fs::is_regular_file(folder / name, error)) return (folder / name).string();
  }
  std::error_code error;
  std::vector<std::string> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".sf2" && it->is_regular_file(error)) found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.front();
}

std::unique_ptr<MidiPlayer> CreateFluidSynthPlayer() { return std::make_unique<FluidSynthPlayer>(); }

bool RenderMidiToWave(const std::string& midiFile, const std::string& waveFile) {
  if (!fluid_is_midifile(midiFile.c_str())) return false;
  Synth synth;
  const bool created = synth.Create([&](fluid_settings_t* settings) {
    fluid_settings_setstr(settings, "audio.file.name", waveFile.c_str());
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    fluid_settings_setstr(settings, "player.timing-source", "sample");
  });
  if (!created) return false;
  Player player;
  if (!player.Start(synth.synth, midiFile)) return false;
  fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth.synth);
  if (!renderer) return false;
  bool ok = true;
  while (ok && player.Playing()) ok = fluid_file_renderer_process_block(renderer) == FLUID_OK;
  delete_fluid_file_renderer(renderer);
  return ok;
}

}  // namespace tovarin
