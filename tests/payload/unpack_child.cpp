// Unpacks an archive into a folder with one entry named to be flushed, for a tracer to watch:
//   payload_unpack_child <archive> <folder> <entry name>
// Exit code 0 when the unpacking gives 1.
#include "platform/archive_unit.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  return UnzipToFolder(0, 0, argv[1], argv[2], {argv[3]}) == 1 ? 0 : 1;
}
