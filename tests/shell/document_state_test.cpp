// The document state behind the window's title and file commands, and the recent-files list.
#include "shell/document_state.h"

#include <gtest/gtest.h>

#include "shell/recent_files.h"
#include "tests/shell/fake_environment.h"
#include "tests/support/temp_folder.h"

namespace quarn::shell {
namespace {

using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteText;

// The base title, shown alone while no file is open and nothing is changed.
constexpr std::string_view kTitle = "Quarn-Program-Modbus, ver. 3.0.5  -  Brevik";

TEST(DocumentStateTest, TitleFollowsFileAndEdits) {
  TDocumentState document;
  EXPECT_EQ(DocumentWindowTitle(kTitle, document), kTitle);
  // An untitled document shows up in the title only once modified, with the star marking unsaved
  // edits.
  document.SetModified(true);
  EXPECT_EQ(DocumentWindowTitle(kTitle, document), "*Untitled - " + std::string(kTitle));
  // TakeFile clears the modified flag, and the title shows only the file name, not its folder.
  document.TakeFile("/home/ann/blink.il");
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(DocumentWindowTitle(kTitle, document), "blink.il - " + std::string(kTitle));
  document.SetModified(true);
  EXPECT_EQ(DocumentWindowTitle(kTitle, document), "*blink.il - " + std::string(kTitle));
  // Reset forgets the file as well as the edits.
  document.Reset();
  EXPECT_EQ(DocumentWindowTitle(kTitle, document), kTitle);
}

TEST(DocumentStateTest, SaveProposesTheDocumentsOwnFile) {
  TDocumentState document;
  // Without a file the proposal is untitled with the given extension in the given folder, or a
  // bare name when the folder is empty; with a file, its own path is proposed whatever extension
  // is asked for.
  EXPECT_EQ(ProposedSavePath(document, "/home/ann", "txt"), "/home/ann/untitled.txt");
  EXPECT_EQ(ProposedSavePath(document, "", "txt"), "untitled.txt");
  document.TakeFile("/work/conveyor.il");  // its extension stays
  EXPECT_EQ(ProposedSavePath(document, "/home/ann", "txt"), "/work/conveyor.il");
}

TEST(DocumentStateTest, EditsGoOnlyAsTheUserSays) {
  TDocumentState document;
  int asked = 0;
  int saved = 0;
  DiscardAnswer answer = DiscardAnswer::Cancel;
  bool saveWorks = true;
  std::string question;
  // ask and save play the question dialog and the save command, counting calls so the cases can
  // check that MayDiscard asks only when there are edits and saves only after a Save answer.
  const auto ask = [&](const std::string& text) {
    ++asked;
    question = text;
    return answer;
  };
  const auto save = [&] {
    ++saved;
    return saveWorks;
  };
  EXPECT_TRUE(MayDiscard(document, "IL list", ask, save));  // nothing to lose: nobody is asked
  EXPECT_EQ(asked, 0);

  document.TakeFile("/work/blink.il");
  document.SetModified(true);
  struct Case {
    DiscardAnswer answer;
    bool saveWorks;
    bool mayGo;
    int saves;
  };
  const Case cases[] = {{DiscardAnswer::Cancel, true, false, 0},
                        {DiscardAnswer::Discard, true, true, 0},
                        {DiscardAnswer::Save, true, true, 1},
                        {DiscardAnswer::Save, false, false, 1}};  // a failed save keeps them
  for (const Case& c : cases) {
    answer = c.answer;
    saveWorks = c.saveWorks;
    saved = 0;
    EXPECT_EQ(MayDiscard(document, "IL list", ask, save), c.mayGo);
    EXPECT_EQ(saved, c.saves);
  }
  // The question names the kind of document passed in and the file name without its folder.
  EXPECT_EQ(question, "The IL list \"blink.il\" has changes that are not saved. Save them?");
}

TEST(RecentFilesTest, NewestFirstOnceEachAndKeptBetweenRuns) {
  TempFolder folder;
  const std::string store = folder / "config/quarn-workbench/recent-files";
  {
    TRecentFiles recent(store);
    recent.Load();  // no store yet
    EXPECT_TRUE(recent.Paths().empty());
    // The trace implies a limit of eight. After ten adds the list holds 9 down to 2, and re-adding
    // 5 moves it to the front. The path with a line break is not kept, as the store holds one path
    // per line. Removing 9 then leaves seven.
    for (int k = 0; k < 10; ++k) recent.Add("/p/" + std::to_string(k) + ".il");
    recent.Add("/p/5.il");  // again: to the front, not twice
    recent.Add("/p/bad\nname.il");
    recent.Remove("/p/9.il");
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/p/5.il", "/p/8.il", "/p/7.il", "/p/6.il",
                                                        "/p/4.il", "/p/3.il", "/p/2.il"}));
  }
  // The first object ended with the block; a second one loading the same store gets the seven
  // paths back.
  TRecentFiles next(store);
  next.Load();
  EXPECT_EQ(next.Paths().size(), 7U);
  EXPECT_EQ(next.Paths().front(), "/p/5.il");
  // Clear empties the store file as well as the list.
  next.Clear();
  EXPECT_EQ(ReadText(store), "");

  // A store edited by hand: blank lines and repeats are dropped, no more than the limit read.
  std::string text = "\n/a.il\n\n/a.il\n";
  for (int k = 0; k < 20; ++k) text += "/f" + std::to_string(k) + ".il\n";
  WriteText(store, text);
  next.Load();
  EXPECT_EQ(next.Paths().size(), TRecentFiles::kMaxEntries);
  EXPECT_EQ(next.Paths()[0], "/a.il");
  EXPECT_EQ(next.Paths()[1], "/f0.il");
}

TEST(RecentFilesTest, StoreInTheUsersConfigurationFolder) {
  using testing::FakeEnvironment;
  // XDG_CONFIG_HOME is used only when it is an absolute path; a relative value falls back to
  // .config under HOME.
  EXPECT_EQ(RecentFilesStorePath(FakeEnvironment({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/h"}})),
            "/cfg/quarn-workbench/recent-files");
  EXPECT_EQ(RecentFilesStorePath(FakeEnvironment({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}})),
            "/h/.config/quarn-workbench/recent-files");
}

}  // namespace
}  // namespace quarn::shell
