/*
 * Builds the main window's view of one model from its description alone; each voltage lamp is
 * shown only when the model's register table has a valid row of that exact name.
 */
#include "link/device/model_window.h"

#include "link/device/device_texts.h"
#include "link/device/register_map.h"

namespace quarn::link {
namespace {

// FindField gives a zeroed record for an absent name, so Valid is 0 and the lamp stays hidden.
bool HasRegister(std::string_view name, const TDeviceDescription& description) {
  return FindField(name, description).Register.Valid != 0;
}

}  // namespace

TModelWindowView ModelWindowView(const TDeviceDescription& description) {
  TModelWindowView view;
  view.DirectControlPage = description.DirectControlPage;
  view.DirectControlCaption = description.ModelName + std::string(texts::kDirectControlSuffix);
  view.SupplyVoltageShown = HasRegister("GET_SUPPLY_VOLTAGE_STATE", description);
  view.InternalVoltageShown = HasRegister("GET_INTERNAL_VOLTAGE_STATE", description);
  view.BreakpointCount = description.BreakpointCount;
  return view;
}

}  // namespace quarn::link
