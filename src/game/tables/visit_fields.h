#pragma once

namespace torchfall {
// Every record keeps its one field list in a static VisitFieldsOf; this gives it both forms of
// VisitFields over that list, for reading into a row and for writing one out.

#define TABLE_VISIT_FIELDS       \
  template <class V>             \
  void VisitFields(V& v) {       \
    VisitFieldsOf(*this, v);     \
  }                              \
  template <class V>             \
  void VisitFields(V& v) const { \
    VisitFieldsOf(*this, v);     \
  }

}  // namespace torchfall
