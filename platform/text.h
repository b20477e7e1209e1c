// The run-time's basic data types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A byte string in the ANSI code page. No text and the empty text are the same thing.
using Text = std::string;

// The parts of a split text, or a constant list of texts.
using TextArray = std::vector<Text>;

// A run-time byte buffer.
using ByteArray = std::vector<unsigned char>;

// A view of bytes that live elsewhere, such as a constant in the program's read-only data.
struct ByteSpan {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};
