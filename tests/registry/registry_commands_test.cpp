/*
 * Checks ReadRegistryText and WriteRegistryValue against real keys under HKEY_LOCAL_MACHINE. Each
 * test gets a fresh key from the RegistryCommands fixture. Where a value of an exact type and byte
 * content is needed, it is seeded with PutRaw. The function under test is then called with a
 * single path of the form key\valueName, and the stored type and bytes are checked through
 * ReadLocalMachineValue. The path is split into key and value name at its last real backslash, so
 * a trailing backslash names the default value and a two-byte character ending in 0x5C is not a
 * separator.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/registry_commands.h"
#include "tests/support/registry_values.h"

namespace {

using test::Dword;
using test::KeyExists;
using test::ReadLocalMachineValue;
using test::Sz;

// "淺" is 9C 5C in code page 936: its second byte is a backslash.
constexpr char kSecondByteBackslash[] = "淺";

// Writes `bytes` unchanged as a value of the given type, creating the key when it is missing.
// Returns false when the key cannot be opened or created, or when the write fails. The handle is
// closed once the create has succeeded, whether or not the write worked.
bool PutRaw(const Text& key, const Text& name, DWORD type, const std::string& bytes) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The size is the byte count as given, so any terminating zero must already be part of `bytes`.
  const LONG status = RegSetValueExA(k, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                     static_cast<DWORD>(bytes.size()));
  RegCloseKey(k);
  return status == ERROR_SUCCESS;
}

// A key of its own under HKEY_LOCAL_MACHINE for each test, removed with everything below it.
class RegistryCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus a running count keeps keys apart between tests of one run and between
    // processes running at once, e.g. registry-4120-0, then registry-4120-1.
    static int counter = 0;
    key_ = "SOFTWARE\\varnelo-tests\\registry-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(counter++);
    // Clears anything left under the same name before the test starts, so every test begins from a
    // missing key.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    // RegDeleteKeyA fails on a key that still has subkeys, so the shared parent stays while keys
    // of other running tests are under it.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\varnelo-tests");  // only when empty
  }
  // Joins key and value name into the one-path form the functions take; an empty name gives the
  // key plus a trailing backslash, meaning its default value.
  Text Path(const Text& valueName) const { return key_ + "\\" + valueName; }

  Text key_;
};

TEST_F(RegistryCommands, ReadsTextValues) {
  // The REG_EXPAND_SZ value below refers to this variable, so reading it should expand the
  // reference to C:\Apps.
  SetEnvironmentVariableA("VARNELO_REGISTRY_TEST", "C:\\Apps");
  const Text exe = "C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe";
  ASSERT_TRUE(PutRaw(key_, "plain", REG_SZ, Sz(exe)));
  ASSERT_TRUE(PutRaw(key_, "expand", REG_EXPAND_SZ, Sz("%VARNELO_REGISTRY_TEST%\\Varnelo收款播报.exe")));
  ASSERT_TRUE(PutRaw(key_, "empty", REG_SZ, Sz("")));
  // An empty value name stores the key's default value, which the last case reads back through a
  // path ending in a backslash.
  ASSERT_TRUE(PutRaw(key_, "", REG_SZ, Sz("the default value")));

  const struct {
    const char* valueName;
    std::optional<Text> defaultText;
    Text expected;
  } cases[] = {
      {"plain", std::nullopt, exe},
      {"expand", std::nullopt, "C:\\Apps\\Varnelo收款播报.exe"},
      {"empty", Text("fallback"), ""},  // an empty value is still a value
      {"", std::nullopt, "the default value"},
  };
  for (const auto& c : cases) {
    // The value name is streamed with each failure so the failing case can be told apart.
    EXPECT_EQ(ReadRegistryText(kRegistryLocalMachine, Path(c.valueName), c.defaultText), c.expected) << c.valueName;
  }
  SetEnvironmentVariableA("VARNELO_REGISTRY_TEST", nullptr);
}

TEST_F(RegistryCommands, ReadGivesTheDefaultWhenThereIsNoTextValue) {
  ASSERT_TRUE(PutRaw(key_, "number", REG_DWORD, Dword(7)));
  // Three bytes with no terminating zero, stored as REG_BINARY.
  ASSERT_TRUE(PutRaw(key_, "binary", REG_BINARY, "abc"));
  // The explicit length keeps the embedded zeros; a plain literal would end at the first one.
  ASSERT_TRUE(PutRaw(key_, "list", REG_MULTI_SZ, std::string("a\0b\0\0", 5)));
  // A real text value beside the others, so each fallback below comes from the type or name asked
  // for, not from an empty key.
  ASSERT_TRUE(PutRaw(key_, "text", REG_SZ, Sz("stored")));

  const struct {
    const char* what;
    Text path;
  } cases[] = {
      {"missing key", key_ + "\\missing\\text"},
      {"missing value", Path("missing")},
      {"REG_DWORD", Path("number")},
      {"REG_BINARY", Path("binary")},
      {"REG_MULTI_SZ", Path("list")},
  };
  for (const auto& c : cases) {
    // Every missing or non-text value gives the default when one is passed, and empty text when
    // none is.
    EXPECT_EQ(ReadRegistryText(kRegistryLocalMachine, c.path, Text("fallback")), "fallback") << c.what;
    EXPECT_EQ(ReadRegistryText(kRegistryLocalMachine, c.path), "") << c.what;
  }
}

TEST_F(RegistryCommands, SplitSkipsABackslashThatIsASecondByte) {
  // Both value names end in a character whose second byte is 0x5C; splitting there
  // would address another key.
  const Text readName = Text("名") + kSecondByteBackslash;
  // PutRaw passes the name to the registry whole, so the value really exists under this name; only
  // a wrong split in ReadRegistryText could miss it.
  ASSERT_TRUE(PutRaw(key_, readName, REG_SZ, Sz("found")));
  EXPECT_EQ(ReadRegistryText(kRegistryLocalMachine, Path(readName)), "found");

  const Text writeName = Text("值") + kSecondByteBackslash;
  // The write must split at the real separator, so the value lands in key_ under writeName and no
  // subkey is made from the name's first byte.
  ASSERT_TRUE(WriteRegistryValue(kRegistryLocalMachine, Path(writeName), Text("stored")));
  const test::RawValue v = ReadLocalMachineValue(key_, writeName);
  EXPECT_TRUE(v.found);
  EXPECT_EQ(v.bytes, Sz("stored"));
}

TEST_F(RegistryCommands, WritesTextAsRegSzWithItsTerminatingZero) {
  const Text text = "\"C:\\Apps\\Varnelo收款播报\\Uninstall.exe\"";
  // The quotes are part of the text and must be stored with it.
  ASSERT_TRUE(WriteRegistryValue(kRegistryLocalMachine, Path("UninstallString"), text));
  const test::RawValue v = ReadLocalMachineValue(key_, "UninstallString");
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
  // The bytes are compared whole, so text stored without its terminating zero would fail here.
  EXPECT_EQ(v.bytes, Sz(text));
}

TEST_F(RegistryCommands, WritesNumbersAsDword) {
  const struct {
    // Both int32 and double are expected as REG_DWORD: an int32 by its two's-complement bits, and
    // a double cut towards zero and then taken modulo 2^32 (4294967297.5 gives 4294967297, whose
    // low 32 bits are 1).
    RegistryData value;
    DWORD expected;
  } cases[] = {
      {std::int32_t{1}, 1u},
      {std::int32_t{-1}, 0xFFFFFFFFu},
      {1.9, 1u},           // the fraction is dropped, not rounded
      {-1.9, 0xFFFFFFFFu}, // towards zero: -1
      {-0.5, 0u},
      {2147483648.0, 0x80000000u},
      {4294967297.5, 1u},  // the low 32 bits of 4294967297
      {0.0, 0u},
  };
  // Each case writes its own value n0, n1, ..., so one case's result cannot hide another's.
  int i = 0;
  for (const auto& c : cases) {
    const Text name = "n" + std::to_string(i++);
    ASSERT_TRUE(WriteRegistryValue(kRegistryLocalMachine, Path(name), c.value)) << name;
    const test::RawValue v = ReadLocalMachineValue(key_, name);
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_DWORD)) << name;
    EXPECT_EQ(v.bytes, Dword(c.expected)) << name;
  }
}

TEST_F(RegistryCommands, WriteCreatesTheKeyWithItsMissingParents) {
  const Text deep = key_ + "\\a\\b\\c";
  // Confirms the fixture left no key, so the write must create every level from key_ down.
  ASSERT_FALSE(KeyExists(key_));
  EXPECT_TRUE(WriteRegistryValue(kRegistryLocalMachine, deep + "\\NoModify", std::int32_t{1}));
  EXPECT_EQ(ReadLocalMachineValue(deep, "NoModify").bytes, Dword(1));
}

TEST_F(RegistryCommands, WriteWithAnEmptyValueNameSetsTheDefaultValue) {
  // The trailing backslash leaves an empty value name; empty text still becomes REG_SZ holding
  // only its terminating zero.
  EXPECT_TRUE(WriteRegistryValue(kRegistryLocalMachine, key_ + "\\", Text{}));
  const test::RawValue v = ReadLocalMachineValue(key_, "");
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(v.bytes, Sz(""));
}

TEST_F(RegistryCommands, WriteReplacesAValueAndKeepsTheOthers) {
  ASSERT_TRUE(PutRaw(key_, "EstimatedSize", REG_SZ, Sz("old")));
  ASSERT_TRUE(PutRaw(key_, "Publisher", REG_SZ, Sz("Varnelo")));
  // A double replaces the REG_SZ value of the same name with a REG_DWORD, changing its type.
  EXPECT_TRUE(WriteRegistryValue(kRegistryLocalMachine, Path("EstimatedSize"), 12.0));
  const test::RawValue v = ReadLocalMachineValue(key_, "EstimatedSize");
  EXPECT_EQ(v.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(v.bytes, Dword(12));
  // The other value in the key is untouched.
  EXPECT_EQ(ReadLocalMachineValue(key_, "Publisher").bytes, Sz("Varnelo"));
}

TEST_F(RegistryCommands, WriteFailsWhenTheKeyCannotBeOpenedOrCreated) {
  // A volatile key cannot hold a lasting subkey.
  HKEY k = nullptr;
  // key_ itself is created volatile, so the lasting subkey that the write needs below it cannot be
  // created.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);

  EXPECT_FALSE(WriteRegistryValue(kRegistryLocalMachine, key_ + "\\lasting\\value", Text("x")));
  // After the failure nothing is left behind: no subkey, and no value put into key_ under the last
  // part of the path instead.
  EXPECT_FALSE(KeyExists(key_ + "\\lasting"));
  EXPECT_FALSE(ReadLocalMachineValue(key_, "value").found);
}

}  // namespace
