// A ZIP archive open for reading through minizip, shared with other readers only: while it
// stays open, nobody can write, rename or delete it.
#pragma once

#include <unzip.h>
// iowin32.h needs the declarations of unzip.h first.
#include <iowin32.h>

#include "platform/text.h"

class OpenArchive {
 public:
  explicit OpenArchive(const Text& path) {
    zlib_filefunc64_def io;
    fill_win32_filefunc64A(&io);
    zip_ = unzOpen2_64(path.c_str(), &io);
  }
  ~OpenArchive() {
    if (zip_) unzClose(zip_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  // Null when the file cannot be opened or holds no central directory.
  unzFile get() const { return zip_; }

 private:
  unzFile zip_ = nullptr;
};
