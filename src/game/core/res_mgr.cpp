/*
 * Starts loading coroutines on the hub, keeping its header out of res_mgr.h.
 */
#include "game/core/res_mgr.h"

#include "game/core/mono_mgr.h"

namespace torchfall {

void ResMgr::StartOnHub(engine::Routine routine) {
  MonoMgr::GetInstance()->StartCoroutine(std::move(routine));
}

}  // namespace torchfall
