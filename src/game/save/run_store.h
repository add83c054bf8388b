#pragma once
// The saved run on disk: <data folder>/Run/current, replaced atomically (the tables' own
// temporary-file, fsync and rename path) after every action once the board has settled, and
// when the app loses its focus or goes to the background. The game over deletes it: a run has
// one life. A saved run that cannot be read is kept aside under a name that says why
// (current.corrupt-<time>, current.newer-format-<time>, current.other-tables-<time>) and the
// title says so in one line; the game goes on without it.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/scene/component.h"
#include "game/save/run_format.h"

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace torchfall {

class BattleMgr;

// Where the run is kept; empty when the game has no data folder.
[[nodiscard]] std::filesystem::path SavedRunPath();
[[nodiscard]] bool HasSavedRun();

// Writes the battle's run in place of the saved one. False, logged with the file and the
// reason, when it was not written (the old file then stays as it was).
// The player is told too, in a prompt ("存档失败：磁盘已满"), once for each cause in a row.
bool SaveRun(const BattleMgr& battle);
// The few words the player reads for a failed save's logged error.
[[nodiscard]] std::string SaveFailureReason(const std::string& error);
// The bytes of a run through the same path; for SaveRun and the benchmark.
bool WriteRunFile(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string* error);

// The saved run, read and checked; nothing when there is none or it cannot be read (then it
// is kept aside and the title's notice says why).
[[nodiscard]] std::optional<RunSnapshot> LoadSavedRun();
// The game over: the run is gone.
void DeleteSavedRun();

// One line for the title about a saved run that could not be read or resumed; empty when
// there is none. Taken once.
[[nodiscard]] std::string TakeRunNotice();
// Why the last saved run was refused (the section and the place, as logged); empty when none
// was. Taken once.
[[nodiscard]] std::string TakeRunRefusalReason();
// A run that failed after it was read (its nodes could not be made again): kept aside as
// corrupt, and the notice set.
void RefuseSavedRun(RunRefusal reason, const std::string& why);

// The resume: the battle that starts next puts this run in place of a new first level.
// PrepareResume reads the saved run for it; false when there is none to resume (and the
// notice says why when there was one that could not be read).
bool PrepareResume();
void SetRunToResume(RunSnapshot run);
[[nodiscard]] std::optional<RunSnapshot> TakeRunToResume();

// On the battle's root: saves the run once the board has settled after an action (a finger
// lifted: a tap, a drag, a button), and at once when the app loses its focus.
class RunSaver : public engine::Component {
  ENGINE_COMPONENT(RunSaver)

 public:
  RunSaver() = default;

  // True from a lifted finger until the save that follows it.
  [[nodiscard]] bool Pending() const { return pending_; }
  // The battle's saver's Pending, false when there is no battle or no saver.
  [[nodiscard]] static bool BattlePending(const BattleMgr* battle);

 protected:
  void Update() override;

 private:
  [[nodiscard]] bool Settled(const BattleMgr& battle) const;
  // The run as it opened (or resumed) is saved too, so a kill before the first action resumes it.
  bool pending_ = true;
  int frames_to_wait_ = 1;
  bool focused_ = true;
};

void RegisterSaveComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
