#include "engine/scene/object.h"

namespace engine {
namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): ids stay unique across worlds
int g_next_instance_id = 1;
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)),
      instance_id_(g_next_instance_id++),
      anchor_(std::make_shared<detail::LifeAnchor>()) {}

Object::~Object() { anchor_->alive = false; }

}  // namespace engine
