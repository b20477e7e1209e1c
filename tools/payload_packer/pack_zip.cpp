// varnelo_pack_zip: packs files into a ZIP archive for the setup program.
//
//   varnelo_pack_zip --out ARCHIVE [--date "YYYY-MM-DD HH:MM:SS"] [--copy-to DIR]
//                    [--size BYTES] [--escaped-names] [--cut-data NAME] [--wrong-crc NAME]
//                    NAME=SOURCE...
//
// Every NAME=SOURCE becomes one deflated entry, in the order given. NAME is UTF-8 and is
// stored as code-page-936 bytes without the UTF-8 flag; the archive gets no comment.
// SOURCE is a file, or "@empty" for no content (with a NAME ending in "/", a folder entry
// for test archives), or "@fill" for generated data (a fixed pseudo-random stream) whose
// length is chosen so that the archive comes to --size bytes. --date gives every entry
// the same stored time (otherwise each source file's modification time); --copy-to writes
// each entry's content to DIR/NAME as well, after emptying DIR of files; --escaped-names
// decodes %XX in names to raw bytes (for test archives with odd names). --cut-data and
// --wrong-crc damage the entry NAME for test archives: only the first half of its deflated
// data is stored, or its headers hold a checksum that its data does not have; its headers
// keep its whole size either way.
#include <iconv.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Damage { kNone, kCutData, kWrongCrc };

struct Entry {
  std::string name;        // as given (UTF-8, escapes undecoded): the name under --copy-to
  std::string storedName;  // the bytes stored in the archive
  bool generated = false;
  std::string content;
  tm_zip date{};
  Damage damage = Damage::kNone;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "varnelo_pack_zip: " << message << "\n";
  std::exit(1);
}

std::string ToCodePage936(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("no UTF-8 to CP936 conversion on this machine");
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) Fail("name not representable in code page 936: " + utf8);
  out.resize(out.size() - dstLeft);
  return out;
}

std::string DecodeEscapes(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size() && std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2]))) {
      out.push_back(static_cast<char>(std::strtol(name.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

tm_zip ToZipDate(const std::tm& t) {
  tm_zip d{};
  d.tm_sec = t.tm_sec;
  d.tm_min = t.tm_min;
  d.tm_hour = t.tm_hour;
  d.tm_mday = t.tm_mday;
  d.tm_mon = t.tm_mon;
  d.tm_year = t.tm_year + 1900;
  return d;
}

std::optional<tm_zip> ParseDate(const std::string& text) {
  std::tm t{};
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &t.tm_sec) != 6) {
    return std::nullopt;
  }
  if (t.tm_year < 1980 || t.tm_year > 2107) return std::nullopt;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return ToZipDate(t);
}

tm_zip ModificationDate(const std::string& path) {
  struct stat st {};
  std::time_t when = std::time(nullptr);
  if (!path.empty() && stat(path.c_str(), &st) == 0) when = st.st_mtime;
  std::tm local{};
  localtime_r(&when, &local);
  return ToZipDate(local);
}

// A fixed xorshift stream: the same length always gives the same bytes.
std::string GeneratedData(std::size_t length) {
  std::string out(length, '\0');
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  for (std::size_t i = 0; i < length; i += 8) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    for (std::size_t k = 0; k < 8 && i + k < length; ++k) out[i + k] = static_cast<char>(s >> (8 * k));
  }
  return out;
}

// The content as raw deflate data, as an entry stores it.
std::string Deflated(const std::string& content) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    Fail("cannot start deflate");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Fail("cannot deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A damaged entry is written as raw data, with the size and checksum given here.
void AddDamaged(zipFile zf, const Entry& e, zip_fileinfo& info) {
  if (zipOpenNewFileInZip2_64(zf, e.storedName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, 1, 0) != ZIP_OK) {
    Fail("cannot add " + e.name);
  }
  std::string data = Deflated(e.content);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(e.content.size()));
  if (e.damage == Damage::kCutData) data.resize(data.size() / 2);
  if (e.damage == Damage::kWrongCrc) crc ^= 0xFFFFFFFFul;
  if (zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK) Fail("cannot write " + e.name);
  if (zipCloseFileInZipRaw64(zf, e.content.size(), crc) != ZIP_OK) Fail("cannot finish " + e.name);
}

void Pack(const std::string& archive, const std::vector<Entry>& entries) {
  zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  if (!zf) Fail("cannot create " + archive);
  for (const Entry& e : entries) {
    zip_fileinfo info{};
    info.tmz_date = e.date;
    if (e.damage != Damage::kNone) {
      AddDamaged(zf, e, info);
      continue;
    }
    if (zipOpenNewFileInZip64(zf, e.storedName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, 0) != ZIP_OK) {
      Fail("cannot add " + e.name);
    }
    if (!e.content.empty() &&
        zipWriteInFileInZip(zf, e.content.data(), static_cast<unsigned>(e.content.size())) != ZIP_OK) {
      Fail("cannot write " + e.name);
    }
    if (zipCloseFileInZip(zf) != ZIP_OK) Fail("cannot finish " + e.name);
  }
  if (zipClose(zf, nullptr) != ZIP_OK) Fail("cannot finish " + archive);
}

std::uintmax_t SizeOf(const std::string& path) { return fs::file_size(path); }

// Chooses the generated entry's length so that the archive comes to `target` bytes (or as
// near as the deflate block layout allows).
void PackToSize(const std::string& archive, std::vector<Entry>& entries, std::size_t fill, std::uintmax_t target) {
  auto packWith = [&](std::size_t length) {
    entries[fill].content = GeneratedData(length);
    Pack(archive, entries);
    return SizeOf(archive);
  };
  const std::uintmax_t bare = packWith(0);
  if (bare > target) Fail("the other files alone come to more than --size");
  std::size_t length = static_cast<std::size_t>(target - bare);
  std::size_t best = 0;
  std::uintmax_t bestDistance = target - bare;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const std::uintmax_t size = packWith(length);
    const std::uintmax_t distance = size > target ? size - target : target - size;
    if (distance < bestDistance) {
      best = length;
      bestDistance = distance;
    }
    if (distance == 0) return;
    // Try the next length once more when stepping would only revisit this one.
    const std::size_t next = size > target ? length - static_cast<std::size_t>(std::min<std::uintmax_t>(distance, length))
                                           : length + static_cast<std::size_t>(distance);
    length = next == length ? length - 1 : next;
  }
  packWith(best);
}

void CopyOut(const std::string& folder, const std::vector<Entry>& entries) {
  fs::create_directories(folder);
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_regular_file()) fs::remove(item.path());
  }
  for (const Entry& e : entries) {
    const fs::path target = fs::path(folder) / e.name;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(e.content.data(), static_cast<std::streamsize>(e.content.size()));
    if (!out) Fail("cannot write " + target.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string archive;
  std::string copyTo;
  std::optional<tm_zip> date;
  std::optional<std::uintmax_t> size;
  bool escapedNames = false;
  std::vector<Entry> entries;
  std::optional<std::size_t> fill;
  std::vector<std::pair<std::string, Damage>> damaged;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--out") {
      archive = value();
    } else if (arg == "--copy-to") {
      copyTo = value();
    } else if (arg == "--date") {
      date = ParseDate(value());
      if (!date) Fail("--date wants \"YYYY-MM-DD HH:MM:SS\" between 1980 and 2107");
    } else if (arg == "--size") {
      size = std::strtoull(value().c_str(), nullptr, 10);
    } else if (arg == "--escaped-names") {
      escapedNames = true;
    } else if (arg == "--cut-data" || arg == "--wrong-crc") {
      damaged.emplace_back(value(), arg == "--cut-data" ? Damage::kCutData : Damage::kWrongCrc);
    } else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0) Fail("expected NAME=SOURCE, got " + arg);
      Entry e;
      e.name = arg.substr(0, eq);
      const std::string source = arg.substr(eq + 1);
      e.storedName = ToCodePage936(e.name);
      if (escapedNames) e.storedName = DecodeEscapes(e.storedName);
      if (source == "@fill") {
        if (fill) Fail("only one @fill entry");
        e.generated = true;
        fill = entries.size();
      } else if (source != "@empty") {
        e.content = ReadWhole(source);
      }
      e.date = ModificationDate(!source.empty() && source[0] == '@' ? std::string() : source);
      entries.push_back(std::move(e));
    }
  }
  if (archive.empty() || entries.empty()) Fail("usage: --out ARCHIVE [options] NAME=SOURCE...");
  if (fill.has_value() != size.has_value()) Fail("@fill and --size go together");
  for (Entry& e : entries) {
    if (date) e.date = *date;
  }
  for (const auto& [name, damage] : damaged) {
    auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.name == name; });
    if (e == entries.end() || e->generated || e->content.empty()) Fail("no entry with data to damage: " + name);
    e->damage = damage;
  }

  if (fill) {
    PackToSize(archive, entries, *fill, *size);
  } else {
    Pack(archive, entries);
  }
  if (!copyTo.empty()) CopyOut(copyTo, entries);
  std::cout << archive << ": " << entries.size() << " entries, " << SizeOf(archive) << " bytes\n";
  return 0;
}
