#pragma once
// Hold a node to see it: the info panel opens on the long press and goes with the release.

#include <string>
#include <string_view>

#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterSeeValueLongClick : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterSeeValueLongClick";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // The long press: the node's lines in the panel "RetEntryParent".
  void InterStart(InterData* data);
  // The release: the panel fades now and is destroyed 5 s later.
  void InterStartTwo(InterData* data);

  // Kept as the row wrote it; the panel's resource is fixed.
  std::string m_LoadPath;
};

}  // namespace torchfall
