// Loading every table from bytes in memory, side by side with copying the same bytes and with
// parsing the same rows from JSON. The game's tables are repeated (with fresh keys) until the
// sample is large enough to time.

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

namespace {

constexpr int kCopies = 64;

struct Sample {
  std::vector<std::vector<std::byte>> tables;  // one encoded file per table, in AllTableContainers order
  std::vector<std::string> json;               // the same rows as JSON text
  std::size_t bytes = 0;
  std::size_t rows = 0;
};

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

template <class T>
void FromJson(const nlohmann::json& j, T& v) {
  if constexpr (table_codec::IsVector<T>::value) {
    v.clear();
    v.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type x{};
      FromJson(e, x);
      v.push_back(std::move(x));
    }
  } else if constexpr (std::is_same_v<T, IntTwo>) {
    v.X = j[0].get<std::int32_t>();
    v.Y = j[1].get<std::int32_t>();
  } else if constexpr (std::is_enum_v<T>) {
    v = static_cast<T>(j.get<std::int32_t>());
  } else {
    v = j.get<T>();
  }
}

template <class C>
void AddTable(Sample& s) {
  const std::string file = std::string(TABLES_ASSET_DIR) + "/" + std::string(C::Record::kName) + ".bytes";
  const auto bytes = ReadWholeFile(file, nullptr);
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
        k = key + copy * 100000;
        auto set_key = [&](const char* name, auto& field) {
          if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>) {
            if (C::kKeyField == name) {
              field = k;
            }
          }
        };
        r.VisitFields(set_key);
      }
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
    std::apply([&s](auto... tag) { (AddTable<decltype(tag)>(s), ...); }, AllTableContainers{});
    return s;
  }();
  return sample;
}

template <class C, std::size_t I = 0>
void DecodeAll(const Sample& s) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using T = std::tuple_element_t<I, AllTableContainers>;
    auto table = table_codec::DecodeTable<T>(s.tables[I], "bench");
    benchmark::DoNotOptimize(table.get());
    DecodeAll<C, I + 1>(s);
  }
}

template <std::size_t I = 0>
void ParseAllJson(const Sample& s) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    const auto rows = nlohmann::json::parse(s.json[I]);
    auto table = std::make_unique<C>();
    for (const auto& o : rows) {
      typename C::Record r{};
      auto from_json = [&o](const char* name, auto& field) { FromJson(o.at(name), field); };
      r.VisitFields(from_json);
      table_codec::KeyProbe<typename C::Key> probe{C::kKeyField};
      r.VisitFields(probe);
      table->dataDic.Add(probe.value, std::move(r));
    }
    benchmark::DoNotOptimize(table.get());
    ParseAllJson<I + 1>(s);
  }
}

void Count(benchmark::State& state, const Sample& s) {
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
    auto copy = std::make_unique<C>(*static_cast<const C*>(loaded[I].get()));
    benchmark::DoNotOptimize(copy.get());
    CopyAll<I + 1>(loaded);
  }
}

template <std::size_t I = 0>
void LoadInto(const Sample& s, std::vector<std::shared_ptr<void>>& loaded) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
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
  for (auto _ : state) {
    ParseAllJson(s);
  }
  Count(state, s);
}
BENCHMARK(BM_ParseSameRowsFromJson);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_LoadTablesFromBytes", "BM_MemcpySameBytes", "table load time / memcpy time"},
       {"BM_LoadTablesFromBytes", "BM_CopyLoadedRows", "table load time / deep copy of the loaded rows"},
       {"BM_ParseSameRowsFromJson", "BM_LoadTablesFromBytes",
        "JSON parse time / table load time (aim: 10 or more)"}});
}
