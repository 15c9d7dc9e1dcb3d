/*
 * Compares the part catalogs of the library's node kits with a hand-written table of hidden parts.
 * The table names a part under the class that declares it, and expectedHidden collects the rows
 * along a type's chain of parents. The test creates one kit per instantiable type whose name
 * begins with "Po", checks the public flag of its catalog entries in both directions and tries the
 * hidden names through getPart and setPart. A last pass over the table makes sure that no row went
 * unexercised.
 */
#include <gtest/gtest.h>

#include "TessaroTest.h"

#include <Inventor/SoType.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <map>
#include <set>
#include <string>

namespace {

// The parts an application must not reach by name, listed under the class that declares them.
// Every other part of every kit of the library is public; subclasses inherit the hidden ones.
const std::map<std::string, std::set<std::string>>& hiddenParts()
{
  static const std::map<std::string, std::set<std::string>> table = {
    {"PoAxis",
     {"bodySep", "arrowSep", "titleSep", "subGradTickSep", "subGradGridSep", "mainGradTickSep", "mainGradGridSep",
      "mainGradTextSep"}},
    {"PoLinearAxis", {"multFactorSep"}},
    {"PoLogAxis", {"multFactorSep", "decadeTextSep"}},
    {"PoPolarAxis", {"multFactorSep"}},
    {"PoPolarLogAxis", {"decadeTextSep"}},
    {"PoAutoCubeAxis", {"backgroundFaceSep", "mainGradGridSep", "subGradGridSep"}},
    {"PoMeshContouring",
     {"majorContourLineSep", "minorContourLineSep", "annotBackgroundSep", "annotBackgroundBorderSep", "annotTextSep"}},
    {"PoLabel", {"labelLineSep"}},
    {"PoPieChartRep", {"sliceSep", "annotationSep", "annotationLineSep"}},
    {"PoHistogram", {"barSep", "valueTextSep", "nameTextSep"}},
    {"PoMultipleHistogram", {"sumTextSep"}},
    {"PoPieChart",
     {"sliceSep", "sliceBorderSep", "extAnnotBoxSep", "extAnnotBoxBorderSep", "extAnnotTextSep", "extAnnotValueSep",
      "extAnnotPercentSep", "arrowSep", "intAnnotBoxSep", "intAnnotBoxBorderSep", "intAnnotTextSep", "intAnnotValueSep",
      "intAnnotPercentSep"}},
    {"PoLegend", {"backgroundSep", "backgroundBorderSep", "boxSep", "boxBorderSep", "titleSep", "valueTextSep"}},
    {"PoItemLegend", {"lineSep", "markerSep"}},
    {"PoValueLegend", {"multFactorSep"}},
  };
  return table;
}

// Merges the table rows of the type and its ancestors, ending when the parent of the root type
// comes back as badType. A class without a row of its own still gets the hidden parts it inherits.
std::set<std::string> expectedHidden(SoType type)
{
  std::set<std::string> hidden;
  for (; type != SoType::badType(); type = type.getParent()) {
    const auto row = hiddenParts().find(type.getName().getString());
    if (row != hiddenParts().end())
      hidden.insert(row->second.begin(), row->second.end());
  }
  return hidden;
}

class PartVisibility : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(PartVisibility, EveryKitHidesExactlyItsPrivateParts)
{
  SoTypeList kits;
  SoType::getAllDerivedFrom(SoBaseKit::getClassTypeId(), kits);
  std::set<std::string> checkedClasses;
  for (int i = 0; i < kits.getLength(); ++i) {
    const SoType type = kits[i];
    const std::string name = type.getName().getString();
    // Abstract classes cannot be created, so their rows are checked through concrete subclasses;
    // the last loop verifies that there is one.
    if (name.compare(0, 2, "Po") != 0 || !type.canCreateInstance())
      continue;
    SCOPED_TRACE(name);
    auto* kit = static_cast<SoBaseKit*>(type.createInstance());
    ASSERT_NE(kit, nullptr);
    kit->ref();
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    const std::set<std::string> hidden = expectedHidden(type);
    // The name must exist in the catalog: a misspelled table entry would otherwise pass unnoticed,
    // since getPart also returns null for an unknown name.
    for (const std::string& part : hidden)
      EXPECT_GE(catalog->getPartNumber(part.c_str()), 0) << part;
    // Entry 0 is the kit itself ("this"), not a part.
    for (int part = 1; part < catalog->getNumEntries(); ++part) {
      const std::string partName = catalog->getName(part).getString();
      // Equality makes the check work both ways: a listed part that is public fails, and so does a
      // private part that the table lacks.
      EXPECT_EQ(bool(catalog->isPublic(part)), hidden.count(partName) == 0) << partName;
    }
    // An application reaches no hidden part by name, whether it exists or not.
    for (const std::string& part : hidden) {
      EXPECT_EQ(kit->getPart(part.c_str(), FALSE), nullptr) << part;
      EXPECT_EQ(kit->setPart(part.c_str(), nullptr), FALSE) << part;
    }
    checkedClasses.insert(name);
    kit->unref();
  }
  // Every class of the table, or a concrete subclass of it, was looked at.
  for (const auto& row : hiddenParts()) {
    const SoType declared = SoType::fromName(row.first.c_str());
    ASSERT_NE(declared, SoType::badType()) << row.first;
    bool seen = false;
    for (const std::string& name : checkedClasses)
      seen = seen || SoType::fromName(name.c_str()).isDerivedFrom(declared);
    EXPECT_TRUE(seen) << row.first;
  }
}

} // namespace
