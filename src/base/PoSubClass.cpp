#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>

void poEnableElementInActions(SoType type, int stackIndex)
{
  SoCallbackAction::enableElement(type, stackIndex);
  SoGLRenderAction::enableElement(type, stackIndex);
  SoGetMatrixAction::enableElement(type, stackIndex);
  SoSearchAction::enableElement(type, stackIndex);
  SoGetBoundingBoxAction::enableElement(type, stackIndex);
  SoWriteAction::enableElement(type, stackIndex);
  SoHandleEventAction::enableElement(type, stackIndex);
  SoPickAction::enableElement(type, stackIndex);
  SoGetPrimitiveCountAction::enableElement(type, stackIndex);
}

void poReportMissingParent(const char* className, const char* parentName)
{
  PoDebugError::post("initClass", "%s: parent type \"%s\" is not registered; %s is not registered",
                     className ? className : "", parentName ? parentName : "", className ? className : "");
}
