/*
 * Checks how FileReader turns a name into content: through an ordered list of search paths,
 * through an absolute path, and through files held in memory that are read before the disk. Each
 * test has its own TestFolder and its own reader, so no search path or overlay carries over. Files
 * that a test needs are written before it asks the reader for them.
 */
#include "engine/io/FileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace {

using engine::FileReader;

using engine::testing::TestFolder;

TEST(FileReader, FirstSearchPathHoldingTheFileWins) {
  TestFolder folder;
  folder.write("first/other.txt", "unrelated");
  folder.write("second/Config/stage.xml", "from second");
  folder.write("third/Config/stage.xml", "from third");
  folder.write("third/only-third.txt", "third alone");
  FileReader reader;
  reader.setSearchPaths({folder.path("first"), folder.path("second")});
  // Added after the other two, so it comes last: its stage.xml loses to the one in "second", while
  // only-third.txt is found once both earlier folders have missed.
  reader.addSearchPath(folder.path("third"));

  EXPECT_EQ(reader.searchPaths(),
            (std::vector<std::string>{folder.path("first"), folder.path("second"),
                                      folder.path("third")}));
  EXPECT_EQ(reader.fullPath("Config/stage.xml"), folder.path("second/Config/stage.xml"));
  EXPECT_EQ(reader.readText("Config/stage.xml"), "from second");
  EXPECT_EQ(reader.readText("only-third.txt"), "third alone");
}

TEST(FileReader, MissingFileGivesNothing) {
  TestFolder folder;
  FileReader reader;
  reader.setSearchPaths({folder.path()});

  EXPECT_EQ(reader.fullPath("absent.txt"), std::nullopt);
  EXPECT_EQ(reader.readBytes("absent.txt"), std::nullopt);
  EXPECT_EQ(reader.readText("absent.txt"), std::nullopt);
  EXPECT_EQ(reader.readText(folder.path("absent.txt")), std::nullopt);
}

TEST(FileReader, EmptyFileGivesEmptyContent) {
  TestFolder folder;
  folder.write("empty.bin", "");
  FileReader reader;
  reader.setSearchPaths({folder.path()});

  const std::optional<std::vector<uint8_t>> bytes = reader.readBytes("empty.bin");
  // A present but empty file must differ from a missing one, which gives nullopt.
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(bytes->empty());
  EXPECT_EQ(reader.readText("empty.bin"), "");
}

TEST(FileReader, AbsolutePathIsReadAsItIs) {
  TestFolder folder;
  // The length is given because the NUL would otherwise end the text after 6 of its 12 bytes. CR
  // LF, NUL and 0xff would each show up a text conversion.
  const std::string content("line\r\n\0\xff end", 12);
  const std::string file = folder.write("outside/data.bin", content);
  folder.write("searched/data.bin", "decoy");
  FileReader reader;
  reader.setSearchPaths({folder.path("searched")});

  EXPECT_EQ(reader.fullPath(file), file);
  EXPECT_EQ(reader.readText(file), content);
  EXPECT_EQ(reader.readBytes(file), std::vector<uint8_t>(content.begin(), content.end()));
}

TEST(FileReader, ExistsOnlyForFilesOnTheSearchPaths) {
  TestFolder folder;
  folder.write("assets/Image/hero.png", "png");
  FileReader reader;
  reader.setSearchPaths({folder.path("assets")});

  EXPECT_TRUE(reader.exists("Image/hero.png"));
  EXPECT_FALSE(reader.exists("Image/villain.png"));
  EXPECT_FALSE(reader.exists("Image"));  // a folder is not a file
  EXPECT_FALSE(reader.exists(""));
}

TEST(FileReader, OverlayFilesAreReadBeforeTheDiskUntilCleared) {
  TestFolder folder;
  folder.write("assets/Config/stage.xml", "on disk");
  FileReader reader;
  reader.setSearchPaths({folder.path("assets")});
  reader.setOverlayFile("Config/stage.xml", {'o', 'l', 'd'});
  reader.setOverlayFile("Config/stage.xml", {'h', 'e', 'l', 'd'});
  // Empty content still counts as a file: exists() is true and the text is "", not nullopt.
  reader.setOverlayFile("Config/held-only.xml", {});

  EXPECT_EQ(reader.readText("Config/stage.xml"), "held");
  EXPECT_EQ(reader.readBytes("Config/stage.xml"), (std::vector<uint8_t>{'h', 'e', 'l', 'd'}));
  EXPECT_TRUE(reader.exists("Config/held-only.xml"));
  EXPECT_EQ(reader.readText("Config/held-only.xml"), "");
  // Held files have no place on disk.
  EXPECT_EQ(reader.fullPath("Config/held-only.xml"), std::nullopt);
  // The overlay changes what is read, not where the name leads: the disk path stays that of the
  // hidden file.
  EXPECT_EQ(reader.fullPath("Config/stage.xml"), folder.path("assets/Config/stage.xml"));

  reader.clearOverlay();
  EXPECT_EQ(reader.readText("Config/stage.xml"), "on disk");
  EXPECT_FALSE(reader.exists("Config/held-only.xml"));
}

}  // namespace
