#pragma once
// A battle straight from the command line (torchfall --scene battle) or a test: what the boot
// scene and the title's start button would have done, in one call.

namespace torchfall {

// Loads the tables and makes the game manager when the run has none yet (kept across scene
// loads, as the boot scene keeps its own), loads the battle scene at once and starts a battle.
// False, after an error line, when the scene or the battle cannot start.
bool StartBattleScene();

}  // namespace torchfall
