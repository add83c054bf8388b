#pragma once
// Points a weak reference into a copied template at the copy's part (left alone when the
// target lies outside the copied tree).

#include "engine/scene/object.h"

namespace engine {

template <class T>
void RemapRef(Ref<T>& ref, const CloneMap& map) {
  if (T* target = ref.Get()) {
    if (Object* copy = map.Find(target)) {
      ref = dynamic_cast<T*>(copy);
    }
  }
}

}  // namespace engine
