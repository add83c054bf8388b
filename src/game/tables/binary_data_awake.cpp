/*
 * Both engine callbacks forward to the BinaryDataMgr singleton and drop the bool it returns.
 */
#include "game/tables/binary_data_awake.h"

#include "game/tables/binary_data_mgr.h"

namespace torchfall {

void BinaryDataAwake::Awake() { BinaryDataMgr::GetInstance()->LoadInsConfigure(); }

void BinaryDataAwake::OnApplicationQuit() { BinaryDataMgr::GetInstance()->SaveAtQuit(); }

}  // namespace torchfall
