// Bit buffers: any memory block read as a little-endian bit string, bit n
// being bit (n mod 8) of byte (n div 8).
#pragma once

void SetBufferBit(void* buffer, unsigned bit);
bool TestBufferBit(const void* buffer, unsigned bit);
