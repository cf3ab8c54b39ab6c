// vantor-prefs from the outside: its commands, its exit status and its one-line errors.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/storage/PrefsCipher.h"
#include "platform/engine/Json.h"
#include "PrefsTestSupport.h"

namespace {

using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::ShellQuote;
using prefs_test::WriteBytes;

// The status starts at -1, which no tool exit gives, so a command that never ran can't pass for a
// success.
struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

class PrefsToolTest : public PrefsTest {
 protected:
  // Runs the built tool as a separate process on the fixture's folder, so the test and the tool
  // share nothing but files. Each argument is quoted on its own, which lets keys with blanks,
  // semicolons and backslashes arrive unchanged.
  ToolResult Tool(const std::vector<std::string>& arguments) {
    std::string command = ShellQuote(VANTOR_PREFS_TOOL);
    command += " --data-dir ";
    command += ShellQuote(folder_.string());
    for (const std::string& argument : arguments) {
      command += ' ';
      command += ShellQuote(argument);
    }
    // The pipe carries standard output only, so errors take a detour through a file. It lies in
    // the data folder and is removed again before a test looks at the results.
    const std::filesystem::path errFile = folder_ / "stderr.txt";
    ToolResult result;
    result.out = prefs_test::RunCommand(command + " 2>" + ShellQuote(errFile.string()), &result.status);
    result.err = ReadBytes(errFile);
    std::filesystem::remove(errFile);
    return result;
  }
};

TEST_F(PrefsToolTest, SetGetDeleteAndDumpGoThroughTheFile) {
  // The key contains both separators and ends in a backslash, so it comes back right only if the
  // tool escapes it on writing and de-escapes it on reading.
  const std::string key = "a ; b : c\\";
  EXPECT_EQ(Tool({"set", key, "System.String", "x : y ; z\\"}).status, 0);
  EXPECT_EQ(Tool({"set", "BEST", "System.Int32", "1440"}).status, 0);
  EXPECT_EQ(Tool({"set", "tip", "System.Boolean", "true"}).status, 0);
  EXPECT_EQ(Tool({"set", "ratio", "System.Single", "0.1"}).status, 0);

  const prefs_test::PlainEntries file = prefs_test::ReadPlainEntries(ReadBytes(PlainFile()));
  EXPECT_EQ(file.at(key), std::make_pair(std::string("System.String"), std::string("x : y ; z\\")));
  // The argument was "true", but the file holds the store's own text form: the tool parses the
  // value by its type and doesn't copy the argument through.
  EXPECT_EQ(file.at("tip").second, "True");

  const ToolResult get = Tool({"get", key});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "x : y ; z\\\n");

  const ToolResult dump = Tool({"dump"});
  EXPECT_EQ(dump.status, 0);
  // Whether the file was enciphered is reported on standard error, which leaves standard output as
  // plain JSON that can be parsed.
  EXPECT_EQ(dump.err, "enciphered: no\n");
  const engine::Json expected = engine::Json::parse(R"({
      "BEST": {"type": "System.Int32", "value": 1440},
      "a ; b : c\\": {"type": "System.String", "value": "x : y ; z\\"},
      "ratio": {"type": "System.Single", "value": 0.1},
      "tip": {"type": "System.Boolean", "value": true}})");
  EXPECT_EQ(engine::Json::parse(dump.out), expected);

  EXPECT_EQ(Tool({"delete", "tip"}).status, 0);
  EXPECT_EQ(prefs_test::ReadPlainEntries(ReadBytes(PlainFile())).count("tip"), 0u);
}

TEST_F(PrefsToolTest, EncipheredFileUsesTheGivenDeviceAndText) {
  ASSERT_EQ(Tool({"--encrypt", "--device-id", "abcd1234", "--cipher-text", "Zz01", "set", "k", "System.Int64",
                  "-5000000000"})
                .status,
            0);
  EXPECT_FALSE(std::filesystem::exists(PlainFile()));
  // The key made from just "abcd" deciphers a file written for "abcd1234", so no more than the
  // first four characters of the device id count. That is why the dump below succeeds with
  // "abcd9999".
  const Utilities::PrefsCipherKey key = Utilities::BuildCipherKey("Zz01", "abcd");
  EXPECT_EQ(Utilities::Decrypt(ReadBytes(SecureFile()), key), std::string("k : -5000000000 : System.Int64"));

  // The option --encrypt is not repeated: it decides how a file is written, while reading
  // recognises an enciphered file by itself.
  const ToolResult dump = Tool({"--device-id", "abcd9999", "--cipher-text", "Zz01", "dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.err, "enciphered: yes\n");
  EXPECT_EQ(engine::Json::parse(dump.out)["k"]["value"], -5000000000LL);
}

TEST_F(PrefsToolTest, MistakesExitWithOneLineOnStderr) {
  WriteBytes(PlainFile(), "k : 1 : System.Int32");
  // The accented texts are four bytes but only three characters, so having four bytes is not
  // enough to be accepted. Their literals are split because the digits 12 would otherwise be read
  // as part of the hex escape.
  const std::vector<std::vector<std::string>> mistakes = {
      {"get", "missing"},
      {"delete", "missing"},
      {"set", "k", "System.Int16", "1"},
      {"set", "k", "System.Int32", "one"},
      {"set", "k", "System.Int32"},
      {"frobnicate"},
      {},
      {"--bogus", "dump"},
      {"--cipher-text", "toolong", "dump"},
      {"--cipher-text", "\xC3\xA9" "12", "dump"},
      {"--device-id", "\xC3\xA9" "12", "dump"},
      {"--device-id"},
  };
  for (const std::vector<std::string>& arguments : mistakes) {
    const ToolResult result = Tool(arguments);
    const std::string label = arguments.empty() ? "(nothing)" : arguments[0] + " ...";
    EXPECT_EQ(result.status, 1) << label;
    EXPECT_EQ(result.out, "") << label;
    // This has to stop the test: for an empty text find() gives npos and size() - 1 wraps round to
    // the same value, so the one-line check below would pass.
    ASSERT_FALSE(result.err.empty()) << label;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << label << ": " << result.err;
  }
  EXPECT_EQ(ReadBytes(PlainFile()), "k : 1 : System.Int32") << "a failed command writes nothing";
}

TEST_F(PrefsToolTest, AFolderThatCannotHoldTheStoreIsRefusedWithOneLineAndExit2) {
  WriteBytes(folder_ / "a-file", "x");
  for (const std::filesystem::path& dataDir : {folder_ / "a-file", folder_ / "a-file" / "below"}) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"dump"}, std::vector<std::string>{"set", "k", "System.Int32", "1"}}) {
      // Tool() has already put its own --data-dir in front, so this one is the second; the error
      // has to name it, which shows that the later option wins.
      std::vector<std::string> arguments = {"--data-dir", dataDir.string()};
      arguments.insert(arguments.end(), command.begin(), command.end());
      const ToolResult result = Tool(arguments);
      // Status 2 sets a folder that can't be used apart from mistakes in the command itself, which
      // exit with 1. Reading and writing are both refused this way.
      EXPECT_EQ(result.status, 2) << dataDir << " " << command[0];
      EXPECT_EQ(result.out, "") << dataDir;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_NE(result.err.find(dataDir.string()), std::string::npos) << result.err;
    }
  }
  EXPECT_EQ(ReadBytes(folder_ / "a-file"), "x");
}

}  // namespace
