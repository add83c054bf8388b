// A pooled copy that is due to be destroyed, now or later, however the destroy was asked
// for, is never handed out again: the caller would build on an object that dies under it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/core/ins_manager.h"

using namespace torchfall;

namespace {

using engine::GameObject;

struct DoomedCopyCase {
  std::string name;
  std::function<void(GameObject* spare)> doom;
};

TEST(PoolDestroy, ACopyDueToBeDestroyedIsNeverHandedOut) {
  const std::vector<DoomedCopyCase> cases = {
      {"the copy, at the end of the frame", [](GameObject* spare) { engine::Destroy(spare); }},
      {"the copy, two seconds later", [](GameObject* spare) { engine::Destroy(spare, 2.0f); }},
      {"its transform, at the end of the frame",
       [](GameObject* spare) { engine::Destroy(spare->transform()); }},
      {"its transform, two seconds later",
       [](GameObject* spare) { engine::Destroy(spare->transform(), 2.0f); }},
  };
  for (const DoomedCopyCase& c : cases) {
    engine::World world;
    engine::FrameLoop loop{world};
    GameObject* prototype = GameObject::Create("Damage");
    InsManager* pools = InsManager::GetInstance();
    GameObject* spare = pools->InsGameObject(prototype, nullptr);
    pools->DisGameObject(prototype, spare);
    c.doom(spare);

    GameObject* handed = pools->InsGameObject(prototype, nullptr);
    EXPECT_NE(handed, spare) << c.name;
    const engine::Ref<GameObject> in_use = handed;
    loop.Advance(3.0f);
    EXPECT_TRUE(in_use) << c.name << ": the copy in use died";
  }
}

}  // namespace
