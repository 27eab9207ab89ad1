#include "JclLogic.h"

#include <cstdint>

void SetBufferBit(void* buffer, unsigned bit) {
    static_cast<uint8_t*>(buffer)[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}

bool TestBufferBit(const void* buffer, unsigned bit) {
    return (static_cast<const uint8_t*>(buffer)[bit >> 3] >> (bit & 7)) & 1u;
}
