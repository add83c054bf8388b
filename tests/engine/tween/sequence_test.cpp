#include "engine/tween/ease.h"

#include <gtest/gtest.h>
