#pragma once
// The lines of a node's info panel, made from the line templates ("NodeImageText", "ImageSplit",
// "NodeTextTwo", "NodeText", "EntryText") with their order keys: picture and name 0, separators
// 1 and 3, kind or quality 2, stats 4 to 7, weapon entries EntryId + 100, description 10001
// after a separator at 10000. The node kinds add them in their OnInsEntry after the base lines.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture/sprite.h"
#include "engine/text/text_layout.h"
#include "game/triggers/on_ins_class_entry.h"

namespace torchfall {

class NodeAi;
class NodeText;
class PropAi;
class SoldierAi;
class WeaponAi;

class NodeInfoLines {
 public:
  static void AddEnemyLines(const SoldierAi& enemy, std::vector<OnInsClassEntry>& lines);
  static void AddWeaponLines(const WeaponAi& weapon, std::vector<OnInsClassEntry>& lines);
  static void AddPropLines(const PropAi& prop, std::vector<OnInsClassEntry>& lines);

  // The pieces, each a new copy of its template at the scene root until the panel takes it.
  static void AddImageText(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& name,
                           engine::SpritePtr picture);
  static void AddSplit(std::vector<OnInsClassEntry>& lines, std::int32_t order);
  static void AddTextTwo(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& one,
                         const std::string& two);
  // A "NodeText" line with the panel's stat icons, sized to its text; the line, or null.
  static NodeText* AddText(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text);
  static void AddEntryText(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text);

  // "<sprite name=攻击> " and the like: the stat icons the lines' texts can show (攻击, 防御,
  // 生命, 法术攻击, 星级).
  static std::string Icon(const std::string& name);
  static std::shared_ptr<const engine::TextSpriteAsset> Icons();
};

}  // namespace torchfall
