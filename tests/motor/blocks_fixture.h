// A ladder grid with the selected model's register names, the entry condition as a model
// applied leaves it (LDP M108), and the blocks over both. Every reset of the grid's entry anchor
// reaches the entry condition, as the ladder page's hook does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ladder/ladder_editor.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "motor/entry_condition.h"
#include "motor/model_register_names.h"
#include "motor/motor_blocks.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::motor::testing {

class AnchorEvents : public ladder::testing::RecordingEvents {
 public:
  void ResetEntryAnchor() override {
    RecordingEvents::ResetEntryAnchor();
    if (entry != nullptr) entry->ResetAnchor();
  }
  TEntryCondition* entry = nullptr;
};

class BlocksFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link::SelectModel(link::ModelList()[2]));  // KLEM-B
    events.entry = &entry;
    entry.FillContacts();
  }
  void TearDown() override { link::ClearCurrentDescription(); }

  std::string Row(int row) const { return ladder::testing::RowPicture(grid, row); }
  // The display texts of a row's cells that show any, "LDP" style: "M108 MOV K3000 D361".
  std::string Texts(int row) const {
    std::string texts;
    for (int col = 0; col < grid.ColCount(); ++col) {
      const std::string& text = grid.Text(row, col);
      if (text.empty()) continue;
      if (!texts.empty()) texts += ' ';
      texts += text;
    }
    return texts;
  }
  static int Index(const std::vector<std::string>& items, std::string_view item) {
    const auto found = std::find(items.begin(), items.end(), item);
    EXPECT_NE(found, items.end()) << item;
    return static_cast<int>(found - items.begin());
  }
  static int Choose(const TSelectorState& selector, std::string_view item) {
    return Index(selector.Items, item);
  }

  AnchorEvents events;
  ladder::LadderGrid grid{events};
  ModelRegisterNames registers;
  ladder::LadderEditor editor{grid, registers};
  TEntryCondition entry;
  TMotorBlocks blocks{editor, entry};
};

}  // namespace quarn::motor::testing
