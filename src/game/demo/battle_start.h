#pragma once
// The title or a battle straight from the command line (torchfall --scene title|battle) or a
// test: what the boot scene (and the title's start button) would have done, in one call.

namespace torchfall {

// Makes what the boot scene keeps across loads when the run has none yet: the tables (read
// now, written back at quit), the game manager and the back-key handling.
void StartGameServices();

// The game services, then the title scene at once, without the loading panel. False, after
// an error line, when the scene cannot load.
bool StartTitleScene();

// The game services, the battle scene at once and a started battle. False, after an error
// line, when the scene or the battle cannot start.
bool StartBattleScene();

}  // namespace torchfall
