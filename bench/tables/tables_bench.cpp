// Loading every table from bytes in memory, side by side with copying the same bytes, with
// deep-copying the loaded rows (the same allocations) and with parsing the same rows from
// JSON by nlohmann's SAX parser straight into the same records. The game's tables are
// repeated (with fresh keys) until the sample is large enough to time.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "common/ratio_reporter.h"
#include "game/tables/atomic_file.h"
#include "game/tables/containers.h"
#include "game/tables/table_codec.h"

using namespace torchfall;

namespace {

// Applies only to tables keyed by std::int32_t; AddTable takes any other table once, since it has
// no way to make fresh keys for it.
constexpr int kCopies = 64;

struct Sample {
  std::vector<std::vector<std::byte>> tables;  // one encoded file per table, in AllTableContainers order
  std::vector<std::string> json;               // the same rows as JSON text
  std::size_t bytes = 0;
  std::size_t rows = 0;
};

// Recurses through lists. The shapes written here are the ones SinkFor reads back: a pair as [X,
// Y], an enum as its number.
template <class T>
nlohmann::json ToJson(const T& v) {
  if constexpr (table_codec::IsVector<T>::value) {
    auto a = nlohmann::json::array();
    for (const auto& e : v) {
      a.push_back(ToJson(static_cast<typename T::value_type>(e)));
    }
    return a;
  } else if constexpr (std::is_same_v<T, IntTwo>) {
    return nlohmann::json::array({v.X, v.Y});
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int32_t>(v);
  } else {
    return v;
  }
}

// The JSON side's fastest fitting path: nlohmann's SAX parser writing straight into the same
// records, with no document tree and no lookup of fields by name per value (a row's keys come
// in the same order every row, so the field of each key is found once and then confirmed).
struct SaxValue {
  // Tells which member below holds the value. text points at the parser's own string, so it is
  // good only during the callback that passes it.
  enum class Kind { Integer, Float, Bool, Text } kind;
  std::int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::string* text = nullptr;

  // Lets an integer token fill a floating field and the reverse: 3 becomes 3.0, while 2.7 becomes
  // 2 in an integer field because the cast drops the fraction.
  template <class T>
  T Number() const {
    if constexpr (std::is_same_v<T, bool>) {
      return boolean;
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(kind == Kind::Float ? real : static_cast<double>(integer));
    } else {
      return static_cast<T>(kind == Kind::Float ? static_cast<std::int64_t>(real) : integer);
    }
  }
};

// What one field does with the values and arrays inside it; `depth` 0 is the field itself.
struct FieldSink {
  const char* name;
  // Bytes from the start of the record, so one sink serves every row.
  std::ptrdiff_t offset;
  void (*value)(void* field, const SaxValue& v, int depth, int& count);
  void (*open)(void* field, int depth, int& count);
};

// Text is moved out of the parser's string, not copied. A string field needs a Text value, as text
// is null for the other kinds.
template <class T>
void PutScalar(T& field, const SaxValue& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    field = std::move(*v.text);
  } else if constexpr (std::is_enum_v<T>) {
    field = static_cast<T>(v.Number<std::int32_t>());
  } else {
    field = v.Number<T>();
  }
}

// Picks the handlers by field type at compile time. The lambdas capture nothing, so they fit plain
// function pointers, and each casts the void pointer back to the T it was made for.
template <class T>
FieldSink SinkFor(const char* name, std::ptrdiff_t offset) {
  FieldSink sink{name, offset, nullptr, nullptr};
  if constexpr (std::is_same_v<T, IntTwo>) {
    // Restarting the count sends the first number to X and the second to Y: [3, 7] stores X = 3 at
    // count 0, then Y = 7 at count 1.
    sink.open = [](void*, int, int& count) { count = 0; };
    sink.value = [](void* field, const SaxValue& v, int, int& count) {
      auto& pair = *static_cast<IntTwo*>(field);
      (count++ == 0 ? pair.X : pair.Y) = v.Number<std::int32_t>();
    };
  } else if constexpr (table_codec::IsVector<T>::value) {
    using E = typename T::value_type;
    if constexpr (std::is_same_v<E, IntTwo>) {
      // For [[1,2],[3,4]] the outer bracket comes at depth 0 and empties the list; each inner one
      // comes at depth 1 and appends a pair. The value handler relies on that pair being there
      // when it calls back().
      sink.open = [](void* field, int depth, int& count) {
        auto& list = *static_cast<T*>(field);
        if (depth == 0) {
          list.clear();
        } else {
          list.emplace_back();
          count = 0;
        }
      };
      sink.value = [](void* field, const SaxValue& v, int, int& count) {
        auto& pair = static_cast<T*>(field)->back();
        (count++ == 0 ? pair.X : pair.Y) = v.Number<std::int32_t>();
      };
    } else {
      sink.open = [](void* field, int, int&) { static_cast<T*>(field)->clear(); };
      sink.value = [](void* field, const SaxValue& v, int, int&) {
        // A local element gives PutScalar a real reference to fill, which std::vector<bool> could
        // not offer.
        E element{};
        PutScalar(element, v);
        static_cast<T*>(field)->push_back(std::move(element));
      };
    }
  } else {
    // Does nothing but must be set, because start_array calls open without a null check.
    sink.open = [](void*, int, int&) {};
    sink.value = [](void* field, const SaxValue& v, int, int&) { PutScalar(*static_cast<T*>(field), v); };
  }
  return sink;
}

// Takes nlohmann's SAX events for an array of row objects and fills the table. level_ counts open
// brackets and braces: a plain field's value comes at level 2, so depth 0, and an element of its
// array at level 3, so depth 1.
template <class C>
class RowsSax {
 public:
  using Record = typename C::Record;
  using json = nlohmann::json;

  RowsSax() {
    Record probe{};
    auto collect = [this, &probe](const char* name, auto& field) {
      using T = std::decay_t<decltype(field)>;
      // The offset is measured on a live probe record, and T is fixed here, while the field's type
      // is still known.
      fields_.push_back(SinkFor<T>(name, reinterpret_cast<char*>(&field) - reinterpret_cast<char*>(&probe)));
    };
    probe.VisitFields(collect);
  }

  std::unique_ptr<C> table = std::make_unique<C>();

  // Stores nothing, so a null field keeps the value Record{} gave it.
  bool null() { return true; }
  bool boolean(bool v) { return Put({SaxValue::Kind::Bool, 0, 0, v, nullptr}); }
  bool number_integer(json::number_integer_t v) {
    return Put({SaxValue::Kind::Integer, v, 0, false, nullptr});
  }
  // The parser reports integers without a minus sign here, so most keys and counts take this path
  // and not number_integer.
  bool number_unsigned(json::number_unsigned_t v) {
    return Put({SaxValue::Kind::Integer, static_cast<std::int64_t>(v), 0, false, nullptr});
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    return Put({SaxValue::Kind::Float, 0, v, false, nullptr});
  }
  bool string(json::string_t& v) { return Put({SaxValue::Kind::Text, 0, 0, false, &v}); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) {
    // The previous row was moved into the table, and a key absent from this object must leave its
    // field at the default.
    row_ = Record{};
    key_index_ = 0;
    ++level_;
    return true;
  }
  bool key(json::string_t& name) {
    // Rows repeat their key order: the field at this position is almost always the one.
    if (key_index_ < order_.size() && fields_[order_[key_index_]].name == name) {
      field_ = &fields_[order_[key_index_]];
    } else {
      field_ = nullptr;
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) {
          field_ = &fields_[i];
          // In the first row this grows the list by one for each key. If a later row departs from
          // the order, it also drops the positions after this one, and those keys are searched for
          // again.
          order_.resize(key_index_ + 1);
          order_[key_index_] = i;
          break;
        }
      }
    }
    ++key_index_;
    // An unknown key returns false, which stops the parse.
    return field_ != nullptr;
  }
  bool end_object() {
    --level_;
    // The key is read from the finished row, since its field may come anywhere in the object. This
    // must happen before the row is moved away.
    table_codec::KeyProbe<typename C::Key> probe{C::kKeyField};
    row_.VisitFields(probe);
    table->dataDic.Add(probe.value, std::move(row_));
    return true;
  }
  bool start_array(std::size_t) {
    // The outermost array holds the rows and belongs to no field; field_ is still null there.
    if (level_ >= 2) {
      field_->open(Where(), level_ - 2, count_);
    }
    ++level_;
    return true;
  }
  bool end_array() {
    --level_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  void* Where() { return reinterpret_cast<char*>(&row_) + field_->offset; }
  bool Put(const SaxValue& v) {
    field_->value(Where(), v, level_ - 2, count_);
    return true;
  }

  // Filled only in the constructor. field_ points into it, so it must not grow during a parse.
  std::vector<FieldSink> fields_;
  // Index into fields_ for each key position, learned from the rows read so far.
  std::vector<std::size_t> order_;
  const FieldSink* field_ = nullptr;
  Record row_{};
  std::size_t key_index_ = 0;
  int level_ = 0;  // 1 in the rows, 2 in a row, 3 and more inside a field's arrays
  int count_ = 0;
};

// Enlarges one table, then stores it both encoded and as JSON, so the two sides load the same
// rows.
template <class C>
void AddTable(Sample& s) {
  const std::string file = std::string(TABLES_ASSET_DIR) + "/" + std::string(C::Record::kName) + ".bytes";
  const auto bytes = ReadWholeFile(file, std::size_t{64} << 20, nullptr);
  if (!bytes) {
    return;
  }
  const auto original = table_codec::DecodeTable<C>(*bytes, file);
  C big;
  nlohmann::json rows = nlohmann::json::array();
  const int copies = std::is_same_v<typename C::Key, std::int32_t> ? kCopies : 1;
  for (int copy = 0; copy < copies; ++copy) {
    for (const auto& [key, row] : original->dataDic) {
      auto r = row;
      typename C::Key k = key;
      if constexpr (std::is_same_v<typename C::Key, std::int32_t>) {
        // Key 1001 becomes 201001 in copy 2. The copies stay apart as long as a table's original
        // keys span less than 100000.
        k = key + copy * 100000;
        auto set_key = [&](const char* name, auto& field) {
          if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>) {
            if (C::kKeyField == name) {
              // The key inside the row has to change too, because end_object takes the key from
              // the row and not from k.
              field = k;
            }
          }
        };
        r.VisitFields(set_key);
      }
      // nlohmann's default object sorts its names, so keys come out in alphabetical order, not
      // VisitFields order, but alike in every row.
      nlohmann::json o = nlohmann::json::object();
      auto to_json = [&o](const char* name, const auto& field) { o[name] = ToJson(field); };
      r.VisitFields(to_json);
      rows.push_back(std::move(o));
      big.dataDic.Add(k, std::move(r));
    }
  }
  s.rows += big.dataDic.Count();
  s.tables.push_back(table_codec::EncodeTable(big, C::kKeyField));
  s.bytes += s.tables.back().size();
  s.json.push_back(rows.dump());
}

const Sample& GetSample() {
  static const Sample sample = [] {
    Sample s;
    // The comma fold runs left to right, which gives the order of AllTableContainers; the tags
    // serve only for their types.
    std::apply([&s](auto... tag) { (AddTable<decltype(tag)>(s), ...); }, AllTableContainers{});
    return s;
  }();
  return sample;
}

template <class C, std::size_t I = 0>
void DecodeAll(const Sample& s) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using T = std::tuple_element_t<I, AllTableContainers>;
    // Each table lives until the recursion below returns, so all are in memory together and
    // freeing them is part of the time.
    auto table = table_codec::DecodeTable<T>(s.tables[I], "bench");
    benchmark::DoNotOptimize(table.get());
    DecodeAll<C, I + 1>(s);
  }
}

// Returns the rows read, so the bench can check the JSON side did all the work.
template <std::size_t I = 0>
std::size_t ParseAllJson(const Sample& s) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    RowsSax<C> sax;
    const bool parsed = nlohmann::json::sax_parse(s.json[I], &sax);
    benchmark::DoNotOptimize(sax.table.get());
    // A failed parse counts as 0 rows even if some were added, so the total falls short of s.rows.
    return (parsed ? sax.table->dataDic.Count() : 0) + ParseAllJson<I + 1>(s);
  } else {
    return 0;
  }
}

void Count(benchmark::State& state, const Sample& s) {
  // Bytes are those of the encoded tables, for the JSON bench too, so the rates of all four
  // compare the same data.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.rows));
}

void BM_LoadTablesFromBytes(benchmark::State& state) {
  const Sample& s = GetSample();
  if (s.tables.size() != std::tuple_size_v<AllTableContainers>) {
    state.SkipWithError("the built tables are missing; build torchfall_tables_data first");
    return;
  }
  for (auto _ : state) {
    DecodeAll<void>(s);
  }
  Count(state, s);
}
BENCHMARK(BM_LoadTablesFromBytes);

void BM_MemcpySameBytes(benchmark::State& state) {
  const Sample& s = GetSample();
  // Allocated before the loop, so only the copying is timed.
  std::vector<std::vector<std::byte>> out;
  for (const auto& t : s.tables) {
    out.emplace_back(t.size());
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.tables.size(); ++i) {
      std::memcpy(out[i].data(), s.tables[i].data(), s.tables[i].size());
      benchmark::DoNotOptimize(out[i].data());
    }
    benchmark::ClobberMemory();
  }
  Count(state, s);
}
BENCHMARK(BM_MemcpySameBytes);

// The floor for records that own their strings and arrays: copying rows already in memory
// makes the same allocations as loading them.
template <std::size_t I = 0>
void CopyAll(const std::vector<std::shared_ptr<void>>& loaded) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    // The cast is valid because LoadInto pushed the tables in this same order.
    auto copy = std::make_unique<C>(*static_cast<const C*>(loaded[I].get()));
    benchmark::DoNotOptimize(copy.get());
    CopyAll<I + 1>(loaded);
  }
}

template <std::size_t I = 0>
void LoadInto(const Sample& s, std::vector<std::shared_ptr<void>>& loaded) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    // Making a shared_ptr<C> first keeps C's deleter after the type is erased to void.
    loaded.push_back(std::shared_ptr<C>(table_codec::DecodeTable<C>(s.tables[I], "bench")));
    LoadInto<I + 1>(s, loaded);
  }
}

void BM_CopyLoadedRows(benchmark::State& state) {
  const Sample& s = GetSample();
  if (s.tables.size() != std::tuple_size_v<AllTableContainers>) {
    state.SkipWithError("the built tables are missing; build torchfall_tables_data first");
    return;
  }
  std::vector<std::shared_ptr<void>> loaded;
  LoadInto(s, loaded);
  for (auto _ : state) {
    CopyAll(loaded);
  }
  Count(state, s);
}
BENCHMARK(BM_CopyLoadedRows);

void BM_ParseSameRowsFromJson(benchmark::State& state) {
  const Sample& s = GetSample();
  if (s.json.size() != std::tuple_size_v<AllTableContainers>) {
    state.SkipWithError("the built tables are missing; build torchfall_tables_data first");
    return;
  }
  // One untimed pass checks that the JSON side yields every row, or its time would mean nothing.
  if (ParseAllJson(s) != s.rows) {
    state.SkipWithError("the JSON side read fewer rows than the tables hold");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseAllJson(s));
  }
  Count(state, s);
}
BENCHMARK(BM_ParseSameRowsFromJson);

}  // namespace

int main(int argc, char** argv) {
  // The last pair has the table load as its baseline, so a ratio of 12 means JSON takes 12 times
  // as long.
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_LoadTablesFromBytes", "BM_MemcpySameBytes", "table load time / memcpy time"},
       {"BM_LoadTablesFromBytes", "BM_CopyLoadedRows", "table load time / deep copy of the loaded rows"},
       {"BM_ParseSameRowsFromJson", "BM_LoadTablesFromBytes",
        "JSON parse time / table load time (aim: 10 or more)"}});
}
