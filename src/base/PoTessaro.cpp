/*
 * Forwards initialisation to PoBase and returns the product name and version as literals.
 */
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/base/PoBase.h>

void PoTessaro::init()
{
  PoBase::init();
}

const char* PoTessaro::getProductName()
{
  return "Tessaro";
}

const char* PoTessaro::getVersion()
{
  return "5.0.5";
}
