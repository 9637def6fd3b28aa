// A fixture over the shipped content: the build's assets as the search path, the configuration
// loaded once through DataCenter, and the record ids each Config file lists, so that checks can
// walk every record the game may ask for.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "app/Utils.h"
#include "config/DataCenter.h"
#include "engine/io/FileReader.h"

namespace content {

inline const std::string kAssets = VARNOK_TEST_ASSETS;

// The "id" attributes of the children of a Config file's root, in file order; the file is read
// as the game reads it (plain or scrambled).
inline std::vector<int> RecordIds(const std::string& path) {
  const std::string text = GetEncFileData(path);
  tinyxml2::XMLDocument document;
  std::vector<int> ids;
  if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return ids;
  const tinyxml2::XMLElement* root = document.RootElement();
  if (root == nullptr) return ids;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr;
       e = e->NextSiblingElement()) {
    ids.push_back(e->IntAttribute("id"));
  }
  return ids;
}

// The shipped configuration over any fixture `Base` (the plain test, or one that draws).
template <typename Base = ::testing::Test>
class ContentTestOf : public Base {
 protected:
  static void SetUpTestSuite() {
    engine::FileReader::shared().setSearchPaths({kAssets});
    DataCenter::ResetForTest();
    s_loaded = DataCenter::GetInstance()->Create();
  }
  static void TearDownTestSuite() {
    DataCenter::ResetForTest();
    engine::FileReader::shared().setSearchPaths({});
  }
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(s_loaded) << "the shipped configuration does not load";
  }

  static const DataCenter& Data() { return *DataCenter::GetInstance(); }
  // Every stage record in map order.
  static std::vector<const sStageInfo*> Stages() {
    std::vector<const sStageInfo*> stages;
    while (const sStageInfo* stage = Data().GetStageInfo(static_cast<int>(stages.size()))) {
      stages.push_back(stage);
    }
    return stages;
  }

  static inline bool s_loaded = false;
};

class ContentTest : public ContentTestOf<> {};

}  // namespace content
