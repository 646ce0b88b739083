// The life of the open savefile: opening and checking it, loading every block and table,
// writing them back in place, reloading and closing.
#include "savefile/lifecycle.h"

#include <array>
#include <new>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

// Reads one table at its offset into its buffer; a failed read or a failed allocation leaves the
// table unloaded with its buffer released.
bool LoadTable(FileDevice& file, std::int64_t offset, std::int64_t size, std::vector<std::uint8_t>& buffer) {
  try {
    return ReadTable(file, offset, size, buffer);
  } catch (const std::bad_alloc&) {
    std::vector<std::uint8_t>().swap(buffer);
    return false;
  }
}

}  // namespace

void NullWindowSteps::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 3) StatusHistory[panel].push_back(text);
}

bool OpenFileReadWrite(SavefileState& state, const std::string& path, MessageSink& messages) {
  state.File = OpenExclusiveReadWrite(path);
  if (state.File == nullptr) {
    messages.Show(texts::OpenFailed(path));
    return false;
  }
  return true;
}

bool CheckVersion(SavefileState& state, MessageSink& messages) {
  bool passes = false;
  if (state.File != nullptr && state.File->Seek(0) == 0) {
    std::array<std::uint8_t, 3> signature{};
    std::int64_t got = 0;
    while (got < 3) {
      const std::int64_t n = state.File->Read(signature.data() + got, 3 - got);
      if (n <= 0) break;
      got += n;
    }
    passes = got == 3 && signature == kVersionSignature;
  }
  if (!passes) messages.Show(texts::NotASavefile(state.FileName));
  return passes;
}

void ReadAll(SavefileState& state, WindowSteps& window, MessageSink& messages) {
  // The buffers of an earlier load go before anything is read again.
  state.ReleaseTables();
  if (state.File == nullptr) return;
  FileDevice& file = *state.File;

  window.SetStatusText(2, "Loading fixed-offset data...");
  ReadCharacterName(file, state.NameBuffer);
  window.SetStatusText(1, "Editing character: " + state.CharacterName());

  state.ElapsedTimeLoaded = ReadBlock(file, state.ElapsedTime);
  state.BackgroundLoaded = ReadBlock(file, state.Background);
  state.HistoryLoaded = ReadBlock(file, state.History);
  state.StatsLoaded = ReadBlock(file, state.Stats);
  state.AttributesLoaded = ReadBlock(file, state.Attributes);
  state.IntrinsicsLoaded = ReadBlock(file, state.Intrinsics);
  state.NonIntrinsicsLoaded = ReadBlock(file, state.NonIntrinsics);
  state.CorruptionEffectsLoaded = ReadBlock(file, state.CorruptionEffects);
  state.AchievementsLoaded = ReadBlock(file, state.Achievements);
  state.ExplorationLoaded = ReadBlock(file, state.Exploration);

  window.SetStatusText(2, "Loading variable-offset data...");
  state.SkillsOffset = state.WeaponSkillsOffset = state.SpellsOffset = state.EquipmentOffset = -1;
  state.EquipmentCount = 0;

  if (LocateSkillsTable(file, state, messages)) {
    state.SkillsLoaded = LoadTable(file, state.SkillsOffset, kSkillsTableSize, state.SkillsTable);
  }
  if (LocateWeaponSkillsTable(file, state, messages)) {
    state.WeaponSkillsLoaded =
        LoadTable(file, state.WeaponSkillsOffset, kWeaponSkillsTableSize, state.WeaponSkillsTable);
  }
  if (state.BackgroundLoaded && LocateSpellsTable(state, messages)) {
    state.SpellsLoaded = LoadTable(file, state.SpellsOffset, kSpellsTableSize, state.SpellsTable);
  }
  if (state.SkillsLoaded && LocateEquipmentTable(file, state, messages)) {
    state.EquipmentCount = CountEquipmentTable(file, state, messages);
    if (state.EquipmentCount >= 1) {
      state.EquipmentLoaded =
          LoadTable(file, state.EquipmentOffset,
                    static_cast<std::int64_t>(state.EquipmentCount) * kItemRecordSize, state.EquipmentTable);
    }
  }

  if (!state.SkillsLoaded || !state.WeaponSkillsLoaded || !state.EquipmentLoaded) {
    messages.Show(texts::PartNotLoaded());
  }
  window.SetStatusText(2, "");
}

bool WriteAll(SavefileState& state) {
  if (state.File == nullptr) return false;
  FileDevice& file = *state.File;
  bool ok = true;
  auto block = [&](bool loaded, const auto& b) {
    if (loaded && !WriteBlock(file, b)) ok = false;
  };
  auto table = [&](bool loaded, std::int32_t offset, const std::vector<std::uint8_t>& buffer) {
    if (loaded && !WriteTable(file, offset, buffer)) ok = false;
  };
  block(state.ElapsedTimeLoaded, state.ElapsedTime);
  block(state.BackgroundLoaded, state.Background);
  block(state.HistoryLoaded, state.History);
  block(state.StatsLoaded, state.Stats);
  block(state.AttributesLoaded, state.Attributes);
  block(state.IntrinsicsLoaded, state.Intrinsics);
  block(state.NonIntrinsicsLoaded, state.NonIntrinsics);
  block(state.CorruptionEffectsLoaded, state.CorruptionEffects);
  block(state.AchievementsLoaded, state.Achievements);
  table(state.WeaponSkillsLoaded, state.WeaponSkillsOffset, state.WeaponSkillsTable);
  // Spells before Skills: the 12 bytes they share end up holding the Skills table's copy.
  table(state.SpellsLoaded, state.SpellsOffset, state.SpellsTable);
  table(state.SkillsLoaded, state.SkillsOffset, state.SkillsTable);
  table(state.EquipmentLoaded, state.EquipmentOffset, state.EquipmentTable);
  block(state.ExplorationLoaded, state.Exploration);
  if (!file.Sync()) ok = false;
  return ok;
}

Lifecycle::Lifecycle(SavefileState& state, WindowSteps& window, MessageSink& messages)
    : state_(state), window_(window), messages_(messages) {}

void Lifecycle::FormCreate(const std::vector<std::string>& arguments) {
  window_.HidePages();
  window_.SetNoFileState();
  OpenFromCommandLine(arguments);
  if (state_.IsOpen()) LoadFile();
}

void Lifecycle::FormClose() {
  if (state_.IsOpen()) CloseFile();
}

void Lifecycle::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  state_.File.reset();
  if (!arguments.empty()) {
    state_.FileName = arguments.front();
    OpenFileReadWrite(state_, state_.FileName, messages_);
  }
  if (state_.IsOpen() && CheckVersion(state_, messages_)) return;
  ReleaseFile();
}

void Lifecycle::OpenWithDialog() {
  window_.SetStatusText(1, "Opening file...");
  if (std::optional<std::string> chosen = window_.ChooseFileToOpen()) {
    state_.FileName = *chosen;
    OpenFileReadWrite(state_, state_.FileName, messages_);
  }
  if (!state_.IsOpen() || !CheckVersion(state_, messages_)) ReleaseFile();
  window_.SetStatusText(1, "");
}

void Lifecycle::MenuItemOpenClick() {
  OpenWithDialog();
  if (state_.IsOpen()) LoadFile();
}

void Lifecycle::LoadFile() {
  if (!state_.IsOpen()) return;
  window_.SetBusyCursor(true);
  window_.HidePages();
  ReadAll(state_, window_, messages_);
  window_.SetLoadedState();
  window_.ApplyLoadedFlags();
  window_.HideLookupLists();
  window_.DisplayAll();
  window_.SetActivePage(kBackgroundAndTimePage);
  window_.ShowPages();
  window_.SetBusyCursor(false);
}

void Lifecycle::SaveFile() {
  if (!state_.IsOpen()) return;
  window_.SetBusyCursor(true);
  window_.SetStatusText(2, "Saving changes...");
  const int page = window_.ActivePage();
  window_.HidePages();
  window_.CollectAll();
  const bool saved = WriteAll(state_);
  window_.DisplayAll();
  window_.SetActivePage(page);
  window_.ShowPages();
  window_.SetStatusText(2, "");
  window_.SetBusyCursor(false);
  // The data stays in memory, so the user can save again once the cause is mended.
  if (!saved) messages_.Show(texts::SaveFailed(state_.FileName));
}

void Lifecycle::Reload() {
  if (!state_.IsOpen()) return;
  const int page = window_.ActivePage();
  LoadFile();
  window_.SetActivePage(page);
}

void Lifecycle::CloseFile() {
  window_.SetStatusText(1, "Closing file...");
  if (window_.SaveEnabled() && messages_.Show(texts::ConfirmSave(state_.FileName)) == ButtonYes) SaveFile();
  window_.HidePages();
  state_.ReleaseTables();
  ReleaseFile();
  window_.SetNoFileState();
  window_.SetStatusText(1, "");
}

void Lifecycle::ReleaseFile() {
  state_.File.reset();
  state_.FileName.clear();
}

}  // namespace tovarin
