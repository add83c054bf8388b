#include "game/battle/battle_mgr.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/audio/game_sounds.h"
#include "game/battle/rules/level_rules.h"
#include "game/core/mono_mgr.h"
#include "game/core/res_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/nodes/node_ai.h"
#include "game/save/run_capture.h"
#include "game/save/run_store.h"
#include "game/ui/entry/entry_ex.h"
#include "game/ui/entry/rich_text_extension.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/quality_marks.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/popup_views.h"

namespace torchfall {

namespace {

template <class T>
T* ChildManager(engine::GameObject& root, std::string_view name) {
  engine::GameObject* child = root.FindChild(name);
  T* found = child != nullptr ? child->GetComponent<T>() : nullptr;
  if (found == nullptr) {
    engine::Log::Error(fmt::format("BattleMgr: child \"{}\" with a {} is missing", name, T::kTypeName));
  }
  return found;
}

}  // namespace

bool BattleMgr::OnBattleStart() {
  engine::GameObject& root = *gameObject();
  MapMgr = ChildManager<MapManager>(root, "MapMgr");
  if (!MapMgr) {
    return false;
  }
  MapMgr->MapOnStart();
  EnemyMgr = ChildManager<EnemyManager>(root, "EnemyMgr");
  TweenMgr = ChildManager<TweenQueueMgr>(root, "TweenQueueMgr");
  m_DropObjMgr = ChildManager<DropObjMgr>(root, "DropObjMgr");
  if (!EnemyMgr || !TweenMgr || !m_DropObjMgr) {
    return false;
  }
  m_DropObjMgr->OnDropObjAwake(EnemyMgr.Get());
  levelMgr = ChildManager<LevelMgr>(root, "LevelMgr");
  if (!levelMgr) {
    return false;
  }
  levelMgr->LevelMgrAwake(EnemyMgr.Get());
  m_InterfaceMgr = ChildManager<InterfaceMgr>(root, "InterfaceMgr");
  if (!m_InterfaceMgr) {
    return false;
  }
  // From here on scripts attached to spawned nodes register with this battle's dispatcher.
  SetCurrentBattleHost(this, this);
  // The boss's death opens the next level, inside the blow that killed it.
  engine::Ref<LevelMgr> levels = levelMgr;
  levelMgr->OnBossPlaced = [levels](engine::GameObject* boss, BattleData& battleData) {
    NodeAi* ai = boss->GetComponent<NodeAi>();
    if (ai == nullptr) {
      return;
    }
    InterActions actions = ai->GetOnKillActions();
    actions.Add(InterAction([levels, &battleData](InterData* /*data*/) {
      if (levels) {
        levels->LevelNext(battleData);
        // The fanfare follows the boss's fall, so the two are heard one after the other.
        engine::tween::Wait(game_sounds::kLevelUpDelay)->SetLink(levels.Get()).OnComplete([] {
          AudioManager::PlaySound(game_sounds::kLevelUp);
        });
      }
    }));
    ai->SetOnKillActions(std::move(actions));
  };
  EnemyMgr->OnEnemyMgrStart(MapMgr.Get(), TweenMgr.Get());
  FireMgr = ChildManager<FireManager>(root, "FireMgr");
  if (!FireMgr) {
    return false;
  }
  FireMgr->OnFireAwake(EnemyMgr.Get(), m_InterfaceMgr.Get());
  m_BattleData = BattleData(0, 0, 0, 0, 0, 0);
  // The HUD is started once, here, before the player writes into it.
  engine::GameObject* hud = root.FindChild("BattleUI");
  BattleUI = hud != nullptr ? hud->GetComponent<torchfall::BattleUI>() : nullptr;
  if (BattleUI) {
    BattleUI->OnStart();
  }
  // The player is not a board node: it lives on this root, from row 1000 of the enemy table.
  m_Player = root.AddComponent<Player>();
  m_Player->OnAwake(1000, BattleUI.Get());
  // A resumed run stands where it was left instead of opening the first level.
  if (std::optional<RunSnapshot> resumed = TakeRunToResume()) {
    std::string error;
    if (!RestoreRun(*this, *resumed, error)) {
      engine::Log::Error("BattleMgr: the saved run could not be resumed: " + error);
      RefuseSavedRun(RunRefusal::Corrupt, error);
      return false;
    }
  } else {
    levelMgr->LevelNext(m_BattleData);
  }
  root.AddComponent<RunSaver>();
  return true;
}

void BattleMgr::OnBattle(class OnBattle* onBattle) {
  if (onBattle == nullptr || !m_Player) {
    return;
  }
  m_Player->StartBattle(onBattle);
  // The player may be gone from here on only at the end of the frame: it is still live.
  if (m_Player) {
    m_Player->RefreshUI();
  }
  NextRound();
  if (m_InterfaceMgr) {
    m_InterfaceMgr->OnStartInterface<OnAtkEnemy>(&m_BattleData);
  }
}

void BattleMgr::NextRound() {
  m_BattleData.RoundCount = SaturatedCount(m_BattleData.RoundCount, 1);
  if (m_InterfaceMgr) {
    m_InterfaceMgr->OnStartInterface<torchfall::OnRoundNext>(&m_BattleData);
  }
  // A boss that found no free column is tried again at every round end until it stands.
  if (levelMgr) {
    levelMgr->RetryPendingBoss(m_BattleData);
  }
}

void BattleMgr::OnBattleEnd() {
  if (ended_) {
    return;
  }
  ended_ = true;
  DeleteSavedRun();  // one life per run
  engine::Log::Info(
      fmt::format("游戏结束：完成关卡数 {} 总回合数 {} 击杀数 {} 打开宝箱数 {} 熔炼武器数 {} 合成次数 {} "
                  "使用道具次数 {} 最终得分 {}",
                  CompletedLevels(), m_BattleData.RoundCount, m_BattleData.KillCount,
                  m_BattleData.BoxOpenCount, m_BattleData.EatWeaponCount, m_BattleData.SynthesisCount,
                  m_BattleData.UsepropCount, m_BattleData.Score));
  // The sting rings alone, then the quiet music of the game-over view takes over.
  AudioManager::PlaySound(game_sounds::kGameOver);
  if (engine::ClipPtr sting = ResMgr::GetInstance()->Load<engine::AudioClip>(game_sounds::kGameOver)) {
    AudioBGMPlayer::SceneMusicBecomes(
        ResMgr::GetInstance()->Load<engine::AudioClip>(game_sounds::kGameOverMusic), sting->GetLength());
  }
  UIManager* ui = UIManager::GetInstance();
  if (auto* over = ui->ShowPanel<GameOverUI>(GameOverUI::kResource, E_UI_Layer::Mid)) {
    over->ShowMe();
    if (RetEntryParent* stats = NewRectSeeView(m_Player.Get()); stats != nullptr && over->l_MidParent) {
      stats->transform()->SetParent(over->l_MidParent.Get(), false);
      stats->transform()->SetLocalPosition({0, 0, 0});
      stats->transform()->SetLocalScale({2, 2, 2});
    }
    if (over->GameOverButton) {
      const engine::Ref<engine::Button> button = over->GameOverButton;
      over->GameOverButton->onClick.AddListener([button] {
        if (button) {
          button->SetInteractable(false);  // one load, however fast the second tap comes
        }
        // The load outlives the battle and the view, so it runs on the update hub's kept object.
        MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(1));
        UIManager::GetInstance()->HidePanel(GameOverUI::kResource, 5);
      });
    }
    over->OnShowHideActAdd();
    over->ShowMe();
  }
  engine::Destroy(gameObject());
}

std::int32_t BattleMgr::CompletedLevels() const {
  const std::size_t rows = levelMgr && levelMgr->m_Level != nullptr ? levelMgr->m_Level->dataDic.Count() : 0;
  return LevelsCompleted(m_BattleData, rows);
}

RetEntryParent* BattleMgr::NewRectSeeView(NodeAi* m_NodeAi) const {
  auto* view = ResMgr::GetInstance()->LoadIns<RetEntryParent>("RetEntryParent");
  const NodeText* prototype = ResMgr::GetInstance()->Load<NodeText>("NodeText");
  if (view == nullptr || prototype == nullptr) {
    engine::Log::Error(R"(BattleMgr: the statistics need the resources "RetEntryParent" and "NodeText")");
    if (view != nullptr) {
      engine::Destroy(view->gameObject());
    }
    return nullptr;
  }
  view->OnStart();
  view->transform()->SetLocalScale({2, 2, 2});
  view->OnClearChilds();
  const BattleData& data = m_BattleData;
  // The figures are blue, lightened as the quality names are until they read on the dark panel.
  const engine::Color figure_color = LegibleTextColor({0, 0, 1, 1}, kQualityTextBackground);
  const std::pair<const char*, std::int32_t> lines[] = {
      {"完成关卡数： ", CompletedLevels()},   {"总回合数： ", data.RoundCount},
      {"击杀数： ", data.KillCount},          {"打开宝箱数： ", data.BoxOpenCount},
      {"熔炼武器数： ", data.EatWeaponCount}, {"合成次数： ", data.SynthesisCount},
      {"使用道具次数： ", data.UsepropCount}, {"最终得分！： ", data.Score},
  };
  for (const auto& [label, value] : lines) {
    NodeText* line = engine::Instantiate(*prototype);
    line->OnStart();
    const std::string digits = std::to_string(value);
    if (line->m_text) {
      line->m_text->SetText(
          label + RichTextExtension::RichText(digits, RichEnum::颜色, figure_color).value_or(digits));
      Quor_bel::EntryEx::AutoSizeY(line->m_text.Get());
    }
    line->OnRefresh();
    view->AddEntry(line->transform());
  }
  view->OnRefresh();
  const int half_columns = (MapMgr ? MapMgr->MapSizeX : 7) / 2;
  const bool left_half = m_NodeAi != nullptr && m_NodeAi->CurrentNodePos.X < half_columns;
  const float screen_width = 1080;  // the reference canvas every screen panel is laid out on
  const engine::RectTransform* background = view->BgImage ? view->BgImage->rectTransform() : nullptr;
  const float background_height = background != nullptr ? background->GetSize().y : 0;
  view->transform()->SetLocalPosition(
      {left_half ? screen_width / 2 - 300 : -(screen_width / 2) + 300, -background_height / 2 - 300, 0});
  const engine::Ref<RetEntryParent> held(view);
  auto settle = engine::tween::Virtual(0, 1, 0.01f, [](float /*unused*/) {});
  settle->SetLink(view);
  settle->OnComplete([held] {
    if (held) {
      held->OnRefresh();
    }
  });
  Quor_bel::EntryEx::SetScreenPos(dynamic_cast<engine::RectTransform*>(view->transform()), 2);
  view->ShowMe();
  return view;
}

void BattleMgr::OnDestroy() {
  if (CurrentBattleHost() == this) {
    SetCurrentBattleHost(nullptr, nullptr);
  }
}

const TweenQueueData& BattleMgr::GetTweenQueueData() const { return TweenQueueMgr::GetQueueData(); }

std::int32_t BattleMgr::GetMapSizeX() const { return MapMgr ? MapMgr->MapSizeX : 0; }

void BattleMgr::RemoveMap(NodeAi* node, std::int32_t /*x*/, std::int32_t /*y*/) {
  if (EnemyMgr && node != nullptr) {
    EnemyMgr->RemoveMap(node->gameObject());
  }
}

void BattleMgr::AddMap(NodeAi* node, std::int32_t x, std::int32_t y) {
  if (EnemyMgr && node != nullptr) {
    EnemyMgr->AddMap(node->gameObject(), x, y);
  }
}

void BattleMgr::MapDown(bool isADDAnimatMgr) {
  if (EnemyMgr) {
    EnemyMgr->MapDown(isADDAnimatMgr);
  }
}

bool BattleMgr::DropObj(NodeAi* source, float DropWeaponRange, const std::vector<float>& DropWeaponQuality,
                        std::int32_t LevelPowerValue) {
  if (!m_DropObjMgr || source == nullptr) {
    return false;
  }
  return m_DropObjMgr->DropObj(source->gameObject(), DropWeaponRange, DropWeaponQuality, LevelPowerValue);
}

}  // namespace torchfall
