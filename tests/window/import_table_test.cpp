// The setup program runs elevated from folders that anyone can write to, so its import
// table may name only DLLs that Windows always loads from its own folder; everything else
// is loaded at run time from the system folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Present in KnownDLLs from Windows 7 on, plus ntdll, which is always the system's own.
const char* const kKnownDlls[] = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll",   "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll",   "msvcrt.dll",   "normaliz.dll", "nsi.dll",     "ntdll.dll",
    "ole32.dll",    "oleaut32.dll", "psapi.dll",   "rpcrt4.dll",  "sechost.dll",  "setupapi.dll",
    "shell32.dll",  "shlwapi.dll", "user32.dll",   "wldap32.dll", "ws2_32.dll",
};

// Lowers each byte through unsigned char, so a byte above 0x7F never reaches tolower as a negative
// value; "KERNEL32.DLL" becomes "kernel32.dll".
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches the whole name against the list regardless of case, so "User32.DLL" counts as known,
// while a name with a path or a different spelling does not.
bool IsKnownDll(const std::string& name) {
  const std::string lower = Lower(name);
  return std::any_of(std::begin(kKnownDlls), std::end(kKnownDlls), [&](const char* k) { return lower == k; });
}

// When reading fails, ok stays false and error says why. The DLL names keep the case and order
// they have in the file.
struct Imports {
  bool ok = false;
  std::string error;
  WORD machine = 0;
  std::vector<std::string> dlls;
  std::vector<std::string> functions;  // "dll!function", imports by name
};

// The DLL names of a PE file's import directory (PE32 and PE32+).
Imports ReadImports(const Text& path) {
  Imports out;
  bool read = false;
  const std::string file = test::ReadFile(path, &read);
  if (!read) {
    out.error = "cannot read " + path;
    return out;
  }
  // Yields a pointer only when the whole range from offset to offset + size lies inside the file,
  // otherwise nullptr. Every read below is checked with it before its memcpy.
  auto at = [&](std::size_t offset, std::size_t size) { return offset + size <= file.size() ? file.data() + offset : nullptr; };
  IMAGE_DOS_HEADER dos;
  // The comma expression sets the error and then returns out with ok still false.
  if (!at(0, sizeof dos)) return out.error = "too short", out;
  std::memcpy(&dos, file.data(), sizeof dos);
  // e_lfanew is the file offset of the 4-byte PE signature, which the file header follows
  // directly.
  const std::size_t nt = static_cast<std::size_t>(dos.e_lfanew);
  IMAGE_FILE_HEADER header;
  DWORD signature = 0;
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || !at(nt, 4 + sizeof header)) return out.error = "not a PE file", out;
  std::memcpy(&signature, file.data() + nt, 4);
  std::memcpy(&header, file.data() + nt + 4, sizeof header);
  if (signature != IMAGE_NT_SIGNATURE) return out.error = "no PE signature", out;
  out.machine = header.Machine;
  const std::size_t optional = nt + 4 + sizeof header;
  WORD magic = 0;
  if (!at(optional, 2)) return out.error = "no optional header", out;
  std::memcpy(&magic, file.data() + optional, 2);
  IMAGE_DATA_DIRECTORY imports{};
  // PE32 and PE32+ headers differ in size and in where DataDirectory lies, so the import entry is
  // taken from the struct that matches the magic. A header too short for its whole struct is
  // refused.
  const bool pe64 = magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
  if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC && at(optional, sizeof(IMAGE_OPTIONAL_HEADER32))) {
    IMAGE_OPTIONAL_HEADER32 h;
    std::memcpy(&h, file.data() + optional, sizeof h);
    imports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC && at(optional, sizeof(IMAGE_OPTIONAL_HEADER64))) {
    IMAGE_OPTIONAL_HEADER64 h;
    std::memcpy(&h, file.data() + optional, sizeof h);
    imports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else {
    return out.error = "unknown optional header", out;
  }
  // The section table follows the header's declared SizeOfOptionalHeader, not sizeof the struct
  // read above.
  const std::size_t sections = optional + header.SizeOfOptionalHeader;
  // Turns an RVA into a file offset through the section that holds it, sizing each section by the
  // larger of its virtual and raw size. For example, VirtualAddress 0x2000, PointerToRawData 0x600
  // and rva 0x2040 give offset 0x640. It is false when no section holds the RVA.
  auto fileOffset = [&](DWORD rva, std::size_t& offset) {
    for (WORD i = 0; i < header.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER s;
      if (!at(sections + i * sizeof s, sizeof s)) return false;
      std::memcpy(&s, file.data() + sections + i * sizeof s, sizeof s);
      const DWORD size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size) {
        offset = rva - s.VirtualAddress + s.PointerToRawData;
        return true;
      }
    }
    return false;
  };
  out.ok = true;
  // A file without an import directory reads as ok with empty lists; the kernel32 check in the
  // test then catches it.
  if (imports.VirtualAddress == 0) return out;
  std::size_t offset = 0;
  if (!fileOffset(imports.VirtualAddress, offset)) return out.ok = false, out.error = "bad import directory", out;
  // Descriptors are read back to back until the terminating one, which is recognised by its Name
  // being 0.
  for (;; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    if (!at(offset, sizeof d)) return out.ok = false, out.error = "import directory runs off the file", out;
    std::memcpy(&d, file.data() + offset, sizeof d);
    if (d.Name == 0) break;
    std::size_t name = 0;
    if (!fileOffset(d.Name, name) || !at(name, 1)) return out.ok = false, out.error = "bad DLL name", out;
    // strnlen is bounded by the rest of the file, so an unterminated name stops at the file's end.
    const std::string dll(file.data() + name, strnlen(file.data() + name, file.size() - name));
    out.dlls.push_back(dll);
    std::size_t thunk = 0;
    // The lookup table is OriginalFirstThunk, or FirstThunk when that is 0. If neither maps to the
    // file, the DLL is still listed, only without function names.
    if (!fileOffset(d.OriginalFirstThunk != 0 ? d.OriginalFirstThunk : d.FirstThunk, thunk)) continue;
    const std::size_t width = pe64 ? 8 : 4;
    for (;; thunk += width) {
      if (!at(thunk, width)) return out.ok = false, out.error = "thunks run off the file", out;
      unsigned long long entry = 0;
      std::memcpy(&entry, file.data() + thunk, width);
      if (entry == 0) break;
      if (entry >> (width * 8 - 1)) continue;  // by ordinal
      std::size_t hintName = 0;
      // A hint/name entry starts with a 2-byte hint, so the name begins two bytes in. Entries that
      // cannot be mapped are skipped rather than failing the read.
      if (!fileOffset(static_cast<DWORD>(entry), hintName) || !at(hintName + 2, 1)) continue;
      const char* function = file.data() + hintName + 2;
      // Only the DLL part is lowered, giving entries such as "kernel32.dll!GetProcAddress".
      out.functions.push_back(Lower(dll) + "!" + std::string(function, strnlen(function, file.size() - hintName - 2)));
    }
  }
  return out;
}

// Lists each DLL outside the known list, each followed by one space, in import order. The result
// is empty when all are known, for example "version.dll " for one unknown DLL.
std::string Unknown(const Imports& imports) {
  std::string list;
  for (const std::string& dll : imports.dlls) {
    if (!IsKnownDll(dll)) list += dll + " ";
  }
  return list;
}

struct Program {
  const char* name;
  Text relativePath;  // to the folder of the test executables
  WORD machine;
  friend void PrintTo(const Program& c, std::ostream* os) { *os << c.name; }
};

class SetupImports : public testing::TestWithParam<Program> {};

TEST_P(SetupImports, NameOnlyKnownDlls) {
  const Program& p = GetParam();
  const Imports imports = ReadImports(test::TestBinaryDir() + "\\" + p.relativePath);
  ASSERT_TRUE(imports.ok) << imports.error;
  // Checks that the file read is the build meant, 64-bit or 32-bit.
  EXPECT_EQ(imports.machine, p.machine);
  // The program cannot start without the kernel, so an empty list means a misread.
  EXPECT_TRUE(std::any_of(imports.dlls.begin(), imports.dlls.end(),
                          [](const std::string& d) { return Lower(d) == "kernel32.dll"; }));
  EXPECT_EQ(Unknown(imports), "");
  // What Windows 7 SP1 lacks without its DLL-directory update: importing one of them
  // would keep the program from starting there at all.
  ASSERT_TRUE(std::find(imports.functions.begin(), imports.functions.end(), "kernel32.dll!GetProcAddress") !=
              imports.functions.end())
      << "the function names were misread";
  // GetProcAddress was found above, so the names were read, and the absence of these three is
  // meaningful.
  for (const char* missing : {"kernel32.dll!SetDefaultDllDirectories", "kernel32.dll!AddDllDirectory",
                              "kernel32.dll!RemoveDllDirectory"}) {
    EXPECT_TRUE(std::find(imports.functions.begin(), imports.functions.end(), missing) == imports.functions.end())
        << missing;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothBuilds, SetupImports,
    testing::Values(Program{"x86_64", "VarneloSetup.exe", IMAGE_FILE_MACHINE_AMD64},
                    // scripts/build.sh builds the shipped i686 program beside this build.
                    Program{"i686", "..\\i686\\VarneloSetup.exe", IMAGE_FILE_MACHINE_I386}),
    [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// The same check rejects a program that imports a DLL that Windows looks for elsewhere.
TEST(SetupImportsCheck, FindsAnImportedVersionDll) {
  // This fixture imports version.dll, which is not on the list, so the check must report it.
  const Imports imports = ReadImports(test::TestBinaryDir() + "\\window_imports_version.exe");
  ASSERT_TRUE(imports.ok) << imports.error;
  // Lower is needed because the DLL name keeps its case from the file; the trailing space comes
  // from Unknown.
  EXPECT_EQ(Lower(Unknown(imports)), "version.dll ");
  EXPECT_TRUE(std::find(imports.functions.begin(), imports.functions.end(), "version.dll!GetFileVersionInfoSizeA") !=
              imports.functions.end());
}

}  // namespace
