// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The About dialog's music goes through this small player interface, so the dialog's loop runs
// the same with the real synthesiser and with a stand-in that makes no sound.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace tovarin {

// How a play ended, as the player reports it.
enum class PlayOutcome {
  Successful,  // played to the end
  Superseded,  // a newer play replaced it
  Aborted,     // stopped
  Failure,     // could not play (no sound font, no audio device, a broken file)
};

class MidiPlayer {
 public:
  // Called on the GUI thread, once per play, when the play ends.
  using Notify = std::function<void(PlayOutcome)>;

  // Stops at once and closes the device; no report follows.
  virtual ~MidiPlayer() = default;
  // Opens the MIDI sequencer with a file (a relative name resolves against the current
  // directory now). False when the file cannot be played. Set-up that takes time goes on in the
  // background; if it fails there, the first play ends with Failure.
  virtual bool Open(const QString& fileName) = 0;
  // Plays the open file from the top; `done` hears how the play ended. False when nothing is open.
  virtual bool Play(Notify done) = 0;
  // Stops the current play, which then ends with Aborted.
  virtual void Stop() = 0;
};

// The real player: FluidSynth with a General MIDI sound font. The slow work (loading the sound
// font, starting the audio driver) happens on a worker thread, never on the GUI thread.
std::unique_ptr<MidiPlayer> CreateFluidSynthPlayer();

// The General MIDI sound font the player uses, or empty when none is installed.
std::string FindSoundFont();

// Renders a MIDI file into a WAV file as fast as the computer can, with the same synthesiser
// settings the player uses. False on any failure.
bool RenderMidiToWave(const std::string& midiFile, const std::string& waveFile);

}  // namespace tovarin
