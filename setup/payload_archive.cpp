/*
 * Finds the payload as a resource of the program's own module and returns a view of its bytes,
 * sized by the resource's size.
 */
#include "setup/payload_archive.h"

#include <windows.h>

#include "resources/resource_ids.h"

ByteSpan PayloadArchive() {
  HRSRC found = FindResourceA(nullptr, VARNELO_RC_PAYLOAD, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(SizeofResource(nullptr, found))};
}
