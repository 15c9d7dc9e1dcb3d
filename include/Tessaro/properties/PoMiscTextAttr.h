#ifndef TESSARO_POMISCTEXTATTR_H
#define TESSARO_POMISCTEXTATTR_H

#include <Tessaro/properties/PoNode.h>

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFString.h>

class PbMiscTextAttr;
class SoFieldSensor;

/// Property node of the text attributes (PbMiscTextAttr) of the generated texts below it, set
/// into PoMiscTextAttrElement.
///
/// Fields:
///   fontName                  "defaultFont"
///   lineLength                0      maximum characters per line; 0: no wrapping by length
///   endLineChar               32     break character; only its low byte is used
///   profileEnabled            FALSE  bevelled outline profile on 3D text
///   predefinedProfileEnabled  TRUE   the shared predefined profile
///   outliningEnabled          TRUE   outlining of annotation text
/// Changed fields are copied into the owned object when the node is traversed.
class PoMiscTextAttr : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoMiscTextAttr);

public:
  static void initClass();
  PoMiscTextAttr();

  SoSFString fontName;
  SoSFShort lineLength;
  SoSFShort endLineChar;
  SoSFBool profileEnabled;
  SoSFBool predefinedProfileEnabled;
  SoSFBool outliningEnabled;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoMiscTextAttr();

private:
  PbMiscTextAttr* m_textAttr = nullptr;
  int m_fieldsChanged = FALSE;
  int m_fontNameChanged = FALSE;
  SoFieldSensor* m_sensors[6] = {};
};

#endif
