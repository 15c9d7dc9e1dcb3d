#ifndef TESSARO_POISOVALUESLIST_H
#define TESSARO_POISOVALUESLIST_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoMFFloat.h>

class PbIsovaluesList;
class SoFieldSensor;

/// Property node of an isovalues list (PbIsovaluesList): puts the contour levels into
/// PoIsovaluesListElement for the representations below.
/// The field is copied into the owned list (sorted, regular when every gap is equal) when the
/// node is traversed or asked for the list. The evenly spaced setters fill the list and write
/// its values back into the field.
class PoIsovaluesList : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoIsovaluesList);

public:
  static void initClass();
  PoIsovaluesList();

  /// The levels, in any order; an empty field gives an empty list; default one value 0.
  SoMFFloat isovaluesList;

  virtual void doAction(SoAction* action);
  /// The owned list's values and flags, after the update; null when the list is empty.
  const float* getIsoList(int& count, float& min, float& max, float& step, int& isRegular);

  /// As the owned list's operations of the same shape; the values then go into the field, and
  /// the list stays regular.
  void setRegularIsoList(int n, const float* data, int count);
  void setRegularIsoList(int count, float start, float step);
  void setRegularIsoList(float bound1, float bound2, int count);

protected:
  virtual ~PoIsovaluesList();

private:
  void update();
  void writeValues();

  PbIsovaluesList* m_list = nullptr;
  int m_valuesChanged = FALSE;
  SoFieldSensor* m_sensor = nullptr;
};

#endif
