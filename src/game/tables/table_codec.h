#pragma once
// The binary table format: decoding a table file into a container and encoding a container
// back, both driven by the record's field list. Pure functions over bytes, so the loader, the
// writer, the table tool, the benchmarks and the fuzzers share them.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "game/tables/attribute_data.h"
#include "game/tables/binary_data_base.h"
#include "game/tables/byte_io.h"
#include "game/tables/game_enums.h"
#include "game/tables/int_two.h"

namespace torchfall::table_codec {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsAttribute : std::false_type {};
template <class V, class P, class R>
struct IsAttribute<AttributeValue<V, P, R>> : std::true_type {};

// The fewest bytes one element of an array can take, so a count can be checked against the
// bytes left before anything is allocated. A custom type may take no bytes at all; it is
// still held to one byte per element so that a corrupt count cannot exhaust memory.
template <class T>
constexpr std::size_t MinSize() {
  if constexpr (std::is_same_v<T, bool> || std::is_base_of_v<BinaryDataBase, T>) {
    return 1;
  } else if constexpr (std::is_same_v<T, engine::Vector2> || std::is_same_v<T, IntTwo>) {
    return 8;
  } else if constexpr (IsAttribute<T>::value) {
    return std::is_same_v<T, Vector2Data> ? 41 : 21;
  } else {
    return 4;  // integers, floats, enumerations, and a string's length
  }
}

// The fewest bytes a whole field of type T takes: an array or a string may be empty, so it is
// its count alone.
template <class T>
constexpr std::size_t MinFieldSize() {
  if constexpr (IsVector<T>::value || std::is_same_v<T, std::string>) {
    return 4;
  } else if constexpr (std::is_base_of_v<BinaryDataBase, T>) {
    return 0;  // a custom type may read nothing at all
  } else {
    return MinSize<T>();
  }
}

// The fewest bytes one row of the record takes. Never 0 for a table: its key is a 4-byte field.
template <class Record>
std::size_t MinRowSize() {
  std::size_t size = 0;
  auto visit = [&size](const char*, const auto& field) {
    size += MinFieldSize<std::decay_t<decltype(field)>>();
  };
  const Record blank{};
  blank.VisitFields(visit);
  return size;
}

// An enumeration member stored as its number; a number that names no member is refused, so a
// corrupt file never puts a value into a row that no code of the game expects.
template <class E>
E ReadEnum(ByteReader& r) {
  const std::int32_t n = r.ReadInt32();
  constexpr auto count = EnumNames<E>::kNames.size();
  if (n < 0 || static_cast<std::size_t>(n) >= count) {
    throw TableFormatError("value " + std::to_string(n) + " is not a member of " +
                           std::string(EnumNames<E>::kTypeName) + " (0 to " + std::to_string(count - 1) +
                           ")");
  }
  return static_cast<E>(n);
}

template <class T>
inline constexpr bool kSupported =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, engine::Vector2> || std::is_same_v<T, IntTwo> ||
    IsAttribute<T>::value || std::is_base_of_v<BinaryDataBase, T> || std::is_enum_v<T>;

// The game writes finite numbers only: a not-a-number or an infinity in a table file is damage,
// and let through it would reach the game's arithmetic (an integer made of it is undefined).
inline float ReadFiniteFloat(ByteReader& r) {
  const float v = r.ReadFloat();
  if (!std::isfinite(v)) {
    throw TableFormatError(fmt::format("{} is not a finite number", v));
  }
  return v;
}

// Reads one value of a supported field type.
template <class T>
void ReadValue(ByteReader& r, T& v) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    v = r.ReadInt32();
  } else if constexpr (std::is_same_v<T, float>) {
    v = ReadFiniteFloat(r);
  } else if constexpr (std::is_same_v<T, bool>) {
    v = r.ReadBool();
  } else if constexpr (std::is_same_v<T, std::string>) {
    r.ReadStringInto(v);
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    v.x = ReadFiniteFloat(r);
    v.y = ReadFiniteFloat(r);
  } else if constexpr (std::is_same_v<T, IntTwo>) {
    v.X = r.ReadInt32();
    v.Y = r.ReadInt32();
  } else if constexpr (IsAttribute<T>::value) {
    T fresh;
    auto visit = [&r](const char*, auto& field) { ReadValue(r, field); };
    fresh.VisitFields(visit);
    v = fresh;
  } else if constexpr (std::is_base_of_v<BinaryDataBase, T>) {
    T fresh;
    std::size_t index = r.Position();
    fresh.OnReadBinary(r.Bytes(), index);
    if (index < r.Position() || index > r.Bytes().size()) {
      throw TableFormatError("custom field moved its read position outside the file");
    }
    r = ByteReader(r.Bytes(), index);
    v = fresh;
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    static_assert(kSupported<E>, "array of an unsupported element type");
    const std::size_t n = r.ReadCount(MinSize<E>());
    T out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      E e{};
      if constexpr (std::is_enum_v<E>) {
        try {
          e = ReadEnum<E>(r);
        } catch (const TableFormatError& error) {
          throw TableFormatError("element " + std::to_string(i + 1) + ": " + error.what());
        }
      } else {
        ReadValue(r, e);
      }
      out.push_back(std::move(e));
    }
    v = std::move(out);
  } else if constexpr (std::is_enum_v<T>) {
    v = ReadEnum<T>(r);
  } else {
    static_assert(kSupported<T>, "unsupported field type");
  }
}

template <class T>
void WriteValue(ByteWriter& w, const T& v) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    w.WriteInt32(v);
  } else if constexpr (std::is_same_v<T, float>) {
    w.WriteFloat(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.WriteBool(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.WriteString(v);
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    w.WriteFloat(v.x);
    w.WriteFloat(v.y);
  } else if constexpr (std::is_same_v<T, IntTwo>) {
    w.WriteInt32(v.X);
    w.WriteInt32(v.Y);
  } else if constexpr (IsAttribute<T>::value) {
    auto visit = [&w](const char*, const auto& field) { WriteValue(w, field); };
    v.VisitFields(visit);
  } else if constexpr (std::is_base_of_v<BinaryDataBase, T>) {
    // The writer always asks a custom value for its own fields.
    T copy = v;
    copy.OnWriteBinary(nullptr, w);
  } else if constexpr (IsVector<T>::value) {
    w.WriteCount(v.size());
    for (const auto& e : v) {
      using E = typename T::value_type;
      if constexpr (std::is_enum_v<E>) {
        w.WriteInt32(static_cast<std::int32_t>(e));
      } else if constexpr (std::is_same_v<E, bool>) {
        w.WriteBool(static_cast<bool>(e));
      } else {
        WriteValue(w, e);
      }
    }
  } else if constexpr (std::is_enum_v<T>) {
    w.WriteInt32(static_cast<std::int32_t>(v));
  } else {
    static_assert(kSupported<T>, "unsupported field type");
  }
}

// Whether a row field of type T can be the dictionary key of type Key.
template <class T, class Key>
inline constexpr bool kFitsKey = std::is_same_v<T, Key>;

// Looks up the key field in a row: found, fits the key type, and its value.
template <class Key>
struct KeyProbe {
  std::string_view name;
  bool found = false;
  bool fits = false;
  Key value{};

  template <class T>
  void operator()(const char* field, const T& v) {
    if (found || name != field) {
      return;
    }
    found = true;
    if constexpr (kFitsKey<T, Key>) {
      fits = true;
      value = v;
    }
  }
};

template <class Key>
std::string KeyValueText(const Key& k) {
  return std::to_string(static_cast<long long>(k));
}

// "row N, field F: " once a row's field is being read; empty before that.
inline std::string RowPlace(std::size_t row_number, const char* field) {
  if (*field == '\0') {
    return "";
  }
  return "row " + std::to_string(row_number + 1) + ", field " + field + ": ";
}

// Decodes a whole table file. `source` names the file in messages. Throws TableFormatError
// with "source: header: ...", "source: row N, field F: ..." or "source: ..." for bytes past
// the last row.
template <class C>
std::unique_ptr<C> DecodeTable(std::span<const std::byte> bytes, std::string_view source) {
  using Record = typename C::Record;
  using Key = typename C::Key;
  const std::string src(source);
  ByteReader r(bytes);
  std::int32_t rows_in_file = 0;
  std::string key_name;
  try {
    rows_in_file = r.ReadInt32();
    key_name = r.ReadString();
  } catch (const TableFormatError& e) {
    throw TableFormatError(src + ": header: " + e.what());
  }
  if (rows_in_file < 0) {
    throw TableFormatError(src + ": header: negative count " + std::to_string(rows_in_file));
  }
  {
    KeyProbe<Key> probe{key_name};
    const Record blank{};
    blank.VisitFields(probe);
    if (!probe.found) {
      throw TableFormatError(src + ": header: key field \"" + key_name + "\" names no field of " +
                             std::string(Record::kName));
    }
    if (!probe.fits) {
      throw TableFormatError(src + ": header: key field \"" + key_name + "\" of " +
                             std::string(Record::kName) + " does not fit the keys of " +
                             std::string(C::kName));
    }
  }
  // A row count that the bytes left could not hold even at the smallest row is refused before
  // anything is read or reserved, so a corrupt count costs nothing whatever the file's size;
  // the reservation below is then bounded by the bytes left.
  const auto rows = static_cast<std::size_t>(rows_in_file);
  const std::size_t min_row = MinRowSize<Record>();
  if (rows > r.Remaining() / min_row) {
    throw TableFormatError(src + ": header: row count " + std::to_string(rows) + " needs at least " +
                           std::to_string(rows * min_row) + " bytes, " + std::to_string(r.Remaining()) +
                           " left");
  }
  auto container = std::make_unique<C>();
  std::size_t row_number = 0;
  const char* current = "";
  try {
    container->dataDic.reserve(rows);
    for (; row_number < rows; ++row_number) {
      Record row{};
      current = "";
      try {
        auto visit = [&r, &current](const char* name, auto& field) {
          current = name;
          ReadValue(r, field);
        };
        row.VisitFields(visit);
      } catch (const TableFormatError& e) {
        throw TableFormatError(src + ": row " + std::to_string(row_number + 1) + ", field " + current + ": " +
                               e.what());
      }
      KeyProbe<Key> probe{key_name};
      row.VisitFields(probe);
      const Key key = probe.value;
      if (!container->dataDic.Add(key, std::move(row))) {
        throw TableFormatError(fmt::format("{}: row {}, field {}: duplicate key {}", src, row_number + 1,
                                           key_name, KeyValueText(key)));
      }
    }
  } catch (const std::bad_alloc&) {
    // Every size is checked against the bytes left, so this is a big file on a small device:
    // refused like any other table that cannot be loaded, never an abort.
    throw TableFormatError(src + ": " + RowPlace(row_number, current) + "not enough memory to load it");
  } catch (const std::length_error&) {
    throw TableFormatError(src + ": " + RowPlace(row_number, current) + "too large to load");
  }
  if (r.Remaining() != 0) {
    throw TableFormatError(src + ": " + std::to_string(r.Remaining()) + " bytes after the last row");
  }
  return container;
}

// Encodes a container with the given key field name: the exact mirror of DecodeTable.
template <class C>
std::vector<std::byte> EncodeTable(const C& container, std::string_view key_name) {
  ByteWriter w;
  w.WriteCount(container.dataDic.Count());
  w.WriteString(key_name);
  for (const auto& [key, row] : container.dataDic) {
    auto visit = [&w](const char*, const auto& field) { WriteValue(w, field); };
    row.VisitFields(visit);
  }
  return w.Take();
}

}  // namespace torchfall::table_codec
