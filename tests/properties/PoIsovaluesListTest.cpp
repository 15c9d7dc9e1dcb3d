/*
 * Compares the isovaluesList field of PoIsovaluesList with the sorted PbIsovaluesList that a
 * traversal finds in the state. listInState reads the state and fieldValues reads the raw field,
 * because the two may differ in order. The tests also cover the regular setters, the regular flag,
 * the empty list and scene files.
 */
#include "PropertyTestSupport.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/properties/PoIsovaluesList.h>

#include <vector>

namespace {

// The values are copied out during the traversal, so the result does not depend on the list's
// storage afterwards. A null list pointer leaves the vector empty.
std::vector<float> listInState(SoNode* node, int* regular = nullptr)
{
  std::vector<float> values;
  traverse(node, [&](SoState* state) {
    const PbIsovaluesList* list = PoIsovaluesListElement::get(state);
    ASSERT_NE(list, nullptr);
    int count = 0, isRegular = 0;
    float min, max, step;
    const float* v = list->getIsoList(count, min, max, step, isRegular);
    if (v)
      values.assign(v, v + count);
    if (regular)
      *regular = isRegular;
  });
  return values;
}

std::vector<float> fieldValues(const SoMFFloat& field)
{
  return std::vector<float>(field.getValues(0), field.getValues(0) + field.getNum());
}

using IsovaluesNode = PropertyTest;

TEST_F(IsovaluesNode, FieldIsSortedIntoTheList)
{
  NodeRef<PoIsovaluesList> node(new PoIsovaluesList);
  EXPECT_EQ(listInState(node.get()), std::vector<float>{0});
  // Sorted, the values 1, 2, 3 have equal gaps of 1, so the list counts as regular although the
  // field was given out of order.
  const float given[] = {1, 3, 2};
  node->isovaluesList.setValues(0, 3, given);
  int regular = -1;
  EXPECT_EQ(listInState(node.get(), &regular), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(regular);
  // Sorted to 0, 1, 4, the gaps are 1 and 3, so the regular flag must drop.
  const float uneven[] = {4, 0, 1};
  node->isovaluesList.setValues(0, 3, uneven);
  int count = 0;
  float min, max, step;
  // The node is asked directly, with no traversal since the field changed, and must still return
  // the new values.
  const float* v = node->getIsoList(count, min, max, step, regular);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{0, 1, 4}));
  EXPECT_FALSE(regular);
}

TEST_F(IsovaluesNode, RegularSettersWriteTheField)
{
  NodeRef<PoIsovaluesList> node(new PoIsovaluesList);
  // Five values include both ends, so the step is (1 - 0) / 4 = 0.25. The argument types choose
  // between the three overloads, so the float suffixes matter.
  node->setRegularIsoList(0.f, 1.f, 5);
  EXPECT_EQ(fieldValues(node->isovaluesList), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  int regular = 0;
  EXPECT_EQ(listInState(node.get(), &regular), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(regular);

  // Three values from 10 in steps of -2 are 10, 8, 6; the field receives them in ascending order.
  node->setRegularIsoList(3, 10.f, -2.f);
  EXPECT_EQ(fieldValues(node->isovaluesList), (std::vector<float>{6, 8, 10}));
  const float data[] = {5, -5};
  // The range comes from the data, -5 to 5, and three values over it give a step of 5.
  node->setRegularIsoList(2, data, 3);
  EXPECT_EQ(fieldValues(node->isovaluesList), (std::vector<float>{-5, 0, 5}));
  EXPECT_EQ(listInState(node.get()), (std::vector<float>{-5, 0, 5}));
}

TEST_F(IsovaluesNode, SceneFiles)
{
  NodeRef<PoIsovaluesList> empty(readNode<PoIsovaluesList>("PoIsovaluesList { isovaluesList [] }"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(listInState(empty.get()).empty());
  // The count starts at -1 so that the 0 expected below must have been written by the call.
  int count = -1, regular;
  float min, max, step;
  EXPECT_EQ(empty->getIsoList(count, min, max, step, regular), nullptr);
  EXPECT_EQ(count, 0);

  NodeRef<PoIsovaluesList> node(readNode<PoIsovaluesList>("PoIsovaluesList { isovaluesList [ 3, 1, 2.5 ] }"));
  ASSERT_TRUE(node);
  EXPECT_EQ(listInState(node.get()), (std::vector<float>{1, 2.5f, 3}));
  const std::string text = writtenText(node.get());
  NodeRef<PoIsovaluesList> back(readNode<PoIsovaluesList>(text.substr(text.find("PoIsovaluesList"))));
  ASSERT_TRUE(back);
  // The field keeps the order of the file, 3, 1, 2.5, even after a traversal and a write; only the
  // list in the state is sorted.
  EXPECT_EQ(fieldValues(back->isovaluesList), (std::vector<float>{3, 1, 2.5f}));
  EXPECT_FALSE(readNode<PoIsovaluesList>("PoIsovaluesList { isovaluesList [ 1, x ] }"));
}

} // namespace
