#pragma once
// Reads a script's parameter string straight into its fields, in the order and with the types
// the catalogue gives the script (script_registry_catalogue.h). The catalogue is what
// torchfall-tables checks rows against, so the build stops when a script reads its pieces in
// any other way than the one the rows were checked for: a field of the wrong type, or one field
// too many or too few, does not compile.
//
//   ReadCatalogueParams<InterFireChange>(LoadData, FireChangeValue, UseCount, InsEntryStr);

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/triggers/script_params.h"
#include "game/triggers/script_registry_catalogue.h"

namespace torchfall {

namespace script_params_detail {

template <char Letter>
struct ParamField;
template <>
struct ParamField<'i'> {
  using Type = std::int32_t;
  static Type Read(const std::vector<std::string>& pieces, std::size_t i) { return ParamInt(pieces, i); }
};
template <>
struct ParamField<'d'> {
  using Type = float;
  static Type Read(const std::vector<std::string>& pieces, std::size_t i) { return ParamFloat(pieces, i); }
};
template <>
struct ParamField<'f'> {
  using Type = bool;
  static Type Read(const std::vector<std::string>& pieces, std::size_t i) { return ParamFlag(pieces, i); }
};
template <>
struct ParamField<'t'> {
  using Type = std::string;
  static Type Read(const std::vector<std::string>& pieces, std::size_t i) { return ParamText(pieces, i); }
};

// The script's place in the catalogue; the catalogue's size when it has none.
template <class Script>
constexpr std::size_t CatalogueIndex() {
  for (std::size_t i = 0; i < kScriptSignatures.size(); ++i) {
    if (kScriptSignatures[i].name == Script::kScriptName) {
      return i;
    }
  }
  return kScriptSignatures.size();
}

template <class Script, std::size_t I, class Field>
void ReadOne(const std::vector<std::string>& pieces, Field& field) {
  constexpr char letter = kScriptSignatures[CatalogueIndex<Script>()].params[I];
  using Reader = ParamField<letter>;
  static_assert(std::is_same_v<Field, typename Reader::Type>,
                "the field's type is not the one the catalogue gives this parameter "
                "(i std::int32_t, d float, f bool, t std::string)");
  field = Reader::Read(pieces, I);
}

}  // namespace script_params_detail

template <class Script, class... Fields>
void ReadCatalogueParams(std::string_view LoadData, Fields&... fields) {
  constexpr std::size_t index = script_params_detail::CatalogueIndex<Script>();
  static_assert(index < kScriptSignatures.size(), "the script is not in the catalogue");
  static_assert(sizeof...(Fields) == kScriptSignatures[index].params.size(),
                "the script reads another number of parameters than the catalogue gives it");
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (script_params_detail::ReadOne<Script, I>(pieces, fields), ...);
  }
  (std::index_sequence_for<Fields...>{});
}

}  // namespace torchfall
