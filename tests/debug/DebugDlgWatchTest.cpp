#include <gtest/gtest.h>

#include "debug/DebugDlg.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

TEST(DebugDlgWatch, ListsTheVariablesOnceAndShowsTheSelectedValues) {
  Variable::SystemVariableManager system;
  Variable::VariableManager play;
  system.variables.Add("ED_A", 2);
  system.variables.Add("ev01", -3);
  play.variables.Add("day", 7);

  DebugDlg dialog;
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.globalNames, (std::vector<std::string>{"ED_A", "ev01"}));
  EXPECT_EQ(dialog.localNames, (std::vector<std::string>{"day"}));
  system.variables.Add("later", 1);

  dialog.globalRows[0].name = "ev01";
  dialog.globalRows[1].name = "gone";
  dialog.localRows[2].name = "day";
  dialog.OnTimer();
  EXPECT_EQ(dialog.globalRows[0].value, "-3");
  EXPECT_EQ(dialog.globalRows[1].value, "0");
  EXPECT_EQ(dialog.globalRows[2].value, "0");
  EXPECT_EQ(dialog.localRows[2].value, "7");
  EXPECT_EQ(dialog.globalNames.size(), 2u) << "the lists are filled once";
}

}  // namespace
