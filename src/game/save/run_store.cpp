#include "game/save/run_store.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_mgr.h"
#include "game/save/run_capture.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_mgr.h"
#include "game/ui/prompt/ui_prompt.h"

namespace torchfall {

namespace {

// What this run of the game holds about saved runs, away from any scene.
struct SavedRunState {
  std::optional<RunSnapshot> to_resume;
  std::string notice;
  // Why the last saved run was refused, as the log has it (the section and the place).
  std::string reason;
  // The cause of the last save that failed, as told to the player; empty after a save that
  // went through. A failing disk fails every action alike: the player hears it once per cause.
  std::string save_failure_told;
};

SavedRunState& State() { return engine::RunState::Local<SavedRunState>(); }

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A free name beside the file for keeping it aside: <file>.<suffix>-<UTC time>[-n].
std::filesystem::path AsideName(const std::filesystem::path& file, const char* suffix) {
  std::error_code ec;
  std::filesystem::path aside = file;
  aside += fmt::format(".{}-{}", suffix, UtcStamp());
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) && n < 1000; ++n) {
    aside = file;
    aside += fmt::format(".{}-{}-{}", suffix, UtcStamp(), n);
  }
  return aside;
}

// Something other than what a save needs stands at `path` (a directory where the run goes, a
// file where its folder goes): it is moved aside, never deleted, so the save can go on.
void MoveAsideInTheWay(const std::filesystem::path& path, std::filesystem::file_type wanted) {
  std::error_code ec;
  const std::filesystem::file_type found = std::filesystem::symlink_status(path, ec).type();
  if (ec || found == std::filesystem::file_type::not_found || found == wanted ||
      (wanted == std::filesystem::file_type::regular && found == std::filesystem::file_type::symlink)) {
    return;
  }
  const std::filesystem::path aside = AsideName(path, "broken");
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    engine::Log::Error(fmt::format("{} is in the way of the saved run and could not be moved aside: {}",
                                   path.string(), ec.message()));
  } else {
    engine::Log::Error(fmt::format("{} was in the way of the saved run: kept as {}", path.string(),
                                   aside.filename().string()));
  }
}

// Moves the file aside under a name that says why; the run is never deleted for being unread.
void KeepAside(const std::filesystem::path& file, RunRefusal reason, const std::string& why) {
  std::error_code ec;
  const std::filesystem::path aside = AsideName(file, RefusalSuffix(reason));
  std::filesystem::rename(file, aside, ec);
  const std::string kept =
      ec ? fmt::format("它无法移开（{}）", ec.message()) : "已另存为 " + aside.filename().string();
  engine::Log::Error(fmt::format("saved run {} not read: {}; {}", file.string(), why, kept));
  State().reason = why;
  switch (reason) {
    case RunRefusal::NewerFormat:
      State().notice = "存档来自更新版本的游戏，无法继续；" + kept;
      break;
    case RunRefusal::OtherTables:
      State().notice = "存档使用的数据表与本游戏不同，无法继续；" + kept;
      break;
    case RunRefusal::Corrupt:
      State().notice = "存档已损坏，无法继续；" + kept;
      break;
  }
}

}  // namespace

std::string SaveFailureReason(const std::string& error) {
  const auto says = [&error](int err) { return error.find(std::strerror(err)) != std::string::npos; };
  if (says(ENOSPC) || says(EDQUOT)) {
    return "磁盘已满";
  }
  if (says(EACCES) || says(EPERM) || says(EROFS)) {
    return "没有写入权限";
  }
  if (says(ENOTDIR) || says(EEXIST) || says(EISDIR) || error.find("is in the way") != std::string::npos) {
    return "路径被占用";
  }
  if (says(ENAMETOOLONG)) {
    return "路径过长";
  }
  // Otherwise the system's own words, without the file the log already names.
  const std::size_t colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

std::filesystem::path SavedRunPath() {
  const std::string& tables = BinaryDataMgr::GetInstance()->SAVE_PATH;
  if (tables.empty()) {
    return {};
  }
  // The tables live in <data folder>/Data/; the run beside them.
  return std::filesystem::path(tables).parent_path().parent_path() / "Run" / "current";
}

bool HasSavedRun() {
  const std::filesystem::path file = SavedRunPath();
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool WriteRunFile(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string* error) {
  return CreateFolders(path.parent_path(), error) && WriteFileAtomically(path, bytes, error);
}

bool SaveRun(const BattleMgr& battle) {
  const std::filesystem::path file = SavedRunPath();
  if (file.empty()) {
    return false;
  }
  std::string error;
  std::optional<RunSnapshot> run = CaptureRun(battle, error);
  if (run) {
    const std::vector<std::byte> bytes = EncodeRun(*run);
    MoveAsideInTheWay(file.parent_path(), std::filesystem::file_type::directory);
    MoveAsideInTheWay(file, std::filesystem::file_type::regular);
    if (WriteRunFile(file, bytes, &error)) {
      State().save_failure_told.clear();
      return true;
    }
  }
  const std::string cause = SaveFailureReason(error);
  if (State().save_failure_told != cause) {
    State().save_failure_told = cause;
    engine::Log::Error(fmt::format("the run was not saved to {}: {}", file.string(), error));
    UIPrompt::QueueText("存档失败：" + cause, 150);
  }
  return false;
}

std::optional<RunSnapshot> LoadSavedRun() {
  const std::filesystem::path file = SavedRunPath();
  if (!HasSavedRun()) {
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kLargestRunFile) {
    KeepAside(file, RunRefusal::Corrupt,
              fmt::format("{} bytes is more than a saved run can be ({})", size, kLargestRunFile));
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<std::byte>> bytes = ReadWholeFile(file, kLargestRunFile, &error);
  if (!bytes) {
    engine::Log::Error(fmt::format("saved run {} could not be read: {}", file.string(), error));
    State().notice = "存档无法读取：" + error;
    return std::nullopt;
  }
  RunReadResult result = DecodeRun(*bytes, BinaryDataMgr::GetInstance()->BuiltinTablesDigest());
  if (!result.Run) {
    KeepAside(file, result.Error.Reason, result.Error.Message);
    return std::nullopt;
  }
  return std::move(result.Run);
}

void DeleteSavedRun() {
  const std::filesystem::path file = SavedRunPath();
  std::error_code ec;
  if (file.empty()) {
    return;
  }
  std::filesystem::remove(file, ec);
  if (ec) {
    engine::Log::Error(
        fmt::format("the finished run {} could not be deleted: {}", file.string(), ec.message()));
  }
}

std::string TakeRunNotice() { return std::exchange(State().notice, {}); }

std::string TakeRunRefusalReason() { return std::exchange(State().reason, {}); }

void RefuseSavedRun(RunRefusal reason, const std::string& why) {
  if (HasSavedRun()) {
    KeepAside(SavedRunPath(), reason, why);
  }
}

bool PrepareResume() {
  std::optional<RunSnapshot> run = LoadSavedRun();
  if (!run) {
    return false;
  }
  SetRunToResume(std::move(*run));
  return true;
}

void SetRunToResume(RunSnapshot run) { State().to_resume = std::move(run); }

std::optional<RunSnapshot> TakeRunToResume() { return std::exchange(State().to_resume, std::nullopt); }

// ---- RunSaver ----

bool RunSaver::BattlePending(const BattleMgr* battle) {
  const RunSaver* saver = battle != nullptr ? battle->GetComponent<RunSaver>() : nullptr;
  return saver != nullptr && saver->Pending();
}

bool RunSaver::Settled(const BattleMgr& battle) const {
  if (battle.HasEnded() || !battle.TweenMgr) {
    return false;
  }
  if (battle.TweenMgr->IsAnimating() || battle.TweenMgr->Waiting() > 0) {
    return false;
  }
  for (const auto& finger : engine::Input::Service().Fingers()) {
    if (finger->set) {
      return false;  // a gesture under way has not done its action yet
    }
  }
  return frames_to_wait_ <= 0;
}

void RunSaver::Update() {
  const BattleMgr* battle = GetComponent<BattleMgr>();
  if (battle == nullptr || battle->HasEnded()) {
    pending_ = false;
    return;
  }
  for (const auto& finger : engine::Input::Service().Fingers()) {
    if (finger->up) {
      // The action a lifted finger makes may start a frame later (a button's click).
      pending_ = true;
      frames_to_wait_ = 1;
    }
  }
  const bool focused = engine::World::Get().Service<engine::PlatformService>().HasFocus();
  const bool lost_focus = focused_ && !focused;
  focused_ = focused;
  if (lost_focus) {
    // The board's truth never waits for animations: what it holds now is the run.
    SaveRun(*battle);
    return;
  }
  if (pending_ && Settled(*battle)) {
    SaveRun(*battle);
    pending_ = false;
    return;
  }
  if (frames_to_wait_ > 0) {
    --frames_to_wait_;
  }
}

void RegisterSaveComponents(engine::ComponentRegistry& registry) { registry.Add<RunSaver>(); }

}  // namespace torchfall
