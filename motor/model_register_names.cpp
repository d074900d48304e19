/*
 * Answers the ladder side's register-name questions from the link's register map and the current
 * device description.
 */
#include "motor/model_register_names.h"

#include "link/device/current_description.h"
#include "link/device/register_map.h"

namespace quarn::motor {

std::optional<ladder::RegisterName> ModelRegisterNames::FindFieldByOperand(
    std::string_view operand) const {
  const link::TFieldDescr field = link::FindFieldByOperand(operand);
  // A field with no valid register gives nullopt; otherwise its caption and bit width.
  if (field.Register.Valid == 0) return std::nullopt;
  return ladder::RegisterName{field.Caption, static_cast<int>(field.Bits)};
}

std::string ModelRegisterNames::MotionCommandOperand() const {
  return link::CurrentDescription().MotionOperand;
}

std::string ModelRegisterNames::MicrostepOperand() const {
  return link::CurrentDescription().MicrostepOperand;
}

}  // namespace quarn::motor
