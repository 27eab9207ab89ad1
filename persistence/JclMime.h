// Base64 coding (standard alphabet, "=" padding) of byte strings. The line
// form cuts the input into 57-byte blocks, each a 76-character line, with
// CR LF between lines and none after the last. The decoder skips every byte
// outside the alphabet and never rejects input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "System.h"

// Encoded text in lines; empty for empty input.
AnsiString EncodeBase64Text(const AnsiString& bytes);
// Decoded bytes of a text; stray characters, line breaks and "=" are skipped.
AnsiString DecodeBase64Text(const AnsiString& text);
// Encoded text without line breaks: 4 characters per started 3 bytes.
AnsiString EncodeBase64SingleLine(const AnsiString& bytes);

// Size of the line form for n input bytes (n itself for 0 or less).
ptrdiff_t Base64EncodedSize(ptrdiff_t n);
// Upper bound of the decoded size of n encoded characters.
ptrdiff_t Base64DecodedSize(ptrdiff_t n);

// Encodes into `out`, which holds Base64EncodedSize(count) bytes.
void EncodeBase64(const void* in, size_t count, void* out);
// Encodes each complete 57-byte block as a 76-character line followed by CR LF,
// except after a block that ends the input.
void EncodeBase64FullLines(const void* in, size_t count, void* out);
// Encodes `count` bytes as one padded run.
void EncodeBase64NoLineBreaks(const void* in, size_t count, void* out);

// State of a decode that spans several calls.
struct TBase64DecodeState {
    uint32_t Bits = 0;  // bits collected so far
    int Needed = 4;     // characters still needed to complete a group of four
};
// Decodes as far as the input completes groups of four; returns the bytes written.
size_t DecodeBase64Partial(const void* in, size_t count, void* out, TBase64DecodeState& state);
// Writes the bytes of an incomplete last group (0, 1 or 2) and resets the state.
size_t DecodeBase64PartialEnd(void* out, TBase64DecodeState& state);
