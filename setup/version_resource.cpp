#include "setup/version_resource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "resources/texts.h"
#include "setup/dll_commands.h"

namespace {

constexpr std::size_t kWorkAreaSize = 261;

Text Fail(Text& error, const char* message) {
  error = message;
  return {};
}

// How many of the `wanted` bytes at `value` lie inside the version buffer. The version
// functions point into the buffer, but the lengths they report come from the resource.
std::size_t BytesInside(const ByteArray& buffer, const void* value, std::size_t wanted) {
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const auto end = begin + buffer.size();
  const auto at = reinterpret_cast<std::uintptr_t>(value);
  if (at < begin || at >= end) return 0;
  return std::min<std::size_t>(wanted, end - at);
}

// Upper-case hexadecimal, left-padded with "0" to eight digits: the name of a string table.
Text StringTableKey(std::uint32_t key) {
  static const char kDigits[] = "0123456789ABCDEF";
  Text hex;
  do {
    hex.insert(hex.begin(), kDigits[key & 0xF]);
    key >>= 4;
  } while (key != 0);
  while (hex.size() < 8) hex.insert(0, "0");
  return hex;
}

// The stored string up to its terminating zero, but never past the end of the version
// buffer: a resource may hold a value whose zero lies beyond it. The reported length
// counts characters, not the bytes of the ANSI text, so only a length of zero is taken
// from it. lstrcpyA copies only a string known to end inside the buffer.
Text CopyFileVersion(const ByteArray& buffer, const void* value, UINT reportedLength) {
  if (reportedLength == 0) return {};
  const std::size_t available = BytesInside(buffer, value, buffer.size());
  if (available == 0) return {};
  const auto* stored = static_cast<const char*>(value);
  Text result(available + 1, '\0');
  const void* zero = std::memchr(stored, '\0', available);
  if (zero != nullptr) {
    dll::lstrcpyA(result.data(), stored);
    result.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - stored));
  } else {
    dll::RtlMoveMemory(result.data(), stored, available);
    result.resize(available);
  }
  return result;
}

}  // namespace

Text ReadFileVersionString(const Text& path, Text& error) {
  DWORD handle = 0;
  const auto size = static_cast<std::int32_t>(dll::GetFileVersionInfoSizeA(path.c_str(), &handle));
  if (size <= 0) return Fail(error, texts::kVersionSizeFailed);

  ByteArray buffer(static_cast<std::size_t>(size), 0);
  if (!dll::GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(size), buffer.data())) {
    return Fail(error, texts::kVersionReadFailed);
  }

  LPVOID translation = nullptr;
  UINT translationLength = 0;
  if (!dll::VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &translation, &translationLength)) {
    return Fail(error, texts::kVersionQueryFailed);
  }

  unsigned char work[kWorkAreaSize] = {};
  const std::size_t copied =
      BytesInside(buffer, translation, std::min<std::size_t>(translationLength, kWorkAreaSize));
  dll::RtlMoveMemory(work, translation, copied);
  const std::uint32_t key = work[2] + work[3] * 0x100u + work[0] * 0x10000u + work[1] * 0x1000000u;

  const Text subBlock = "\\StringFileInfo\\" + StringTableKey(key) + "\\FileVersion";
  LPVOID value = nullptr;
  UINT valueLength = 0;
  if (!dll::VerQueryValueA(buffer.data(), subBlock.c_str(), &value, &valueLength)) return {};
  return CopyFileVersion(buffer, value, valueLength);
}
