// The operands of the user program in flat arrays, one per kind, indexed by number.
//
// The bit operands (X, Y, M, and the contacts of T and C) share one byte array so that a
// contact compiles to a single offset. Every bit also keeps its level at the start of the scan,
// which gives its front in this scan (the signal a debugger reads: 3 rising, 4 falling).
// Inputs are wired separately and copied into X at the start of each scan; Y is copied to the
// outputs at its end.
#pragma once

#include <array>
#include <cstdint>

namespace quarn::simulator::engine {

inline constexpr int kXCount = 128;
inline constexpr int kYCount = 128;
inline constexpr int kMCount = 128;
inline constexpr int kTCount = 64;
inline constexpr int kCCount = 66;
inline constexpr int kDCount = 392;
inline constexpr int kIndexRegisters = 8;  // A0..A7 and B0..B7

// Offsets of each bit kind in the shared bit array.
inline constexpr int kBitX = 0;
inline constexpr int kBitY = kBitX + kXCount;
inline constexpr int kBitM = kBitY + kYCount;
inline constexpr int kBitT = kBitM + kMCount;
inline constexpr int kBitC = kBitT + kTCount;
inline constexpr int kBitCount = kBitC + kCCount;

// Signal codes, as the debug registers carry them.
enum TSignal : std::uint8_t {
  kSignalLow = 0,
  kSignalHigh = 2,
  kSignalRising = 3,
  kSignalFalling = 4,
};

struct TOperandMemory {
  std::array<std::uint8_t, kBitCount> Bits{};       // levels, 0 or 1
  std::array<std::uint8_t, kBitCount> ScanStart{};  // levels when the scan began
  std::array<std::uint8_t, kXCount> Inputs{};       // wired inputs, sampled into X
  std::array<std::uint8_t, kYCount> Outputs{};      // Y as last written out
  std::array<std::uint16_t, kTCount> T{};           // timer values
  std::array<std::int32_t, kCCount> C{};            // counter values (16 or 32 bits)
  std::array<std::int16_t, kDCount> D{};
  std::array<std::uint16_t, kIndexRegisters> A{};
  std::array<std::uint16_t, kIndexRegisters> B{};

  // D as one 32-bit value: Dn the low word, Dn+1 the high word.
  std::int32_t D32(int n) const {
    return static_cast<std::int32_t>(
        static_cast<std::uint16_t>(D[static_cast<std::size_t>(n)]) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(D[static_cast<std::size_t>(n) + 1]))
         << 16));
  }
  void SetD32(int n, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    D[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(bits & 0xFFFFU);
    D[static_cast<std::size_t>(n) + 1] = static_cast<std::int16_t>(bits >> 16);
  }

  // The signal of a bit: its level, or its front when it changed in this scan.
  TSignal Signal(int bit) const {
    const auto i = static_cast<std::size_t>(bit);
    if (Bits[i] != ScanStart[i]) return Bits[i] != 0 ? kSignalRising : kSignalFalling;
    return Bits[i] != 0 ? kSignalHigh : kSignalLow;
  }
};

}  // namespace quarn::simulator::engine
