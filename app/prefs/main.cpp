// vantor-prefs: shows and edits the game's preference file (plain or enciphered) in a data
// folder, through the same store the game uses, so what it writes the game reads.
//
//   vantor-prefs --data-dir DIR [--encrypt] [--device-id ID] [--cipher-text TEXT] COMMAND
//     dump                  every entry as JSON; stderr tells whether the file was enciphered
//     get KEY               the value's text form
//     set KEY TYPE VALUE    TYPE is a type name such as System.Int32; then flush
//     delete KEY            then flush
//
// Exit status 0 on success, 1 with a one-line error on stderr otherwise.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/storage/PlayerPrefs.h"
#include "game/storage/PrefsJson.h"
#include "platform/engine/Platform.h"
#include "platform/engine/World.h"

namespace {

constexpr const char* USAGE =
    "usage: vantor-prefs --data-dir DIR [--encrypt] [--device-id ID] [--cipher-text TEXT] "
    "(dump | get KEY | set KEY TYPE VALUE | delete KEY)";

struct Invocation {
  Utilities::PlayerPrefsSettings settings;
  bool encrypt = false;
  std::vector<std::string> command;
};

// Characters of UTF-8 text: every byte that does not continue a character starts one.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

int Fail(const std::string& message) {
  std::cerr << "vantor-prefs: " << message << "\n";
  return 1;
}

// A folder that is not there reads as an empty store; something else by that name, or a
// path through a file, can hold no store at all.
std::string DataDirProblem(const std::string& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (error && error != std::errc::no_such_file_or_directory) return error.message();
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "not a folder";
  return {};
}

// Nothing and a message when the arguments are malformed.
std::optional<Invocation> ParseArguments(const std::vector<std::string>& arguments, std::string& error) {
  Invocation invocation;
  std::size_t i = 0;
  auto optionValue = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= arguments.size()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return arguments[++i];
  };
  for (; i < arguments.size() && arguments[i].rfind("--", 0) == 0; ++i) {
    const std::string& option = arguments[i];
    if (option == "--encrypt") {
      invocation.encrypt = true;
    } else if (option == "--data-dir") {
      auto value = optionValue(option);
      if (!value) return std::nullopt;
      invocation.settings.dataFolder = *value;
    } else if (option == "--device-id") {
      auto value = optionValue(option);
      if (!value) return std::nullopt;
      invocation.settings.deviceIdentifier = *value;
    } else if (option == "--cipher-text") {
      auto value = optionValue(option);
      if (!value) return std::nullopt;
      invocation.settings.cipherText = *value;
    } else {
      error = "unknown option " + option;
      return std::nullopt;
    }
  }
  invocation.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  if (invocation.settings.dataFolder.empty()) {
    error = "--data-dir is required";
    return std::nullopt;
  }
  if (CharacterCount(invocation.settings.cipherText) != 4) {
    error = "--cipher-text must be 4 characters";
    return std::nullopt;
  }
  if (invocation.settings.deviceIdentifier && CharacterCount(*invocation.settings.deviceIdentifier) < 4) {
    error = "--device-id must have at least 4 characters";
    return std::nullopt;
  }
  const std::size_t expected = invocation.command.empty()          ? 0
                               : invocation.command[0] == "dump"   ? 1
                               : invocation.command[0] == "get"    ? 2
                               : invocation.command[0] == "delete" ? 2
                               : invocation.command[0] == "set"    ? 4
                                                                   : 0;
  if (expected == 0) {
    error = invocation.command.empty() ? "no command" : "unknown command " + invocation.command[0];
    return std::nullopt;
  }
  if (invocation.command.size() != expected) {
    error = "wrong number of arguments for " + invocation.command[0];
    return std::nullopt;
  }
  return invocation;
}

int FlushOrFail() {
  if (!Utilities::PlayerPrefs::Flush()) return Fail("writing the preference file failed");
  return 0;
}

int Run(const Invocation& invocation) {
  using Utilities::PlayerPrefs;
  const std::vector<std::string>& command = invocation.command;
  PlayerPrefs::EnableEncryption(invocation.encrypt);
  if (command[0] == "dump") {
    std::cout << Utilities::DumpPrefsJson(PlayerPrefs::Entries()) << "\n";
    std::cerr << "enciphered: " << (PlayerPrefs::WasReadPlayerPrefsFileEncrypted() ? "yes" : "no") << "\n";
    return 0;
  }
  const std::string& key = command[1];
  if (command[0] == "set") {
    const std::optional<Utilities::PrefsType> type = Utilities::FindType(command[2]);
    if (!type) return Fail("unknown type " + command[2]);
    std::optional<Utilities::PrefsValue> value = Utilities::GetTypeValue(*type, command[3]);
    if (!value) return Fail("\"" + command[3] + "\" is not a " + command[2]);
    std::visit(
        [&key](const auto& typed) {
          using T = std::decay_t<decltype(typed)>;
          if constexpr (std::is_same_v<T, std::string>) PlayerPrefs::SetString(key, typed);
          else if constexpr (std::is_same_v<T, std::int32_t>) PlayerPrefs::SetInt(key, typed);
          else if constexpr (std::is_same_v<T, bool>) PlayerPrefs::SetBool(key, typed);
          else if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(key, typed);
          else if constexpr (std::is_same_v<T, std::int64_t>) PlayerPrefs::SetLong(key, typed);
          else PlayerPrefs::SetDouble(key, typed);
        },
        *value);
    return FlushOrFail();
  }
  if (!PlayerPrefs::HasKey(key)) return Fail("no key \"" + key + "\"");
  if (command[0] == "get") {
    std::cout << PlayerPrefs::GetString(key) << "\n";
    return 0;
  }
  PlayerPrefs::DeleteKey(key);
  return FlushOrFail();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << USAGE << "\n";
    return 0;
  }
  std::string error;
  const std::optional<Invocation> invocation = ParseArguments(arguments, error);
  if (!invocation) return Fail(error);
  if (const std::string problem = DataDirProblem(invocation->settings.dataFolder); !problem.empty()) {
    std::cerr << "vantor-prefs: cannot use --data-dir " << invocation->settings.dataFolder << ": " << problem << "\n";
    return 2;
  }
  // Without --device-id the identifier is the one the engine keeps in the same folder, so
  // the tool reads the enciphered file of the game that ran there.
  engine::WorldConfig config;
  config.persistentDataPath = invocation->settings.dataFolder;
  engine::World::Create(config, std::make_unique<engine::NullPlatform>());
  Utilities::PlayerPrefs::Configure(invocation->settings);
  const int status = Run(*invocation);
  engine::World::DestroyCurrent();
  return status;
}
