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
/// Changed fields are copied into the owned object when the node is traversed.
class PoMiscTextAttr : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoMiscTextAttr);

public:
  static void initClass();
  PoMiscTextAttr();

  /// Font of the generated texts; default "defaultFont".
  SoSFString fontName;
  /// Most characters per line; 0 (default): no wrapping by length.
  SoSFShort lineLength;
  /// Character that breaks a line (only its low byte is used); default 32 (space).
  SoSFShort endLineChar;
  /// Bevelled outline profile on 3D text; default FALSE.
  SoSFBool profileEnabled;
  /// Use the shared predefined profile; default TRUE.
  SoSFBool predefinedProfileEnabled;
  /// Outlining of annotation text; default TRUE.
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
