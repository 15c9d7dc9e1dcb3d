#include <Tessaro/platform/SoAnnoText3.h>

SO_NODE_SOURCE(SoAnnoText3)

void SoAnnoText3::initClass()
{
  if (classTypeId != SoType::badType())
    return;
  SO_NODE_INIT_CLASS(SoAnnoText3, SoAsciiText, "AsciiText");
}

SoAnnoText3::SoAnnoText3()
{
  SO_NODE_CONSTRUCTOR(SoAnnoText3);
}

SoAnnoText3::~SoAnnoText3() = default;
