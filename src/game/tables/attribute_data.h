#pragma once
// Attribute values: a base value with a percentage bonus, a flat bonus, an addend and a lock,
// and the current value derived from them by DataSetUp. Tables may store them as fields
// (DataCurrent is never stored); no row of the game uses them yet.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/core/math.h"
#include "game/tables/visit_fields.h"

namespace torchfall {

namespace attribute_rules {

// How each kind derives its current value; the value and percentage types follow the kind.
struct Float {
  static float Compute(float data, float pct, float fixed, float add, float coefficient) {
    return (data + fixed) * (1.0f + pct) + add * coefficient;
  }
};
struct Int {
  static std::int32_t Compute(std::int32_t data, float pct, std::int32_t fixed, std::int32_t add,
                              float coefficient) {
    const float value =
        static_cast<float>(data + fixed) * (1.0f + pct) + static_cast<float>(add) * coefficient;
    return static_cast<std::int32_t>(std::trunc(value));
  }
};
// A rate per minute becomes a period in seconds; the coefficient divides the period.
struct Time {
  static float Compute(float data, float pct, float fixed, float add, float coefficient) {
    return 60.0f / coefficient / (add + (data + fixed) * (1.0f + pct));
  }
};
struct Vector {
  static engine::Vector2 Compute(engine::Vector2 data, engine::Vector2 pct, engine::Vector2 fixed,
                                 engine::Vector2 add, float coefficient) {
    return {Float::Compute(data.x, pct.x, fixed.x, add.x, coefficient),
            Float::Compute(data.y, pct.y, fixed.y, add.y, coefficient)};
  }
};

}  // namespace attribute_rules

template <class Value, class Pct, class Rule>
class AttributeValue {
 public:
  Value Data{};
  Value DataCurrent{};
  Pct Percentage{};
  Value Fixedvalue{};
  Value additionalData{};
  bool Islock = false;
  Value lockData{};

  AttributeValue() = default;
  AttributeValue(Value data, Pct percentage, Value fixedvalue, Value additional, bool islock, Value lock)
      : Data(data),
        Percentage(percentage),
        Fixedvalue(fixedvalue),
        additionalData(additional),
        Islock(islock),
        lockData(lock) {
    DataSetUp(1.0f);
  }

  void DataSetUp(float Coefficient) {
    DataCurrent =
        Islock ? lockData : Rule::Compute(Data, Percentage, Fixedvalue, additionalData, Coefficient);
  }

  // The stored fields in file order; DataCurrent is derived and never stored.
  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("Data", s.Data);
    v("Percentage", s.Percentage);
    v("Fixedvalue", s.Fixedvalue);
    v("additionalData", s.additionalData);
    v("Islock", s.Islock);
    v("lockData", s.lockData);
  }

  // Scales the four summands into a new value; current value and lock start cleared.
  friend AttributeValue operator*(const AttributeValue& a, std::int32_t n) {
    AttributeValue r;
    r.Data = a.Data * Scale<Value>(n);
    r.Percentage = a.Percentage * Scale<Pct>(n);
    r.Fixedvalue = a.Fixedvalue * Scale<Value>(n);
    r.additionalData = a.additionalData * Scale<Value>(n);
    return r;
  }
  friend AttributeValue operator*(std::int32_t n, const AttributeValue& a) { return a * n; }

  // Adds into the left operand itself and hands it back, so a caller holding it sees the sum;
  // the current value is left for the next DataSetUp.
  friend AttributeValue& operator+(AttributeValue& a, const AttributeValue& b) {
    a.Data = a.Data + b.Data;
    a.Percentage = a.Percentage + b.Percentage;
    a.Fixedvalue = a.Fixedvalue + b.Fixedvalue;
    a.additionalData = a.additionalData + b.additionalData;
    return a;
  }
  friend AttributeValue& operator-(AttributeValue& a, const AttributeValue& b) {
    a.Data = a.Data - b.Data;
    a.Percentage = a.Percentage - b.Percentage;
    a.Fixedvalue = a.Fixedvalue - b.Fixedvalue;
    a.additionalData = a.additionalData - b.additionalData;
    return a;
  }

  friend bool operator==(const AttributeValue&, const AttributeValue&) = default;

 private:
  template <class T>
  static auto Scale(std::int32_t n) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      return n;
    } else {
      return static_cast<float>(n);
    }
  }
};

using FloatData = AttributeValue<float, float, attribute_rules::Float>;
using IntData = AttributeValue<std::int32_t, float, attribute_rules::Int>;
using TimeFloatData = AttributeValue<float, float, attribute_rules::Time>;
using Vector2Data = AttributeValue<engine::Vector2, engine::Vector2, attribute_rules::Vector>;

}  // namespace torchfall
