// Every text the add-instruction dialog shows, exactly as shown.
#pragma once

#include <string_view>

namespace quarn::program_model::add_instruction_texts {

inline constexpr std::string_view kTitle = "Add Instruction to Ladder Diagram";
inline constexpr std::string_view kApiNumber = "Instruction API Number:";
inline constexpr std::string_view kApiName = "Instruction API Name:";
inline constexpr std::string_view kAdd = "Add";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kChooseInstruction = "Choose instruction...";
inline constexpr std::string_view kContactHint = "LD contact will be added to the diagram";
inline constexpr std::string_view kOperandGroup = "Operand ";  // + 1..4
inline constexpr std::string_view kValue = "Value:";
inline constexpr std::string_view kIndex = "Index:";
// Between a mnemonic and its description, and between a slot's role and its role text.
inline constexpr std::string_view kSeparator = ": ";
inline constexpr std::string_view kApiPrefix = "0x";

// Operand checks; the slot number goes between the two parts.
inline constexpr std::string_view kWrongOperand = "Wrong operand ";
inline constexpr std::string_view kWrongOperandEnd = "!";
inline constexpr std::string_view kCheckOperand = "Check operand ";
inline constexpr std::string_view kCheckValueEnd = " value!";
inline constexpr std::string_view kCheckOperandEnd = " !";
inline constexpr std::string_view kInvalidValue = "Invalid parameter value";

}  // namespace quarn::program_model::add_instruction_texts
