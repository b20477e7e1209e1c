// The payload archive: the product's files as one ZIP archive in the program's data.
#pragma once

#include "platform/text.h"

// The archive's bytes; empty when the program carries none.
ByteSpan PayloadArchive();
