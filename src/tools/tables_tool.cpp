// torchfall-tables: builds the game's binary tables from the designers' TSV sources, checks
// the sources, prints binary tables (for example a copy from a player's persistent folder)
// and reads and writes the stored audio settings.

#include <exception>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/atomic_file.h"
#include "game/tables/audio_setting.h"
#include "game/tables/settings_codec.h"
#include "game/tables/table_codec.h"
#include "tools/table_checks.h"
#include "tools/table_sources.h"
#include "tools/tool_args.h"

using namespace torchfall;  // the tool is the game's own, as a command

namespace {

// A table or settings file the tool is asked to read; far above any real one, low enough that
// a wrong path (a device, a file of gigabytes) is refused rather than read into memory.
constexpr std::size_t kLargestToolInput = std::size_t{64} << 20;

// A usage error: one line that says what was wrong, exit status 2.
int UsageError(const std::string& message) {
  std::cerr << "torchfall-tables: " << message << "\n";
  return 2;
}

// References are checked only once every table has been read without an error, and resources only
// when an asset folder is given. The errors are collected and printed together at the end, so one
// run lists all that the passes reached. After true, `sources` holds the tables that Build
// encodes.
bool CheckAll(const std::string& src, Sources& sources, const std::string& assets = {}) {
  Diagnostics diag;
  sources = ReadSources(src, diag);
  if (diag.errors.empty()) {
    CheckReferences(sources, diag);
    if (!assets.empty()) {
      CheckResources(sources, assets, diag);
    }
  }
  for (const auto& e : diag.errors) {
    std::cerr << e << "\n";
  }
  return diag.errors.empty();
}

int Check(const std::string& src, const std::string& assets) {
  Sources sources;
  return CheckAll(src, sources, assets) ? 0 : 1;
}

// Prints the failure itself, so callers only turn false into exit status 1.
bool Write(const std::filesystem::path& file, const std::vector<std::byte>& bytes) {
  std::string error;
  if (!torchfall::WriteFileAtomically(file, bytes, &error)) {
    std::cerr << error << "\n";
    return false;
  }
  return true;
}

// Writes nothing until the sources have passed CheckAll; resources are not looked at, as no asset
// folder is passed on. The tables go out first and the manifest last, so a failed table write
// returns before BinaryCon.bytes is touched.
int Build(const std::string& src, const std::filesystem::path& out) {
  Sources sources;
  if (!CheckAll(src, sources)) {
    return 1;
  }
  std::error_code ec;
  // The error_code form does not throw, so a failure is reported here with the folder's name
  // rather than by the handler in main. A folder that already exists is no error.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << out.string() << ": cannot create the folder: " << ec.message() << "\n";
    return 1;
  }
  torchfall::ByteWriter manifest;
  std::vector<std::pair<std::string, std::string>> entries;
  bool ok = true;
  sources.ForEach([&](auto& slot) {
    // ForEach cannot be stopped early, so after a failed write the remaining tables are passed
    // over here. An empty slot gets neither a file nor a manifest entry.
    if (!slot || !ok) {
      return;
    }
    using C = std::decay_t<decltype(slot->container)>;
    entries.emplace_back(C::Record::kName, C::kName);
    // The file is named after the record, not the container. Dump relies on this when it takes the
    // record's name from the file name.
    ok = Write(out / (std::string(C::Record::kName) + ".bytes"),
               table_codec::EncodeTable(slot->container, C::kKeyField));
  });
  if (!ok) {
    return 1;
  }
  // The manifest is the count followed by a record and container name for each table, in ForEach
  // order. DumpManifest reads the same sequence, so the two must change together.
  manifest.WriteCount(entries.size());
  for (const auto& [record, container] : entries) {
    manifest.WriteString(record);
    manifest.WriteString(container);
  }
  return Write(out / "BinaryCon.bytes", manifest.Bytes()) ? 0 : 1;
}

// A text that is not UTF-8. JSON cannot hold it, and a binary table copied from a player's
// folder may hold anything; it is caught where its row and field are known.
struct NotUtf8 {
  std::size_t offset;
  unsigned byte;
};

// Hands back the very reference it was given, or throws with the first bad offset. DumpTable and
// DumpManifest catch the exception and add the row and field, or the entry.
const std::string& CheckedUtf8(const std::string& text) {
  if (const std::size_t bad = table_sources::FirstInvalidUtf8(text); bad != std::string::npos) {
    throw NotUtf8{bad, static_cast<unsigned char>(text[bad])};
  }
  return text;
}

std::string Describe(const NotUtf8& bad) {
  std::ostringstream out;
  // The switch back to decimal matters: with byte 255 at offset 12 the text reads "byte 0xFF at
  // offset 12", and without it the offset would print as C.
  out << "the text is not UTF-8 (byte 0x" << std::hex << std::uppercase << bad.byte << std::dec
      << " at offset " << bad.offset << "); --format tsv prints it";
  return out.str();
}

// The branch is picked at compile time from the field's type; whatever matches none of the special
// cases is handed to the JSON library as it is. Vectors and attributes recurse, so a bad text
// nested at any depth throws out through all of them to the caller.
template <class T>
nlohmann::json ToJson(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return CheckedUtf8(v);
  } else if constexpr (table_codec::IsVector<T>::value) {
    auto array = nlohmann::json::array();
    for (const auto& e : v) {
      array.push_back(ToJson(static_cast<typename T::value_type>(e)));
    }
    return array;
  } else if constexpr (std::is_same_v<T, torchfall::IntTwo>) {
    return {{"X", v.X}, {"Y", v.Y}};
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    return {{"x", v.x}, {"y", v.y}};
  } else if constexpr (std::is_enum_v<T>) {
    const auto name = EnumName(v);
    // A value that has no name is written as its number, so readers of the JSON must accept either
    // a string or an integer for an enum field.
    return name.empty() ? nlohmann::json(static_cast<std::int32_t>(v)) : nlohmann::json(std::string(name));
  } else if constexpr (table_codec::IsAttribute<T>::value) {
    nlohmann::json o = nlohmann::json::object();
    auto visit = [&o](const char* name, const auto& field) { o[name] = ToJson(field); };
    v.VisitFields(visit);
    return o;
  } else {
    return v;
  }
}

// Decodes the whole table before printing, so a malformed file yields only an error. The TSV form
// does not check the texts for UTF-8. The JSON form gathers every row first and prints at the end,
// so a bad text leaves standard output empty instead of cutting a document short.
template <class C>
int DumpTable(const std::vector<std::byte>& bytes, const std::string& file, bool json) {
  std::unique_ptr<C> table;
  try {
    table = table_codec::DecodeTable<C>(bytes, file);
  } catch (const TableFormatError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (!json) {
    std::cout << table_sources::FormatTable(*table);
    return 0;
  }
  // The key field's name is taken from the encoded header with a second reader. The integer before
  // it has to be read first to move the reader on to the string.
  torchfall::ByteReader header(bytes);
  header.ReadInt32();
  nlohmann::json out = {{"record", std::string(C::Record::kName)}, {"key", header.ReadString()}};
  auto rows = nlohmann::json::array();
  for (const auto& [key, row] : table->dataDic) {
    nlohmann::json o = nlohmann::json::object();
    const char* field_name = "";
    auto visit = [&o, &field_name](const char* name, const auto& field) {
      // Set before the conversion, so that when ToJson throws, the handler below names the field
      // that caused it.
      field_name = name;
      o[name] = ToJson(field);
    };
    try {
      row.VisitFields(visit);
    } catch (const NotUtf8& bad) {
      std::cerr << file << ": row " << ToJson(key).dump() << ", field " << field_name << ": " << Describe(bad)
                << "\n";
      return 1;
    }
    rows.push_back(std::move(o));
  }
  out["rows"] = std::move(rows);
  std::cout << out.dump(2) << "\n";
  return 0;
}

int DumpManifest(const std::vector<std::byte>& bytes, const std::string& file, bool json) {
  torchfall::ByteReader r(bytes);
  std::vector<std::pair<std::string, std::string>> entries;
  try {
    const std::size_t n = r.ReadCount(8);
    for (std::size_t i = 0; i < n; ++i) {
      // The record is read in a statement of its own because the order in which function arguments
      // are evaluated is not fixed; two reads inside one call could swap the names.
      auto record = r.ReadString();
      entries.emplace_back(std::move(record), r.ReadString());
    }
  } catch (const TableFormatError& e) {
    std::cerr << file << ": " << e.what() << "\n";
    return 1;
  }
  if (json) {
    auto out = nlohmann::json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& [record, container] = entries[i];
      try {
        out.push_back({{"record", CheckedUtf8(record)}, {"container", CheckedUtf8(container)}});
      } catch (const NotUtf8& bad) {
        // Entries are counted from 1 in the message, so index 0 is reported as entry 1.
        std::cerr << file << ": entry " << i + 1 << ": " << Describe(bad) << "\n";
        return 1;
      }
    }
    std::cout << out.dump(2) << "\n";
  } else {
    std::cout << "record\tcontainer\n";
    for (const auto& [record, container] : entries) {
      std::cout << record << "\t" << container << "\n";
    }
  }
  return 0;
}

template <class F, std::size_t I = 0>
bool WithRecordNamed(std::string_view name, F&& f) {
  if constexpr (I < std::tuple_size_v<torchfall::AllTableContainers>) {
    using C = std::tuple_element_t<I, torchfall::AllTableContainers>;
    if (C::Record::kName == name) {
      f(static_cast<C*>(nullptr));
      return true;
    }
    return WithRecordNamed<F, I + 1>(name, std::forward<F>(f));
  } else {
    return false;
  }
}

int Dump(const std::string& file, const tool_args::Parsed& line) {
  bool json = false;
  if (const auto f = line.options.find("format"); f != line.options.end()) {
    if (f->second != "tsv" && f->second != "json") {
      return UsageError("dump: --format is tsv or json, not \"" + f->second + "\"");
    }
    json = f->second == "json";
  }
  std::string record;
  if (const auto r = line.options.find("record"); r != line.options.end()) {
    record = r->second;
  }
  // An absent or empty --record falls back to the file name without folder and extension, so
  // saves/Foo.bytes is looked up as Foo.
  if (record.empty()) {
    record = std::filesystem::path(file).stem().string();
  }
  std::string error;
  const auto bytes = torchfall::ReadWholeFile(file, kLargestToolInput, &error);
  if (!bytes) {
    std::cerr << error << "\n";
    return 1;
  }
  // The manifest has a layout of its own, so it is picked out before the lookup among the table
  // containers.
  if (record == "BinaryCon") {
    return DumpManifest(*bytes, file, json);
  }
  int rc = 1;
  // The tag's pointer type selects the DumpTable instance. A false result means no container
  // matched, which is a different failure from a table that was found but could not be dumped;
  // that one comes back in rc.
  if (!WithRecordNamed(record, [&](auto* tag) {
        rc = DumpTable<std::remove_pointer_t<decltype(tag)>>(*bytes, file, json);
      })) {
    std::cerr << file << ": no table is named " << record << "; name one with --record\n";
    return 1;
  }
  return rc;
}

int SettingsRead(const std::string& file) {
  std::string error;
  const auto bytes = torchfall::ReadWholeFile(file, kLargestToolInput, &error);
  if (!bytes) {
    std::cerr << error << "\n";
    return 1;
  }
  const auto s = torchfall::SettingsFromNrbf<torchfall::AudioSetting>(*bytes, &error);
  if (!s) {
    std::cerr << file << ": " << error << "\n";
    return 1;
  }
  // The volumes are printed in the order in which SettingsWrite takes them.
  std::cout << "GloBalAudio=" << cell_text::FormatFloat(s->GloBalAudio)
            << " BGMAudio=" << cell_text::FormatFloat(s->BGMAudio)
            << " EffectAudio=" << cell_text::FormatFloat(s->EffectAudio) << "\n";
  return 0;
}

// A volume is a share of full loudness; anything outside 0 to 1 (or not a number at all)
// would be stored as it stands and played back as it stands.
int SettingsWrite(const std::string& file, const std::vector<std::string>& values) {
  // The loop below indexes three values without looking at the vector's size, so the caller must
  // supply them, in the order global, BGM, effect.
  torchfall::AudioSetting s;
  float* fields[] = {&s.GloBalAudio, &s.BGMAudio, &s.EffectAudio};
  const char* names[] = {"GLOBAL", "BGM", "EFFECT"};
  for (std::size_t i = 0; i < 3; ++i) {
    // The range test is negated because NaN fails every comparison: asking for "below 0 or above
    // 1" would let it through. Both ends count as volumes, so 0 and 1 pass while 1.5 ends in a
    // usage error before anything is written.
    if (!cell_text::ParseFloat(values[i], *fields[i]) || !(*fields[i] >= 0.0f && *fields[i] <= 1.0f)) {
      return UsageError(std::string("settings-write: ") + names[i] + " \"" + values[i] +
                        "\" is not a volume (a decimal from 0 to 1)");
    }
  }
  const std::filesystem::path path(file);
  std::error_code ec;
  // A bare file name has an empty parent path, which names no folder to create.
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  return Write(path, torchfall::SettingsToNrbf(s)) ? 0 : 1;
}

}  // namespace

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const tool_args::Parsed line = tool_args::Parse(args);
  if (line.action == tool_args::Parsed::Action::Help) {
    std::cout << tool_args::Usage();
    return 0;
  }
  if (line.action == tool_args::Parsed::Action::Version) {
    std::cout << "torchfall-tables " << TORCHFALL_VERSION << "\n";
    return 0;
  }
  // This has to come before the commands, since their branches index the operands without checking
  // how many there are.
  if (!line.error.empty()) {
    return UsageError(line.error + "; torchfall-tables --help lists the usage");
  }
  const auto& operands = line.operands;
  if (line.command == "build") {
    return Build(operands[0], operands[1]);
  }
  if (line.command == "check") {
    const auto assets = line.options.find("assets");
    return Check(operands[0], assets == line.options.end() ? std::string() : assets->second);
  }
  if (line.command == "dump") {
    return Dump(operands[0], line);
  }
  if (line.command == "settings-read") {
    return SettingsRead(operands[0]);
  }
  // Whatever matched none of the names above ends up here, so a new command needs its own branch
  // before this line.
  return SettingsWrite(operands[0], {operands.begin() + 1, operands.end()});
}

int main(int argc, char** argv) {
  // Every expected failure is reported where it happens; this is the last resort for the
  // unexpected ones (memory, the file system), which should still say something and exit 1
  // rather than abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "torchfall-tables: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "torchfall-tables: unexpected failure\n";
  }
  return 1;
}
