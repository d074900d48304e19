/*
 * Turns register names into rows of a model's register table and into read or write requests.
 * Every lookup scans Fields front to back through FindRow, takes the first match and copies the
 * row out, so callers never hold a pointer into the description. MakeRegisterRequest combines the
 * name lookup with EncodeWrite, which turns one value into the data bytes of a Modbus write. The
 * overloads without a description pass CurrentDescription() to the same code.
 */
#include "link/device/register_map.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/device/current_description.h"
#include "link/modbus/modbus_functions.h"

namespace quarn::link {
namespace {

// Returns a pointer into description.Fields, valid only while that description lives and its
// Fields are not resized; nullptr when nothing matches. With repeated names or captions, the first
// row in Fields wins.
template <typename Match>
const TFieldDescr* FindRow(const TDeviceDescription& description, Match match) {
  const auto row = std::ranges::find_if(description.Fields, match);
  return row == description.Fields.end() ? nullptr : &*row;
}

const TFieldDescr* FindRowByName(const TDeviceDescription& description, std::string_view name) {
  return FindRow(description,
                 [name](const TFieldDescr& field) { return field.Register.Name == name; });
}

// A missing row becomes a value-initialised record rather than an error, which lets every lookup
// below answer without failing.
TFieldDescr CopyOrZero(const TFieldDescr* row) { return row != nullptr ? *row : TFieldDescr{}; }

bool Fits(std::int64_t value, std::int64_t low, std::int64_t high) {
  return value >= low && value <= high;
}

bool FitsInt32(std::int64_t value) {
  return Fits(value, std::numeric_limits<std::int32_t>::min(),
              std::numeric_limits<std::int32_t>::max());
}

// One register holds 16 bits: a negative value is sent in two's complement, so both the signed
// and the unsigned 16-bit range can be written; anything wider would be cut off silently.
bool Fits16(std::int64_t value) {
  return Fits(value, std::numeric_limits<std::int16_t>::min(),
              std::numeric_limits<std::uint16_t>::max());
}

// Casts to unsigned first so a negative value yields its two's-complement bytes: for -1, shifts 8
// and 0 both give 0xFF.
std::uint8_t ByteOf(std::int64_t value, int shift) {
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> shift) & 0xFFu);
}

}  // namespace

bool EncodeWrite(std::uint8_t function, std::uint16_t count, std::int64_t value,
                 TBytesArray& data) {
  switch (function) {
    case kReadCoils:
    case kReadInputs:
    case kReadHoldingRegisters:
    case kReadInputRegisters:
      // Reads send no data bytes, so any count and value succeed here.
      data.clear();
      return true;
    case kWriteSingleCoil:
      // Any non-zero value switches the coil on; taking the low byte alone would switch it off
      // for a multiple of 256.
      data = {0x00, value != 0 ? std::uint8_t{1} : std::uint8_t{0}};
      return true;
    case kWriteSingleRegister:
      // The count is not consulted: 70000 fails, while -1 and 65535 both encode as {0xFF, 0xFF}.
      if (!Fits16(value)) return false;
      data = {ByteOf(value, 8), ByteOf(value, 0)};
      return true;
    case kWriteMultipleRegisters:
      // A count other than 2 carries one value in the first register and zeros after it: count 3
      // with value 5 gives {0x00, 0x05, 0x00, 0x00, 0x00, 0x00}. For count 2 the 32-bit range is
      // checked by MakeRegisterRequest before this call.
      if (count == 0 || (count != 2 && !Fits16(value))) return false;
      // Low register first: bits 15..0, then bits 31..16.
      data.assign(2u * count, 0);
      data[0] = ByteOf(value, 8);
      data[1] = ByteOf(value, 0);
      // Worked: 70000 is 0x00011170, giving {0x11, 0x70, 0x00, 0x01}.
      if (count == 2) {
        data[2] = ByteOf(value, 24);
        data[3] = ByteOf(value, 16);
      }
      return true;
    default:
      return false;
  }
}

TFieldDescr FindField(std::string_view name, const TDeviceDescription& description) {
  return CopyOrZero(FindRowByName(description, name));
}

TFieldDescr FindField(std::string_view name) { return FindField(name, CurrentDescription()); }

TFieldDescr FindFieldByCaption(std::string_view caption, const TDeviceDescription& description) {
  return CopyOrZero(FindRow(
      description, [caption](const TFieldDescr& field) { return field.Caption == caption; }));
}

TFieldDescr FindFieldByCaption(std::string_view caption) {
  return FindFieldByCaption(caption, CurrentDescription());
}

namespace {

// The number n of an operand written exactly as a row names it: "D" and n in decimal without
// leading zeros. Anything else names no row.
std::optional<std::int32_t> DOperandNumber(std::string_view operand) {
  // Rejected before parsing: "D" alone, lowercase "d361", "D036" and "D-5". "D0" passes here and
  // is turned away by the caller.
  if (operand.size() < 2 || operand.front() != 'D' || operand[1] < '0' || operand[1] > '9' ||
      (operand[1] == '0' && operand.size() > 2)) {
    return std::nullopt;
  }
  std::int32_t number = 0;
  const char* end = operand.data() + operand.size();
  const auto [stop, error] = std::from_chars(operand.data() + 1, end, number);
  // from_chars must consume every character and stay within int32: "D12x" stops at x and
  // "D99999999999" is out of range, so neither names a row.
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace

TFieldDescr FindFieldByOperand(std::string_view operand, const TDeviceDescription& description) {
  const std::optional<std::int32_t> number = DOperandNumber(operand);
  // Rows without an operand hold DOperand 0, so letting 0 through would match the first such row.
  if (!number || *number == 0) return TFieldDescr{};
  return CopyOrZero(FindRow(
      description, [n = *number](const TFieldDescr& field) { return field.DOperand == n; }));
}

TFieldDescr FindFieldByOperand(std::string_view operand) {
  return FindFieldByOperand(operand, CurrentDescription());
}

TDC_Record FindParameterRecord(std::string_view name, const TDeviceDescription& description) {
  const TFieldDescr* row = FindRowByName(description, name);
  return row != nullptr ? row->Register : TDC_Record{};
}

TDC_Record FindParameterRecord(std::string_view name) {
  return FindParameterRecord(name, CurrentDescription());
}

std::size_t FieldIndex(std::string_view name, const TDeviceDescription& description) {
  const TFieldDescr* row = FindRowByName(description, name);
  // The index is the pointer distance into Fields, so a missing name and the first row both give
  // 0.
  return row != nullptr ? static_cast<std::size_t>(row - description.Fields.data()) : 0;
}

bool MakeRegisterRequest(TRWmbrReg& request, std::string_view name, bool raw,
                         const TDeviceDescription& description, std::uint8_t progressWeight,
                         std::uint8_t expectedValue, bool repeatUntilEqual, bool waitForValue,
                         std::int64_t value) {
  const TFieldDescr* row = FindRowByName(description, name);
  // The 32-bit check runs even when raw is set, so a raw request still fails for a value outside
  // int32.
  if (row == nullptr || !FitsInt32(value)) return false;
  const TDC_Record& reg = row->Register;
  // Only the low byte of the row's Count is used: 123 stays 123, while 0x1FF would become 255.
  const auto count = static_cast<std::uint16_t>(reg.Count & 0xFFu);
  TBytesArray data;
  // With raw set, EncodeWrite is skipped, so data stays empty and the row's function is not
  // checked. Every check comes before any field of request is written, which is why a failure
  // leaves it untouched.
  if (!raw && !EncodeWrite(reg.Function, count, value, data)) return false;

  request.Address = reg.Address;
  request.Count = count;
  request.Function = reg.Function;
  request.Name = reg.Name;
  request.Data = std::move(data);
  request.ProgressWeight = progressWeight;
  request.ExpectedValue = expectedValue;
  request.RepeatUntilEqual = repeatUntilEqual;
  request.WaitForValue = waitForValue;
  return true;
}

bool MakeRegisterRequest(TRWmbrReg& request, std::string_view name, bool raw,
                         std::uint8_t progressWeight, std::uint8_t expectedValue,
                         bool repeatUntilEqual, bool waitForValue, std::int64_t value) {
  return MakeRegisterRequest(request, name, raw, CurrentDescription(), progressWeight,
                             expectedValue, repeatUntilEqual, waitForValue, value);
}

}  // namespace quarn::link
